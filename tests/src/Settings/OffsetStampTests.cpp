// Offset calibration on the real-time Null device and the real clock: a tap is placed at the click
// track's time at its input stamp, whatever the frame that handles it; keys typed into the offset
// field are no taps; a left-button press counts on the click lane only.
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/Audio/DeviceSettings/AudioConfigurationExtension.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Settings/SettingsBoostrapper.h"
#include "src/Settings/SettingsServices.h"
#include "src/Settings/SettingsView.h"
#include "src/Settings/Views/OffsetSettingView.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Translation/LanguageManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

using namespace Settings;

// The process's player manager on the Null device that plays in real time.
Sonvare::Service::PlayerManager& RealTimeNullAudio() {
    auto& manager = Sonvare::Service::PlayerManager::Instance();
    static const bool once = [&] {
        auto& device = manager.DeviceMgr();
        device.SetCurrentOutputDeviceType("Null");
        device.Initialize();
        return true;
    }();
    (void)once;
    return manager;
}

class OffsetStampTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = false});
        Engine::TaskScheduler::Install();
        Configurations::VexCfg::ResetForTesting(path_);
        if (!Translation::LanguageManager::Instance().Initialized())
            Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
        SettingsBoostrapper::ConditionsOverride = PageConditions{};
        SettingsServices::Instance() = {};
        const auto device = RealTimeNullAudio().DeviceMgr().GetCurrentAudioDeviceInfo();
        Audio::DeviceSettings::AudioConfigurationExtension::UpdateLastDevice(*device);
        SettingsBoostrapper::PreSelectPage = "Offset";
        SettingsView::Build(false);
        view_ = OffsetSettingView::Instance;
        ASSERT_NE(view_, nullptr);
        ASSERT_TRUE(view_->OffsetAudio);
        // The track runs on the device's clock.
        for (int i = 0; i < 200 && view_->OffsetAudio->Time() < 0.05f; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Engine::Application::RunFrames(1);
        }
        ASSERT_GE(view_->OffsetAudio->Time(), 0.05f);
    }
    void TearDown() override {
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
        Configurations::VexCfg::ResetForTesting("");
        Engine::Log::SetStderrEnabled(true);
    }

    // The instant the last click before now reached the speaker.
    std::int64_t LastClickInstant() const {
        const std::int64_t now = Engine::Clock::NowNanoseconds();
        const double t = view_->OffsetAudio->TimeAt(now);
        const double click = std::floor(t * 2) / 2;
        return now - static_cast<std::int64_t>((t - click) * 1e9);
    }
    static void Press(std::int64_t at, Engine::KeyCode key = Engine::KeyCode::Space) {
        Engine::InputEvent down;
        down.Type = Engine::InputEventType::KeyDown;
        down.Key = key;
        down.Timestamp = at;
        Engine::Input::QueueEvent(down);
        Engine::InputEvent up = down;
        up.Type = Engine::InputEventType::KeyUp;
        up.Timestamp = at + 1'000'000;
        Engine::Input::QueueEvent(up);
    }
    static void Click(Engine::Vector2 at) {
        Engine::InputEvent down;
        down.Type = Engine::InputEventType::MouseButtonDown;
        down.Key = Engine::KeyCode::Mouse0;
        down.Button = 0;
        down.Position = at;
        Engine::Input::QueueEvent(down);
        Engine::InputEvent up = down;
        up.Type = Engine::InputEventType::MouseButtonUp;
        Engine::Input::QueueEvent(up);
    }
    static Engine::Vector2 CentreOf(const Engine::RectTransform* rect) {
        const auto corners = rect->GetWorldCorners();
        const Engine::Vector3 mid = (corners[0] + corners[2]) * 0.5f;
        return Engine::RectTransformUtility::WorldToScreenPoint(nullptr, mid);
    }

    TestSupport::TempFolder folder_{"orvane-offset-stamps"};
    std::string path_ = folder_ / "config.toml";
    OffsetSettingView* view_ = nullptr;
};

// A key pressed on a click and handled 0 to 16 ms later (a frame at 60 fps) measures no lag. The
// device clock's mapping to the system clock jitters by a few milliseconds on a loaded machine;
// timing taps at their handling would put the mean at 8 ms after the five taps.
TEST_F(OffsetStampTest, ATapIsTimedAtItsInputStamp) {
    const int delays[] = {0, 4, 8, 12, 16};
    std::size_t taps = 0;
    for (const int delay : delays) {
        Press(LastClickInstant());
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        Engine::Application::RunFrames(1);
        ASSERT_EQ(view_->measured.Count(), ++taps) << delay;
        EXPECT_NEAR(view_->measured.MeanMilliseconds(), 0.0, 4.0) << "handled " << delay << " ms later";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST_F(OffsetStampTest, KeysTypedIntoTheOffsetAreNoTaps) {
    view_->OffsetInput->ActivateInputField();
    Engine::Application::RunFrames(1);
    ASSERT_TRUE(view_->OffsetInput->IsFocused());
    Press(Engine::Clock::NowNanoseconds(), Engine::KeyCode::Alpha5);
    Engine::Application::RunFrames(2);
    EXPECT_EQ(view_->measured.Count(), 0u);
}

TEST_F(OffsetStampTest, APressOnTheClickLaneIsATapAndOnAButtonIsNot) {
    ASSERT_NE(view_->TapArea, nullptr);
    ASSERT_FALSE(view_->Buttons.empty());
    Click(CentreOf(view_->Buttons[0]->GetGameObject()->GetRectTransform()));
    Engine::Application::RunFrames(2);
    EXPECT_EQ(view_->measured.Count(), 0u) << "the -5 button";
    Click(CentreOf(view_->TapArea));
    Engine::Application::RunFrames(2);
    EXPECT_EQ(view_->measured.Count(), 1u) << "the click lane";
}

} // namespace
