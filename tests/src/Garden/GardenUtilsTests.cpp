// The pot questions at an instant: the exact instant counts as reached, offsets do not matter,
// and a locked or empty pot never needs an action; the seedling pictures.
#include "src/Garden/GardenUtils.h"
#include "src/Integration/OfflineStorage.h"

#include <gtest/gtest.h>

namespace {

using Garden::GardenUtils;
using Integration::GameGardenPotJson;

// Builds pot records that differ only in level, plant and the two due times, then puts three
// questions to each at a fixed instant; a second test maps plant ids to seedling pictures. Both
// times are strings, with water before gain, so swapped arguments would still compile.
GameGardenPotJson Pot(std::uint32_t level, std::uint32_t plant, std::string water, std::string gain) {
    GameGardenPotJson pot;
    pot.Level = level;
    pot.PlantId = plant;
    pot.NextWaterUntil = std::move(water);
    pot.NextGainUntil = std::move(gain);
    return pot;
}

TEST(GardenUtilsTest, PotQuestionsAtAnInstant) {
    const auto at = *Integration::OfflineStorage::ParseDate("2026-05-01T12:00:00+00:00");
    const auto tick = std::chrono::microseconds(1);
    struct Case {
        const char* name;
        GameGardenPotJson pot;
        std::chrono::system_clock::time_point time;
        bool water, harvest, action;
    };
    // The water and harvest answers look at the times alone, which is why a locked pot (level 0)
    // and an empty one (plant 0) still say true to both. 14:00 at +02:00 is the same instant as
    // 12:00 UTC and counts as reached.
    const Case cases[] = {
        {"water time reached exactly", Pot(1, 3, "2026-05-01T12:00:00+00:00", "2026-05-01T18:00:00+00:00"), at, true,
         false, true},
        {"one tick before the water time", Pot(1, 3, "2026-05-01T12:00:00+00:00", "2026-05-01T18:00:00+00:00"),
         at - tick, false, false, false},
        {"the same instant in another offset", Pot(1, 3, "2026-05-01T14:00:00+02:00", "2026-05-01T20:00:00+02:00"),
         at, true, false, true},
        {"ripe", Pot(1, 3, "2026-05-01T13:00:00+00:00", "2026-05-01T11:00:00+00:00"), at, false, true, true},
        {"locked pot with past times", Pot(0, 3, "2026-05-01T10:00:00+00:00", "2026-05-01T10:00:00+00:00"), at, true,
         true, false},
        {"empty pot with past times", Pot(1, 0, "2026-05-01T10:00:00+00:00", "2026-05-01T10:00:00+00:00"), at, true,
         true, false},
        {"an unreadable time is never reached", Pot(1, 3, "soon", "later"), at, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GardenUtils::CanWaterPlant(c.pot, c.time), c.water);
        EXPECT_EQ(GardenUtils::CanHarvestPlant(c.pot, c.time), c.harvest);
        // An action needs water or harvest to be due, and also a level and a plant other than 0.
        EXPECT_EQ(GardenUtils::IsPotNeedAction(c.pot, c.time), c.action);
    }
}

TEST(GardenUtilsTest, SeedlingPictures) {
    EXPECT_EQ(GardenUtils::SeedlingPicture(1), "saprophytic_seedling");
    EXPECT_EQ(GardenUtils::SeedlingPicture(2), "fern_born");
    // Plants 1 and 11 share a picture, so the id does not map one to one.
    EXPECT_EQ(GardenUtils::SeedlingPicture(11), "saprophytic_seedling");
    EXPECT_EQ(GardenUtils::SeedlingPicture(3), "seedling");
}

} // namespace
