// The start-up chain: its stages in order, a first run that leaves config.toml, the database
// failure as a notice, and a fatal failure that stops the later stages.
#include "src/Bootstrap/Startup/BootstrapNotifications.h"
#include "src/Bootstrap/Startup/StartupChain.h"

#include "engine/content/Resources.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/PlatformControl/PlatformPathUtil.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Bootstrap;

// Reduces the chain to its names so that one comparison covers content, order and count.
std::vector<std::string> Names(const StartupChain& chain) {
    std::vector<std::string> names;
    for (const auto& stage : chain.Stages()) {
        names.push_back(stage.Name);
    }
    return names;
}

// The stages are listed and not run, so empty hooks are enough. Adding, renaming or moving a stage
// means changing this list too.
TEST(StartupChain, TheGamesEighteenStagesInOrder) {
    EXPECT_EQ(Names(StartupChain::Default({})),
              (std::vector<std::string>{"RegisterQuitHandler", "MainThreadDispatcher", "DeepLinkHandlers",
                                        "InitStorage", "InitICU", "InitConfig", "InitTranslation", "InitDatabase",
                                        "InitAudio", "InitGameSettings", "InitCharacters", "InitSearching",
                                        "InitSignature", "InitializeDebugErrorPopup", "SaveConfiguration",
                                        "InitDeeplink", "TryRecordStoreRegion", "CheckNotificationPermissions"}));
}

// Stage a runs, b throws and c is not reached. Run itself does not throw: the failure comes back
// in the outcome with the stage's name.
TEST(StartupChain, FailureEndsTheChainAtThatStage) {
    std::vector<std::string> ran;
    StartupChain chain({{"a", [&] { ran.push_back("a"); }},
                        {"b", [&] { throw std::runtime_error("ICU initialization failed."); }},
                        {"c", [&] { ran.push_back("c"); }}});
    const StartupOutcome outcome = chain.Run();
    EXPECT_FALSE(outcome.Completed);
    EXPECT_EQ(outcome.FailedStage, "b");
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    // An exception_ptr cannot be inspected directly, so it is thrown again to check its type.
    EXPECT_THROW(std::rethrow_exception(outcome.Error), std::runtime_error);
}

// A home of its own for each run: XDG folders, stored preferences, translation fixtures.
class GameStartup : public testing::Test {
protected:
    // The environment members are built before SetUp runs, so the XDG variables already point into
    // the temporary home when the path helper is reset and the stages look up their folders.
    void SetUp() override {
        PlatformControl::PlatformPathUtil::ResetForTesting();
        Engine::PlayerPrefs::SetPathForTesting(home.Path() / "prefs.json");
        Engine::Resources::SetRoot(ORVANE_LOCALIZATION_FIXTURE_DIR);
        Translation::LanguageManager::Instance().ResetForTesting();
        BootstrapNotifications::ClearForTesting();
        hooks.IsKeyringExpired = [] { return false; };
        // Sets a flag and returns, so the test process lives on after the button of a fatal notice
        // is pressed.
        hooks.Halt = [this] { halted = true; };
    }
    // Runs before the members are destroyed, so the store is closed while its temporary folder
    // still exists. The other calls take back process-wide state that would reach the next test.
    void TearDown() override {
        Storage::VexStore::Dispose();
        Configurations::VexCfg::ResetForTesting("");
        PlatformControl::PlatformPathUtil::ResetForTesting();
        Engine::PlayerPrefs::SetPathForTesting({});
        BootstrapNotifications::ClearForTesting();
    }

    // Shows every collected notice (title and content) and presses its button.
    struct Presenter : INotificationPresenter {
        // Records before confirming, because confirmed() may show the next notice or run the
        // notice's action before it returns.
        void Show(const Notification& n, std::function<void()> confirmed) override {
            shown.emplace_back(n.Title, n.Content);
            confirmed();
        }
        std::vector<std::pair<std::string, std::string>> shown;
    };
    // Shows the notices pushed while the chain ran together with the late one that comes from a
    // configuration that failed to load. Call it after Run, since it takes the notices off the
    // list.
    std::vector<std::pair<std::string, std::string>> ShowNotices() {
        Presenter presenter;
        BootstrapNotifications::CollectAndPopup(presenter, {}, LateNotices::FromConfiguration(false));
        return presenter.shown;
    }

