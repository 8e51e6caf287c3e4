// The garden's content: the background, the shelf, the pot, seedlings, plant and item pictures,
// badges, and the sounds "garden_transition" and "garden_rate".
#pragma once

#include "tools/content/Art.h"
#include "tools/content/Sounds.h"

#include <vector>

namespace Tools::Content {

std::vector<Picture> GardenPictures();
std::vector<SoundEffect> GardenSounds();

} // namespace Tools::Content
