// GraphicComponents::RainController: rain falling over its rectangle in a canvas — slanted streaks
// at three depths whose number follows an intensity from 0 (dry) to 1 (a downpour); its tweenable
// intensity member.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "src/Tweska/CodeGen/MemberInfo.h"

#include <cstdint>
#include <random>
#include <vector>

namespace GraphicComponents {

// A canvas graphic: put it on a full-screen rectangle between a background and what stands in
// front of it. Its colour tints every drop. It never catches pointer presses. The drops move in
// Update with the scaled frame time, so an inactive object's rain stands still.
class RainController : public Engine::Graphic {
public:
    // Drops on screen at intensity 1.
    static constexpr int MaxDrops = 360;
    // The rectangle height the drop sizes and speeds are given for; taller screens scale them.
    static constexpr float ReferenceHeight = 1080;

    // One streak: Head is its lowest point (in the rectangle's local space), Depth 0 far to 1 near.
    struct Drop {
        Engine::Vector2 Head;
        float Depth = 0;
        float Speed = 0;  // units a second, along the fall
        float Length = 0; // units
    };

    RainController();

    float RainIntensity() const { return intensity_; }
    // Clamped to 0..1; the number of drops follows on the next frame (new ones join at random
    // heights, surplus ones go).
    void SetRainIntensity(float intensity);
    // On the next frame, spreads a fresh set of drops over the whole current rectangle at the
    // current intensity: for a screen shown again (its size may have changed while hidden) that
    // must be raining everywhere at once rather than from the top down.
    void MarkIntensityForRefresh() { refresh_ = true; }
    bool RefreshPending() const { return refresh_; }

    // How far the streaks lean: horizontal units per unit of fall (positive: drifting right).
    float Wind() const { return wind_; }
    void SetWind(float wind) { wind_ = wind; }
    // Restarts the random sequence (the same seed and frame times give the same rain).
    void SetRandomSeed(std::uint32_t seed) { random_.seed(seed); }

    static int DropCountFor(float intensity);
    const std::vector<Drop>& Drops() const { return drops_; }

protected:
    void Update() override;
    void OnPopulateMesh(Engine::VertexHelper& mesh) override;

private:
    float Random(float lo, float hi);
    // A drop somewhere in the rectangle (anyHeight) or just above its top edge.
    Drop NewDrop(const Engine::Rect& area, bool anyHeight);

    std::vector<Drop> drops_;
    std::mt19937 random_{0x5eed};
    float intensity_ = 0.5f;
    float wind_ = 0.15f;
    bool refresh_ = true;
};

// The rain's members for tweens (Tweska::DSL).
namespace Members {
struct RainController {
    static constexpr auto RainIntensity = TWESKA_PROPERTY(GraphicComponents::RainController, RainIntensity);
};
} // namespace Members

} // namespace GraphicComponents
