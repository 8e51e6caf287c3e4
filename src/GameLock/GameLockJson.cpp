// Reading unlock groups from JSON, refusing anything outside the documented form.
#include "src/GameLock/GameLockJson.h"

#include <nlohmann/json.hpp>

#include <initializer_list>

namespace GameLock {

namespace {

using nlohmann::json;

// Being noreturn, this lets each check below stand as a plain if: the code after it may rely on
// the value having the right type.
[[noreturn]] void Fail(const std::string& where, const std::string& why) {
    throw GameLockFormatException(where + ": " + why);
}

// Returns the very value it was given, so a caller can check an element and bind it in one line.
// The reference is good only while the parsed document lives.
const json& Object(const json& v, const std::string& where, std::initializer_list<const char*> allowed) {
    if (!v.is_object())
        Fail(where, "expected an object");
    // A misspelt key such as "Condition" is refused here; otherwise Member would report the real
    // one as absent and its default would quietly stand.
    for (const auto& [key, _] : v.items()) {
        bool known = false;
        for (const char* a : allowed)
            known = known || key == a;
        if (!known)
            Fail(where, "unknown member \"" + key + "\"");
    }
    return v;
}

// Null means the key is absent. A key written with a JSON null is present, so it comes back as a
// value and fails the caller's type check.
const json* Member(const json& v, const char* name) {
    const auto it = v.find(name);
    return it == v.end() ? nullptr : &*it;
}

// max is inclusive. A number written 3.0 is a float to the parser and is refused, as are true and
// "3".
std::int32_t Enum(const json& v, const std::string& where, std::int32_t max) {
    if (!v.is_number_integer())
        Fail(where, "expected an integer");
    // Read in 64 bits so that the range check sees the whole number: 4294967297 is refused, where
    // a 32-bit read would have wrapped it to 1.
    const auto n = v.get<std::int64_t>();
    if (n < 0 || n > max)
        Fail(where, "value " + std::to_string(n) + " is outside 0.." + std::to_string(max));
    return static_cast<std::int32_t>(n);
}

} // namespace

// Walks the value in order and throws at the first bad place, so a caller gets a whole group or
// none.
std::shared_ptr<GameLockConfigGroup> ReadGameLockConfigGroup(const json& value, const std::string& where) {
    auto group = std::make_shared<GameLockConfigGroup>();
    Object(value, where, {"Configs", "InheritHarderChart"});
    if (const json* inherit = Member(value, "InheritHarderChart")) {
        if (!inherit->is_boolean())
            Fail(where + ".InheritHarderChart", "expected true or false");
        group->InheritHarderChart = inherit->get<bool>();
    }
    const json* configs = Member(value, "Configs");
    if (!configs)
        return group;
    if (!configs->is_array())
        Fail(where + ".Configs", "expected an array");
    for (std::size_t i = 0; i < configs->size(); ++i) {
        // The path grows with each level: where "Songs[2].UnlockConfig" and i = 0 give
        // "Songs[2].UnlockConfig.Configs[0]".
        const std::string at = where + ".Configs[" + std::to_string(i) + "]";
        const json& config = Object((*configs)[i], at, {"Conditions"});
        GameLockConfig alternative;
        if (const json* conditions = Member(config, "Conditions")) {
            if (!conditions->is_array())
                Fail(at + ".Conditions", "expected an array");
            for (std::size_t c = 0; c < conditions->size(); ++c) {
                const std::string cat = at + ".Conditions[" + std::to_string(c) + "]";
                const json& cond = Object((*conditions)[c], cat, {"ConditionType", "data", "Context"});
                GameLockConfig::UnlockCondition condition;
                // HideBeforeAprilFool is the upper bound, so a condition type numbered above it is
                // refused until this bound is raised. RedeemID plays the same part for parameter
                // types below.
                if (const json* type = Member(cond, "ConditionType"))
                    condition.ConditionType = static_cast<UnlockConditionType>(
                        Enum(*type, cat + ".ConditionType",
                             static_cast<int>(UnlockConditionType::HideBeforeAprilFool)));
                // Either name may hold the parameters, but both together are refused even when
                // they are equal, so that neither silently wins. From here on messages say ".data"
                // whichever name was used.
                const json* data = Member(cond, "data");
                if (!data)
                    data = Member(cond, "Context");
                else if (Member(cond, "Context"))
                    Fail(cat, "both \"data\" and its earlier name \"Context\"");
                if (data) {
                    Object(*data, cat + ".data", {"Parameters"});
                    if (const json* params = Member(*data, "Parameters")) {
                        if (!params->is_array())
                            Fail(cat + ".data.Parameters", "expected an array");
                        for (std::size_t p = 0; p < params->size(); ++p) {
                            const std::string pat = cat + ".data.Parameters[" + std::to_string(p) + "]";
                            const json& param = Object((*params)[p], pat, {"Type", "Data"});
                            GameLockData::ParameterData parameter;
                            if (const json* t = Member(param, "Type"))
                                parameter.Type = static_cast<GameLockParameterType>(Enum(
                                    *t, pat + ".Type", static_cast<int>(GameLockParameterType::RedeemID)));
                            if (const json* d = Member(param, "Data")) {
                                if (!d->is_string())
                                    Fail(pat + ".Data", "expected a text");
                                // The text is stored without looking at its meaning: "abc" for an
                                // Accuracy passes here and fails only when ParseParameter renders
                                // it. A bare number such as 100 is refused; it must be written
                                // "100".
                                parameter.Data = d->get<std::string>();
                            }
                            condition.data.Parameters.push_back(std::move(parameter));
                        }
                    }
                }
                alternative.Conditions.push_back(std::move(condition));
            }
        }
        group->Configs.push_back(std::move(alternative));
    }
    return group;
}

} // namespace GameLock
