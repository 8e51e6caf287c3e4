// Characters: the catalogue of characters and forms, the driver registry, and the services of the
// game the drivers ask for (records, grades, unlocks, sounds).
#pragma once

#include "src/Characters/CharacterDriverBase.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Characters {

struct CharacterData {
    std::string ID;
    // Localisation key of the name ("character.<id>.name").
    std::string NameKey;
    std::vector<CharacterForm> Forms;
};

using CharacterKey = std::pair<std::string, std::string>;

// What the drivers need of the rest of the game; empty members answer neutrally.
struct CharacterServices {
    // Charts with a record.
    std::function<std::int32_t()> RecordCount;
    // Charts whose best grade is S or better.
    std::function<std::int32_t()> SRankOrBetterCount;
    // The form's unlock group is met.
    std::function<bool(const std::string& id, const std::string& form)> IsUnlocked;
    // Plays a UI sound by name.
    std::function<void(const std::string& name)> PlaySound;
    static CharacterServices& Current();
};

class CharacterManager {
public:
    static constexpr const char* DefaultCharacter = "daziv_initial";
    static constexpr const char* DefaultForm = "default";

    // Every selectable form's driver: throws std::out_of_range for a pair without one.
    static std::unique_ptr<CharacterDriverBase> CreateCharacter(const CharacterKey& id);
    static bool HasDriver(const CharacterKey& id);
    static std::vector<CharacterKey> GetAllDriverTypes();
    static const std::vector<CharacterData>& All();
    // Null for an unknown id.
    static const CharacterData* GetCharacterData(const std::string& id);
    static const CharacterForm* GetForm(const CharacterKey& id);
    // The characters with at least one unlocked form (all of them without an unlock service).
    static std::vector<const CharacterData*> GetAvaliableCharacters();
    static bool IsUnlocked(const std::string& id, const std::string& form);
};

} // namespace Characters
