// The replay switch, and the replay's touch dots and key caps.
#include "src/Play/PlayBackView.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/text/TextRenderer.h"
#include "src/Charts/GameSettings.h"
#include "src/Corvik/Storage/Model/ScoreModel.h"

#include <algorithm>
#include <cmath>

namespace Play {

namespace {

// Tint of a dot at full strength. Update derives the fading alpha from it, so a dot starts its
// fade at 0.9, not 1.
constexpr Engine::Color kDotColour{0.55f, 0.85f, 1.0f, 0.9f};
constexpr Engine::Color kLightOn{1, 1, 1, 1};
// Fully transparent: a released cap loses its glow while its key name stays readable until the cap
// is retired.
constexpr Engine::Color kLightOff{0, 0, 0, 0};

// Scales the object so its sprite measures width by height in local units whatever the picture's
// pixel size: 256 px at 100 pixels per unit is 2.56 units, so a width of 1.2 gives a scale of
// about 0.47. When the sprite does not load, the renderer is still returned, just empty, so
// callers can set its colour without a check.
Engine::SpriteRenderer* AddSprite(Engine::GameObject& object, const char* path, float width, float height) {
    auto* renderer = object.AddComponent<Engine::SpriteRenderer>();
    if (auto sprite = Engine::Resources::Load<Engine::Sprite>(path)) {
        renderer->SetSprite(sprite);
        const Engine::Rect r = sprite->GetRect();
        const float ppu = sprite->PixelsPerUnit();
        object.GetTransform()->SetLocalScale({width / (r.width / ppu), height / (r.height / ppu), 1});
    }
    // One below the 901 of the key names, which keeps a name above its light.
    renderer->SetSortingOrder(900);
    return renderer;
}

} // namespace

PlayBackHandler& PlayBackHandler::Instance() {
    static PlayBackHandler handler;
    return handler;
}

// A device left over from an earlier load and never taken is destroyed here by the assignment.
void PlayBackHandler::LoadPlayBack(std::shared_ptr<const Corvik::Storage::Model::ScoreModel> score,
                                   std::unique_ptr<Judgements::PlayBackJID> device) {
    PlayingRecord = std::move(score);
    device_ = std::move(device);
}

// The move leaves device_ null, which is what makes a second call return null; PlayingRecord stays
// set.
std::unique_ptr<Judgements::PlayBackJID> PlayBackHandler::TakeSimulatedDevice() { return std::move(device_); }

// Takes over the device's two callbacks. Both lambdas hold this and the view holds a reference to
// the device, so the device must outlive the view.
PlayBackView::PlayBackView(Judgements::PlayBackJID& device, Engine::Vector3 pivot) : device_(device), pivot_(pivot) {
    root_ = Engine::GameObject::Create("PlayBackView");
    device_.OnInput = [this](const Judgements::InputReplayData& data, std::int32_t frame) { OnInput(data, frame); };
    device_.OnInputFinished = [this](const Judgements::InputReplayData& data) { OnInputFinished(data); };
}

// The callbacks go first, so the device cannot call into a view that is gone. Caps and dots are
// children of root_ and go with it.
PlayBackView::~PlayBackView() {
    device_.OnInput = nullptr;
    device_.OnInputFinished = nullptr;
    Engine::Object::Destroy(root_);
}

// Builds a cap already lit, as it is made on the key's first frame. It gets no position here;
// OnInput calls LayOut once the cap is in the list.
PlayBackView::Cap PlayBackView::MakeCap(const Judgements::InputReplayData& data) {
    Cap cap;
    cap.Signature = data.Signature;
    cap.Object = Engine::GameObject::Create("KeyCap");
    cap.Object->GetTransform()->SetParent(root_->GetTransform(), false);
    auto* light = Engine::GameObject::Create("PressLight");
    light->GetTransform()->SetParent(cap.Object->GetTransform(), false);
    cap.Light = AddSprite(*light, "Sprites/Notes/Hold/Glow", 1.2f, 0.9f);
    cap.Light->SetColor(kLightOn);
    auto* label = Engine::GameObject::Create("KeyName");
    label->GetTransform()->SetParent(cap.Object->GetTransform(), false);
    label->GetTransform()->SetLocalPosition({0, 0, -0.1f});
    cap.Name = label->AddComponent<Engine::TextRenderer>();
    cap.Name->SetCharacterSize(10.0f / 1080.0f);
    cap.Name->SetFontSize(34);
    cap.Name->SetAnchor(Engine::TextAnchor::MiddleCenter);
    cap.Name->SetRichText(true);
    cap.Name->SetColor(Engine::Color::White());
    // A keyboard record's signature is its key.
    cap.Name->SetText(!data.SignatureName.empty()
                          ? data.SignatureName
                          : std::string(Engine::KeyCodeName(static_cast<Engine::KeyCode>(data.Signature))));
    cap.Name->SetSortingOrder(901);
    return cap;
}

PlayBackView::Dot PlayBackView::MakeDot(const Judgements::InputReplayData& data) {
    Dot dot;
    // The record's address is the dot's identity in OnInput and OnInputFinished, so the record
    // must stay where it is in memory while its dot is tracked.
    dot.Input = &data;
    dot.Object = Engine::GameObject::Create("TouchDot");
    dot.Object->GetTransform()->SetParent(root_->GetTransform(), false);
    dot.Renderer = AddSprite(*dot.Object, "Sprites/Cursor", 0.45f, 0.45f);
    dot.Renderer->SetColor(kDotColour);
    return dot;
}

void PlayBackView::OnInput(const Judgements::InputReplayData& data, std::int32_t frame) {
    if (device_.HintKind() == Judgements::InputHint::KeyboardKey) {
        // The range is tested before the index is used; a negative frame would turn into a huge
        // unsigned one. Only the frame of the press makes a cap, so a held key does not rebuild it
        // each frame.
        if (frame < 0 || static_cast<std::size_t>(frame) >= data.Status.size() ||
            data.Status[static_cast<std::size_t>(frame)] != GamePlay::InputStatus::FirstFrame) {
            return;
        }
        Cap cap = MakeCap(data);
        auto same = std::find_if(caps_.begin(), caps_.end(), [&](const Cap& c) { return c.Signature == data.Signature; });
        if (same != caps_.end()) {
            // Pressed again while still shown: the new cap takes the old one's slot.
            Engine::Object::Destroy(same->Object);
            *same = cap;
        } else {
            caps_.push_back(cap);
        }
        LayOut();
        return;
    }
    // A fading dot is not matched, so input arriving after a release gets a dot of its own.
    auto dot = std::find_if(dots_.begin(), dots_.end(), [&](const Dot& d) { return d.Input == &data && !d.Fading; });
    if (dot == dots_.end()) {
        dots_.push_back(MakeDot(data));
        // push_back may have moved the storage, so the iterator is taken afresh.
        dot = dots_.end() - 1;
    }
    // A frame outside the recorded positions leaves the dot where it last stood.
    if (frame >= 0 && static_cast<std::size_t>(frame) < data.Frames.size()) {
        const Engine::Vector2 at = data.Frames[static_cast<std::size_t>(frame)];
        dot->Object->GetTransform()->SetPosition(
            {at.x * Charts::GameSettings::HorizontalFactor, at.y * Charts::GameSettings::VerticalFactor, -0.7f});
    }
}

// Only marks the cap or dot as released; Update runs the timers and destroys the objects.
void PlayBackView::OnInputFinished(const Judgements::InputReplayData& data) {
    if (device_.HintKind() == Judgements::InputHint::KeyboardKey) {
        for (Cap& cap : caps_) {
            if (cap.Signature == data.Signature && !cap.Released) {
                cap.Released = true;
                cap.SinceRelease = 0;
                cap.Light->SetColor(kLightOff);
            }
        }
        return;
    }
    for (Dot& dot : dots_) {
        if (dot.Input == &data && !dot.Fading) {
            dot.Fading = true;
            dot.FadeTick = 0;
        }
    }
}

void PlayBackView::LayOut() {
    const std::size_t n = caps_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const float x = pivot_.x - ITEM_GAP * static_cast<float>(n - 1 - i);
        caps_[i].Object->GetTransform()->SetPosition({x, pivot_.y, 0});
    }
}

