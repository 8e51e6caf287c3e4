// A fixture that gives each test a fresh headless engine on a virtual clock.
#pragma once

#include "engine/core/Application.h"

#include <gtest/gtest.h>

namespace PhysicsTest {

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    }
    void TearDown() override { Engine::Application::Shutdown(); }
};

} // namespace PhysicsTest
