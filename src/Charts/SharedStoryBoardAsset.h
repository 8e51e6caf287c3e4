// Charts::SharedStoryBoardAsset: storyboard pictures shared by many charts, with per-theme variants.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Sprite;
}

namespace Charts {

struct SharedStoryBoardAsset {
    // Every sprite of the built-in folder "SharedStoryBoard" by name; filled by the resource side.
    static std::map<std::string, std::shared_ptr<Engine::Sprite>, std::less<>>& Sprites();
    // The theme's variant "!skin<theme>_<name>" when there is one, else the sprite of that name,
    // else none.
    static std::shared_ptr<Engine::Sprite> TryFetch(std::string_view name, std::int32_t theme);
};

} // namespace Charts
