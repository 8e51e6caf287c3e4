// Characters: effects a cleared play leaves for later plays, kept as ids in the secret store; at
// the start of every sweet-dream play each id turns into a driver behind the chosen character.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

namespace Characters {

struct OffFieldBuffConst {
    static constexpr const char* DAZIV_DREAM_TEAR = "daziv_dream_tear";
    static constexpr const char* DAZIV_ARCADIA_BOOST = "daziv_arcadia_boost";
    static constexpr const char* SOLARA_SUNNY = "solara_sunny";
    static constexpr const char* SOLARA_BLAZING_SUN = "solara_blazing_sun";
};

class OffFieldBuff {
public:
    static OffFieldBuff& Instance();
    // Appends as an ordered set; removes keeping the order of the others (nothing stored: nothing).
    void AppendOffFieldBuff(const std::string& buffID);
    void RemoveOffFieldBuff(const std::string& buffID);
    // Runs the action of each stored id in stored order. An id without an action (a list written
    // by another version) is skipped, removed from the store and logged once per id.
    void TriggerOffFieldBuffs();
    bool HasAction(const std::string& buffID) const { return actions_.contains(buffID); }

private:
    OffFieldBuff();
    std::map<std::string, std::function<void()>> actions_;
    std::set<std::string> logged_;
};

} // namespace Characters
