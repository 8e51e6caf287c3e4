// Headless engine fixture for the framework's tests: a virtual clock of 1/8 s frames (exact in
// binary) with the task scheduler installed.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/tasks/TaskScheduler.h"

#include <gtest/gtest.h>

namespace QuentaTest {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 0.125f;

    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = Frame});
        Engine::TaskScheduler::Install();
    }
    void TearDown() override {
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
        Engine::Log::SetStderrEnabled(true);
    }
    static void Frames(int n) { Engine::Application::RunFrames(n); }
};

} // namespace QuentaTest
