// TestSupport::RoadScreens: where the game's common screens put their parts in the road window
// (1280 x 720), the looks that tell those screens apart in a screenshot, and the start from the
// save of a player who did the tutorial. Shared by the player roads; a road keeps only the places
// of the screens it alone visits.
#pragma once

#include "tests/support/PlayerRoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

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
// The song list's modifier button; in its panel, the SweetDream and Downpour toggles (Downpour on the
// outer ring, at 300°) and the way back.
inline constexpr int ModifiersX = 233, ModifiersY = 687;
inline constexpr int SweetDreamX = 184, SweetDreamY = 316;
inline constexpr int DownpourX = 473, DownpourY = 637;
inline constexpr int ModifiersBackX = 40, ModifiersBackY = 46;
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

// How a part of the screen looks: sampled every third pixel each way.
struct Look {
    double brightness = 0; // mean of the channels' mean
    double colour = 0;     // mean spread between a pixel's largest and smallest channel: 0 for grey
};
inline Look LookOf(const Shot& s, Area area) {
    Look look;
    long n = 0;
    for (int y = area.Y; y < area.Y + area.H; y += 3)
        for (int x = area.X; x < area.X + area.W; x += 3) {
            const Rgb c = s.At(x, y);
            look.brightness += c.Brightness();
            look.colour += std::max({c.R, c.G, c.B}) - std::min({c.R, c.G, c.B});
            ++n;
        }
    if (n > 0) {
        look.brightness /= static_cast<double>(n);
        look.colour /= static_cast<double>(n);
    }
    return look;
}

// A note's blue-white body.
inline bool NotePixel(Rgb c) { return c.B > 150 && c.G > 170 && c.R < 175 && c.B - c.R > 40; }
// Just under the judgement line: a note's lower edge there means the note is on the line.
inline constexpr Area UnderTheLine{0, JudgementLineY + 3, PlayerRoad::ScreenWidth, 12};

// Plays along with the chart the way a player watching it would: the key goes down when a note
// reaches the judgement line and up when it has gone. Only the strip under the line is read
// between presses, so the presses keep up with the play on a busy machine; every half second the
// whole screen is asked whether the play is over (`over`), and `halfSecond` runs. True when the
// play was over before the timeout. `pressed` hears each press with its number.
inline bool PlayAlong(PlayerRoad& road, std::chrono::milliseconds timeout, unsigned long keysym,
                      const std::function<bool(const Shot&)>& over, const std::function<void(int)>& pressed = {},
                      const std::function<void()>& halfSecond = {}) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    bool down = false;
    int presses = 0;
    auto lastCheck = Clock::now();
    bool ended = false;
    while (!ended && Clock::now() < deadline) {
        const bool note = road.Grab(UnderTheLine).Share(UnderTheLine, NotePixel) > 0.0004;
        if (note != down) {
            note ? road.KeyDown(keysym) : road.KeyUp(keysym);
            down = note;
            if (note && pressed)
                pressed(++presses);
        }
        if (Clock::now() - lastCheck > std::chrono::milliseconds(500)) {
            lastCheck = Clock::now();
            if (halfSecond)
                halfSecond();
            ended = over(road.Grab());
        }
    }
    if (down)
        road.KeyUp(keysym);
    return ended;
}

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

// Makes the game play on a copy of the build's content (at content) whose version opens the
// developer menu (F10); flags are the version's development flags ("dev.log." adds its logging).
inline void UseDeveloperContent(PlayerRoad& road, const std::filesystem::path& content,
                                const std::string& flags = "dev.") {
    const auto copy = road.Home() / "dev-content";
    std::filesystem::remove_all(copy);
    std::filesystem::copy(content, copy, std::filesystem::copy_options::recursive);
    std::ifstream in(copy / "BuildInfo.json");
    std::string info((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string key = "\"metadata\": \"";
    const auto at = info.find(key);
    ASSERT_NE(at, std::string::npos) << info;
    info.insert(at + key.size(), flags);
    std::ofstream(copy / "BuildInfo.json", std::ios::trunc) << info;
    road.SetEnv("ORVANE_CONTENT_DIR", copy.string());
}

// Starts the game (with its arguments) and waits for its window, the focus and the end of the boot
// tasks, then taps the title until the main menu loads (the first tap skips the intro, the next
// starts the game). The game is road.Game() afterwards. Fails fatally (ASSERT_NO_FATAL_FAILURE).
inline void StartToMainMenu(PlayerRoad& road, const std::vector<std::string>& args = {}) {
    using namespace std::chrono_literals;
    GameProcess& game = road.Start(args);
    ASSERT_TRUE(road.WaitForWindow(30s)) << "no game window";
    road.FocusGame();
    ASSERT_TRUE(game.WaitForLog("Boot tasks finished", 60s));
    ASSERT_TRUE(road.WaitForScreen("title", TitleShown, 30s)) << "the title screen was not seen";
    ASSERT_TRUE(road.ClickUntilLog(game, TitleTapX, TitleTapY, "Scene MainScene loaded", 30s, 1500ms))
        << "the title led nowhere";
}

// From the song list: opens the modifier panel, clicks the toggle at (x, y), takes the screenshot
// `shot` (when named) and goes back to the song list.
inline void ToggleModifier(PlayerRoad& road, int x, int y, const std::string& shot = {}) {
    using namespace std::chrono_literals;
    road.Click(ModifiersX, ModifiersY);
    std::this_thread::sleep_for(1500ms);
    road.Click(x, y);
    std::this_thread::sleep_for(800ms);
    if (!shot.empty())
        road.Screenshot(shot);
    road.Click(ModifiersBackX, ModifiersBackY);
    std::this_thread::sleep_for(1500ms);
}

} // namespace TestSupport::RoadScreens
