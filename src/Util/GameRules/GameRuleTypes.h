// Util::GameRules: the play modifiers, grades and result statuses as the shared rules name them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Util::GameRules {

// Play modifiers (the values are stored in records and compared across the game).
enum class Modifier : std::int32_t {
    AutoPlay = 0,
    Nightmare = 1,
    Placeholder2 = 2,
    Mirror = 3,
    PerfectionismI = 4,
    PerfectionismII = 5,
    PerfectionismIII = 6,
    Invisible = 7,
    Dance = 8,
    Downpour = 9,
    Placeholder3 = 10,
    Placeholder4 = 11,
    DiffExactPerfect = 12,
    KeyboardMode = 13,
    TouchMode = 14,
    SweetDream = 15,
};

// Grades of a result, best first.
enum class SummaryLevel : std::int32_t {
    R = 0,
    M = 1,
    SS = 2,
    S = 3,
    A = 4,
    B = 5,
    C = 6,
    F = 7,
    TerminatedFailure = 1000000000,
};

// Statuses a result can carry.
enum class SummaryStatus : std::int32_t {
    Complete = 0,
    NewRecord = 1,
    RhythmOfRain = 2,
    FirstTry = 3,
    FullCombo = 4,
    AllPerfect = 5,
    Crash = 6,
    Overload = 7,
    AutoplayAwesome = 8,
};

// Every grade in ascending value order.
inline constexpr SummaryLevel AllSummaryLevels[] = {
    SummaryLevel::R, SummaryLevel::M, SummaryLevel::SS,
    SummaryLevel::S, SummaryLevel::A, SummaryLevel::B,
    SummaryLevel::C, SummaryLevel::F, SummaryLevel::TerminatedFailure,
};

// The grade's name as written ("SS", "TerminatedFailure").
std::string_view ToString(SummaryLevel level);
// The grade of a name, exactly as written; none for any other text.
std::optional<SummaryLevel> ParseSummaryLevel(std::string_view name);

} // namespace Util::GameRules