    // Declared before the variables that use its path: members are built in this order and
    // destroyed in reverse, so the folder outlives the variables that point into it.
    TestSupport::TempFolder home{"orvane-startup"};
    TestSupport::ScopedEnv data{"XDG_DATA_HOME", home / "data"};
    TestSupport::ScopedEnv cache{"XDG_CACHE_HOME", home / "cache"};
    TestSupport::ScopedEnv config{"XDG_CONFIG_HOME", home / "config"};
    std::filesystem::path configFile = home.Path() / "config" / "orvane" / "config.toml";
    StartupHooks hooks;
    bool halted = false;
};

// The player file hook throws inside the database stage, yet the chain completes and the later
// permission hook still runs. The failure waits as a notice whose text ends with the exception's
// message.
TEST_F(GameStartup, FirstRunCompletesWritesTheConfigurationAndTurnsADatabaseFailureIntoANotice) {
    std::vector<std::string> hooksRun;
    hooks.InitializePlayerFile = [] { throw std::runtime_error("save file unreadable"); };
    hooks.InitAudio = [&] { hooksRun.push_back("audio"); };
    hooks.CheckNotificationPermissions = [&] { hooksRun.push_back("permissions"); };
    const StartupOutcome outcome = StartupChain::Default(hooks).Run();

    EXPECT_TRUE(outcome.Completed) << outcome.FailedStage;
    EXPECT_EQ(hooksRun, (std::vector<std::string>{"audio", "permissions"}));
    EXPECT_TRUE(std::filesystem::exists(configFile));
    EXPECT_TRUE(std::filesystem::exists(home.Path() / "data" / "orvane" / "private" / "secrets.db"));
    EXPECT_TRUE(Translation::LanguageManager::Instance().Initialized());
    const auto shown = ShowNotices();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Database Error");
    EXPECT_EQ(shown[0].second, "Fail to initialize database, terminating. \nsave file unreadable");
    // Checked after ShowNotices, because the halt belongs to the notice's button and not to the
    // failing stage.
    EXPECT_TRUE(halted) << "the database notice ends the application";

    // A change scheduled just before quitting is written by the quit steps.
    Configurations::VexCfg::Config().VideoSetting.FrameRate = 144;
    // Schedules the write and leaves it pending. OnGameQuit has to carry it out, otherwise the
    // last change before quitting would be lost.
    Configurations::VexCfg::ScheduleSave();
    std::vector<std::string> quit;
    hooks.ShutdownDeepLinkHandlers = [&] { quit.push_back("handlers"); };
    hooks.ShutdownDeepLinkService = [&] { quit.push_back("service"); };
    StartupChain::OnGameQuit(hooks);
    // The handlers are shut down before the service.
    EXPECT_EQ(quit, (std::vector<std::string>{"handlers", "service"}));
    EXPECT_NE(TestSupport::ReadFile(configFile).find("FrameRate = 144"), std::string::npos);
}

TEST_F(GameStartup, BrokenConfigurationIsLeftUntouchedAndTheNoticeSaysWhy) {
    const std::string broken = "[VideoSetting\nFrameRate = {oops}\n";
    TestSupport::WriteFile(configFile, broken);
    const StartupOutcome outcome = StartupChain::Default(hooks).Run();
    EXPECT_TRUE(outcome.Completed) << outcome.FailedStage;
    EXPECT_EQ(TestSupport::ReadFile(configFile), broken);
    const auto shown = ShowNotices();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Settings not loaded");
    // rfind with position 0 tests for a prefix. The parser's own words after the line number are
    // left open, so a change in them does not break the test.
    EXPECT_EQ(shown[0].second.rfind("config.toml could not be read and will not be changed: config.toml line 1", 0), 0u)
        << shown[0].second;
    EXPECT_FALSE(halted);
}

} // namespace
