// Inventory::Inventory: catalogue mapping and installation.
#include "src/Inventory/Inventory.h"

#include "src/Integration/Cirrova.h"
#include "src/Integration/CirrovaRestClient.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Inventory {

namespace {

// Holds the catalogue, the plant-unlock lists and the player's items in function-local statics,
// and converts service records into them. The Map functions turn list records into entries whose
// text ids carry the record's number, Initialize indexes those entries by id, and the Create
// functions and PaymentConfig read them back for cells and payments. The player's items are
// fetched separately into one cache, which both fetch methods write. ItemsOf builds ids in the
// same form as MapItemModel, so an owned item can be looked up in the catalogue.
std::map<std::string, ItemModel>& Items() {
    static std::map<std::string, ItemModel> items;
    return items;
}
std::map<std::uint32_t, std::vector<Integration::GameGardenItemJson>>& Unlocks() {
    static std::map<std::uint32_t, std::vector<Integration::GameGardenItemJson>> unlocks;
    return unlocks;
}

// Reads the first run of digits: "item12007" gives 12007 and "plant7" gives 7. An id without a
// digit gives 0 instead of letting std::stoul throw.
std::uint32_t NumberOf(const std::string& id) {
    const auto digits = id.find_first_of("0123456789");
    return digits == std::string::npos ? 0 : static_cast<std::uint32_t>(std::stoul(id.substr(digits)));
}

// The two fields differ on purpose: cached can be filled while ready is still false, but ready is
// set only after cached has been.
struct PlayerItems {
    bool ready = false;
    std::optional<std::vector<Item>> cached;
};
PlayerItems& Player() {
    static PlayerItems items;
    return items;
}

} // namespace

ItemArgument ItemArgument::Create(const Item& userItem, float factor) {
    ItemArgument argument;
    // The entry is copied, so the argument stays usable after a later Initialize replaces the
    // catalogue.
    argument.ItemConfig = Inventory::ItemList().at(userItem.ID);
    argument.UserItem = userItem;
    argument.Factor = factor;
    return argument;
}

ItemArgument ItemArgument::Create(const ItemRequirementByID& requirement) {
    ItemArgument argument;
    argument.ItemConfig = Inventory::ItemList().at(requirement.ID);
    argument.Requirement = requirement;
    return argument;
}

std::vector<Item> Inventory::ItemsOf(const Integration::GameGarden& garden) {
    std::vector<Item> out;
    // The map's key is ignored; the record's own ItemId names the item.
    for (const auto& [key, item] : garden.Items)
        out.push_back({fmt::format("item{}", item.ItemId), static_cast<std::int32_t>(item.Count)});
    return out;
}

Engine::Task<std::vector<Item>> Inventory::FetchInventoryInternal(Engine::CancellationToken token) {
    // The pointer form of dynamic_cast yields null for any other kind of client, and that becomes
    // an "Offline" service error the callers can handle like the rest.
    auto* client = dynamic_cast<Integration::RestCirrovaClient*>(&Integration::Cirrova::Client());
    if (client == nullptr) throw Integration::CirrovaException("Offline", "the online service is not reachable");
    const Integration::GameGarden garden = co_await client->GetPlayerInventory(token).OnMainThread();
    co_return ItemsOf(garden);
}

Engine::Task<> Inventory::FetchUserItems(Engine::CancellationToken token) {
    // Cleared before the await, so a failed fetch leaves no items and not ready, rather than an
    // outdated list that looks current.
    Player().cached.reset();
    Player().ready = false;
    std::vector<Item> items = co_await FetchInventoryInternal(token).OnMainThread();
    Player().cached = std::move(items);
    Player().ready = true;
}

Engine::Task<std::vector<Item>> Inventory::FetchInventory(Engine::CancellationToken token) {
    // Tests whether a list is present, not whether it has items: an empty inventory counts as
    // cached and is not fetched again.
    if (Player().cached) co_return *Player().cached;
    std::vector<Item> items = co_await FetchInventoryInternal(token).OnMainThread();
    Player().cached = items;
    co_return items;
}

bool Inventory::IsInventoryReady() { return Player().ready; }
std::optional<std::vector<Item>> Inventory::GetCachedInventory() { return Player().cached; }

