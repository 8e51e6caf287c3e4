// Only-changed writes of an animated object's values to its scene object.
#include "src/ChartAnimation/ChartAnimatable.h"

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace ChartAnimation {

namespace {

float SquaredDistance(Engine::Color a, Engine::Color b) {
    const float r = a.r - b.r;
    const float g = a.g - b.g;
    const float bl = a.b - b.b;
    const float al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

} // namespace

ChartAnimationCalculator& ChartAnimatable::EnsureCalculator() {
    if (!BindCalculator) {
        BindCalculator = std::make_unique<ChartAnimationCalculator>(calType);
    }
    return *BindCalculator;
}

void ChartAnimatable::ApplyGraphics(Engine::Transform* transform, Engine::SpriteRenderer* renderer,
                                    AnimationCullPolicy policy) {
    using Key = Corvik::Beatmaps::AnimationKey;
    Engine::Color c;
    if (BindCalculator && BindCalculator->IsEventDefined(Key::Color)) {
        c = BindCalculator->ColorResult;
        c.a *= alpha;
    } else {
        c = renderer != nullptr ? renderer->GetColor() : baseColor;
        c.a = alpha;
    }
    if (SquaredDistance(c, lstColor) >= 1e-10f) {
        lstColor = c;
        baseColor = c;
        const bool enabled = c.a > 0.0f;
        if (renderer != nullptr) {
            renderer->SetColor(c);
            if (renderer->Enabled() != enabled) {
                renderer->SetEnabled(enabled);
            }
        }
        rendererEnabled = enabled;
    }
    if ((policy == AnimationCullPolicy::StoryBoards || policy == AnimationCullPolicy::FakeNotes) && alpha <= 0.0f) {
        return;
    }
    if (std::isnan(x)) {
        x = 0;
    }
    if (std::isnan(y)) {
        y = 0;
    }
    if (x != lstX || y != lstY) {
        lstX = x;
        lstY = y;
        if (transform != nullptr) {
            transform->SetLocalPosition({x, y, z});
        }
    }
    if (!BindCalculator) {
        return;
    }
    if (BindCalculator->IsEventDefined(Key::Size) || BindCalculator->IsEventDefined(Key::StoryBoardWidth) ||
        BindCalculator->IsEventDefined(Key::StoryBoardHeight)) {
        finalScaleX = scaleX * scale;
        finalScaleY = scaleY * scale;
        if (finalScaleX != lstScaleX || finalScaleY != lstScaleY) {
            lstScaleX = finalScaleX;
            lstScaleY = finalScaleY;
            if (transform != nullptr) {
                const Engine::Vector3 s = transform->LocalScale();
                transform->SetLocalScale({finalScaleX, finalScaleY, s.z});
            }
        }
    }
    if (rotation != lstRotation && BindCalculator->IsEventDefined(Key::Rotation)) {
        lstRotation = rotation;
        if (transform != nullptr) {
            transform->SetLocalEulerAngles({0, 0, rotation});
        }
    }
}

} // namespace ChartAnimation
