// The play scene's test fixture: a hidden GL window on the virtual clock, the Null audio device, and the chart launch over the content pack.
#pragma once

#include "src/Play/PlayScene.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/sdl/SdlDriver.h"
#include "src/Charts/BeatmapResPack.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Translation/LanguageManager.h"
#include "tests/support/PictureTest.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace PlayTest {

inline std::optional<std::vector<std::uint8_t>> ContentBytes(const std::string& uri, const std::string& extension) {
    const auto path = std::filesystem::path(ORVANE_BUILD_CONTENT_DIR) /
                      (uri.substr(std::string("resources:///").size()) + extension);
    if (!std::filesystem::exists(path)) {
        return std::nullopt;
    }
    const std::string text = TestSupport::ReadFile(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The director of the active scene, or null.
inline Play::PlayDirector* Director() {
    // Looks at the root objects only, so a director further down the hierarchy would not be found.
    for (auto* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (auto* director = root->GetComponent<Play::PlayDirector>()) {
            return director;
        }
    }
    return nullptr;
}

class PlaySceneTest : public TestSupport::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        // A skip or fatal failure in the base SetUp() returns from that function alone, so this
        // one has to check for itself and stop.
        if (!Started()) {
            return;
        }
        Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
        auto& device = Sonvare::Service::PlayerManager::Instance().DeviceMgr();
        // Type and name are chosen before Initialize(), so the device opened is the Null one.
        device.SetCurrentOutputDeviceType("Null");
        device.SetCurrentOutputDeviceName("Null Output (Manual Clock)");
        device.Initialize();
        auto& s = Charts::LaunchServices::Current();
        // Cleared first, so no hook set by an earlier test stays in place.
        s = {};
        level.BeatmapID = kChart;
        level.BeatmapUri = "resources:///Songs/first_light/Drizzle";
        level.Difficulty = "Drizzle";
        level.DifficultyValue = "1";
        level.MetaData.Title = "First Light";
        level.MetaData.AudioUri = "resources:///Songs/first_light/audio";
        level.MetaData.IllustrationUri = "resources:///Songs/first_light/illustration";
        // Returns a copy of the record as it is at the call, so a test may change level up to its
        // launch. Any other id throws.
        s.GetChartInfo = [this](const std::string& id) {
            if (id != kChart) {
                throw std::out_of_range(id);
            }
            return level;
        };
        s.LoadChartBytes = [](const std::string& uri) { return ContentBytes(uri, ".bytes"); };
        // The return type is spelled out because the null and the made pointer differ in type.
        s.LoadAudio = [](const std::string& uri) -> std::shared_ptr<Sonvare::Model::KsoAudio> {
            auto bytes = ContentBytes(uri, ".kso");
            if (!bytes) {
                return nullptr;
            }
            return std::make_shared<Sonvare::Model::KsoAudio>(Sonvare::Model::KsoAudioClip::FromRawBytes(
                std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes))));
        };
        Play::RegisterPlayScene();
    }
    // The services go first, as GetChartInfo holds a pointer to this fixture. The base, which was
    // set up first, is torn down last.
    void TearDown() override {
        Charts::LaunchServices::Current() = {};
        Play::PlaySceneServices::Current() = {};
        Translation::LanguageManager::Instance().ResetForTesting();
        PictureTest::TearDown();
    }
    // One engine frame with the audio device playing the frame's samples.
    void Step() {
        // 800 samples are 1/60 s at 48000 Hz, hence the loops written as 60 * seconds. The audio
        // is rendered first, so the engine frame sees the song already moved on.
        Sonvare::Service::PlayerManager::Instance().DeviceMgr().RenderNullOutput(800);
        Engine::Application::Step();
    }
    static constexpr const char* kChart = "364be32e-f685-4efb-80b5-64281c93939d";
    // The catalogue record the launch finds for kChart.
    Charts::LaunchChart level;
};

} // namespace PlayTest
