// The theme controllers: the registry, the per-frame pass and the kinds' colours and sprites.
#include "src/Play/ThemeControllers.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "src/GamePlay/HitObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace Play {

namespace {

// Keeps a registry of live theme controllers and re-applies their colours or sprites when the
// shared Current theme changes. A controller enters the registry in Awake and leaves it in
// OnDestroy. Two caches limit the work: a shared one lets the per-frame pass stop after one
// comparison, and one in each controller skips those that already show the theme. Subclasses find
// their element in Initialize and write to it in SetTheme, choosing the entry through ThemeIndex.
std::vector<BaseThemeController*>& Registry() {
    static std::vector<BaseThemeController*> controllers;
    return controllers;
}

constexpr Engine::Color kBlack{0, 0, 0, 1};
constexpr Engine::Color kWhite{1, 1, 1, 1};
constexpr Engine::Color kDarkGrey{63 / 255.0f, 63 / 255.0f, 63 / 255.0f, 1};

Engine::Color KeepAlpha(Engine::Color colour, float alpha) { return {colour.r, colour.g, colour.b, alpha}; }

} // namespace

// Indexed by the theme's numeric value; entry 1 is the Light theme.
const std::array<Engine::Color, BaseThemeController::ThemeCount> ImageColorThemeController::Colors = {
    kBlack, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack};
const std::array<Engine::Color, BaseThemeController::ThemeCount> LabelTextThemeController::Colors = {
    kWhite, kDarkGrey, kWhite, kWhite, kWhite, kWhite, kWhite};

const std::vector<BaseThemeController*>& BaseThemeController::Controllers() { return Registry(); }

void BaseThemeController::UpdateThemes() {
    const int current = static_cast<int>(Current);
    if (themeCache_ == current) {
        return;
    }
    // Stored before the controllers run, so if one of them changes Current during the pass, the
    // next call sees a difference and passes again.
    themeCache_ = current;
    // A snapshot: a controller may create or destroy others while it applies.
    const std::vector<BaseThemeController*> snapshot = Registry();
    for (BaseThemeController* controller : snapshot) {
        controller->UpdateTheme();
    }
}

// No valid theme index equals -1, so the next pass goes through. The controllers' own caches stay,
// and those already on Current are still skipped by UpdateTheme.
void BaseThemeController::ResetTheme() { themeCache_ = -1; }

void BaseThemeController::UpdateTheme() {
    const int current = static_cast<int>(Current);
    if (cache_ != current) {
        // Must be set before SetTheme, which reads the theme back through ThemeIndex and not from
        // Current.
        cache_ = current;
        SetTheme();
    }
}

void BaseThemeController::Awake() {
    Registry().push_back(this);
    // The order matters: ThemeIndex needs cache_, and SetTheme needs the element that Initialize
    // looks up. A controller woken late thus shows the right theme without waiting for a pass,
    // even when the shared cache is already up to date.
    cache_ = static_cast<int>(Current);
    Initialize();
    SetTheme();
}

void BaseThemeController::OnDestroy() { std::erase(Registry(), this); }

std::size_t BaseThemeController::ThemeIndex() const {
    // Keeps array access in range: 6 stays 6, while -1 or 7 falls back to entry 0.
    return cache_ >= 0 && static_cast<std::size_t>(cache_) < ThemeCount ? static_cast<std::size_t>(cache_) : 0;
}

void ImageColorThemeController::Initialize() { image_ = GetComponent<Engine::Image>(); }

void ImageColorThemeController::SetTheme() {
    if (image_ != nullptr) {
        // The element's present alpha is read back, so a fade under way survives a theme change.
        image_->SetColor(KeepAlpha(Colors[ThemeIndex()], image_->Color().a));
    }
}

void LabelTextThemeController::Initialize() { label_ = GetComponent<Engine::Label>(); }

void LabelTextThemeController::SetTheme() {
    if (label_ != nullptr) {
        label_->SetColor(KeepAlpha(Colors[ThemeIndex()], label_->Color().a));
    }
}

