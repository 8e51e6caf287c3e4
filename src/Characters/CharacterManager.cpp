/*
 * Keeps two fixed tables: one maps a (character, form) pair to a function that builds its driver,
 * the other lists the characters with their forms and resource paths. Lookups scan a table from
 * the front and compare ids exactly. Nothing ties the tables together, so a new form needs an
 * entry in both to be listed and to have a driver. Unlock state is not kept here but asked of the
 * shared CharacterServices object.
 */
#include "src/Characters/CharacterManager.h"

#include "src/Characters/Drivers/Drivers.h"

#include <stdexcept>

namespace Characters {

namespace {

using Factory = std::unique_ptr<CharacterDriverBase> (*)();

// Gives every driver class a factory of the same function pointer type, since a constructor's
// address cannot be stored in a table.
template <typename T> std::unique_ptr<CharacterDriverBase> Make() { return std::make_unique<T>(); }

const std::vector<std::pair<CharacterKey, Factory>>& Registry() {
    using namespace Drivers;
    static const std::vector<std::pair<CharacterKey, Factory>> drivers = {
        {{"honoka", "default"}, &Make<HonokaCharacter>},
        {{"daziv_arcadia", "default"}, &Make<DazivArcadiaCharacter>},
        {{"daziv_garden", "default"}, &Make<DazivGardenCharacter>},
        {{"daziv_initial", "default"}, &Make<DazivInitialCharacter>},
        {{"selene", "default"}, &Make<SeleneCharacter>},
        {{"solara", "default"}, &Make<SolaraCharacter>},
        {{"susan", "dream"}, &Make<SusanDreamCharacter>},
        {{"susan", "reality"}, &Make<SusanRealityCharacter>},
    };
    return drivers;
}

CharacterForm FormOf(const std::string& id, const std::string& form) {
    const std::string base = "resources:///Character/" + id + "_" + form;
    return CharacterForm{form, base + "_icon", base + "_illustration"};
}

} // namespace

CharacterServices& CharacterServices::Current() {
    static CharacterServices services;
    return services;
}

// The driver comes back with its ids set but not initialized and with BindingForm empty. A caller
// that wants the form's own icon sets BindingForm before Initialize, as Daziv Garden does.
std::unique_ptr<CharacterDriverBase> CharacterManager::CreateCharacter(const CharacterKey& id) {
    for (const auto& [key, make] : Registry()) {
        if (key == id) {
            auto driver = make();
            driver->CharacterID = id.first;
            driver->FormID = id.second;
            return driver;
        }
    }
    throw std::out_of_range("The given key '(" + id.first + ", " + id.second + ")' was not present in the dictionary.");
}

bool CharacterManager::HasDriver(const CharacterKey& id) {
    for (const auto& entry : Registry()) {
        if (entry.first == id)
            return true;
    }
    return false;
}

std::vector<CharacterKey> CharacterManager::GetAllDriverTypes() {
    std::vector<CharacterKey> keys;
    for (const auto& entry : Registry())
        keys.push_back(entry.first);
    return keys;
}

const std::vector<CharacterData>& CharacterManager::All() {
    static const std::vector<CharacterData> characters = {
        {"daziv_initial", "character.daziv_initial.name", {FormOf("daziv_initial", "default")}},
        {"daziv_arcadia", "character.daziv_arcadia.name", {FormOf("daziv_arcadia", "default")}},
        {"daziv_garden", "character.daziv_garden.name", {FormOf("daziv_garden", "default")}},
        {"selene", "character.selene.name", {FormOf("selene", "default")}},
        {"solara", "character.solara.name", {FormOf("solara", "default")}},
        {"honoka", "character.honoka.name", {FormOf("honoka", "default")}},
        {"susan", "character.susan.name", {FormOf("susan", "dream"), FormOf("susan", "reality")}},
    };
    return characters;
}

// The pointer leads into the static list, which is never changed after it is built, so it may be
// kept.
const CharacterData* CharacterManager::GetCharacterData(const std::string& id) {
    for (const auto& data : All()) {
        if (data.ID == id)
            return &data;
    }
    return nullptr;
}

const CharacterForm* CharacterManager::GetForm(const CharacterKey& id) {
    const CharacterData* data = GetCharacterData(id.first);
    if (data == nullptr)
        return nullptr;
    for (const auto& form : data->Forms) {
        if (form.ID == id.second)
            return &form;
    }
    return nullptr;
}

bool CharacterManager::IsUnlocked(const std::string& id, const std::string& form) {
    const auto& unlocked = CharacterServices::Current().IsUnlocked;
    return unlocked ? unlocked(id, form) : true;
}

std::vector<const CharacterData*> CharacterManager::GetAvaliableCharacters() {
    std::vector<const CharacterData*> list;
    for (const auto& data : All()) {
        for (const auto& form : data.Forms) {
            if (IsUnlocked(data.ID, form.ID)) {
                list.push_back(&data);
                // One unlocked form is enough; without the break a character with two, such as
                // susan, would be listed twice.
                break;
            }
        }
    }
    return list;
}

} // namespace Characters
