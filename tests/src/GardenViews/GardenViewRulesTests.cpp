// The garden screen's rules over a small catalogue: which items count towards the tag bar, which
// plants the picker lists and in which row a preselected plant lies, and the harvest cell's text.
#include "src/GardenViews/GardenPopups.h"
#include "src/GardenViews/GardenResultUI.h"
#include "src/GardenViews/GardenScene.h"
#include "src/Integration/OfflineStorage.h"

#include <gtest/gtest.h>

namespace {

using Inventory::ItemModel;

// Leaves category and more at their defaults, so an entry made here carries no plant data and
// should stay out of the picker's list.
ItemModel Item(std::string id, std::vector<std::string> tags, bool visible = true) {
    ItemModel item;
    item.id = std::move(id);
    item.tags = std::move(tags);
    item.visibility = visible;
    return item;
}

// Sets no tags and leaves visibility at the model's default; the plant data goes into more, beside
// the category "plant". Level and canPlant are set separately because the picker lists locked
// plants but drops those that cannot be planted.
ItemModel Plant(std::string id, std::uint32_t level, bool canPlant = true) {
    ItemModel plant;
    plant.id = std::move(id);
    plant.category = "plant";
    Inventory::PlantData data;
    data.unlock_level = level;
    data.can_plant = canPlant;
    plant.more = data;
    return plant;
}

class GardenViewRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The catalogue is static, so it is filled anew before each test of this fixture. The
        // picker test depends on the exact set: seven plants, of which plant3 cannot be planted,
        // leave six rows' worth of entries with plant7 last.
        Inventory::Inventory::Initialize({Item("item1", {"stem", "function"}), Item("item2", {"stem"}),
                                          Item("item3", {"stem"}, false), Item("item4", {"leaf"}),
                                          Plant("plant1", 1), Plant("plant2", 2), Plant("plant3", 1, false),
                                          Plant("plant4", 1), Plant("plant5", 3), Plant("plant6", 1),
                                          Plant("plant7", 1), Item("item12001", {})});
    }
};

TEST_F(GardenViewRulesTest, TagCountsTakeVisibleItemsWithUnitsOnly) {
    const std::vector<std::string> tags{"stem", "function"};
    auto counts = GardenViews::GardenTagStatusBar::CountTags(tags, {});
    // Each requested tag gets a key even when nothing is counted. The map sorts its keys, hence
    // "function" before "stem" although the tags were given the other way round.
    EXPECT_EQ(counts, (std::map<std::string, std::int32_t>{{"function", 0}, {"stem", 0}})) << "no items: zeros";
    // Worked through: item1 gives 3 to both tags, item2 gives 0, item3 is hidden so its 5 is left
    // out, and the tag "leaf" of item4 was not asked for. Stem therefore stays at 3 rather than 8.
    counts = GardenViews::GardenTagStatusBar::CountTags(
        tags, {{"item1", 3}, {"item2", 0}, {"item3", 5}, {"item4", 7}});
    EXPECT_EQ(counts["stem"], 3) << "an item of count 0 or a hidden one adds nothing";
    EXPECT_EQ(counts["function"], 3) << "an item with two counted tags adds to both";
    // A repeated tag is refused even with no items to count, while an id absent from the catalogue
    // throws instead of being skipped.
    EXPECT_THROW(GardenViews::GardenTagStatusBar::CountTags({"stem", "stem"}, {}), std::invalid_argument);
    EXPECT_THROW(GardenViews::GardenTagStatusBar::CountTags(tags, {{"item99", 1}}), std::out_of_range);
}

TEST_F(GardenViewRulesTest, PickerListsPlantablePlantsAndFindsThePreselectedRow) {
    const auto plants = GardenViews::PlantUI::PlantablePlants();
    std::vector<std::string> ids;
    for (const auto& plant : plants) ids.push_back(plant.id);
    // Comparing whole vectors checks the order as well as the content, and the row expected for
    // plant7 rests on that order.
    EXPECT_EQ(ids, (std::vector<std::string>{"plant1", "plant2", "plant4", "plant5", "plant6", "plant7"}))
        << "no plant that cannot be planted, no plant-unlock entry; locked plants are listed";
    // With plant3 dropped, plant7 has index 5, and 5 / 4 = 1 in whole numbers. Rows count from
    // zero.
    EXPECT_EQ(GardenViews::PlantUI::RowOf(plants, std::string("plant7"), 4), std::optional<std::size_t>(1))
        << "the sixth plant with four columns lies in the second row";
    EXPECT_EQ(GardenViews::PlantUI::RowOf(plants, std::string("plant1"), 4), std::optional<std::size_t>(0));
    // plant3 is in the catalogue but not in the list, so it has no row; the answer is the same as
    // for no preselection at all.
    EXPECT_EQ(GardenViews::PlantUI::RowOf(plants, std::string("plant3"), 4), std::nullopt);
    EXPECT_EQ(GardenViews::PlantUI::RowOf(plants, std::nullopt, 4), std::nullopt);
}

