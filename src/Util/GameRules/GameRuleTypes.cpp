// Grade names.
#include "src/Util/GameRules/GameRuleTypes.h"

namespace Util::GameRules {

// Maps grades to names and back with the switch as the single source of names: parsing compares
// the text with the name of each listed grade, so a new grade needs both a case here and an entry
// in AllSummaryLevels.
std::string_view ToString(SummaryLevel level) {
    switch (level) {
    case SummaryLevel::R:
        return "R";
    case SummaryLevel::M:
        return "M";
    case SummaryLevel::SS:
        return "SS";
    case SummaryLevel::S:
        return "S";
    case SummaryLevel::A:
        return "A";
    case SummaryLevel::B:
        return "B";
    case SummaryLevel::C:
        return "C";
    case SummaryLevel::F:
        return "F";
    case SummaryLevel::TerminatedFailure:
        return "TerminatedFailure";
    }
    // Reached only for a number that is no enumerator, such as 8 cast to SummaryLevel.
    return "";
}

std::optional<SummaryLevel> ParseSummaryLevel(std::string_view name) {
    for (SummaryLevel level : AllSummaryLevels)
        if (ToString(level) == name)
            return level;
    return std::nullopt;
}

} // namespace Util::GameRules
