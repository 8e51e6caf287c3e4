// Common::Model::Theme: the UI themes of the game.
#pragma once

#include <cstdint>

namespace Common::Model {

// A UI theme, as charts and the theme controllers name it.
enum class Theme : std::int32_t {
    Dark = 0,
    Light = 1,
    SuperStructure = 2,
    BioEngineering = 3,
    SkyIsland = 4,
    Metropolis = 5,
    DazivGarden = 6,
};

} // namespace Common::Model
