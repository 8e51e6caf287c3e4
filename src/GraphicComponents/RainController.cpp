// The rain's drops: their layout, their fall and their streaks.
#include "src/GraphicComponents/RainController.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace GraphicComponents {

RainController::RainController() {
    SetRaycastTarget(false);
    SetColor({0.78f, 0.86f, 1.0f, 1.0f});
}

void RainController::SetRainIntensity(float intensity) {
    intensity_ = Engine::Mathf::Clamp01(intensity);
}

int RainController::DropCountFor(float intensity) {
    return static_cast<int>(std::lround(Engine::Mathf::Clamp01(intensity) * MaxDrops));
}

float RainController::Random(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random_);
}

RainController::Drop RainController::NewDrop(const Engine::Rect& area, bool anyHeight) {
    const float scale = std::max(area.height, 1.0f) / ReferenceHeight;
    Drop d;
    // Three depths: far drops are short, slow and faint; near ones long, fast and bright.
    d.Depth = static_cast<float>(std::uniform_int_distribution<int>(0, 2)(random_)) / 2.0f;
    d.Speed = (1100 + 900 * d.Depth) * Random(0.9f, 1.1f) * scale;
    d.Length = (34 + 62 * d.Depth) * Random(0.8f, 1.2f) * scale;
    const float y = anyHeight ? Random(area.YMin(), area.YMax()) : area.YMax() + Random(0, d.Length);
    // The lean carries drops sideways while they fall; start them far enough upwind that every
    // column of the rectangle gets its share.
    const float drift = wind_ * (y - area.YMin());
    d.Head = {Random(area.XMin(), area.XMax()) + drift, y};
    return d;
}

void RainController::Update() {
    const Engine::RectTransform* rt = GetRectTransform();
    if (!rt)
        return;
    const Engine::Rect area = rt->GetRect();
    const int wanted = DropCountFor(intensity_);
    if (refresh_) {
        refresh_ = false;
        drops_.clear();
    }
    while (static_cast<int>(drops_.size()) < wanted)
        drops_.push_back(NewDrop(area, true));
    if (static_cast<int>(drops_.size()) > wanted)
        drops_.resize(static_cast<std::size_t>(wanted));
    const float dt = Engine::Time::DeltaTime();
    for (Drop& d : drops_) {
        const float fall = d.Speed * dt;
        d.Head.y -= fall;
        d.Head.x -= wind_ * fall;
        // Gone below the bottom edge (or blown out sideways): in again above the top.
        const bool out = d.Head.y < area.YMin() || d.Head.x < area.XMin() - d.Length ||
                         d.Head.x > area.XMax() + wind_ * area.height + d.Length;
        if (out)
            d = NewDrop(area, false);
    }
    SetVerticesDirty();
}

void RainController::OnPopulateMesh(Engine::VertexHelper& mesh) {
    const Engine::Color tint = Color();
    for (const Drop& d : drops_) {
        const float halfWidth = 1.0f + 1.2f * d.Depth;
        const float alpha = tint.a * (0.22f + 0.5f * d.Depth);
        const Engine::Vector2 tail{d.Head.x + wind_ * d.Length, d.Head.y + d.Length};
        // Bright at the head, fading out along the tail.
        const Engine::Color32 head = Engine::Color32::FromColor({tint.r, tint.g, tint.b, alpha});
        const Engine::Color32 end = Engine::Color32::FromColor({tint.r, tint.g, tint.b, 0});
        const Engine::SpriteVertex corners[4] = {
            {{d.Head.x - halfWidth, d.Head.y, 0}, head, {0, 0}},
            {{tail.x - halfWidth, tail.y, 0}, end, {0, 1}},
            {{tail.x + halfWidth, tail.y, 0}, end, {1, 1}},
            {{d.Head.x + halfWidth, d.Head.y, 0}, head, {1, 0}},
        };
        mesh.AddQuad(corners);
    }
}

} // namespace GraphicComponents
