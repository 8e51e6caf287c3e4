// A test fixture that gives each test a fresh headless engine on a virtual clock.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace EngineTest {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    }
    void TearDown() override { Engine::Application::Shutdown(); }
};

} // namespace EngineTest
