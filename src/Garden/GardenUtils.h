// Garden::GardenUtils: questions about one pot record at an instant, and the seedling pictures.
#pragma once

#include "src/Integration/CirrovaGardenModels.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Garden {

struct GardenUtils {
    using TimePoint = std::chrono::system_clock::time_point;

    static bool IsPotActivated(const Integration::GameGardenPotJson& pot) { return pot.Level != 0; }
    static bool HasPotPlanted(const Integration::GameGardenPotJson& pot) { return pot.PlantId != 0; }
    // At or after the pot's instant; an unreadable instant is never reached. No time: now.
    static bool CanWaterPlant(const Integration::GameGardenPotJson& pot, std::optional<TimePoint> time = {});
    static bool CanHarvestPlant(const Integration::GameGardenPotJson& pot, std::optional<TimePoint> time = {});
    // Activated, planted, and it can be watered or harvested.
    static bool IsPotNeedAction(const Integration::GameGardenPotJson& pot, std::optional<TimePoint> time = {});

    // The growing picture of a plant; "seedling" for a plant without one.
    static const std::map<std::uint32_t, std::string>& SeedingSpritePath();
    static std::string SeedlingPicture(std::uint32_t plantId);
};

} // namespace Garden
