// Play::BaseThemeController and its kinds: scene elements that follow the gameplay theme in force (image and label colours, sprites).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Component.h"
#include "src/Common/Model/Theme.h"
#include "src/GamePlay/JudgeStatus.h"

#include <array>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Label;
class Sprite;
class SpriteRenderer;
} // namespace Engine

namespace Play {

// A controller shows the theme in force (Current) on its element: at once when its object wakes,
// then whenever UpdateThemes finds Current changed (the play loop runs it each frame after the
// field). Main thread.
class BaseThemeController : public Engine::Behaviour {
public:
    static constexpr std::size_t ThemeCount = 7;
    static inline Common::Model::Theme Current = Common::Model::Theme::Dark;

    // The per-frame pass: one comparison while Current is unchanged.
    static void UpdateThemes();
    // The next pass visits every controller (after the loader set Current from the chart).
    static void ResetTheme();
    static const std::vector<BaseThemeController*>& Controllers();

    // Re-applies when this controller's theme is not Current.
    void UpdateTheme();
    int CachedTheme() const { return cache_; }

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void SetTheme() = 0;
    virtual void Initialize() {}
    // The theme to apply, 0..6 (out-of-range themes show Dark).
    std::size_t ThemeIndex() const;

private:
    static inline int themeCache_ = -1;
    int cache_ = -1;
};

// Image colour: Dark black, Light white, every other theme black (alpha kept).
class ImageColorThemeController final : public BaseThemeController {
public:
    static const std::array<Engine::Color, ThemeCount> Colors;

protected:
    void Initialize() override;
    void SetTheme() override;

private:
    Engine::Image* image_ = nullptr;
};

// Label colour: Dark white, Light dark grey (63, 63, 63), every other theme white (alpha kept).
class LabelTextThemeController final : public BaseThemeController {
public:
    static const std::array<Engine::Color, ThemeCount> Colors;

protected:
    void Initialize() override;
    void SetTheme() override;

private:
    Engine::Label* label_ = nullptr;
};

// Sprites per theme on a UI image or a sprite renderer (set before the object wakes).
class ImageSpriteThemeController final : public BaseThemeController {
public:
    std::array<std::shared_ptr<Engine::Sprite>, ThemeCount> Sprites{};
    // Public: an owner that swaps the sprite set applies it at once.
    void SetTheme() override;

protected:
    void Initialize() override;

private:
    Engine::Image* image_ = nullptr;
};

class SpriteThemeController final : public BaseThemeController {
public:
    std::array<std::shared_ptr<Engine::Sprite>, ThemeCount> Sprites{};

protected:
    void Initialize() override;
    void SetTheme() override;

private:
    Engine::SpriteRenderer* renderer_ = nullptr;
};

// The sprites of every live note of one kind (GamePlay::HitObject::All) by theme: the note's four
// flag sprites, a hold's active part, and the sprite its renderer shows by the note's flags. Off
// (Enable false) it leaves the notes as they are. Its arrays are set before the object wakes.
class NoteSpriteThemeController final : public BaseThemeController {
public:
    using SpriteArray = std::array<std::shared_ptr<Engine::Sprite>, ThemeCount>;
    bool Enable = false;
    GamePlay::HitType TargetHitType = GamePlay::HitType::Tap;
    SpriteArray Sprites{};
    SpriteArray DoubleSprites{};
    SpriteArray ActiveSprites{};
    SpriteArray APSprites{};
    SpriteArray DoubleAPSprites{};

    // Public: the play's field build applies it once the notes exist.
    void SetTheme() override;
};

// The play scene's note theme controllers, one per note kind (Tap, Hold, Drag, Fracture) under
// parent, each off (Enable false) until the field is built. Their sprites are the content pack's
// "Sprites/Notes/<Kind>/<Default|Double|DefaultAP|DoubleAP>" for every theme (the pack has no
// themed note sprites); a hold's active part shows its plain sprite.
std::vector<NoteSpriteThemeController*> CreateNoteThemeControllers(Engine::GameObject& parent);

} // namespace Play
