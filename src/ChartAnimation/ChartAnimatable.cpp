// Only-changed writes of an animated object's values to its scene object.
#include "src/ChartAnimation/ChartAnimatable.h"

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/text/TextRenderer.h"

#include <cmath>
#include <vector>

namespace ChartAnimation {

namespace {

// Squares are enough because ApplyColor compares against 1e-10, a distance of 1e-5 over the four
// channels, so no root is needed. Alpha counts like a colour channel, which lets a pure fade
// trigger a write.
float SquaredDistance(Engine::Color a, Engine::Color b) {
    const float r = a.r - b.r;
    const float g = a.g - b.g;
    const float bl = a.b - b.b;
    const float al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

} // namespace

// calType is read just once, when the calculator is made, so it has to be set before the first
// call.
ChartAnimationCalculator& ChartAnimatable::EnsureCalculator() {
    if (!BindCalculator) {
        BindCalculator = std::make_unique<ChartAnimationCalculator>(calType);
    }
    return *BindCalculator;
}

// current is called when no Color event is defined, set when the result differs from lstColor. An
// object whose colour already matches lstColor gets no first write, which is why that field has to
// start as the colour the renderer really has.
template <typename Current, typename Set> void ChartAnimatable::ApplyColor(Current current, Set set) {
    Engine::Color c;
    if (BindCalculator && BindCalculator->IsEventDefined(Corvik::Beatmaps::AnimationKey::Color)) {
        c = BindCalculator->ColorResult;
        // c is a copy, so ColorResult keeps its own alpha and the product does not shrink from
        // frame to frame: 0.8 with alpha 0.5 gives 0.4 each time.
        c.a *= alpha;
    } else {
        c = current();
        // Alpha is replaced, not multiplied, because current() may return the colour written last
        // time: at alpha 0.5 a product would fall to 0.5, 0.25, 0.125 and so on.
        c.a = alpha;
    }
    // lstColor stays put while a change is below the threshold, so a slow fade adds up against it
    // until it is large enough to write.
    if (SquaredDistance(c, lstColor) >= 1e-10f) {
        lstColor = c;
        baseColor = c;
        rendererEnabled = c.a > 0.0f;
        set(c, rendererEnabled);
    }
}

// Both coordinates go out together, with z, when either differs. A NaN compares unequal every time
// and is written on each call, which the sprite form avoids by zeroing it first.
void ChartAnimatable::ApplyPosition(Engine::Transform* transform) {
    if (x != lstX || y != lstY) {
        lstX = x;
        lstY = y;
        if (transform != nullptr) {
            transform->SetLocalPosition({x, y, z});
        }
    }
}

void ChartAnimatable::ApplyGraphics(Engine::Transform* transform, MeshTarget& mesh) {
    using Key = Corvik::Beatmaps::AnimationKey;
    ApplyColor(
        [&] { return mesh.Renderer != nullptr && mesh.Renderer->SharedMaterial() ? mesh.Renderer->SharedMaterial()->MainColor()
                                                                                 : baseColor; },
        [&](Engine::Color c, bool enabled) {
            if (mesh.Renderer != nullptr) {
                if (mesh.Renderer->SharedMaterial()) {
                    mesh.Renderer->SharedMaterial()->SetMainColor(c);
                }
                if (mesh.Renderer->Enabled() != enabled) {
                    mesh.Renderer->SetEnabled(enabled);
                }
            }
        });
    // The colour step has to run before this return, since it disables the renderer of a faded
    // object. The last-written position, scale and rotation stay as they are, so changes made
    // while hidden are written once alpha rises above 0.
    if (alpha <= 0.0f) {
        return;
    }
    ApplyPosition(transform);
    if (!BindCalculator) {
        return;
    }
    const auto& calc = *BindCalculator;
    if (calc.IsEventDefined(Key::Size) || calc.IsEventDefined(Key::StoryBoardWidth) ||
        calc.IsEventDefined(Key::StoryBoardHeight)) {
        // With scaleX 2, scale 1.5 and a mesh ScaleX of 0.5 the transform gets 1.5; its z scale is
        // kept.
        finalScaleX = scaleX * scale * mesh.ScaleX;
        finalScaleY = scaleY * scale * mesh.ScaleY;
        if (finalScaleX != lstScaleX || finalScaleY != lstScaleY) {
            lstScaleX = finalScaleX;
            lstScaleY = finalScaleY;
            if (transform != nullptr) {
                transform->SetLocalScale({finalScaleX, finalScaleY, transform->LocalScale().z});
            }
        }
    }
    if (rotation != lstRotation && calc.IsEventDefined(Key::Rotation)) {
        lstRotation = rotation;
        if (transform != nullptr) {
            transform->SetLocalEulerAngles({0, 0, rotation});
        }
    }
    if (mesh.Mesh != nullptr) {
        // Starting from the present vertices keeps their z values, and resize guarantees the four
        // entries the loop indexes.
        std::vector<Engine::Vector3> corners = mesh.Mesh->Vertices();
        corners.resize(4);
        for (int i = 0; i < 4; ++i) {
            // The corner keys run in x, y pairs from 14, in the order of MeshDefaultVerticles: i =
            // 2 gives keys 18 and 19 (left-top) with the defaults at indices 4 and 5, -0.5 and
            // 0.5.
            const auto kx = static_cast<Key>(14 + 2 * i);
            const auto ky = static_cast<Key>(15 + 2 * i);
            corners[static_cast<std::size_t>(i)].x = calc.Value(kx, MeshDefaultVerticles[2 * i]);
            corners[static_cast<std::size_t>(i)].y = calc.Value(ky, MeshDefaultVerticles[2 * i + 1]);
        }
        mesh.Mesh->SetVertices(corners);
    }
}

void ChartAnimatable::ApplyGraphics(Engine::Transform* transform, Engine::TextRenderer* text) {
    using Key = Corvik::Beatmaps::AnimationKey;
    ApplyColor([&] { return text != nullptr ? text->Settings().color : baseColor; },
               [&](Engine::Color c, bool enabled) {
                   if (text != nullptr) {
                       text->SetColor(c);
                       if (text->Enabled() != enabled) {
                           text->SetEnabled(enabled);
                       }
                   }
               });
    if (alpha <= 0.0f) {
        return;
    }
    ApplyPosition(transform);
    if (!BindCalculator) {
        return;
    }
    // For text, scale is the font size itself and the transform's scale is left alone.
    if (BindCalculator->IsEventDefined(Key::Size) && scale != lstScale) {
        lstScale = scale;
        if (text != nullptr) {
            text->SetFontSize(scale);
        }
    }
    if (rotation != lstRotation && BindCalculator->IsEventDefined(Key::Rotation)) {
        lstRotation = rotation;
        if (transform != nullptr) {
            transform->SetLocalEulerAngles({0, 0, rotation});
        }
    }
}

void ChartAnimatable::ApplyGraphics(Engine::Transform* transform, Engine::SpriteRenderer* renderer,
                                    AnimationCullPolicy policy) {
    using Key = Corvik::Beatmaps::AnimationKey;
    ApplyColor([&] { return renderer != nullptr ? renderer->GetColor() : baseColor; },
               [&](Engine::Color c, bool enabled) {
                   if (renderer != nullptr) {
                       renderer->SetColor(c);
                       if (renderer->Enabled() != enabled) {
                           renderer->SetEnabled(enabled);
                       }
                   }
               });
    // Lines and Notes go on while invisible, so their transforms keep following the computed
    // values.
    if ((policy == AnimationCullPolicy::StoryBoards || policy == AnimationCullPolicy::FakeNotes) && alpha <= 0.0f) {
        return;
    }
    if (std::isnan(x)) {
        x = 0;
    }
    if (std::isnan(y)) {
        y = 0;
    }
    ApplyPosition(transform);
    if (!BindCalculator) {
        return;
    }
    // Without one of these keys the transform keeps its own scale, which the default factors of 1
    // would otherwise overwrite.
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
