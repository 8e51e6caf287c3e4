// Tweska::Members: descriptions of the renderer's animatable members (camera, sprites, materials).
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "src/Tweska/CodeGen/MemberInfo.h"

namespace Tweska::Members {

struct Camera {
    static constexpr auto FieldOfView = TWESKA_PROPERTY(Engine::Camera, FieldOfView);
};

struct SpriteRenderer {
    static constexpr auto Size = TWESKA_PROPERTY(Engine::SpriteRenderer, Size);
    // Read by GetColor(): the member's name is still Color.
    static constexpr auto Color =
        CodeGen::MakeProperty<Engine::SpriteRenderer, &Engine::SpriteRenderer::GetColor,
                              &Engine::SpriteRenderer::SetColor>("Color");
    static constexpr auto SortingOrder = TWESKA_PROPERTY(Engine::SpriteRenderer, SortingOrder);
};

struct Material {
    static constexpr auto MainColor = TWESKA_PROPERTY(Engine::Material, MainColor);
};

} // namespace Tweska::Members
