// Settings::DebugPage: the developers' page of save repairs, resets, the "Full R" save mode and a
// test notification (development builds only).
#pragma once

#include "src/Settings/SettingsBoostrapper.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Settings {

class DebugPage : public ISettingsPage {
public:
    DebugPage() {
        ID = "Debug";
        Title = "Debug";
        Icon = "Debug";
    }
    SettingElementConfigs GetConfigs() override;

    struct ProgressConfig {
        std::string DisplayChapterName;
        std::string StoryTag;
        std::string ChapterID;
        std::vector<std::string> SpecialMarks;
        std::vector<std::string> ExcludeSongs;
    };
    // The box an action ends with.
    struct Outcome {
        std::string Title;
        std::string Content;
        bool operator==(const Outcome&) const = default;
    };

    static inline bool IgnoreStoryUnlockCondition = false;
    static const std::array<std::string, 4>& difficultyNames();
    static const std::array<ProgressConfig, 5>& progressConfigs();
    static inline int resetDropdownIndex = 0;
    // The lowest best score of SS, S, A, B and C.
    static constexpr std::array<std::int64_t, 5> GradeThresholds{950000, 850000, 750000, 650000, 600000};

    // The episodes of the story chapter whose immersion tag is given (none without a story).
    static inline std::function<std::vector<std::string>(const std::string& tag)> StoryEpisodes;
    // The backup of the normal save ("debug_normal_save.json" in the development folder).
    static std::filesystem::path BackupPath();
    // Tests point the backup elsewhere.
    static inline std::filesystem::path BackupPathOverride;

    // ---- the actions (each writes what it changes and returns its box) ----
    static Outcome ClearOffFieldBuffs();
    static Outcome ClearRevealMarks();
    static Outcome UpgradeGradesV5();
    static Outcome RepairGradesV3();
    // 1: Full R (backs the normal save up first); 0: back to the backed-up normal save, which is
    // read and checked before anything is changed.
    static Outcome SwitchSaveMode(int mode);
    static bool IsFullRMode();
    static void AllGetR();
    static Outcome SetSpecialProgress(const ProgressConfig& entry, bool done);
    static Outcome ResetReadProgress(const std::string& storyTag, bool read);
    static Outcome ResetImmersionProgress(const std::string& storyTag, bool read);
    static Outcome ResetPlayRecord(const std::string& chapterID, const std::vector<std::string>& excludeSongs,
                                   bool clear);
    static Outcome SendTestNotification();

    // The grade a v5 repair gives a record of grade level and best score.
    static int WalkGrade(int level, std::int64_t score);
};

} // namespace Settings
