/*
 * Keeps a stored list of effect ids and turns each into a call that adds a driver to the running
 * play. Drivers append and remove ids when a play ends, and SweetDreamMode::StartPlay triggers the
 * list after the chosen character is initialized. Running an action does not consume its id; the
 * id stays stored until something removes it.
 */
#include "src/Characters/OffFieldBuff.h"

#include "engine/core/Log.h"
#include "src/Characters/Drivers/Drivers.h"
#include "src/Storage/StorageItems.h"

#include <algorithm>
#include <vector>

namespace Characters {

namespace {

using Storage::StorageItems;

// Keeps the first of several equal ids, so "a, b, a" becomes "a, b" and the order in which actions
// run does not change.
std::vector<std::string> Unique(const std::vector<std::string>& list) {
    std::vector<std::string> out;
    for (const auto& id : list) {
        if (std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
    }
    return out;
}

} // namespace

OffFieldBuff& OffFieldBuff::Instance() {
    static OffFieldBuff buffs;
    return buffs;
}

OffFieldBuff::OffFieldBuff() {
    actions_[OffFieldBuffConst::DAZIV_DREAM_TEAR] = [] { Drivers::CreateDreamTear(); };
    actions_[OffFieldBuffConst::DAZIV_ARCADIA_BOOST] = [] { Drivers::ApplyArcadiaAssistEffect(); };
    actions_[OffFieldBuffConst::SOLARA_SUNNY] = [] { Drivers::ApplySunnyEffect(false); };
    actions_[OffFieldBuffConst::SOLARA_BLAZING_SUN] = [] { Drivers::ApplySunnyEffect(true); };
}

void OffFieldBuff::AppendOffFieldBuff(const std::string& buffID) {
    // An empty store counts as an empty list, and duplicates already stored are dropped on this
    // write.
    std::vector<std::string> list = Unique(StorageItems::CharacterOffFieldBuff().value_or(std::vector<std::string>{}));
    if (std::find(list.begin(), list.end(), buffID) == list.end())
        list.push_back(buffID);
    StorageItems::SetCharacterOffFieldBuff(list);
}

void OffFieldBuff::RemoveOffFieldBuff(const std::string& buffID) {
    const auto stored = StorageItems::CharacterOffFieldBuff();
    if (!stored)
        return;
    std::vector<std::string> list = Unique(*stored);
    std::erase(list, buffID);
    StorageItems::SetCharacterOffFieldBuff(list);
}

void OffFieldBuff::TriggerOffFieldBuffs() {
    const auto stored = StorageItems::CharacterOffFieldBuff();
    if (!stored)
        return;
    // Unknown ids are gathered first and removed once all known actions have run.
    std::vector<std::string> unknown;
    for (const auto& id : *stored) {
        const auto action = actions_.find(id);
        if (action == actions_.end()) {
            if (logged_.insert(id).second)
                Engine::Log::Warning(fmt::format("Unknown off-field buff \"{}\" skipped and removed.", id));
            unknown.push_back(id);
            continue;
        }
        action->second();
    }
    for (const auto& id : unknown)
        RemoveOffFieldBuff(id);
}

} // namespace Characters
