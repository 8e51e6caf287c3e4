// Components::…: small scene components acting once when their object wakes or starts, or each
// frame: visibility by platform, texts by region or language, layout margins by width, and the
// settings scene's quit button.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class HorizontalLayoutGroup;
class Label;
class RectTransform;
} // namespace Engine

namespace Components {

// Hidden on the platform it does not belong to.
class VisibleConditionPlatform : public Engine::Behaviour {
public:
    enum class ShowType : std::int32_t { PCOnly = 0, MobileOnly = 1 };
    ShowType showType = ShowType::PCOnly;

protected:
    void Awake() override;
};

// Sets its label to the photosensitivity warning's title and text.
class PEWarningTextController : public Engine::Behaviour {
protected:
    void Start() override;
};

// Raises Target each time its object becomes enabled.
class OnEnableProxy : public Engine::Behaviour {
public:
    Engine::Event<> Target;

protected:
    void OnEnable() override { Target.Invoke(); }
};

// Keeps a horizontal layout's side paddings at ((canvas width / 2) − 373) × 8/9 as the screen's
// width changes.
class DynamicXMargin : public Engine::Behaviour {
public:
    Engine::RectTransform* canvas = nullptr;
    Engine::HorizontalLayoutGroup* layout = nullptr;
    static std::int32_t MarginFor(float canvasWidth);

protected:
    void Update() override;

private:
    std::int32_t width_ = 0;
};

// The settings scene's quit button: a player who has not completed the tutorial chart is led into
// it (OnNeedTutorial), any other goes back (Default).
class SettingSceneQuitBtn : public Engine::Behaviour {
public:
    static constexpr const char* TutorialChart = "364be32e-f685-4efb-80b5-64281c93939d";
    Engine::Event<> OnNeedTutorial;
    Engine::Event<> Default;
    void Click();
    // Launches the tutorial chart with "MainScene" to return to (the chart launcher, once wired).
    void StartTutorial();
    static std::function<bool(const std::string&)>& HasAchievedComplete();
    static std::function<void(const std::string& chartId, const std::string& previous)>& LaunchGameplay();
};

} // namespace Components