TEST(ItemObtainTextTest, HarvestShowsItsBoost) {
    Inventory::ItemArgument gained;
    gained.UserItem = Inventory::Item{{}, 6};
    // 6 gained over a base of 4 is a factor of 1.5, and (1.5 - 1) x 100 gives the +50% in the
    // text. Both numbers are exact in binary, so no rounding disturbs the comparison.
    gained.Factor = 6.0f / 4.0f;
    EXPECT_EQ(GardenViews::ItemObtainUI::CountText(gained), "x6 (+50%)");
    // A factor of exactly 1 drops the whole bracket instead of showing +0%.
    gained.Factor = 1;
    EXPECT_EQ(GardenViews::ItemObtainUI::CountText(gained), "x6");
}

} // namespace

namespace {

TEST(GardenStatusNotifyTest, MarkerOnlyForAPlantedPotThatNeedsThePlayer) {
    const auto now = *Integration::OfflineStorage::ParseDate("2026-05-01T12:00:00+00:00");
    // The gain time is fixed at 20:00, eight hours after now, so no pot here is ready to harvest
    // and the watering time alone can raise the marker.
    auto pot = [](std::uint32_t index, std::uint32_t level, std::uint32_t plant, const char* water) {
        Integration::GameGardenPotJson p;
        p.Index = index;
        p.Level = level;
        p.PlantId = plant;
        p.NextWaterUntil = water;
        p.NextGainUntil = "2026-05-01T20:00:00+00:00";
        return p;
    };
    Integration::GameGarden garden;
    // Both watering times lie two hours in the past. What keeps the answer false is the plant id 0
    // of the first pot and the level 0 of the second, not the clock.
    garden.Pots = {{0, pot(0, 1, 0, "2026-05-01T10:00:00+00:00")}, {1, pot(1, 0, 2, "2026-05-01T10:00:00+00:00")}};
    EXPECT_FALSE(GardenViews::GardenStatusNotify::AnyPotNeedsAction(garden, now)) << "empty and locked pots only";
    garden.Pots[2] = pot(2, 1, 3, "2026-05-01T13:00:00+00:00");
    EXPECT_FALSE(GardenViews::GardenStatusNotify::AnyPotNeedsAction(garden, now)) << "a plant not yet thirsty";
    // The watering time passed one minute before now. The three earlier pots stay in the garden,
    // so a single pot in need is enough for the marker.
    garden.Pots[3] = pot(3, 1, 3, "2026-05-01T11:59:00+00:00");
    EXPECT_TRUE(GardenViews::GardenStatusNotify::AnyPotNeedsAction(garden, now)) << "a thirsty plant";
}

} // namespace

namespace {

TEST(GardenResultUITest, GainedCountsToTheBaseThenToTheGrant) {
    Garden::GardenResult::ResultList list;
    list.Base = 0.7343;
    list.Total = 2.5;
    // Each pair is a time and the amount shown then: zero up to 1.0, the base reached at 1.5, the
    // total at 2.0 and held from there on.
    const struct {
        double t, gained;
    } cases[] = {{0.5, 0}, {1.0, 0}, {1.5, 0.7343}, {2.0, 2.5}, {3.0, 2.5}};
    for (const auto& c : cases) EXPECT_NEAR(GardenViews::GardenResultUI::GainedAt(list, c.t), c.gained, 1e-9) << c.t;
    // 1.25 is halfway between 1.0 and 1.5. A linear count would show exactly 0.36715 there, so a
    // larger value proves the easing.
    EXPECT_GT(GardenViews::GardenResultUI::GainedAt(list, 1.25), list.Base / 2) << "eased out: past half at half time";
}

} // namespace
