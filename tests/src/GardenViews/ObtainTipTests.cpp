// Where-to-obtain tips over a small catalogue: which items get a plant tip (and from which plant
// entry), and where a jump from outside the garden leads by the garden's level.
#include "src/GardenViews/ObtainTipService.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Inventory::ItemModel;

// The optional pair holds the unlock level and whether the plant can be planted. Without it the
// entry has no plant data, as with the item forms below.
ItemModel Entry(std::string id, std::string category, std::uint32_t number,
                std::optional<std::pair<std::uint32_t, bool>> plant = std::nullopt) {
    ItemModel item;
    item.id = std::move(id);
    item.category = std::move(category);
    item.visibility = true;
    item.map_from.Id = number;
    if (plant) {
        Inventory::PlantData data;
        data.unlock_level = plant->first;
        data.can_plant = plant->second;
        item.more = data;
    }
    return item;
}

class ObtainTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Item forms and plant entries are paired by number: item7 with plant7, item8 with plant8.
        // item9 has no partner, and the remaining two are of other categories.
        Inventory::Inventory::Initialize({Entry("plant7", "plant", 7, {{5, true}}), Entry("plant8", "plant", 8, {{1, false}}),
                                          Entry("item7", "plant", 7), Entry("item8", "plant", 8),
                                          Entry("item9", "plant", 9), Entry("item1", "stem", 1),
                                          Entry("item12007", "plant_unlock", 12007)});
    }
    const std::map<std::string, ItemModel>& List() { return Inventory::Inventory::ItemList(); }
};

TEST_F(ObtainTipTest, OnlyPlantablePlantsGetATipFromTheirPlantEntry) {
    const auto& tips = GardenViews::ObtainTipService::Instance();
    struct Case {
        const char* id;
        bool tip;
    };
    for (const Case& c : {Case{"plant7", true}, Case{"item7", true}, Case{"plant8", false}, Case{"item8", false},
                          Case{"item1", false}, Case{"item12007", false}}) {
        const auto tip = tips.GetObtainTip(List().at(c.id));
        // Must be an ASSERT, since the lines after the continue dereference the tip.
        ASSERT_EQ(tip.has_value(), c.tip) << c.id;
        if (!tip) continue;
        // The tip keeps the item that was asked about; for item7 the plant entry supplies just the
        // data in More.
        EXPECT_EQ(tip->Item.id, c.id);
        EXPECT_EQ(tip->Icon, "plant");
        EXPECT_FALSE(tip->Title.empty());
        ASSERT_TRUE(tip->More.has_value());
        // item7 was created without plant data, so a level of 5 can come from no entry but plant7,
        // found through the shared number 7.
        EXPECT_EQ(tip->More->unlock_level, 5u) << c.id << ": item7 takes the plant entry plant7";
        EXPECT_TRUE(tip->JumpAction != nullptr);
    }
    // A plant item whose number has no plant entry.
    EXPECT_THROW(tips.GetObtainTip(List().at("item9")), std::out_of_range);
}

TEST_F(ObtainTipTest, AJumpFromOutsideTheGardenLeadsToTheGiftsBelowTheLevelElseToPlanting) {
    // Taken from the item form on purpose: the links below need both the unlock level 5 of the
    // plant entry and the number 7.
    const auto tip = GardenViews::ObtainTipService::Instance().GetObtainTip(List().at("item7"));
    ASSERT_TRUE(tip);
    // The level in the link is the plant's unlock level, not the garden's current one, so levels 2
    // and 4 give the same address.
    EXPECT_EQ(GardenViews::ObtainTipService::DeepLinkFor(2, *tip), "orvane://garden/reward?level=5");
    EXPECT_EQ(GardenViews::ObtainTipService::DeepLinkFor(4, *tip), "orvane://garden/reward?level=5");
    // Reaching the unlock level is enough, as the comparison is strict: 4 < 5 leads to the
    // rewards, 5 does not. The id in the link is the plain number 7, not "item7" or "plant7".
    EXPECT_EQ(GardenViews::ObtainTipService::DeepLinkFor(5, *tip), "orvane://garden/plant?id=7");
    EXPECT_EQ(GardenViews::ObtainTipService::DeepLinkFor(9, *tip), "orvane://garden/plant?id=7");
}

} // namespace
