// The texture cache's loads and release.
#include "src/General/ResourceManager/TextureManager.h"

#include "engine/content/Assets.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "src/General/ResourceManager/ResUtils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace General {

namespace {
// Loads pictures by asset path and caches them under a caller's key. The three IfAbsent loads
// differ only in the loader they pass to LoadWith, which skips it for a key already held and
// stores nothing on failure. A handler owns either a decoded Veximg, given back with Dispose, or a
// sprite kept loaded by a manual usage, given back with Release. Dropping a handler does neither
// by itself, so TextureManager::Dispose must run before the pictures are abandoned.
constexpr const char* Scheme = "resources:///";
}

std::optional<TextureManager::TextureHandler> TextureManager::TextureHandler::LoadFromVeximg(const std::string& assetPath) {
    // A temporary usage is enough here, because the handler keeps the decoded image and not the
    // text asset.
    auto asset = ResUtils::LoadRes<Engine::TextAsset>(Scheme + assetPath, Quenta::ResUsage::Temp(0));
    if (!asset)
        asset = ResUtils::LoadRes<Engine::TextAsset>(Scheme + assetPath + ".veximg", Quenta::ResUsage::Temp(0));
    if (!asset)
        return std::nullopt;
    TextureHandler handler;
    handler.Veximg = Corvik::Images::Veximg::FromTextAsset(*asset);
    // A throw in either conversion would lose the handler without giving its image back, so that
    // happens here before the exception goes on to the caller.
    try {
        handler.Texture = handler.Veximg->ToTexture2D();
        handler.Sprite = handler.Veximg->ToSprite(false);
    } catch (...) {
        handler.Veximg->Dispose();
        throw;
    }
    return handler;
}

std::optional<TextureManager::TextureHandler> TextureManager::TextureHandler::LoadSprite(const std::string& assetPath) {
    Engine::RegisterRenderContentLoaders();
    auto usage = Quenta::ResUsage::Manual();
    auto sprite = ResUtils::LoadRes<Engine::Sprite>(Scheme + assetPath, *usage);
    if (!sprite) {
        // On failure the usage ends here; on success it moves into the handler and lasts until
        // TextureManager::Dispose.
        usage->Release();
        return std::nullopt;
    }
    TextureHandler handler;
    handler.Sprite = std::move(sprite);
    handler.SpriteUsage = std::move(usage);
    return handler;
}

std::optional<TextureManager::TextureHandler> TextureManager::TextureHandler::Load(const std::string& assetPath) {
    std::string path = assetPath;
    // Done before the path is split, since a backslash is no separator on some platforms.
    // "UI\Bg.VEXIMG" becomes "UI/Bg.VEXIMG", which gives the extension ".veximg" and the stem
    // "UI/Bg".
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::filesystem::path p(path);
    std::string extension = p.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string parent = p.parent_path().generic_string();
    // The slash is added only after a non-empty parent, so "Bg.png" gives "Bg". Only the last
    // extension goes: "a.b.png" gives "a.b".
    const std::string stem = (parent.empty() ? "" : parent + "/") + p.stem().string();
    if (extension == ".veximg" || extension == ".bytes")
        return LoadFromVeximg(stem);
    return LoadSprite(stem);
}

template <typename F> bool TextureManager::LoadWith(const std::string& key, F&& load) {
    // A held key counts as success even when the caller names another asset path; the first
    // picture stays.
    if (textures_.contains(key))
        return true;
    std::optional<TextureHandler> handler = load();
    if (!handler)
        return false;
    textures_.emplace(key, std::move(*handler));
    return true;
}

bool TextureManager::LoadFromVeximgIfAbsent(const std::string& key, const std::string& assetPath) {
    return LoadWith(key, [&] { return TextureHandler::LoadFromVeximg(assetPath); });
}
bool TextureManager::LoadSpriteIfAbsent(const std::string& key, const std::string& assetPath) {
    return LoadWith(key, [&] { return TextureHandler::LoadSprite(assetPath); });
}
bool TextureManager::LoadIfAbsent(const std::string& key, const std::string& assetPath) {
    return LoadWith(key, [&] { return TextureHandler::Load(assetPath); });
}

std::shared_ptr<Corvik::Images::Veximg> TextureManager::GetVeximg(const std::string& key) const {
    // Null for a picture that came from a sprite asset.
    return textures_.at(key).Veximg;
}

std::shared_ptr<Engine::Sprite> TextureManager::Get(const std::string& key) const { return textures_.at(key).Sprite; }

void TextureManager::Dispose() {
    for (auto& [key, handler] : textures_) {
        if (handler.Veximg)
            handler.Veximg->Dispose();
        if (handler.SpriteUsage)
            handler.SpriteUsage->Release();
    }
    textures_.clear();
}

} // namespace General
