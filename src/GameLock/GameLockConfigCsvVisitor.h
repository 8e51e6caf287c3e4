// GameLock::GameLockConfigCsvVisitor: unlock groups written as comma-separated rows (story episodes).
//
// One row per condition: a word of TypeMap, then parameter cells "Name::value" (the name of a
// GameLockParameterType, letter case and surrounding blanks ignored; the value everything after the
// first "::", unchanged). A row whose first cell is "OR" closes the current alternative and opens a
// new one. Rows come from Format::CsvReader: cells are not trimmed, so the word is compared exactly.
#pragma once

#include "src/GameLock/GameLockConfig.h"

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace GameLock {

// Unlock text that cannot be read; the whole text is refused.
class GameLockCsvException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameLockConfigCsvVisitor {
public:
    // "READ_STORY", "ANY_LEVEL_GRADE_C", "PLAY_ONCE", "FIND_ANSWER_IN_STORY".
    static const std::map<std::string, UnlockConditionType, std::less<>>& TypeMap();
    static constexpr std::string_view OR = "OR";

    // The text as a group (InheritHarderChart false). Throws GameLockCsvException on an unknown word
    // ("not acceptable primitive …"), a bad parameter cell, or an alternative left without
    // conditions (an "OR" row first, last or twice in a row, or no rows at all): an empty
    // alternative would always be met and unlock the episode whatever the other rows say.
    static GameLockConfigGroup BuildFromCsv(std::string csv);
    // One parameter cell. Throws GameLockCsvException: "format error: " + cell without "::", or
    // "not acceptable parameter type " + name.
    static GameLockData::ParameterData ParseParameter(std::string_view str);
};

} // namespace GameLock
