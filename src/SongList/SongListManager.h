// SongList::SongListManager: the controller of the song-selection screen — the open chapter and its
// stored preference, the selected row, difficulty and chart, and everything a change of them shows
// (texts, jacket, preview music, lock, best record, tabs, rain) — and the start of play of the
// selected chart. SongListRefresher re-applies the selection when the save file is replaced.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/SongList/SongListHooks.h"
#include "src/SongList/SongListSorting.h"
#include "src/SongList/SongListStartGuard.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace Model {
struct ChapterSelectPreference;
}
namespace Tweska::Core {
class VexListView;
}

namespace SongList {

// The data of one difficulty tab: a difficulty, or the jump button (no difficulty).
struct DifficultyTabData {
    std::optional<std::string> Difficulty;
    bool IsJumpButton = false;
};

// A start the redeem gate refused (the start guard is cleared).
class StartRefused : public std::runtime_error {
public:
    StartRefused() : std::runtime_error("start refused") {}
};

class SongListManager : public Engine::Behaviour {
public:
    using Chart = General::Catalogue::BeatmapObject::DifficultyObject;
    using Chapter = General::Catalogue::ChapterData;

    static inline SongListManager* Instance = nullptr;

    // The preference of the open chapter: an element of the save's list (its index there).
    Model::ChapterSelectPreference* CurrentChapterPreference();
    Chart CurrentChart;
    std::optional<SongListData> CurrentSong;
    std::string CurrentDifficulty = "Drizzle";
    std::shared_ptr<Chapter> CurrentChapter;
    std::string CurrentChapterID;
    Tweska::Core::VexListView* ListView = nullptr;
    Tweska::Core::VexListView* DifficultyListView = nullptr;
    bool CurrentSongLocked = false;
    bool CurrentSongRevealed = true;

    // The count-up helpers of the best score ("0000000") and accuracy.
    std::int64_t BestScoreAniHelper() const { return displayScore_; }
    void SetBestScoreAniHelper(std::int64_t value);
    float BestAccAniHelper() const { return displayAcc_; }
    void SetBestAccAniHelper(float value);

    // Opens a chapter: its preference (made and saved on the first visit, the difficulty by the
    // player's Reality), its rows, the restored song selected.
    void LoadChapter(std::shared_ptr<Chapter> chapter);
    // Applies a chosen row and chart; choosing the selected chart again starts the play.
    void UpdateSelection(const SongListData& row, const Chart& level);
    void UpdateSelection(std::shared_ptr<const General::Catalogue::BeatmapObject> song, const Chart& level);
    // The tabs of a row: general difficulties not hidden-locked, then the jump button when none is
    // "Clear".
    void UpdateDifficultyList(const SongListData& row);
    // Whether one of the row's charts is level (by chart id).
    static bool IsPossibleSelect(const SongListData& row, const Chart& level);
    void SavePreference();
    void SlideToSong(int index, bool withoutTransition);
    void SlideToCurrentSong(bool withoutTransition);
    void SetRainIntensity();
    // The rain of a difficulty: Drizzle 0.1, Sprinkle 0.3, Cloudburst 0.5, Clear 0.02, Special 0.4,
    // any other 0.3.
    static float RainIntensityOf(const std::string& difficulty);
    // The difficulty of a first visit by the player's Reality: ≤ 4 Drizzle, ≤ 8 Sprinkle, else
    // (not a number too) Cloudburst.
    static std::string DifficultyForReality(double reality);

    // Rebuilds the list from the chapter, difficulty, sort state and search.
    void ApplySongList();
    // Rebuilds and keeps the current song selected.
    void ApplySortingAndSelect();

    // Start of play of the selected chart.
    void StartPlay();
    void LaunchPlayByCurrentSongList();
    // SweetDream is on and the selected chart does not forbid it (the modifier panel's list).
    static bool SweetDreamAllowed();
    // The play-count redeem gate: true lets the launch go on. Offline (no cloud account) it says
    // "song.redeem.offline" and refuses. Signed in, the loading panel shows while the account's
    // redeem runs; an error is told and refuses; a bought play switches the retry modifiers off
    // and leaves the panel shown for the launch.
    Engine::Task<bool> RedeemPlayCount(Chart level, Engine::CancellationToken token);
    // Launches a chart directly (the ranking's replays), without special entries or the gate.
    void LaunchPlay(const Chart& chart, const std::optional<std::string>& audioState);
    // The story-bound entries; true when one took over the start.
    bool SpecialSongEntry();
    void PreLoadChart(const Chart& level, bool isCurrentSong, const std::optional<std::string>& audioState);
    const SongListStartGuard& StartGuard() const { return startPlay_; }

    // Raised after each applied selection (tests and the screen's own panels).
    Engine::Event<>& OnSelectionApplied() { return onSelectionApplied_; }

    static constexpr float CountUpSeconds = 0.25f;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct CountUp {
        std::int64_t FromScore = 0, ToScore = 0;
        float FromAcc = 0, ToAcc = 0;
        float Elapsed = 0;
        bool Running = false;
    };
    void ShowBestRecord(const Chart& level);
    bool IsDifficultyDependentSort() const;

    CountUp countUp_;
    std::int64_t displayScore_ = 0;
    float displayAcc_ = 0;
    std::string lastIllustrationUri_;
    int preferenceIndex_ = -1;
    SongListStartGuard startPlay_;
    Engine::Event<> onSelectionApplied_;
};

// Re-opens the chapter when the save file is replaced, and re-applies the selection.
class SongListRefresher : public Engine::Behaviour {
public:
    static inline SongListRefresher* Instance = nullptr;
    // The chapter of the save's LastSelectChapterID (the chapter "All" when empty or unknown),
    // opened in the song list.
    void FullRefreshSongListUI();
    // FullRefreshSongListUI while the song list is shown.
    void RefreshSongListUIImmediate();
    // Re-applies the current selection (illustration, preview, texts) for the same song and chart.
    static void ReapplySelection();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::SubscriptionId replaced_ = 0;
};

} // namespace SongList
