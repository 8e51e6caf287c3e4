// GameLock JSON: reading an unlock group from its JSON form (the form of docs/formats/chapters.md).
#pragma once

#include "src/GameLock/GameLockConfig.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <stdexcept>
#include <string>

namespace GameLock {

// An unlock group that is not in the documented form; the message names the place ("Songs[2].
// UnlockConfig.Configs[0].Conditions[1].ConditionType: ...").
class GameLockFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// {"Configs": [{"Conditions": [{"ConditionType": 3, "data": {"Parameters": [{"Type": 0, "Data":
// "..."}]}}]}], "InheritHarderChart": false}. Every member may be left out; "Context" is read as
// "data"; unknown members, wrong types and numbers outside the enumerations are refused. where
// names the value in messages.
std::shared_ptr<GameLockConfigGroup> ReadGameLockConfigGroup(const nlohmann::json& value,
                                                             const std::string& where);

} // namespace GameLock
