// The SDL scancode to KeyCode table.
#pragma once

#include "engine/input/KeyCode.h"

#include <SDL_scancode.h>

namespace Engine {

// The key at a physical position, named as on a US layout; None for keys we do not know.
KeyCode KeyCodeFromScancode(SDL_Scancode scancode);

} // namespace Engine
