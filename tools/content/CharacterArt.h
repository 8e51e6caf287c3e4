// The sweet-dream characters' pictures: a portrait and an icon per form, and the dream-tear note.
#pragma once

#include "tools/content/Art.h"

#include <vector>

namespace Tools::Content {

// "Character/<id>_<form>_illustration" (600×800), "Character/<id>_<form>_icon" (128×128) and
// "Character/daziv_dream_tear_note" (128×128), all Veximg.
std::vector<Picture> CharacterPictures();

} // namespace Tools::Content
