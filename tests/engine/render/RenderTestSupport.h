// Shared set-up of the rendering tests: an engine on a virtual clock drawing through the null
// device, or through a hidden SDL window with OpenGL when one can be made.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/null/NullGraphicsDevice.h"
#include "engine/render/sdl/SdlDriver.h"
#include "tests/support/GlSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace RenderTest {

inline std::filesystem::path FixturePath(const std::string& name) {
    return std::filesystem::path(ORVANE_TEST_SOURCE_DIR) / "fixtures" / "render" / name;
}

inline std::filesystem::path OutputPath(const std::string& name) {
    return std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / name;
}

using TestSupport::ReadFile;

inline std::shared_ptr<Engine::Shader> FixtureShader(const std::string& name) {
    return Engine::Shader::Parse(name, ReadFile(FixturePath("Shaders/" + name + ".glsl")));
}

// A w×h texture of one colour.
inline std::shared_ptr<Engine::Texture2D> SolidTexture(int w, int h, Engine::Color32 color) {
    auto t = std::make_shared<Engine::Texture2D>(w, h);
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(w) * h, color);
    t->SetPixels32(pixels);
    t->Apply();
    return t;
}

// An orthographic camera at z = −10 looking at +z, one world unit a pixel when the target is
// twice orthoSize high.
inline Engine::Camera* MakeCamera(float orthoSize, Engine::Color background = {0, 0, 0, 1}) {
    auto* go = Engine::GameObject::Create("Camera");
    go->SetTag("MainCamera");
    go->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(orthoSize);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(background);
    return camera;
}

// Each test gets a fresh engine on a virtual clock drawing through the null device.
class NullRenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto driver = std::make_unique<Engine::NullRenderDriver>(width_, height_);
        driver_ = driver.get();
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true}, std::move(driver));
    }
    void TearDown() override { Engine::Application::Shutdown(); }
    Engine::NullGraphicsDevice& Device() { return driver_->Device(); }

    int width_ = 640;
    int height_ = 480;
    Engine::NullRenderDriver* driver_ = nullptr;
};

// Each test gets a fresh engine drawing into a hidden window with OpenGL (under Xvfb, or SDL's
// offscreen EGL driver without a display); the test is skipped when no GL context can be made.
class GlRenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SdlDriverOptions options;
        options.Width = width_;
        options.Height = height_;
        std::string reason;
        std::unique_ptr<Engine::SdlDriver> driver = TestSupport::CreateHiddenGlDriver(options, reason);
        if (!driver)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << reason
                         << "); run under xvfb-run to draw these tests";
        driver_ = driver.get();
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true}, std::move(driver));
    }
    void TearDown() override {
        if (driver_)
            Engine::Application::Shutdown();
    }

    int width_ = 320;
    int height_ = 240;
    Engine::SdlDriver* driver_ = nullptr;
};

using TestSupport::Near;

} // namespace RenderTest
