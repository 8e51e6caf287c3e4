// Garden::GardenUtils: instants compared as instants, whatever their offsets.
#include "src/Garden/GardenUtils.h"

#include "src/Integration/OfflineStorage.h"

namespace Garden {

namespace {

bool Reached(const std::string& instant, std::optional<GardenUtils::TimePoint> time) {
    const auto at = Integration::OfflineStorage::ParseDate(instant);
    if (!at) return false;
    // The exact instant already counts as reached. The default clock is read anew in each call
    // that gets no time.
    return time.value_or(std::chrono::system_clock::now()) >= *at;
}

} // namespace

// Level and plant are not looked at here or in CanHarvestPlant; IsPotNeedAction adds those checks.
bool GardenUtils::CanWaterPlant(const Integration::GameGardenPotJson& pot, std::optional<TimePoint> time) {
    return Reached(pot.NextWaterUntil, time);
}

bool GardenUtils::CanHarvestPlant(const Integration::GameGardenPotJson& pot, std::optional<TimePoint> time) {
    return Reached(pot.NextGainUntil, time);
}

bool GardenUtils::IsPotNeedAction(const Integration::GameGardenPotJson& pot, std::optional<TimePoint> time) {
    if (!IsPotActivated(pot) || !HasPotPlanted(pot)) return false;
    // The instant is fixed once, so that the water and harvest checks judge the same moment even
    // when the caller gave no time.
    const TimePoint at = time.value_or(std::chrono::system_clock::now());
    return CanWaterPlant(pot, at) || CanHarvestPlant(pot, at);
}

const std::map<std::uint32_t, std::string>& GardenUtils::SeedingSpritePath() {
    static const std::map<std::uint32_t, std::string> table = {
        {1, "saprophytic_seedling"}, {2, "fern_born"}, {4, "saprophytic_seedling"},
        {6, "saprophytic_seedling"}, {9, "saprophytic_seedling"}, {11, "saprophytic_seedling"}};
    return table;
}

std::string GardenUtils::SeedlingPicture(std::uint32_t plantId) {
    // Plant 2 gives "fern_born", while plant 3 has no entry and falls back to "seedling".
    const auto found = SeedingSpritePath().find(plantId);
    return found == SeedingSpritePath().end() ? std::string("seedling") : found->second;
}

} // namespace Garden
