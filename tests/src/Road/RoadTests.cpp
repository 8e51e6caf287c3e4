// The composed game run headless in this process with scripted taps: which scenes a new and a
// returning player pass through.
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "src/Bootstrap/Program.h"
#include "src/Bootstrap/Title/TitleScreens.h"
#include "src/Composition.h"
#include "src/Settings/SettingsBoostrapper.h"
#include "src/Settings/SettingsServices.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Road {
    std::vector<std::string> Scenes;
    std::string SettingsPage;
    bool ResultShown = false;
    bool Reached(const std::string& scene) const {
        return std::find(Scenes.begin(), Scenes.end(), scene) != Scenes.end();
    }
};

// Plays the player's part after the title: on the offset page the quit button's tutorial road,
// on the result screen its way back.
class Player final : public Engine::Behaviour {
public:
    explicit Player(Road& road) : road_(road) {}

protected:
    void Update() override {
        const std::string scene = Engine::SceneManager::GetActiveScene().Name();
        if (scene != scene_) {
            scene_ = scene;
            frames_ = 0;
        }
        ++frames_;
        if (scene == "Settings" && frames_ == 60) {
            if (road_.ResultShown) {
                Engine::Application::Quit(0);
                return;
            }
            auto& settings = Settings::SettingsServices::Instance();
            if (settings.IsTutorialPending())
                settings.StartTutorial();
        }
        if (scene == "PlayScene" && !road_.ResultShown) {
            if (auto* result = Engine::GameObject::Find("ResultUI")) {
                road_.ResultShown = true;
                for (auto* button : result->GetComponentsInChildren<Engine::Button>())
                    button->Click();
            }
        }
    }

private:
    Road& road_;
    std::string scene_;
    long frames_ = 0;
};

// Runs the game for at most frames with a tap every half second and the player above.
Road RunRoad(const std::filesystem::path& home, long frames) {
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    // A private runtime folder of its own (a short path: the deep-link socket's), so runs side by
    // side keep their links apart.
    static const TestSupport::TempFolder runtime("orv-rt");
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    setenv("ORVANE_CONTENT_DIR", ORVANE_TEST_CONTENT_DIR, 1);
    Orvane::InstallGameServices();
    Road road;
    auto subscription =
        Engine::SceneManager::ActiveSceneChanged().Subscribe([&road](Engine::Scene, Engine::Scene next) {
            road.Scenes.push_back(next.Name());
            if (next.Name() == "Startup") {
                auto* player = Engine::GameObject::Create("[Player]");
                Engine::GameObject::DontDestroyOnLoad(player);
                player->AddComponent<Player>(road);
            }
        });
    long frame = 0;
    auto& title = Title::TitleServices::Current();
    title.SetSettingsPreSelectPage = [&road, set = title.SetSettingsPreSelectPage](const std::string& page) {
        road.SettingsPage = page;
        set(page);
    };
    title.IsClicked = [&frame] { return ++frame % 30 == 0; };
    Bootstrap::CommandLine cl;
    cl.Headless = true;
    cl.Frames = frames;
    EXPECT_EQ(Bootstrap::RunGame(cl), 0);
    Engine::SceneManager::ActiveSceneChanged().Unsubscribe(subscription);
    return road;
}

TEST(PlayerRoad, NewPlayerIsLedFromTheTitleToTheOffsetPage) {
    const Road road = RunRoad(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "new-player", 6000);
    for (const auto& s : road.Scenes)
        std::printf("scene: %s\n", s.c_str());
    EXPECT_TRUE(road.Reached("Startup"));
    EXPECT_TRUE(road.Reached("Settings"));
    EXPECT_EQ(road.SettingsPage, "Offset");
    EXPECT_TRUE(road.Reached("PlayScene"));
    EXPECT_TRUE(road.ResultShown);
    // The result's way back after the tutorial is the offset page again.
    ASSERT_GE(road.Scenes.size(), 2u);
    EXPECT_EQ(road.Scenes.back(), "Settings");
}

} // namespace
