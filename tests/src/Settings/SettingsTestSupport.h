// Shared set-up of the settings tests: a headless engine, a temporary config.toml, the Null audio device.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/tasks/TaskScheduler.h"
#include "src/Audio/DeviceSettings/AudioConfigurationExtension.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Configurations/ConfigurationToml.h"
#include "src/Settings/SettingsBoostrapper.h"
#include "src/Settings/SettingsServices.h"
#include "src/Settings/SettingsView.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Translation/LanguageManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace SettingsTest {

// The process's player manager on the manual-clock Null device (renders only when asked).
inline Sonvare::Service::PlayerManager& NullAudio() {
    auto& manager = Sonvare::Service::PlayerManager::Instance();
    static const bool once = [&] {
        auto& device = manager.DeviceMgr();
        device.SetCurrentOutputDeviceType("Null");
        device.SetCurrentOutputDeviceName("Null Output (Manual Clock)");
        device.Initialize();
        return true;
    }();
    (void)once;
    return manager;
}

// A headless engine, a config.toml of its own and the pages' conditions of a release build.
class SettingsFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        Engine::Application::Initialize(
            Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = Frame});
        Engine::TaskScheduler::Install();
        Configurations::VexCfg::ResetForTesting(path_);
        if (!Translation::LanguageManager::Instance().Initialized()) {
            Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
        }
        Settings::SettingsBoostrapper::ConditionsOverride = Settings::PageConditions{};
        Settings::SettingsBoostrapper::PreSelectPage.clear();
        Settings::SettingsServices::Instance() = {};
        const auto device = NullAudio().DeviceMgr().GetCurrentAudioDeviceInfo();
        Audio::DeviceSettings::AudioConfigurationExtension::UpdateLastDevice(*device);
    }
    void TearDown() override {
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
        Configurations::VexCfg::ResetForTesting("");
        Engine::Log::SetStderrEnabled(true);
    }
    static void Frames(int n) { Engine::Application::RunFrames(n); }
    // config.toml as written now (the pending delayed save first).
    Configurations::ConfigurationModel Written() {
        Configurations::VexCfg::Flush();
        return Configurations::ConfigurationToml::Read(TestSupport::ReadFile(path_));
    }

    TestSupport::TempFolder folder_{"orvane-settings"};
    std::string path_ = folder_ / "config.toml";
};

} // namespace SettingsTest