// The two numbers can differ: the unlock entry "item12007" of plant 7 has catalogue id 12007,
// while map_from.Id is still 7.
PaymentItemConfig ItemModel::PaymentConfig() const { return {NumberOf(id), map_from.Id, tags}; }

void Inventory::Initialize(const std::vector<ItemModel>& itemList) {
    std::map<std::string, ItemModel> items;
    for (const auto& entry : itemList)
        if (!items.emplace(entry.id, entry).second)
            throw std::invalid_argument("An item with the same key has already been added. Key: " + entry.id);
    // Rebuilt from this list alone: a second installation (the boot task run again) must not
    // grant every plant-unlock entry twice.
    std::map<std::uint32_t, std::vector<Integration::GameGardenItemJson>> unlocks;
    // Only plant entries with plant data count. Plant 7 with unlock level 3 adds {12007, 1} under
    // level 3, the number MapPlantUnlockModel puts in that plant's unlock id.
    for (const auto& entry : itemList)
        if (entry.category == ItemCategory::PLANT && entry.more)
            unlocks[entry.more->unlock_level].push_back(
                {entry.map_from.Id + ItemConsts::PLANT_UNLOCK_PLACEHOLDER_START, 1});
    // Both maps are replaced together, after the last step that can reject the list. References to
    // the maps themselves stay valid, but pointers and iterators to the old entries must not be
    // kept across this call.
    Items() = std::move(items);
    Unlocks() = std::move(unlocks);
}

const std::map<std::string, ItemModel>& Inventory::ItemList() { return Items(); }
const std::map<std::uint32_t, std::vector<Integration::GameGardenItemJson>>& Inventory::PlantUnlocks() {
    return Unlocks();
}

std::vector<ItemRequirement> Inventory::ConvertItemRequirement(const std::vector<Integration::GameGardenRequireJson>& require) {
    std::vector<ItemRequirement> out;
    // Service requirements name tags only, so the type is fixed to "tag" and TagItemReqState never
    // looks up a catalogue id for them.
    for (const auto& record : require) out.push_back({"tag", record.Tag, static_cast<std::int32_t>(record.Count)});
    return out;
}

std::vector<ItemModel> Inventory::MapItemModel(const std::vector<Integration::GameGardenItem>& items) {
    std::vector<ItemModel> out;
    // No plant data is attached, and the record itself is passed on as map_from, whose Id
    // PaymentConfig later reads.
    for (const auto& x : items)
        out.push_back({fmt::format("item{}", x.Id), x.Name, x.Description, x.Icon, x.Category, x.Visibility,
                       static_cast<std::int32_t>(x.MaxStack), x.Tags, std::nullopt, x});
    return out;
}

std::vector<ItemModel> Inventory::MapPlantModel(const std::vector<Integration::GameGardenPlant>& plants) {
    std::vector<ItemModel> out;
    for (const auto& x : plants) {
        PlantData plant{x.UnlockLevel, static_cast<float>(x.GainBase), static_cast<float>(x.GrowthTime),
                        ConvertItemRequirement(x.Require), "", x.CanPlant};
        // The "plant" prefix keeps plant 7 apart from item 7 in the one catalogue map, where two
        // equal ids would make Initialize throw.
        out.push_back({fmt::format("plant{}", x.Id), x.Name, "item.plant.description", x.Icon, ItemCategory::PLANT, false,
                       0, x.Tags, std::move(plant), x});
    }
    return out;
}

std::vector<ItemModel> Inventory::MapPlantUnlockModel(const std::vector<Integration::GameGardenPlant>& plants) {
    std::vector<ItemModel> out;
    // Adds a second entry for each plant, standing for its unlock. It has its own category and no
    // plant data, so Initialize does not take it for a plant when it builds the unlock lists.
    for (const auto& x : plants)
        out.push_back({fmt::format("item{}", x.Id + ItemConsts::PLANT_UNLOCK_PLACEHOLDER_START), x.Name,
                       "garden.plant.unlock", x.Icon, ItemCategory::PLANT_UNLOCK, false, 0, x.Tags, std::nullopt, x});
    return out;
}

} // namespace Inventory
