// The developer scenes' logic: following the default output device, the audio clock's deviation and
// its correction, the drift graph's points, the mesh's moved vertices and the soft mask's move.
#include "src/Experiments/DeviceAndClockTests.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "src/Charts/GameSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Experiments;

// The output as the handler sees it: a current device and a default one.
class FakePort final : public IOutputDevicePort {
public:
    std::string current = "Speakers";
    std::string defaultName = "Headphones";
    std::vector<std::string> switches;
    std::string CurrentName() override { return current; }
    std::string CurrentType() override { return "ALSA"; }
    std::string DefaultName(const std::string&) override { return defaultName; }
    void SwitchTo(const std::string& name) override { switches.push_back(name); }
};

class SceneLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = 0.05f});
        Engine::Clock::SetVirtual(0);
    }
    void TearDown() override {
        Engine::Application::Shutdown();
        Engine::Log::SetStderrEnabled(true);
    }
    template <typename T> static T* Inactive(const char* name) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->SetActive(false);
        return go->AddComponent<T>();
    }
};

TEST_F(SceneLogicTest, DeviceChangesFollowTheDefaultUntilAManualChoice) {
    auto* test = Inactive<AudioDeviceSwitchTest>("switch");
    FakePort port;
    // Each change tries again while the default stays elsewhere: five attempts, then the counter
    // restarts without a switch, and the attempts begin again.
    const struct {
        int switches;
        int counter;
    } steps[] = {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}, {5, 5}, {6, 4}};
    for (const auto& step : steps) {
        test->OnDeviceChanged(port);
        EXPECT_EQ(static_cast<int>(port.switches.size()), step.switches);
        EXPECT_EQ(test->Counter, step.counter);
    }
    EXPECT_EQ(port.switches.back(), "Headphones");

    // On the default already: nothing to do, and the counter is full again.
    port.current = "Headphones";
    test->OnDeviceChanged(port);
    EXPECT_EQ(port.switches.size(), 6u);
    EXPECT_EQ(test->Counter, AudioDeviceSwitchTest::Attempts);

    // No default device: no switch.
    port.current = "Speakers";
    port.defaultName = " ";
    test->OnDeviceChanged(port);
    EXPECT_EQ(port.switches.size(), 6u);

    // A manual choice wins over every later change.
    port.defaultName = "Headphones";
    test->TargetType = "ALSA";
    test->TargetDevice = "Speakers";
    for (int i = 0; i < 8; ++i)
        test->OnDeviceChanged(port);
    EXPECT_EQ(port.switches.size(), 6u);
}

TEST_F(SceneLogicTest, TheAudioClockIsCorrectedByItsRoundedMeanDeviation) {
    auto* test = Inactive<TimeSyncTest>("sync");
    test->OnTouch(); // no input field: from 0
    // Not yet playing: no first frame.
    test->Step(false, true, 0.0f);
    EXPECT_FALSE(test->testing);
    Engine::Clock::AdvanceVirtual(40'000'000);
    test->Step(true, true, 0.1f);
    ASSERT_TRUE(test->testing);
    EXPECT_FLOAT_EQ(test->time2, 0.1f);
    EXPECT_FLOAT_EQ(test->time3, 40.0f) << "preparation time";

    // A clock 6 ms ahead of the stopwatch, refreshed every 10 ms: after 30 refreshes the mean
    // becomes the correction, and the next deviations are measured after it.
    float player = 0.1f;
    for (int i = 0; i < TimeSyncTest::Samples; ++i) {
        Engine::Clock::AdvanceVirtual(10'000'000);
        player = 0.1f + 0.01f * static_cast<float>(i + 1) + 0.006f;
        test->Step(true, true, player);
    }
    EXPECT_NEAR(test->time8, 0.006f, 1e-6f);
    EXPECT_EQ(test->count, 0);
    EXPECT_FLOAT_EQ(test->time4, 10.0f) << "clock refresh interval";
    // The same time again is no refresh.
    test->Step(true, true, player);
    EXPECT_EQ(test->count, 0);
    Engine::Clock::AdvanceVirtual(10'000'000);
    test->Step(true, true, player + 0.01f);
    EXPECT_EQ(test->count, 1);
    EXPECT_NEAR(test->time5, 0.0f, 1e-4f) << "corrected";

    const std::string info = test->InfoText(player + 0.01f);
    EXPECT_EQ(info.rfind("初始时间: 0\n第一帧时间: 0.1\n", 0), 0u) << info;
    EXPECT_NE(info.find("准备时间: 40ms\n时间刷新间隔时间：10ms\n"), std::string::npos) << info;
    EXPECT_NE(info.find("音频偏差时间：0ms\n"), std::string::npos) << info;
    EXPECT_NE(info.find("偏差统计：0/1"), std::string::npos) << info;
}

