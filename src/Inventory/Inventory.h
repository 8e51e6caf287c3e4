// Inventory::Inventory: the item catalogue the service lists (items, plants and plant-unlock
// entries by text id, with the plant-unlock entries granted at each garden level) and the
// mapping of the service's list records into it.
#pragma once

#include "src/Integration/CirrovaGardenModels.h"
#include "src/Inventory/TagItemReqState.h"

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Inventory {

struct ItemConsts {
    static constexpr std::uint32_t PLANT_START = 0;
    static constexpr std::uint32_t PLACEHOLDER_START = 4000;
    static constexpr std::uint32_t SONG_UNLOCK_START = 5000;
    static constexpr std::uint32_t PLANT_UNLOCK_PLACEHOLDER_START = 12000;
    static constexpr const char* POT_PLACEHOLDER_ID = "item4002";
};

struct ItemCategory {
    static constexpr const char* PLANT = "plant";
    static constexpr const char* CURRENCY = "currency";
    static constexpr const char* PLACEHOLDER = "placeholder";
    static constexpr const char* PLANT_UNLOCK = "plant_unlock";
};

struct PlantData {
    std::uint32_t unlock_level = 0;
    float base_harvest = 0;
    float harvest_need = 0;
    std::vector<ItemRequirement> plant_need;
    std::string harvest_item_id;
    bool can_plant = false;
};

struct ItemModel {
    std::string id;
    std::string name;
    std::string description;
    std::string icon;
    std::string category;
    bool visibility = false;
    std::int32_t max_stack = 0;
    std::vector<std::string> tags;
    std::optional<PlantData> more;
    Integration::GardenCatalogueBase map_from;

    // What a payment needs of the entry.
    PaymentItemConfig PaymentConfig() const;
};

// One item the player owns.
struct Item {
    std::string ID; // "item" followed by the item's number
    std::int32_t Count = 0;
};

// One item a simple requirement asks for: the amount needed and the amount held.
struct ItemRequirementByID {
    std::string ID;
    std::int32_t Need = 0;
    std::int32_t Has = 0;
};

// What an item cell shows: the entry, the units owned or gained, and a yield factor (a harvest's
// boost; 1 elsewhere).
struct ItemArgument {
    ItemModel ItemConfig;
    std::optional<Item> UserItem;
    std::optional<ItemRequirementByID> Requirement;
    float Factor = 1;
    // The catalogue entry of userItem.ID; a missing id throws std::out_of_range.
    static ItemArgument Create(const Item& userItem, float factor);
    // The catalogue entry of requirement.ID, a factor of 1; a missing id throws std::out_of_range.
    static ItemArgument Create(const ItemRequirementByID& requirement);
};

class Inventory {
public:
    // Installs the catalogue and rebuilds PlantUnlocks from it. Two entries with one id throw
    // std::invalid_argument before anything is installed.
    static void Initialize(const std::vector<ItemModel>& itemList);
    static const std::map<std::string, ItemModel>& ItemList();
    static const std::map<std::uint32_t, std::vector<Integration::GameGardenItemJson>>& PlantUnlocks();

    static std::vector<ItemModel> MapItemModel(const std::vector<Integration::GameGardenItem>& items);
    static std::vector<ItemModel> MapPlantModel(const std::vector<Integration::GameGardenPlant>& plants);
    static std::vector<ItemModel> MapPlantUnlockModel(const std::vector<Integration::GameGardenPlant>& plants);
    // The player's items. FetchUserItems clears the cache, fetches and marks the items ready;
    // FetchInventory answers from the cache when it holds the items, else fetches into it without
    // marking them ready. Service failures reach the caller.
    static Engine::Task<> FetchUserItems(Engine::CancellationToken token);
    static Engine::Task<std::vector<Item>> FetchInventory(Engine::CancellationToken token);
    static Engine::Task<std::vector<Item>> FetchInventoryInternal(Engine::CancellationToken token);
    static bool IsInventoryReady();
    static std::optional<std::vector<Item>> GetCachedInventory();
    // The owned items of a garden record, in the record's order.
    static std::vector<Item> ItemsOf(const Integration::GameGarden& garden);

    static std::vector<ItemRequirement> ConvertItemRequirement(const std::vector<Integration::GameGardenRequireJson>& require);
};

} // namespace Inventory
