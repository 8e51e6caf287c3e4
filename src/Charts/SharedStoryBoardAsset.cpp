// Shared storyboard pictures by theme.
#include "src/Charts/SharedStoryBoardAsset.h"

namespace Charts {

// Keeps one process-wide map of sprites, created on the first call of Sprites, which TryFetch
// searches first under the theme's key and then under the plain name.
std::map<std::string, std::shared_ptr<Engine::Sprite>, std::less<>>& SharedStoryBoardAsset::Sprites() {
    static std::map<std::string, std::shared_ptr<Engine::Sprite>, std::less<>> sprites;
    return sprites;
}

std::shared_ptr<Engine::Sprite> SharedStoryBoardAsset::TryFetch(std::string_view name, std::int32_t theme) {
    auto& sprites = Sprites();
    const std::string themed = "!skin" + std::to_string(theme) + "_" + std::string(name);
    if (const auto found = sprites.find(themed); found != sprites.end()) {
        return found->second;
    }
    // The map's std::less<> allows this lookup by string_view without building a string.
    if (const auto found = sprites.find(name); found != sprites.end()) {
        return found->second;
    }
    return nullptr;
}

} // namespace Charts
