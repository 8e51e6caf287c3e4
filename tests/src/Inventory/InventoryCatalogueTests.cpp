// The item catalogue: the mapping of the service's item and plant records, the plant-unlock
// entries by garden level, and a second installation that does not grant them twice.
#include "src/Inventory/Inventory.h"

#include <gtest/gtest.h>

namespace {

using namespace Inventory;
using Integration::GameGardenItem;
using Integration::GameGardenItemJson;
using Integration::GameGardenPlant;

GameGardenPlant Plant(std::uint32_t id, std::uint32_t level) {
    GameGardenPlant plant;
    plant.Id = id;
    plant.Name = "plant.name." + std::to_string(id);
    plant.Icon = "icon" + std::to_string(id);
    plant.Tags = {"seed"};
    plant.UnlockLevel = level;
    plant.GainBase = 2;
    plant.GrowthTime = 3600;
    plant.Require = {{"seed", 3}, {"water", 1}};
    plant.CanPlant = true;
    return plant;
}

std::vector<ItemModel> Catalogue() {
    GameGardenItem item;
    item.Id = 5;
    item.Name = "item.name.5";
    item.Description = "item.desc.5";
    item.Icon = "icon5";
    item.Tags = {"stem", "function"};
    item.Visibility = true;
    item.MaxStack = 99;
    item.Category = "currency";
    const std::vector<GameGardenPlant> plants{Plant(7, 3), Plant(8, 1), Plant(9, 3)};
    std::vector<ItemModel> list = Inventory::Inventory::MapItemModel({item});
    for (auto& entry : Inventory::Inventory::MapPlantModel(plants)) list.push_back(entry);
    for (auto& entry : Inventory::Inventory::MapPlantUnlockModel(plants)) list.push_back(entry);
    return list;
}

TEST(InventoryCatalogueTest, ServiceRecordsMapToTheirEntries) {
    const auto list = Catalogue();
    struct Case {
        const char* id;
        const char* description;
        const char* category;
        bool visible;
        std::int32_t maxStack;
        bool plant;
        std::uint32_t mapFrom;
    } cases[] = {
        {"item5", "item.desc.5", "currency", true, 99, false, 5},
        {"plant7", "item.plant.description", "plant", false, 0, true, 7},
        {"item12007", "garden.plant.unlock", "plant_unlock", false, 0, false, 7},
        {"item12009", "garden.plant.unlock", "plant_unlock", false, 0, false, 9},
    };
    Inventory::Inventory::Initialize(list);
    const auto& items = Inventory::Inventory::ItemList();
    EXPECT_EQ(items.size(), 7u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(items.count(c.id), 1u);
        const ItemModel& entry = items.at(c.id);
        EXPECT_EQ(entry.description, c.description);
        EXPECT_EQ(entry.category, c.category);
        EXPECT_EQ(entry.visibility, c.visible);
        EXPECT_EQ(entry.max_stack, c.maxStack);
        EXPECT_EQ(entry.more.has_value(), c.plant);
        EXPECT_EQ(entry.map_from.Id, c.mapFrom);
    }
    const PlantData& plant = *items.at("plant7").more;
    EXPECT_EQ(plant.unlock_level, 3u);
    EXPECT_FLOAT_EQ(plant.base_harvest, 2.0f);
    EXPECT_FLOAT_EQ(plant.harvest_need, 3600.0f);
    EXPECT_TRUE(plant.can_plant);
    EXPECT_TRUE(plant.harvest_item_id.empty());
    ASSERT_EQ(plant.plant_need.size(), 2u);
    EXPECT_EQ(plant.plant_need[1].Type, "tag");
    EXPECT_EQ(plant.plant_need[1].Target, "water");
    EXPECT_EQ(plant.plant_need[1].Need, 1);
    EXPECT_TRUE(Inventory::Inventory::ConvertItemRequirement({}).empty());
}

TEST(InventoryCatalogueTest, PlantUnlocksByLevelSurviveASecondInstallation) {
    const std::map<std::uint32_t, std::vector<GameGardenItemJson>> expected{
        {1, {{12008, 1}}}, {3, {{12007, 1}, {12009, 1}}}};
    Inventory::Inventory::Initialize(Catalogue());
    EXPECT_EQ(Inventory::Inventory::PlantUnlocks(), expected);
    Inventory::Inventory::Initialize(Catalogue());
    EXPECT_EQ(Inventory::Inventory::PlantUnlocks(), expected);

    auto repeated = Catalogue();
    repeated.push_back(repeated.front());
    EXPECT_THROW(Inventory::Inventory::Initialize(repeated), std::invalid_argument);
    EXPECT_EQ(Inventory::Inventory::ItemList().size(), 7u);
    EXPECT_EQ(Inventory::Inventory::PlantUnlocks(), expected);
}

} // namespace
