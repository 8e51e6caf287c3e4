// A fixture that gives each test a fresh headless engine at 60 frames per second on a virtual clock
// starting at 0, with the input system installed.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace InputTest {

// Engine-clock nanoseconds that each frame advances (1/60 s, rounded).
inline constexpr std::int64_t FrameStep = 16'666'667;

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Clock::SetVirtual(0);
        Engine::InputSystem::Install();
    }
    // Shutting down resets the input system.
    void TearDown() override { Engine::Application::Shutdown(); }
};

} // namespace InputTest
