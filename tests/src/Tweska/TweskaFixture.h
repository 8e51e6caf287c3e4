// Headless engine fixture for the animation library, and stand-ins for UI components it animates.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tasks/TaskScheduler.h"
#include "src/Tweska/CodeGen/MemberInfo.h"
#include "src/Tweska/DSL/DSL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TweskaTest {

// A stand-in for the UI toolkit's canvas group: an opacity whose setter
// counts its writes (generated accessors are registered for Alpha).
class TestCanvasGroup : public Engine::Behaviour {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) {
        alpha_ = alpha;
        ++writes;
    }
    int writes = 0;
    // Plain fields without generated accessors.
    float blocksRaycasts = 1;
    bool interactable = true;

private:
    float alpha_ = 1;
};

// A stand-in for a graphic with a colour (generated accessors for Color).
class TestGraphic : public Engine::Component {
public:
    Engine::Color Color() const { return color_; }
    void SetColor(Engine::Color color) { color_ = color; }

private:
    Engine::Color color_ = Engine::Color::White();
};

// A stand-in for a text label (generated accessors for Text; Spacing has
// only a generated setter, which counts its writes apart).
class TestLabel : public Engine::Component {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) {
        spacing_ = spacing;
        ++spacingWrites;
    }
    int spacingWrites = 0;
    int generatedSpacingWrites = 0;

private:
    std::string text_;
    float spacing_ = 0;
};

// Member descriptions of the stand-ins.
struct TestMembers {
    static constexpr auto Alpha = TWESKA_PROPERTY(TestCanvasGroup, Alpha);
    static constexpr auto BlocksRaycasts = TWESKA_FIELD(TestCanvasGroup, blocksRaycasts);
    static constexpr auto Interactable = TWESKA_FIELD(TestCanvasGroup, interactable);
    static constexpr auto Color = TWESKA_PROPERTY(TestGraphic, Color);
    static constexpr auto Text = TWESKA_PROPERTY(TestLabel, Text);
    static constexpr auto Spacing = TWESKA_PROPERTY(TestLabel, Spacing);
};

// Each test gets a fresh headless engine on a virtual clock of 1/8 s frames
// (exact in binary, so accumulated times compare exactly).
class TweskaFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 0.125f;

    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        Engine::Application::Initialize(
            Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = Frame});
        Engine::TaskScheduler::Install();
        errorSubscription_ = Engine::Log::MessageReceived().Subscribe(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                if (type == Engine::LogType::Error || type == Engine::LogType::Exception)
                    errors.push_back(message);
            });
    }
    void TearDown() override {
        Engine::Log::MessageReceived().Unsubscribe(errorSubscription_);
        Engine::Application::Shutdown();
        Engine::Log::SetStderrEnabled(true);
    }

    static void Frames(int n) { Engine::Application::RunFrames(n); }

    template <typename C> static C* Make(const char* name = "object") {
        return Engine::GameObject::Create(name)->AddComponent<C>();
    }

    // A linear fade of group's alpha.
    static Tweska::Core::VexInstantAnimator Fade(TestCanvasGroup* group, float from, float to, float duration,
                                                 float delay = 0) {
        return delay + (duration / Tweska::DSL::VLinear(group, TestMembers::Alpha, from, to));
    }

    // Error and exception lines written to the engine's log during the test.
    std::vector<std::string> errors;

private:
    Engine::SubscriptionId errorSubscription_ = 0;
};

} // namespace TweskaTest
