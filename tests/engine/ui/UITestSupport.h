// Shared set-up of the UI tests: a fresh headless engine on a virtual clock with input, a screen
// of a chosen size, and helpers that build UI objects and feed pointer input.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "tests/support/DisplaySupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace UITest {

// Screen facts of a window of a chosen size.
using TestDisplay = TestSupport::FixedDisplay;

class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Clock::SetVirtual(0);
        Engine::InputSystem::Install();
        SetScreen(1920, 1080);
    }
    void TearDown() override {
        Engine::Application::Shutdown();
        Engine::Platform::SetDisplayInfoBackend(nullptr);
    }

    void SetScreen(int w, int h) {
        Engine::Platform::SetDisplayInfoBackend(std::make_shared<TestDisplay>(w, h));
    }

    // A root overlay canvas with a raycaster (and a scaler when a reference resolution is given).
    static Engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0,
                                      Engine::Vector2 reference = {0, 0}) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(name);
        auto* canvas = go->AddComponent<Engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        if (reference.x > 0) {
            auto* scaler = go->AddComponent<Engine::CanvasScaler>();
            scaler->SetReferenceResolution(reference);
        } else {
            go->AddComponent<Engine::CanvasScaler>()->SetScaleMode(
                Engine::CanvasScaleMode::ConstantPixelSize);
        }
        go->AddComponent<Engine::GraphicRaycaster>();
        return canvas;
    }

    // A UI object under parent, anchored at the parent's centre, at a position and size.
    static Engine::RectTransform* MakeRect(const std::string& name, Engine::Transform* parent,
                                           Engine::Vector2 position, Engine::Vector2 size) {
        Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
        Engine::RectTransform* rt = go->GetRectTransform();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    static Engine::Image* MakeImage(const std::string& name, Engine::Transform* parent,
                                    Engine::Vector2 position, Engine::Vector2 size) {
        return MakeRect(name, parent, position, size)->GetGameObject()->AddComponent<Engine::Image>();
    }

    static Engine::EventSystem* MakeEventSystem() {
        return Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }

    static void Frames(int n = 1) { Engine::Application::RunFrames(n); }

    // Pointer input, applied in the next frame (each helper runs that frame).
    static void MoveTo(Engine::Vector2 p) {
        Engine::Input::QueueEvent(Engine::InputEvent::MouseMove(p));
        Frames();
    }
    static void Press(Engine::Vector2 p, int button = 0) {
        Engine::Input::QueueEvent(Engine::InputEvent::MouseButton(button, true, p));
        Frames();
    }
    static void Release(Engine::Vector2 p, int button = 0) {
        Engine::Input::QueueEvent(Engine::InputEvent::MouseButton(button, false, p));
        Frames();
    }
    static void Click(Engine::Vector2 p) {
        MoveTo(p);
        Press(p);
        Release(p);
    }
    static void Key(Engine::KeyCode key) {
        Engine::Input::QueueEvent(Engine::InputEvent::KeyDown(key));
        Engine::Input::QueueEvent(Engine::InputEvent::KeyUp(key));
        Frames();
    }
    static void Type(const std::string& text) {
        Engine::Input::QueueText(text);
        Frames();
    }
};

// Within a small tolerance, for positions computed through float matrices.
inline ::testing::AssertionResult Near(Engine::Vector2 actual, Engine::Vector2 expected,
                                       float tolerance = 0.01f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << "), expected ("
                                         << expected.x << ", " << expected.y << ")";
}

// The rectangle of a UI object in screen pixels of an overlay canvas (from its world corners).
inline Engine::Rect ScreenRect(const Engine::RectTransform* rt) {
    const auto c = rt->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

} // namespace UITest