void PlayBackView::Update(float deltaTime) {
    const std::size_t before = caps_.size();
    // The predicate also advances the timer, which works because erase_if calls it exactly once
    // per element.
    std::erase_if(caps_, [&](Cap& cap) {
        if (!cap.Released) {
            return false;
        }
        cap.SinceRelease += deltaTime;
        if (cap.SinceRelease < CapLingerSeconds) {
            return false;
        }
        Engine::Object::Destroy(cap.Object);
        return true;
    });
    // A retired cap leaves a gap, so the remaining ones close up towards the pivot.
    if (caps_.size() != before) {
        LayOut();
    }
    std::erase_if(dots_, [&](Dot& dot) {
        auto* t = dot.Object->GetTransform();
        const Engine::Vector3 angles = t->LocalEulerAngles();
        t->SetLocalEulerAngles({0, 0, angles.z + DotTurnDegreesPerSecond * deltaTime});
        if (!dot.Fading) {
            return false;
        }
        dot.FadeTick += deltaTime;
        // The clamp lets e reach exactly 1 after a long frame, which the removal below depends on.
        // Halfway, at 0.15 s, p is 0.5 and e 0.125, so alpha is still about 0.79.
        const float p = std::min(dot.FadeTick / DotFadeSeconds, 1.0f);
        const float e = p * p * p; // the Bezier in-ease
        dot.Renderer->SetColor({kDotColour.r, kDotColour.g, kDotColour.b, kDotColour.a * (1.0f - e)});
        if (e < 1.0f) {
            return false;
        }
        Engine::Object::Destroy(dot.Object);
        return true;
    });
}

std::vector<std::string> PlayBackView::CapNames() const {
    std::vector<std::string> names;
    for (const Cap& cap : caps_) {
        names.push_back(cap.Name->Text());
    }
    return names;
}

std::vector<float> PlayBackView::CapXs() const {
    std::vector<float> xs;
    for (const Cap& cap : caps_) {
        xs.push_back(cap.Object->GetTransform()->Position().x);
    }
    return xs;
}

// Includes dots that are still fading out.
std::size_t PlayBackView::DotsShown() const { return dots_.size(); }

} // namespace Play
