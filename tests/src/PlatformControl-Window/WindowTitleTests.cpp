// The window title: scene names to states, the daemon's wake-up, the title on the engine's window.
#include "src/PlatformControl/Window/WindowTitleManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include <gtest/gtest.h>

namespace {

using PlatformControl::WindowTitleDaemon;
using PlatformControl::WindowTitleManager;
using PlatformControl::WindowTitleState;

// The handler goes in after the base fixture is up, so that a state set in a test reaches the
// title on Engine::Screen.
class WindowTitle : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        WindowTitleManager::InstallWindowHandler();
    }
};

TEST_F(WindowTitle, DaemonReportsItsSceneAndTheWindowShowsIt) {
    // The prefix depends on the build, so the expected titles are built from it and hold for
    // either form.
    const std::string prefix = WindowTitleManager::TitlePrefix();
    EXPECT_TRUE(prefix == "Orvane" || prefix == "Orvane Beta");
    struct Case {
        std::string scene;
        std::string title; // "" when the scene has no state
    };
    const std::vector<Case> cases = {
        {"MainScene", prefix + " - Main Menu"},
        {"Startup", prefix},
        {"Settings", prefix + " - Settings"},
        {"Garden", prefix + " - Garden"},
        {"PlayScene", prefix + " - Playing"},
        {"TransferScene", ""},
        {"mainscene", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Engine::SceneManager::RegisterScene(c.scene, [](Engine::Scene) {
            Engine::GameObject::Create("daemon")->AddComponent<WindowTitleDaemon>();
        });
        // The marker shows whether the daemon wrote a title at all. After "TransferScene" the
        // title must still read "before", while "Startup" must replace it with the bare prefix.
        // "mainscene" also keeps the marker, so the lookup tells upper from lower case.
        Engine::Screen::SetTitle("before");
        Engine::SceneManager::LoadScene(c.scene); // a bad name: the wake-up's error is logged
        EXPECT_EQ(Engine::Screen::Title(), c.title.empty() ? "before" : c.title);
    }
    // Called directly, the lookup lets its exception out, unlike the daemon's wake-up during
    // LoadScene above.
    EXPECT_THROW(WindowTitleDaemon::GetSceneName("TransferScene"), std::out_of_range);
    EXPECT_EQ(WindowTitleDaemon::GetSceneName("Garden"), WindowTitleState::Garden);
}

TEST(WindowTitlePrefix, PrereleaseBuildsAreBeta) {
    struct Case {
        std::string prerelease;
        std::string prefix;
    };
    // Blanks alone count as no prerelease: "   " gives "Orvane", as "" does, while "beta.2" gives
    // "Orvane Beta".
    for (const Case& c : {Case{"", "Orvane"}, Case{"   ", "Orvane"}, Case{"beta.2", "Orvane Beta"}}) {
        Common::Model::SemanticVersionModel version;
        version.Major = 1;
        version.Prerelease = c.prerelease;
        EXPECT_EQ(WindowTitleManager::PrefixFor(version), c.prefix) << "'" << c.prerelease << "'";
    }
}

TEST_F(WindowTitle, ScreensReportTheirOwnStates) {
    // No scene, daemon or frame step is involved here: the title has to follow within the
    // SetTitleState call itself, and the second state replaces the first.
    WindowTitleManager::Instance().SetTitleState(WindowTitleState::SongListLoaded);
    EXPECT_EQ(Engine::Screen::Title(), WindowTitleManager::TitlePrefix() + " - Song List");
    WindowTitleManager::Instance().SetTitleState(WindowTitleState::Murmuro);
    EXPECT_EQ(Engine::Screen::Title(), WindowTitleManager::TitlePrefix() + " - Murmuro");
}

} // namespace
