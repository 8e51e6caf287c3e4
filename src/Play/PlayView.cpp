// The play field's lines and notes as engine sprites.
#include "src/Play/PlayView.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/text/TextRenderer.h"
#include "src/Charts/GameSettings.h"

#include <string>

namespace Play {

namespace {

std::string NoteSprite(const GamePlay::HitObject& note) {
    const char* kind = "Tap";
    switch (note.Type) {
    case GamePlay::HitType::Hold: kind = "Hold"; break;
    case GamePlay::HitType::Drag: kind = "Drag"; break;
    case GamePlay::HitType::Fracture: kind = "Fracture"; break;
    default: break;
    }
    std::string name = note.IsMultipleHit ? "Double" : "Default";
    if (note.IsAlwaysPerfect) {
        name += "AP";
    }
    return std::string("Sprites/Notes/") + kind + "/" + name;
}

// A sprite drawn at the given world size, its long side across the line's flow axis.
Engine::SpriteRenderer* AddSprite(Engine::GameObject& object, const std::string& path, float across, float along) {
    auto* renderer = object.AddComponent<Engine::SpriteRenderer>();
    auto sprite = Engine::Resources::Load<Engine::Sprite>(path);
    if (sprite) {
        renderer->SetSprite(sprite);
        const Engine::Rect r = sprite->GetRect();
        const float ppu = sprite->PixelsPerUnit();
        const float w = r.width / ppu;
        const float h = r.height / ppu;
        // The flow axis is the line's local x: the sprite's width goes along y.
        object.GetTransform()->SetLocalEulerAngles({0, 0, 90});
        object.GetTransform()->SetLocalScale({across / w, along / h, 1});
    }
    return renderer;
}

} // namespace

PlayView::PlayView(Judgements::PlayField& field) : field_(field) {
    const float h = Charts::GameSettings::HorizontalFactor;
    const float v = Charts::GameSettings::VerticalFactor;
    root_ = Engine::GameObject::Create("PlayField");
    root_->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    for (std::size_t i = 0; i < field.Lines.size(); ++i) {
        auto* object = Engine::GameObject::Create("Line " + std::to_string(i));
        object->GetTransform()->SetParent(root_->GetTransform(), false);
        auto* head = Engine::GameObject::Create("Head");
        head->GetTransform()->SetParent(object->GetTransform(), false);
        lines_.push_back({object, AddSprite(*head, "Sprites/Line/Head", LineLength * h, LineThickness * v)});
    }
    for (const auto& note : field.Notes) {
        auto* object = Engine::GameObject::Create("Note " + std::to_string(note->Index));
        object->GetTransform()->SetParent(root_->GetTransform(), false);
        auto* body = Engine::GameObject::Create("Body");
        body->GetTransform()->SetParent(object->GetTransform(), false);
        Part part{object, AddSprite(*body, NoteSprite(*note), NoteWidth * h, NoteHeight * v)};
        if (const auto* line = note->Line()) {
            for (std::size_t l = 0; l < field.Lines.size(); ++l) {
                if (field.Lines[l].get() == line) {
                    object->GetTransform()->SetParent(lines_[l].Object->GetTransform(), false);
                }
            }
        }
        object->SetActive(false);
        notes_.push_back(part);
    }
}

PlayView::~PlayView() {
    Engine::Object::Destroy(root_);
    for (auto* spark : sparks_) {
        Engine::Object::Destroy(spark->GetGameObject());
    }
}

void PlayView::ShowEffect(const Judgements::ShownEffect& effect) {
    using Judgements::HitEffects;
    if (sparks_.empty()) {
        for (int i = 0; i < 24; ++i) {
            auto* object = Engine::GameObject::Create("Spark");
            auto* p = object->AddComponent<Engine::ParticleSystem>();
            p->Main().looping = false;
            p->Main().playOnAwake = false;
            p->Main().startLifetime = Engine::MinMaxFloat{0.35f};
            p->Main().startSpeed = Engine::MinMaxFloat{3.0f};
            p->Main().startSize = Engine::MinMaxFloat{0.18f};
            p->Main().simulationSpace = Engine::ParticleSimulationSpace::World;
            p->Emission().rateOverTime = 0;
            p->Shape().shapeType = Engine::ParticleShapeType::Circle;
            p->Shape().radius = 0.1f;
            p->OverLifetime().enabled = true;
            p->OverLifetime().endColor = {1, 1, 1, 0};
            p->OverLifetime().endSize = 0.4f;
            sparks_.push_back(p);
        }
    }
    Engine::Color colour{1.0f, 0.93f, 0.55f, 1};
    switch (effect.Key) {
    case HitEffects::PerfectSparkle:
    case HitEffects::PerfectHold: colour = {0.56f, 0.77f, 0.99f, 1}; break;
    case HitEffects::GreatSparkle:
    case HitEffects::GreatHold: colour = {0.52f, 1.0f, 0.74f, 1}; break;
    case HitEffects::GoodSparkle:
    case HitEffects::GoodHold: colour = {1.0f, 0.8f, 0.26f, 1}; break;
    case HitEffects::FractureExplode: colour = {1.0f, 0.33f, 0.22f, 1}; break;
    case HitEffects::FracturePass: colour = {0.8f, 0.8f, 0.9f, 1}; break;
    default: break;
    }
    Engine::Vector3 at{};
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        if (field_.Notes[i].get() == effect.Note) {
            // Where the note meets its line: the line's head at the note's offset across it.
            const auto* line = effect.Note->Line();
            for (std::size_t l = 0; l < lines_.size() && line != nullptr; ++l) {
                if (field_.Lines[l].get() == line) {
                    at = lines_[l].Object->GetTransform()->TransformPoint({0, effect.Note->y, 0});
                }
            }
        }
    }
    auto* spark = sparks_[nextSpark_++ % sparks_.size()];
    spark->GetGameObject()->GetTransform()->SetPosition({at.x, at.y, -0.5f});
    spark->Main().startColor = Engine::MinMaxColor{colour};
    spark->Emit(effect.BoundNote != nullptr ? 18 : 12);
}

