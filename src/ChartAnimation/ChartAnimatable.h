// ChartAnimation::ChartAnimatable: the base of animated play-field objects and their only-changed scene writes.
#pragma once

#include "engine/core/Math.h"
#include "src/ChartAnimation/ChartAnimationCalculator.h"

#include <limits>
#include <memory>

namespace Engine {
class Transform;
class SpriteRenderer;
class Renderer;
class Mesh;
class TextRenderer;
} // namespace Engine

namespace ChartAnimation {

// What ApplyGraphics skips for invisible objects.
enum class AnimationCullPolicy : std::int32_t { Lines = 0, Notes = 1, StoryBoards = 2, FakeNotes = 3 };

// A mesh storyboard's parts: its renderer (colour of its material, enabled state), its mesh of
// four corners (left-bottom, right-bottom, left-top, right-top) and its own scale.
struct MeshTarget {
    Engine::Renderer* Renderer = nullptr;
    Engine::Mesh* Mesh = nullptr;
    float ScaleX = 1;
    float ScaleY = 1;
};

// The animated values of one play-field object (line, note, storyboard object) and the values
// last written to its scene object. Lines and notes compute x, y, alpha, ... each frame from
// their calculator and hand them to ApplyGraphics, which writes only what changed.
class ChartAnimatable {
public:
    virtual ~ChartAnimatable() = default;

    // The object's calculator, made when it gets its first event.
    std::unique_ptr<ChartAnimationCalculator> BindCalculator;
    PositionCalculationType calType = PositionCalculationType::WorldCamera;

    float alpha = 1;
    float x = 0;
    float w = 0;
    float y = 0;
    float rotation = 0;
    float scale = 1;
    float flowspeed = 0;
    float tmp = 0;
    float scaleX = 1;
    float scaleY = 1;
    float z = 0;
    float finalScaleX = 0;
    float finalScaleY = 0;

    float Scale() const { return scale; }
    // Sets the colour last written (the renderer's colour when the object is made).
    void InitializeAnimator(Engine::Color defaultColor) { lstColor = defaultColor; }
    // Creates the calculator (with this object's calType) when there is none.
    ChartAnimationCalculator& EnsureCalculator();

    // Writes colour, position, scale and rotation to the transform and renderer, each only when
    // it changed since the last write. Either may be absent (headless play): the values and the
    // last-written bookkeeping are kept all the same.
    void ApplyGraphics(Engine::Transform* transform, Engine::SpriteRenderer* renderer, AnimationCullPolicy policy);
    // The mesh form: as the sprite form, the colour on the mesh's material; stops at alpha <= 0;
    // NaN positions are kept; the scale also takes the mesh's own; then the four corners from
    // the corner keys (the unit square centred on the origin where a key is not defined), written
    // every time.
    void ApplyGraphics(Engine::Transform* transform, MeshTarget& mesh);
    // The text form: as the sprite form with the text's colour; stops at alpha <= 0; NaN
    // positions are kept; a defined Size sets the font size when it changed.
    void ApplyGraphics(Engine::Transform* transform, Engine::TextRenderer* text);

    // The four default mesh corners as x, y pairs.
    static constexpr float MeshDefaultVerticles[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};

    // Last written values; NaN at first so the first write always happens.
    float lstX = std::numeric_limits<float>::quiet_NaN();
    float lstY = std::numeric_limits<float>::quiet_NaN();
    float lstRotation = std::numeric_limits<float>::quiet_NaN();
    float lstScale = std::numeric_limits<float>::quiet_NaN();
    float lstScaleX = std::numeric_limits<float>::quiet_NaN();
    float lstScaleY = std::numeric_limits<float>::quiet_NaN();
    Engine::Color lstColor{1, 1, 1, 1};
    // The renderer's own colour for an object without a renderer.
    Engine::Color baseColor{1, 1, 1, 1};
    // The colour the renderer shows (headless: what it would show) and whether it is enabled.
    bool rendererEnabled = true;

private:
    // The colour step shared by the forms: the calculator's colour or the current one, with the
    // object's opacity, written through set (with the enabled state) only when it changed.
    template <typename Current, typename Set> void ApplyColor(Current current, Set set);
    void ApplyPosition(Engine::Transform* transform);
};

} // namespace ChartAnimation
