// Modifiers::Panel: the panel's drawn shapes (plates, glows, gradients, the back arrow), made once
// in memory.
#pragma once

#include <memory>

namespace Engine {
class Sprite;
}

namespace Modifiers::Panel::Art {

// The rounded glowing plate behind a toggle that is on: cyan when allowed, red when forbidden.
std::shared_ptr<Engine::Sprite> ActivePlate();
std::shared_ptr<Engine::Sprite> ForbiddenPlate();
// A soft blue glow, brightest in the middle.
std::shared_ptr<Engine::Sprite> Glow();
// A thin white ring (the click effect).
std::shared_ptr<Engine::Sprite> Ring();
// Black fading to clear from the top (vertical) or from the right (horizontal).
std::shared_ptr<Engine::Sprite> ShadowTop();
std::shared_ptr<Engine::Sprite> ShadowRight();
// Red fading to clear downwards (the forbidden notice's backdrop).
std::shared_ptr<Engine::Sprite> BanTip();
// A left-pointing chevron.
std::shared_ptr<Engine::Sprite> BackArrow();
// A small leaf.
std::shared_ptr<Engine::Sprite> Leaf();

} // namespace Modifiers::Panel::Art