void ImageSpriteThemeController::Initialize() { image_ = GetComponent<Engine::Image>(); }

void ImageSpriteThemeController::SetTheme() {
    // An empty slot leaves the image with the sprite it already has.
    if (image_ != nullptr && Sprites[ThemeIndex()]) {
        image_->SetSprite(Sprites[ThemeIndex()]);
    }
}

void SpriteThemeController::Initialize() { renderer_ = GetComponent<Engine::SpriteRenderer>(); }

void SpriteThemeController::SetTheme() {
    if (renderer_ != nullptr && Sprites[ThemeIndex()]) {
        renderer_->SetSprite(Sprites[ThemeIndex()]);
    }
}

void NoteSpriteThemeController::SetTheme() {
    // The controller's cache_ has already moved on by now, so setting Enable later does not make
    // UpdateTheme apply the current theme; whoever enables it has to call SetTheme directly.
    if (!Enable) {
        return;
    }
    const std::size_t t = ThemeIndex();
    for (GamePlay::HitObject* note : GamePlay::HitObject::All()) {
        // Each controller handles one note kind, so several can walk the same list of notes
        // without overwriting one another.
        if (note->Type != TargetHitType) {
            continue;
        }
        // These are assigned without an empty check, so an empty slot clears the note's sprite,
        // unlike in the image and sprite controllers.
        note->DefaultSprite = Sprites[t];
        note->DoubleSprite = DoubleSprites[t];
        note->DefaultAPSprite = APSprites[t];
        note->DoubleAPSprite = DoubleAPSprites[t];
        if (auto* hold = dynamic_cast<GamePlay::HoldController*>(note)) {
            if (hold->ActiveRender != nullptr) {
                hold->ActiveRender->SetSprite(ActiveSprites[t]);
            }
        }
        if (note->Renderer != nullptr) {
            // Comes after the four assignments, so that FlagSprite chooses among the new theme's
            // sprites and not the old ones.
            note->Renderer->SetSprite(note->FlagSprite());
        }
    }
}

std::vector<NoteSpriteThemeController*> CreateNoteThemeControllers(Engine::GameObject& parent) {
    static constexpr std::pair<GamePlay::HitType, const char*> kKinds[] = {{GamePlay::HitType::Tap, "Tap"},
                                                                           {GamePlay::HitType::Hold, "Hold"},
                                                                           {GamePlay::HitType::Drag, "Drag"},
                                                                           {GamePlay::HitType::Fracture, "Fracture"}};
    // Loads a path once and shares that one sprite between all theme slots, so a theme change
    // leaves the notes looking the same.
    const auto all = [](const std::string& path) {
        NoteSpriteThemeController::SpriteArray sprites{};
        sprites.fill(Engine::Resources::Load<Engine::Sprite>(path));
        return sprites;
    };
    std::vector<NoteSpriteThemeController*> controllers;
    for (const auto& [type, kind] : kKinds) {
        // For Tap the paths run from "Sprites/Notes/Tap/Default" to "Sprites/Notes/Tap/DoubleAP".
        const std::string folder = std::string("Sprites/Notes/") + kind + "/";
        auto* object = Engine::GameObject::Create(std::string(kind) + " Theme");
        object->GetTransform()->SetParent(parent.GetTransform(), false);
        // The arrays are set before the controller wakes.
        object->SetActive(false);
        auto* controller = object->AddComponent<NoteSpriteThemeController>();
        controller->TargetHitType = type;
        controller->Sprites = all(folder + "Default");
        controller->DoubleSprites = all(folder + "Double");
        controller->APSprites = all(folder + "DefaultAP");
        controller->DoubleAPSprites = all(folder + "DoubleAP");
        controller->ActiveSprites = controller->Sprites;
        // Waking registers the controller and calls SetTheme, which returns at once because Enable
        // is still false.
        object->SetActive(true);
        controllers.push_back(controller);
    }
    return controllers;
}

} // namespace Play
