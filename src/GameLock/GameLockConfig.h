// GameLock: the unlock configuration of a song, chart or chapter and its evaluation.
//
// A GameLockConfigGroup is a list of alternatives (OR); each alternative, a GameLockConfig, is a list
// of conditions (AND); each condition has a type and text parameters. A group with no alternatives
// is met. Conditions read the save file (marks, best records) and the song catalogue through
// GameLockSources (GameLockSources.h); until those are installed a condition that needs them reads
// "no mark, no record", so it is not met.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace GameLock {

// The condition types; the numbers are what content stores.
enum class UnlockConditionType : std::int32_t {
    GradeS = 0,
    GradeA = 1,
    SpecificGrade = 2,
    Complete = 3,
    FullCombo = 4,
    AllPerfect = 5,
    SpecificStatus = 6,
    AnyLevelGradeA = 7,
    AnyLevelGradeS = 8,
    RainCityMark = 9,
    MeetScore = 10,
    Single = 11,
    ReadTip = 12,
    SpecificRainCityMark = 13,
    AnyLevelGradeC = 14,
    GradeC = 15,
    DogbiteSP = 16,
    RainWorldMark = 17,
    ReadEpisode = 18,
    Zidazodaveve = 19,
    ContrastyAngels = 20,
    ZidazodaveveSpecific = 21,
    ContrastyAngelsSpecific = 22,
    BrokenConviction = 23,
    BrokenConvictionSpecific = 24,
    PlayOnce = 25,
    FindAnswerInStory = 26,
    Unreachable = 27,
    Rei = 28,
    ReiSpecific = 29,
    Redeem = 30,
    ComingSoon = 31,
    DazivGarden = 32,
    AprilFoolExclusive = 33,
    HideBeforeAprilFool = 34,
};

// A condition whose rule needs a parameter it does not carry, or whose parameter text cannot be read
// (a Score that is no integer, a Grade or Rating that names no member).
class GameLockParameterException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a condition parameter holds.
enum class GameLockParameterType : std::int32_t {
    Chart = 0,
    Song = 1,
    Difficulty = 2,
    Mark = 3,
    Score = 4,
    Accuracy = 5,
    Grade = 6,
    Episode = 7,
    Rating = 8,
    RedeemID = 9,
};

// The parameters of a condition, in authored order.
struct GameLockData {
    struct ParameterData {
        GameLockParameterType Type = GameLockParameterType::Chart;
        std::string Data;
    };
    std::vector<ParameterData> Parameters;

    // The text of the first parameter of type, or none.
    std::optional<std::string> GetParameterRaw(GameLockParameterType type) const;
    // The index-th parameter of type (0-based among that type), or none.
    std::optional<std::string> GetParameter(GameLockParameterType type, std::size_t index) const;
};

// One alternative: every condition must hold.
struct GameLockConfig {
    struct UnlockCondition {
        UnlockConditionType ConditionType = UnlockConditionType::GradeS;
        GameLockData data;

        // Whether the condition holds now (see GameLockConfig.cpp for each type's rule). Throws
        // GameLockParameterException when a parameter the rule reads is absent or unreadable.
        bool IsMeetRequirement() const;
    };
    std::vector<UnlockCondition> Conditions;

    // "Drizzle", "Sprinkle", "Cloudburst", "Clear", "Special": the difficulty order, easiest first.
    static const std::vector<std::string>& DifficultyNames();
    // Whether the save file holds the mark mark + "-" + d for difficulty or a harder d (an unknown
    // difficulty starts at the easiest).
    static bool IsBossUnlocked(std::string_view mark, std::string_view difficulty);
    // Whether at least six songs of the chapter "Single" have a chart of one and the same difficulty
    // graded S or better, for a difficulty from startLevel up among "Drizzle", "Sprinkle",
    // "Cloudburst" (an unknown start, "Clear" and "Special" included, starts at "Drizzle").
    static bool IsBrokenConvictionUnlocked(std::string_view startLevel);
    // Whether at least three songs of the chapter "Garden" have a Redeem alternative in their own
    // group and a completed chart.
    static bool IsDazivGardenUnlocked();
};

// The unlock configuration of one song, chart or chapter. Held by shared_ptr: the catalogue maps a
// group back to its chart by the object's identity, and copies of a chart record share it.
struct GameLockConfigGroup {
    std::vector<GameLockConfig> Configs;
    // Also met when a harder chart of the same song is unlocked.
    bool InheritHarderChart = false;

    // The lower-case difficulty order "drizzle" … "special".
    static const std::vector<std::string>& DifficultyNames();

    // True when met: no alternatives; or (with InheritHarderChart and skipRecursion false) a harder
    // chart of the group's song has a met group (asked with skipRecursion true); or every condition
    // of some alternative holds (the first such ends the walk). noMeetCondition, when given, gets
    // the failing condition (of the last alternative), or nullptr when met.
    bool IsMeetRequirement(bool skipRecursion = false,
                           const GameLockConfig::UnlockCondition** noMeetCondition = nullptr) const;
};

// Grades as the save file stores them: R 0, M 1, SS 2, S 3, A 4, B 5, C 6, F 7 (lower is better).
// The numbers match the results' grade enumeration; names are read from Grade parameters.
std::optional<std::int32_t> GradeValue(std::string_view name);
// Result statuses: Complete 0, NewRecord 1, RhythmOfRain 2, FirstTry 3, FullCombo 4, AllPerfect 5,
// Crash 6, Overload 7, AutoplayAwesome 8.
std::optional<std::int32_t> StatusValue(std::string_view name);

// Achievement queries over the chart's best record (none means false).
bool HasAchievedScore(std::string_view chartId, std::int64_t score);
bool HasAchievedGrade(std::string_view chartId, std::int32_t requireLevel);
bool HasAchievedS(std::string_view chartId);
bool HasAchievedStatus(std::string_view chartId, const std::vector<std::int32_t>& requireStatus);
bool HasAchievedComplete(std::string_view chartId);
bool HasAchievedFC(std::string_view chartId);
bool HasAchievedAP(std::string_view chartId);

// Whether both the "contrasty_angels" and the "zidazodaveve" bosses are unlocked on Drizzle.
bool IsMainChapter1Finished();

} // namespace GameLock
