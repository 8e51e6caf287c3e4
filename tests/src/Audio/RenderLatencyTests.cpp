// The render time of a tracked camera joins the newest latency sample of the song clock.
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Audio/RenderLatencyTracker.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/null/NullGraphicsDevice.h"

#include <gtest/gtest.h>

// Runs real engine frames on a null render driver and checks that a tracked camera's render time
// ends up in the song clock's latency window. The clock lives in an inner scope, so it is gone
// before the engine shuts down.
TEST(RenderLatency, CameraRenderTimeIsAddedToTheNewestSample) {
    Engine::Application::Initialize(Engine::ApplicationOptions{}, std::make_unique<Engine::NullRenderDriver>(64, 64));
    {
        Audio::EngineTimeSource time;
        Audio::AudioTimeUpdater clock(time);
        auto* go = Engine::GameObject::Create("Camera");
        go->AddComponent<Engine::Camera>();
        go->AddComponent<Audio::RenderLatencyTracker>();
        // Render time is added to the newest sample and dropped when there is none, so one zero
        // sample is pushed first. The count staying at 1 shows that nothing was appended.
        clock.PushFrameLatency(0.0f);
        for (int i = 0; i < 3; ++i) {
            Engine::Application::Step();
        }
        EXPECT_GT(clock.FrameLatencySample(0), 0.0f);
        EXPECT_LT(clock.FrameLatencySample(0), 1.0f);
        EXPECT_EQ(clock.FrameLatencyCount(), 1u);
        Engine::Object::Destroy(go);
        Engine::Application::Step();
    }
    Engine::Application::Shutdown();
}
