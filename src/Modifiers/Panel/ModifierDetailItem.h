// Modifiers::Panel::ModifierDetailItem: the card that describes one modifier; it unfolds and moves
// to the top of the list while its modifier is on and allowed.
#pragma once

#include "src/Modifiers/ModifierManager.h"
#include "src/Tweska/Core/VexInstantAnimator.h"

#include "engine/core/Component.h"

#include <string_view>

namespace Engine {
class Image;
class Label;
class RectTransform;
} // namespace Engine

namespace Modifiers::Panel {

class ModifierDetailItem final : public Engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "ModifierDetailItem";
    // Height of the card around its text: the title band and the bottom margin.
    static constexpr float TitleBand = 95.67f;
    static constexpr float BottomMargin = 43.21f;
    static constexpr float FoldedHeight = -30;

    Modifiers::Modifier Mod = Modifiers::Modifier::AutoPlay;
    Engine::Label* Title = nullptr;
    Engine::Label* Content = nullptr;
    Engine::Image* Icon = nullptr;

    // Measures the unfolded size (the text laid out at once).
    void GetContentSize();

    bool Unfolded() const { return lstStatus; }
    float UnfoldedHeight() const { return height; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    // Lays the list out again while the card's height changes.
    void LateUpdate() override;

private:
    std::string_view Key() const;

    Engine::RectTransform* rect = nullptr;
    float width = 0;
    float height = 0;
    float delay = 0.5f;
    bool lstStatus = false;
    float laidOutHeight = 0;
    Tweska::Core::VexInstantAnimator sizeAnimator;
};

} // namespace Modifiers::Panel
