// General::Catalogue records: chapters, songs (BeatmapObject), charts (DifficultyObject) and their metadata.
#pragma once

#include "src/Common/Model/Theme.h"
#include "src/GameLock/GameLockConfig.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace General::Catalogue {

// The reveal animation played when a song is unlocked.
namespace SongRevealUI {
enum class RevealType : std::int32_t { Astonishing = 0, Flash = 1, LifeGarden = 2 };
}

// Whether a chart is released or only for testing.
enum class ReleaseStage : std::int32_t { Testing = 0, Release = 1 };

// The metadata a song shares with its charts, or a chart's own.
struct BeatmapMetaData {
    std::string Title;
    std::vector<std::int32_t> TitleCulture; // LanguageType values of the title's languages
    std::string LatinTitle;
    std::string Composer;
    std::string Illustrator;
    std::string AudioUri;         // KSO song
    std::string IllustrationUri;  // Veximg picture
    std::string SquareArtworkUri; // Veximg picture, may be empty
    bool ImmersivePlayBackground = false;
    std::string BPMInfo;
};

// One song with its charts.
struct BeatmapObject {
    // One chart of the song, a value record; copies share the unlock group (by identity).
    struct DifficultyObject {
        std::string Difficulty;      // "Drizzle" … "Special", or a special name ("…_Story")
        std::string DifficultyValue; // the chart constant, invariant decimal text
        std::string Beatmapper;
        std::string BeatmapID;
        Common::Model::Theme UITheme = Common::Model::Theme::Dark;
        std::string BeatmapUri; // compressed chart
        std::shared_ptr<GameLock::GameLockConfigGroup> UnlockConfig;
        BeatmapMetaData MetaData;
        bool HideBeforeUnlock = false;
        General::Catalogue::ReleaseStage ReleaseStage = General::Catalogue::ReleaseStage::Testing;
        bool IsPlayCountNeedRedeem = false;
        std::uint32_t PlayCountRedeemID = 0;
        bool IsMania = false;
    };

    std::string SongID;
    BeatmapMetaData SharingMetaData;
    std::vector<DifficultyObject> Levels;
    std::shared_ptr<GameLock::GameLockConfigGroup> UnlockConfig;
    bool HideInfoBeforeUnlock = false;
    SongRevealUI::RevealType RevealType = SongRevealUI::RevealType::Astonishing;
    bool HideBeforeReveal = false;
    bool InvisibleBeforeUnlock = false;
    bool DecodeFullSongWhenever = false;
    std::string ImmerseTag;
    bool OverrideSongOffset = false; // kept for the authors' tools; the game does not read it
    float OverrideOffset = 0;        // likewise
    bool HideComposer = false;
    std::string SideNote;
    std::vector<std::shared_ptr<BeatmapObject>> Embedded; // never indexed
    std::string AnomalyTimingUri;
};

// One chapter: a titled list of songs (shared with other chapters).
struct ChapterData {
    std::string Title;
    std::string SubTitle;
    std::string ChapterID;
    std::vector<std::shared_ptr<BeatmapObject>> Songs;
    // What a second tap on the chapter's carousel card does besides entering it: 0 nothing
    // special, 1 the rain-world start (SongList::ChapterItemData::SpecialAction).
    std::int32_t CardAction = 0;
};

} // namespace General::Catalogue
