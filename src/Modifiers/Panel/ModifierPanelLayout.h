// Modifiers::Panel: which modifiers have a toggle in the panel, where each sits, which others it
// switches off, and the described modifiers with their localisation keys.
#pragma once

#include "src/Modifiers/ModifierManager.h"

#include <string_view>
#include <utility>
#include <vector>

namespace Modifiers::Panel {

// One toggle of the panel: its modifier, the modifiers switched off when it is switched on, the
// circle it sits on (0 innermost) and its angle there in degrees, and whether it stays visible
// while SweetDream is on.
struct ModifierIconEntry {
    Modifier Mod;
    std::vector<Modifier> Conflicts;
    int Ring = 0;
    float Angle = 0;
    bool SweetDreamGroup = false;
};

// The toggles, in the order they are made.
const std::vector<ModifierIconEntry>& ModifierIconLayout();

// The radius of each circle in canvas units.
inline constexpr float RingRadius[3] = {140, 270, 400};

// The described modifiers and their localisation keys, in card order.
const std::vector<std::pair<Modifier, std::string_view>>& ModLangKeyMap();

// The resource of a modifier's icon: "resources:///Mods/" and the modifier's name.
std::string ModifierIconUri(Modifier modifier);

} // namespace Modifiers::Panel