int PlayView::SparkCount() const {
    int n = 0;
    for (const auto* spark : sparks_) {
        n += spark->ParticleCount();
    }
    return n;
}

void PlayView::Sync() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const GamePlay::LineController& line = *field_.Lines[i];
        auto* t = lines_[i].Object->GetTransform();
        t->SetLocalPosition({line.x, line.y, 0});
        t->SetLocalEulerAngles({0, 0, line.rotation});
        lines_[i].Renderer->SetColor({1, 1, 1, line.alpha});
    }
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        const GamePlay::HitObject& note = *field_.Notes[i];
        const bool shown = note.LayerCache == 0 && note.alpha > 0.0f && note.Status != GamePlay::HitStatus::Completed;
        if (notes_[i].Object->ActiveSelf() != shown) {
            notes_[i].Object->SetActive(shown);
        }
        if (shown) {
            notes_[i].Object->GetTransform()->SetLocalPosition({note.x, note.y, -0.01f});
            notes_[i].Renderer->SetColor({1, 1, 1, note.alpha});
        }
    }
}

Engine::Vector3 PlayView::NoteWorldPosition(std::size_t note) const {
    return notes_[note].Object->GetTransform()->Position();
}

Engine::Vector3 PlayView::LineWorldPosition(std::size_t line) const {
    return lines_[line].Object->GetTransform()->Position();
}

HudView::HudView(PlaySession& session, std::string title, float worldWidth, float worldHeight)
    : session_(session) {
    root_ = Engine::GameObject::Create("Hud");
    unitsPerPixel_ = worldHeight / 1080.0f;
    const float right = worldWidth / 2 - 40 * unitsPerPixel_;
    const float top = worldHeight / 2 - 30 * unitsPerPixel_;
    score_ = Label("Score", right, top, 64, Engine::TextAnchor::UpperRight);
    accuracy_ = Label("Accuracy", right, top - 80 * unitsPerPixel_, 36, Engine::TextAnchor::UpperRight);
    combo_ = Label("Combo", 0, top, 72, Engine::TextAnchor::UpperCenter);
    tip_ = Label("ComboTip", 0, top - 90 * unitsPerPixel_, 28, Engine::TextAnchor::UpperCenter);
    auto* name = Label("Title", -worldWidth / 2 + 40 * unitsPerPixel_, -worldHeight / 2 + 30 * unitsPerPixel_, 32,
                       Engine::TextAnchor::LowerLeft);
    name->SetText(std::move(title));
    Sync();
}

HudView::~HudView() { Engine::Object::Destroy(root_); }

void HudView::SetVisible(bool visible) { root_->SetActive(visible); }

Engine::TextRenderer* HudView::Label(const char* name, float x, float y, float pixels, Engine::TextAnchor anchor) {
    auto* object = Engine::GameObject::Create(name);
    object->GetTransform()->SetParent(root_->GetTransform(), false);
    object->GetTransform()->SetLocalPosition({x, y, -1});
    auto* label = object->AddComponent<Engine::TextRenderer>();
    label->SetCharacterSize(unitsPerPixel_);
    label->SetFontSize(pixels);
    label->SetAnchor(anchor);
    label->SetColor(Engine::Color::White());
    return label;
}

void HudView::Sync() {
    score_->SetText(std::string(session_.Score().Text()));
    accuracy_->SetText(std::string(session_.Accuracy().Text()));
    const auto combo = session_.Combo().CurrentDisplay();
    combo_->SetText(combo >= 3 ? std::string(session_.Combo().Text()) : std::string());
    tip_->SetText(combo >= 3 || session_.ComboTip() == "AUTOPLAY" ? std::string(session_.ComboTip()) : std::string());
}

} // namespace Play
