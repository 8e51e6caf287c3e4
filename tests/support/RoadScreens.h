// TestSupport::RoadScreens: where the game's common screens put their parts in the road window
// (1280 x 720), the looks that tell those screens apart in a screenshot, and the start from the
// save of a player who did the tutorial. Shared by the player roads; a road keeps only the places
// of the screens it alone visits.
#pragma once

#include "tests/support/PlayerRoad.h"

#include <filesystem>

namespace TestSupport::RoadScreens {

// The title: its word, the "tap to start" line, and where a tap goes.
inline constexpr Area TitleWord{450, 220, 380, 85};
inline constexpr Area TapToStart{555, 598, 170, 34};
inline constexpr int TitleTapX = 640, TitleTapY = 650;
// The tutorial's start button on the new player's first screen.
inline constexpr Area StartTutorialButton{570, 584, 230, 34};
inline constexpr int StartTutorialX = 685, StartTutorialY = 601;
// The main menu's Play button.
inline constexpr Area MenuPlayButton{540, 515, 200, 50};
inline constexpr int MenuPlayX = 640, MenuPlayY = 540;
// The song list: the Back and Quit bars, the song column, the first song row, the first
// difficulty tab under the jacket, and the jacket.
inline constexpr Rgb SongListBar{61, 66, 79};
inline constexpr Area SongListBack{14, 666, 118, 42};
inline constexpr Area SongListQuit{1148, 666, 118, 42};
inline constexpr Area SongColumn{720, 100, 545, 560};
inline constexpr int FirstSongX = 990, FirstSongY = 255;
inline constexpr int FirstDifficultyX = 157, FirstDifficultyY = 119;
inline constexpr int JacketX = 384, JacketY = 302;
// The play: the score in the top right and the judgement line's height.
inline constexpr Area Score{1080, 30, 175, 42};
inline constexpr int JudgementLineY = 506;
// The face of the interface's plain buttons, and the pause panel's Resume and Quit.
inline constexpr Rgb ButtonFace{61, 66, 79};
inline constexpr Area ResumeButton{505, 310, 270, 45};
inline constexpr Area QuitButton{505, 470, 270, 45};
// The result screen: its lit summary tab and its back button.
inline constexpr Area SummaryTab{850, 55, 150, 36};
inline constexpr Rgb SummaryBlue{92, 115, 191};
inline constexpr Area BackButton{24, 656, 40, 34};
// The settings screen: its ground and a selected page tab.
inline constexpr Rgb SettingsGround{15, 18, 23};
inline constexpr Rgb SelectedTab{66, 115, 191};

inline bool TitleShown(const Shot& s) {
    return s.ShareBrighterThan(TitleWord, 220) > 0.12 && s.ShareBrighterThan(TapToStart, 200) > 0.04;
}
inline bool SongListShown(const Shot& s) {
    return s.ShareNear(SongListBack, SongListBar, 14) > 0.5 && s.ShareNear(SongListQuit, SongListBar, 14) > 0.5;
}
// The song list with songs in its column (titles are light text on the rows).
inline bool SongListWithSongs(const Shot& s) { return SongListShown(s) && s.ShareBrighterThan(SongColumn, 150) > 0.004; }
inline bool PlayHudShown(const Shot& s) { return s.ShareBrighterThan(Score, 220) > 0.08; }
inline bool PausePanelShown(const Shot& s) {
    return s.ShareNear(ResumeButton, ButtonFace, 14) > 0.6 && s.ShareNear(QuitButton, ButtonFace, 14) > 0.6;
}
inline bool ResultShown(const Shot& s) {
    return s.ShareNear(SummaryTab, SummaryBlue, 24) > 0.6 && s.ShareNear(BackButton, ButtonFace, 16) > 0.6;
}
inline bool SettingsShown(const Shot& s) { return s.ShareNear({0, 0, 20, 720}, SettingsGround, 12) > 0.9; }

// Replaces the road's config and data homes with those of the save at home (the one
// PlayerRoad.NewPlayer leaves after the tutorial); false, touching nothing, when there is none.
inline bool UseSave(PlayerRoad& road, const std::filesystem::path& home) {
    if (!std::filesystem::exists(home / "data")) {
        return false;
    }
    std::filesystem::remove_all(road.ConfigHome());
    std::filesystem::remove_all(road.DataHome());
    std::filesystem::copy(home / "config", road.ConfigHome(), std::filesystem::copy_options::recursive);
    std::filesystem::copy(home / "data", road.DataHome(), std::filesystem::copy_options::recursive);
    return true;
}

} // namespace TestSupport::RoadScreens
