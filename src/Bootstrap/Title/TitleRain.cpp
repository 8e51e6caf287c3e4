// The title's rain.
#include "src/Bootstrap/Title/TitleRain.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Title {

namespace {
// The streaks lean a little with the wind: this much sideways for each unit down.
constexpr float Slant = 0.12f;
} // namespace

// One xorshift32 step. A nonzero state never becomes zero, so the nonzero starting value keeps the
// sequence going. The top 24 bits over 2^24 fit a float exactly, giving 0 <= r < 1.
float TitleRain::Next() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) / 16777216.0f;
}

void TitleRain::Awake() {
    const auto sprite = Engine::Resources::Load<Engine::Sprite>("Sprites/Rain");
    drops_.resize(MaxDrops);
    for (Drop& drop : drops_) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Drop", GetTransform());
        drop.image = go->AddComponent<Engine::Image>();
        drop.image->SetSprite(sprite);
        drop.image->SetRaycastTarget(false);
        // Lengths run from 60 to 110 and widths are a sixth of that. The tilt, atan(0.12) or about
        // 6.8 degrees, lines the streak up with its path in Update.
        const float length = 60 + 50 * Next();
        go->GetRectTransform()->SetSizeDelta({length / 6, length});
        go->GetRectTransform()->SetLocalEulerAngles({0, 0, -std::atan(Slant) * 180 / 3.14159265f});
        drop.image->SetColor({0.85f, 0.92f, 1, 0.18f + 0.22f * Next()});
        drop.speed = 1500 + 700 * Next();
        // Scattered over the full height, so the rain does not begin as one front entering from
        // above.
        Place(drop, true);
        go->SetActive(false);
    }
    // An intensity set before the drops existed was only stored; applying it again switches the
    // right number on.
    SetIntensity(intensity_);
}

void TitleRain::Place(Drop& drop, bool anywhere) {
    const Engine::Rect area = GetGameObject()->GetRectTransform()->GetRect();
    // From 10% left of the area to 10% right of it: for a width of 1920, offsets of -192 up to
    // 2112.
    const float x = area.x + area.width * (Next() * 1.2f - 0.1f);
    const float y = anywhere ? area.y + area.height * Next() : area.y + area.height + 60 + 200 * Next();
    drop.image->GetRectTransform()->SetAnchoredPosition({x, y});
}

void TitleRain::SetIntensity(float intensity) {
    intensity_ = std::clamp(intensity, 0.0f, 1.0f);
    // Rounded to the nearest drop: 0.3 gives 42 of 140.
    active_ = static_cast<int>(std::lround(intensity_ * MaxDrops));
    for (std::size_t i = 0; i < drops_.size(); ++i)
        drops_[i].image->GetGameObject()->SetActive(static_cast<int>(i) < active_);
}

void TitleRain::Update() {
    const float dt = Engine::Time::DeltaTime();
    // The margin of 120 exceeds the longest streak (110), so a drop is out of sight before it is
    // moved.
    const float bottom = GetGameObject()->GetRectTransform()->GetRect().y - 120;
    for (int i = 0; i < active_; ++i) {
        Drop& drop = drops_[static_cast<std::size_t>(i)];
        auto* rect = drop.image->GetRectTransform();
        Engine::Vector2 p = rect->AnchoredPosition();
        p.y -= drop.speed * dt;
        p.x -= drop.speed * dt * Slant;
        rect->SetAnchoredPosition(p);
        if (p.y < bottom)
            Place(drop, false);
    }
}

} // namespace Title
