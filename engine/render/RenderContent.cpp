// Content loaders of the rendering assets.
#include "engine/render/RenderContent.h"

#include "engine/content/Resources.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <mutex>

namespace Engine {

void RegisterRenderContentLoaders() {
    static std::once_flag once;
    std::call_once(once, [] {
        Resources::RegisterLoader<Texture2D>({".png"}, [](const LoadedFile& file) {
            auto texture = Texture2D::FromPng(file.Data());
            texture->SetName(file.Name());
            return texture;
        });
        Resources::RegisterLoader<Sprite>({".png"}, [](const LoadedFile& file) {
            auto texture = Texture2D::FromPng(file.Data());
            texture->SetName(file.Name());
            auto sprite = Sprite::Create(texture);
            sprite->SetName(file.Name());
            return sprite;
        });
        Resources::RegisterLoader<Shader>({".glsl"}, [](const LoadedFile& file) {
            auto path = file.path;
            if (path.ends_with(file.extension))
                path.resize(path.size() - file.extension.size());
            return Shader::Parse(path, file.bytes);
        });
    });
}

namespace {
// Loads through Resources work as soon as the render library is linked in.
const struct LoaderRegistration {
    LoaderRegistration() { RegisterRenderContentLoaders(); }
} g_registration;
} // namespace

} // namespace Engine