TEST_F(SceneLogicTest, TheDriftGraphPlotsTheMeanDriftAndScrollsWhenFull) {
    Engine::GameObject* go = Engine::GameObject::Create("graph");
    go->SetActive(false);
    auto* line = go->AddComponent<Engine::LineRenderer>();
    auto* test = go->AddComponent<TimeUpdateTest>();
    test->Line = line;
    Charts::GameSettings::HorizontalFactor = 0.01f;
    Charts::GameSettings::VerticalFactor = 0.01f;
    go->SetActive(true); // no main camera: the factors stay
    ASSERT_EQ(line->PositionCount(), TimeUpdateTest::DotCount);
    EXPECT_FLOAT_EQ(line->GetPosition(0).x, -9.6f);
    EXPECT_FLOAT_EQ(line->GetPosition(29).x, 9.6f);

    // Too few drift samples, or the same player time: no point.
    test->Sample(1.0f, 0.2f, 18);
    test->Sample(0.0005f, 0.2f, 20);
    EXPECT_EQ(test->next, 0);
    // A mean drift of 10 ms plots at half the 1080 reference height.
    test->Sample(1.0f, 0.2f, 20);
    EXPECT_FLOAT_EQ(line->GetPosition(0).y, 5.4f);
    EXPECT_EQ(test->next, 1);
    for (int i = 1; i < TimeUpdateTest::DotCount; ++i)
        test->Sample(1.0f + 0.01f * static_cast<float>(i), 0.02f * static_cast<float>(i), 20);
    EXPECT_EQ(test->next, TimeUpdateTest::DotCount - 1);
    // Full: each new point shifts the others one place to the left.
    const float last = line->GetPosition(29).y;
    test->Sample(2.0f, -0.2f, 20);
    EXPECT_FLOAT_EQ(line->GetPosition(0).y, 0.54f);
    EXPECT_FLOAT_EQ(line->GetPosition(28).y, last);
    EXPECT_FLOAT_EQ(line->GetPosition(29).y, -5.4f);
}

TEST_F(SceneLogicTest, TheMeshTakesTheSpritesSizeAndMovesTwoVertices) {
    Engine::GameObject* go = Engine::GameObject::Create("quad");
    go->SetActive(false);
    auto mesh = std::make_shared<Engine::Mesh>();
    const Engine::Vector3 corners[] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    mesh->SetVertices(corners);
    auto* filter = go->AddComponent<Engine::MeshFilter>();
    filter->SetMesh(mesh);
    auto* test = go->AddComponent<MeshExperiments>();
    test->Filter = filter;
    test->Render = go->AddComponent<Engine::MeshRenderer>();
    auto texture = std::make_shared<Engine::Texture2D>(64, 32);
    test->Sprite = Engine::Sprite::Create(texture, Engine::Rect(0, 0, 64, 32), {0.5f, 0.5f}, 16);
    go->SetActive(true);
    EXPECT_EQ(go->GetTransform()->LocalScale(), Engine::Vector3(4, 2, 1));
    ASSERT_TRUE(test->Material);
    EXPECT_EQ(test->Material->MainTexture(), texture);
    for (int i = 0; i < 20; ++i) {
        test->SetVerticles();
        const auto& v = mesh->Vertices();
        EXPECT_EQ(v[0], corners[0]);
        EXPECT_EQ(v[2], corners[2]);
        EXPECT_LE(v[1].y, 0.0f);
        EXPECT_GT(v[1].y, -2.0f);
        EXPECT_GE(v[3].y, 0.0f);
        EXPECT_LT(v[3].y, 2.0f);
    }
}

TEST_F(SceneLogicTest, TheSoftMaskMovesInAQuarterSecondLater) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("mask");
    auto* test = go->AddComponent<SoftMaskTest>();
    test->Mask = go->GetRectTransform();
    test->Mask->SetAnchoredPosition({-1000, 0});
    test->TryMove();
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 120);
    Engine::Application::Step();
    EXPECT_EQ(test->Mask->AnchoredPosition(), Engine::Vector2(-1000, 0)) << "not before its delay";
    for (int i = 0; i < 8; ++i)
        Engine::Application::Step();
    EXPECT_EQ(test->Mask->AnchoredPosition(), Engine::Vector2(0, 0));
}

} // namespace
