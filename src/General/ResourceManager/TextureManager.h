// TextureManager: a cache of pictures by key that one owner fills and empties in one call.
#pragma once

#include "src/Corvik/Images/Veximg.h"
#include "src/Quenta/ResourceManager/UsageDetector/UsageDetectors.h"

#include <map>
#include <optional>
#include <memory>
#include <string>

namespace Engine {
class Sprite;
class Texture2D;
} // namespace Engine

namespace General {

// Main thread; one per owner, not shared.
class TextureManager {
public:
    // One cached picture: from a Veximg file (Veximg, Texture, Sprite) or from a sprite asset
    // (Sprite and the manual usage that keeps it loaded).
    struct TextureHandler {
        std::shared_ptr<Corvik::Images::Veximg> Veximg;
        std::shared_ptr<Engine::Texture2D> Texture;
        std::shared_ptr<Engine::Sprite> Sprite;
        std::shared_ptr<Quenta::ManualUD> SpriteUsage;

        // The text asset "resources:///" + assetPath decoded as a Veximg (a file of that name with
        // the extension ".veximg" is taken too); nothing when there is none. Throws "fail to
        // decode image" for a picture that cannot be decoded.
        static std::optional<TextureHandler> LoadFromVeximg(const std::string& assetPath);
        // The sprite "resources:///" + assetPath held by a manual usage.
        static std::optional<TextureHandler> LoadSprite(const std::string& assetPath);
        // By extension: ".veximg" or ".bytes" (any case) decodes, anything else loads a sprite;
        // the path loses its extension and its backslashes become "/".
        static std::optional<TextureHandler> Load(const std::string& assetPath);
    };

    bool LoadFromVeximgIfAbsent(const std::string& key, const std::string& assetPath);
    bool LoadSpriteIfAbsent(const std::string& key, const std::string& assetPath);
    bool LoadIfAbsent(const std::string& key, const std::string& assetPath);
    bool Contains(const std::string& key) const { return textures_.contains(key); }
    // Throw std::out_of_range for an absent key.
    std::shared_ptr<Corvik::Images::Veximg> GetVeximg(const std::string& key) const;
    std::shared_ptr<Engine::Sprite> Get(const std::string& key) const;
    // Gives back every image use and sprite usage and empties the cache; it may be filled again.
    void Dispose();

    const std::map<std::string, TextureHandler>& Textures() const { return textures_; }

private:
    template <typename F> bool LoadWith(const std::string& key, F&& load);
    std::map<std::string, TextureHandler> textures_;
};

} // namespace General
