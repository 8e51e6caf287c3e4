// Content loaders of the rendering assets.
#include "engine/render/RenderContent.h"

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/postprocessing/PostProcessProfile.h"
#include "engine/render/text/Font.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

namespace {

// A shader source with every line `#include "content/path.ext"` replaced by the text of that
// built-in resource, itself expanded; chain holds the files being expanded, to refuse cycles.
std::string ExpandIncludes(std::string_view source, std::vector<std::string>& chain) {
    std::string out;
    out.reserve(source.size());
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        // Keeps the newline as part of the line, so lines that are not includes are copied
        // unchanged; a last line without one runs to the end of the source.
        end = end == std::string_view::npos ? source.size() : end + 1;
        const std::string_view line = source.substr(start, end - start);
        start = end;
        std::string_view trimmed = line;
        while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
            trimmed.remove_prefix(1);
        while (!trimmed.empty() &&
               (trimmed.back() == '\n' || trimmed.back() == '\r' || trimmed.back() == ' '))
            trimmed.remove_suffix(1);
        constexpr std::string_view directive = "#include \"";
        // The size test turns away a line whose only quote is the opening one, for which the path
        // length below would wrap around. Other forms, such as angle brackets, are copied as
        // ordinary lines.
        if (!trimmed.starts_with(directive) || trimmed.size() <= directive.size() || trimmed.back() != '"') {
            out += line;
            continue;
        }
        const std::string path(trimmed.substr(directive.size(), trimmed.size() - directive.size() - 1));
        // chain lists the includes currently open, not the files seen so far: a file included
        // twice side by side is expanded twice, while one that leads back to itself is refused.
        if (std::find(chain.begin(), chain.end(), path) != chain.end())
            throw ShaderException(fmt::format("{} includes itself through '{}'", chain.front(), path));
        const auto included = Resources::LoadOrThrow<TextAsset>(path);
        chain.push_back(path);
        out += ExpandIncludes(included->Text(), chain);
        chain.pop_back();
        // An included file may lack its final newline; its last line would then join the line
        // after the directive.
        if (!out.empty() && out.back() != '\n')
            out += '\n';
    }
    return out;
}

} // namespace

void RegisterRenderContentLoaders() {
    static std::once_flag once;
    // The static registration below and a direct call can both get here; whichever comes second
    // does nothing.
    std::call_once(once, [] {
        // These loaders read the game's own installed content: it gets the shipped picture budget.
        constexpr auto shipped = PixelImage::Source::Shipped;
        Resources::RegisterLoader<Texture2D>({".png"}, [](const LoadedFile& file) {
            auto texture = Texture2D::FromPng(file.Data(), false, shipped);
            texture->SetName(file.Name());
            return texture;
        });
        Resources::RegisterLoader<Sprite>({".png"}, [](const LoadedFile& file) {
            // A sprite gets a texture of its own, decoded separately from any that the Texture2D
            // loader makes of the same file.
            auto texture = Texture2D::FromPng(file.Data(), false, shipped);
            texture->SetName(file.Name());
            auto sprite = Sprite::Create(texture);
            sprite->SetName(file.Name());
            return sprite;
        });
        Resources::RegisterLoader<Font>({".ttf", ".otf", ".ttc"}, [](const LoadedFile& file) {
            return Font::FromFile(file.file, file.Name());
        });
        Resources::RegisterLoader<Shader>({".glsl"}, [](const LoadedFile& file) {
            auto path = file.path;
            // With the extension .glsl, shaders/blur.glsl is parsed under the name shaders/blur.
            if (path.ends_with(file.extension))
                path.resize(path.size() - file.extension.size());
            // Starts with the shader's own path, which the cycle error then names however deep the
            // include sits.
            std::vector<std::string> chain{file.path};
            return Shader::Parse(path, ExpandIncludes(file.bytes, chain));
        });
        RegisterPostProcessContentLoader();
    });
}

namespace {
// Loads through Resources work as soon as the render library is linked in.
const struct LoaderRegistration {
    // Runs while globals are being initialised, in no set order against those of other source
    // files, so the registration calls must not depend on such a global being ready.
    LoaderRegistration() { RegisterRenderContentLoaders(); }
} g_registration;
} // namespace

} // namespace Engine
