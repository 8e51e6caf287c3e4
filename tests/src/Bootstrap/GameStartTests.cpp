// The game's start through its real chain: the executable headless into "Startup" with the stages in
// order, the database notice and the fatal path ending the process with a non-zero code once the
// player answers their boxes (Enter, a click, Escape: input through the game's event system), the
// daily log file.
#include "src/Bootstrap/DailyLogRecorder.h"
#include "src/Bootstrap/GameBootstrapper.h"
#include "src/Bootstrap/Program.h"
#include "src/UI/MessageBox.h"
#include "tests/src/Bootstrap/StartupRunSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Label.h"
#include "src/GraphicComponents/MsgBoxButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

using namespace Bootstrap;

const std::vector<std::string> Stages{
    "RegisterQuitHandler", "MainThreadDispatcher", "DeepLinkHandlers",          "InitStorage",
    "InitICU",             "InitConfig",           "InitTranslation",           "InitDatabase",
    "InitAudio",           "InitGameSettings",     "InitCharacters",            "InitSearching",
    "InitSignature",       "InitializeDebugErrorPopup", "SaveConfiguration",    "InitDeeplink",
    "TryRecordStoreRegion", "CheckNotificationPermissions"};

TEST(GameStart, HeadlessRunPassesEveryStageInOrderAndReachesStartup) {
    const auto home = TestSupport::FreshTestFolder();
    // A data folder left readable to every user (an older version's or one made by hand).
    std::filesystem::create_directories(home / "data/orvane");
    std::filesystem::permissions(home / "data/orvane", std::filesystem::perms(0755));
    const BootstrapTest::RunResult run = BootstrapTest::RunOrvane(home, "--headless --frames 60");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    std::size_t at = run.Output.find("Starting the game……");
    ASSERT_NE(at, std::string::npos) << run.Output;
    for (const std::string& stage : Stages) {
        const std::size_t next = run.Output.find("Startup stage: " + stage + "\n", at);
        ASSERT_NE(next, std::string::npos) << stage << " missing or out of order:\n" << run.Output;
        at = next;
    }
    for (const char* later : {"Scene Startup entered", "Boot tasks finished"}) {
        const std::size_t next = run.Output.find(later, at);
        ASSERT_NE(next, std::string::npos) << later << ":\n" << run.Output;
        at = next;
    }
    EXPECT_EQ(run.Output.find("[Error]"), std::string::npos) << run.Output;
    // The first run leaves its files: config.toml, the stores, and the day's log in the one logs folder.
    EXPECT_TRUE(std::filesystem::exists(home / "config/orvane/config.toml"));
    EXPECT_TRUE(std::filesystem::exists(home / "data/orvane/private/secrets.db"));
    bool daily = false;
    for (const auto& entry : std::filesystem::directory_iterator(home / "data/orvane/logs")) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 12 && name.substr(8) == ".txt" &&
            TestSupport::ReadFile(entry.path()).find("Startup stage: InitAudio") != std::string::npos)
            daily = true;
        EXPECT_EQ(TestSupport::Mode(entry.path().string()), 0600u) << name;
    }
    EXPECT_TRUE(daily);
    // What the game writes is the user's alone, and its own folders are tightened at start.
    EXPECT_EQ(TestSupport::Mode((home / "config/orvane/config.toml").string()), 0600u);
    EXPECT_EQ(TestSupport::Mode((home / "data/orvane").string()), 0700u);
}

// A run with the online service configured (here one that does not answer) ends as cleanly as an
// offline one: the service's client and its key rings go before the crypto library's own statics.
TEST(GameStart, ARunWithTheServiceConfiguredExitsCleanly) {
    const auto home = TestSupport::FreshTestFolder();
    std::filesystem::create_directories(home / "config/orvane");
    std::ofstream(home / "config/orvane/config.toml")
        << "[NetworkSetting.Cirrova]\nEnabled = true\nLoopbackOverride = \"http://127.0.0.1:9\"\n";
    const BootstrapTest::RunResult run = BootstrapTest::RunOrvane(home, "--headless --frames 120");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("Boot tasks finished"), std::string::npos) << run.Output;
}

// The audio stage follows the configured device: "auto" in any letter case leaves the choice to the
// audio engine; a per-device buffer size of at least 1 is set, 0 is not.
TEST(GameStart, AudioStageAppliesTheConfiguredDeviceAndItsBufferSize) {
    const struct {
        const char* type;
        const char* name;
        int bufferSize;
        bool typeSet;
        bool bufferSet;
    } cases[] = {
        {"Null", "Null Output", 256, true, true},
        {"Null", "Null Output", 0, true, false},
        {"AUTO", "Auto", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.bufferSize));
        const auto home = TestSupport::FreshTestFolder() / (std::string(c.type) + std::to_string(c.bufferSize));
        TestSupport::WriteFile(home / "config/orvane/config.toml",
                               std::string("[AudioSetting.ActivatedDevice]\nDeviceType = \"") + c.type +
                                   "\"\nDeviceName = \"" + c.name +
                                   "\"\n\n[[AudioSetting.DeviceSettings]]\nDeviceType = \"Null\"\n"
                                   "DeviceName = \"Null Output\"\nBufferSize = " +
                                   std::to_string(c.bufferSize) + "\nOffset = 0.0\n");
        const BootstrapTest::RunResult run = BootstrapTest::RunOrvane(home, "--headless --frames 1");
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_EQ(run.Output.find("set audio device type to: Null") != std::string::npos, c.typeSet) << run.Output;
        EXPECT_EQ(run.Output.find("set audio device type to: AUTO"), std::string::npos);
        EXPECT_EQ(run.Output.find("set audio buffer size: 256") != std::string::npos, c.bufferSet) << run.Output;
        EXPECT_EQ(run.Output.find("set audio buffer size: 0"), std::string::npos);
    }
}

// The audio stage makes the device in use the current one of the offset operations: its stored
// entry is kept as it is (one entry, the offset untouched), a device seen for the first time gets
// one with offset 0, and config.toml's comment on the activated device lists the engine's devices
// and the current one. (The play reading the stored offset is a player road.)
TEST(GameStart, AudioStageKeepsTheDevicesOffsetEntryAndDescribesTheDevices) {
    const struct {
        const char* stored; // the entry config.toml holds before the run
        const char* expected;
    } cases[] = {
        {"[[AudioSetting.DeviceSettings]]\nDeviceType = \"Null\"\nDeviceName = \"Null Output\"\nBufferSize = 0\n"
         "Offset = 120.0\n",
         "DeviceType = \"Null\"\nDeviceName = \"Null Output\"\nBufferSize = 0\nOffset = 120.0\n"},
        {"", "DeviceType = \"Null\"\nDeviceName = \"Null Output\"\nBufferSize = 0\nOffset = 0.0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const auto home = TestSupport::FreshTestFolder() / (std::strlen(c.stored) ? "stored" : "new");
        const auto config = home / "config/orvane/config.toml";
        TestSupport::WriteFile(config, std::string("[AudioSetting.ActivatedDevice]\nDeviceType = \"Null\"\n"
                                                   "DeviceName = \"Null Output\"\n\n") +
                                           c.stored);
        const BootstrapTest::RunResult run = BootstrapTest::RunOrvane(home, "--headless --frames 1");
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        const std::string written = TestSupport::ReadFile(config);
        std::size_t entries = 0;
        for (std::size_t at = written.find("[[AudioSetting.DeviceSettings]]"); at != std::string::npos;
             at = written.find("[[AudioSetting.DeviceSettings]]", at + 1))
            ++entries;
        EXPECT_EQ(entries, 1u) << written;
        EXPECT_NE(written.find(c.expected), std::string::npos) << written;
        const std::size_t listed = written.find("# Available devices:\n# [\n");
        ASSERT_NE(listed, std::string::npos) << written;
        const std::size_t current = written.find("# Current device:\n# {\n", listed);
        ASSERT_NE(current, std::string::npos) << written;
        EXPECT_NE(written.substr(listed, current - listed).find("\"Null Output\""), std::string::npos) << written;
        EXPECT_NE(written.find("#   \"name\": \"Null Output\",", current), std::string::npos) << written;
    }
}

// How the presser answers a box: as a player would, through the input system and the game's one
// event system (never by closing the box in code).
enum class Answer { Enter, Escape, Click };

// Answers every open message box a few frames after it appeared (once it is laid out), writing
// "BOX[title|content]" and "BUTTON[first button's label]" to stderr when it first sees it and "CLOSED[title]" once the answer has
// closed it; a box still open half a second later is answered again, as a player would.
class BoxPresser final : public Engine::Behaviour {
public:
    explicit BoxPresser(Answer answer) : answer_(answer) {}
    // Quits the game (code 0) once this many boxes were closed; 0 never.
    int QuitAfter = 0;

protected:
    void Update() override {
        for (UI::MessageBox* box : Engine::FindObjectsOfType<UI::MessageBox>()) {
            if (!box->FirstButton)
                continue;
            auto seen = std::find_if(answered_.begin(), answered_.end(),
                                     [box](const Seen& s) { return s.Box.Get() == box; });
            if (box->Closed()) {
                if (seen != answered_.end() && !seen->Closed) {
                    seen->Closed = true;
                    std::fprintf(stderr, "CLOSED[%s]\n", box->Title->Text().c_str());
                    std::fflush(stderr);
                    if (++closed_ == QuitAfter)
                        Engine::Application::Quit(0);
                }
                continue;
            }
            if (seen == answered_.end()) {
                std::fprintf(stderr, "BOX[%s|%s]\nBUTTON[%s]\n", box->Title->Text().c_str(),
                             box->Content->Text().c_str(), box->FirstButton->Title->Text().c_str());
                std::fflush(stderr);
                // Also in the daily log, which outlives the child for checks in any order.
                Engine::Log::Info("BOX[" + box->Title->Text() + "|" + box->Content->Text() + "]");
                answered_.push_back({box, Engine::Time::FrameCount() - 20});
                continue;
            }
            if (Engine::Time::FrameCount() - seen->Frame < 30) {
                continue;
            }
            seen->Frame = Engine::Time::FrameCount();
            Press(box);
        }
    }

private:
    struct Seen {
        Engine::Ref<UI::MessageBox> Box;
        long Frame = 0;
        bool Closed = false;
    };

    void Press(UI::MessageBox* box) {
        if (answer_ == Answer::Click) {
            const Engine::Vector2 at = Engine::RectTransformUtility::WorldToScreenPoint(
                nullptr, box->FirstButton->GetTransform()->Position());
            Engine::Input::QueueEvent(Engine::InputEvent::MouseMove(at));
            Engine::Input::QueueEvent(Engine::InputEvent::MouseButton(0, true, at));
            Engine::Input::QueueEvent(Engine::InputEvent::MouseButton(0, false, at));
            return;
        }
        const Engine::KeyCode key = answer_ == Answer::Enter ? Engine::KeyCode::Return : Engine::KeyCode::Escape;
        Engine::Input::QueueEvent(Engine::InputEvent::KeyDown(key));
        Engine::Input::QueueEvent(Engine::InputEvent::KeyUp(key));
    }

    Answer answer_;
    std::vector<Seen> answered_;
    int closed_ = 0;
};

void AddPresser(Answer answer, int quitAfter = 0) {
    auto* presser = Engine::GameObject::Create("[BoxPresser]");
    Engine::GameObject::DontDestroyOnLoad(presser);
    presser->AddComponent<BoxPresser>(answer)->QuitAfter = quitAfter;
}

// The child's game, with private folders and hooks changed by adjust; exits with the game's code.
[[noreturn]] void RunChild(const std::filesystem::path& home, const std::function<void(StartupHooks&)>& adjust,
                           long frames = 600) {
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    // A private runtime folder of its own (a short path: the deep-link socket's), so runs side by
    // side keep their links apart.
    static const TestSupport::TempFolder runtime("orv-rt");
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    setenv("ORVANE_CONTENT_DIR", ORVANE_TEST_CONTENT_DIR, 1);
    CommandLine cl;
    cl.Headless = true;
    cl.Frames = frames;
    std::exit(RunGame(cl, adjust));
}

TEST(GameStartDeathTest, DatabaseFailureShowsItsNoticeAndHaltsWithAFailureCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto home = TestSupport::FreshTestFolder();
    EXPECT_EXIT(RunChild(home,
                         [](StartupHooks& hooks) {
                             hooks.InitializePlayerFile = [] { throw std::runtime_error("saves.db is locked"); };
                             auto permissions = hooks.CheckNotificationPermissions;
                             hooks.CheckNotificationPermissions = [permissions] {
                                 if (permissions)
                                     permissions();
                                 AddPresser(Answer::Enter);
                             };
                         }),
                testing::ExitedWithCode(GameBootstrapper::FatalExitCode),
                "Startup stage: InitAudio.*Scene Startup entered.*"
                "BOX\\[Database Error\\|Fail to initialize database, terminating. \n"
                "saves.db is locked\\].*CLOSED\\[Database Error\\]");
}

// Values config.toml holds but the game cannot use (a window no display shows, a buffer size the
// audio engine refuses, a NaN speed, a time-out past any clock) once ended every start or crashed;
// the game now starts with usable values and one notice per key.
TEST(GameStartDeathTest, UnusableSettingsStartWithANoticeNamingEachKey) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto home = TestSupport::FreshTestFolder();
    TestSupport::WriteFile(home / "config/orvane/config.toml",
                           "[GameplaySetting]\nNoteFlowSpeed = nan\n"
                           "[AudioSetting.ActivatedDevice]\nDeviceType = \"Null\"\nDeviceName = \"Null Output\"\n"
                           "[[AudioSetting.DeviceSettings]]\nDeviceType = \"Null\"\nDeviceName = \"Null Output\"\n"
                           "BufferSize = 100000\n"
                           "[VideoSetting]\nResolution = \"99999x99999\"\n"
                           "[NetworkSetting.GeneralHttpClient]\nDownloadTimeout = \"9223372036854775807d\"\n");
    EXPECT_EXIT(RunChild(home,
                         [](StartupHooks& hooks) {
                             auto permissions = hooks.CheckNotificationPermissions;
                             hooks.CheckNotificationPermissions = [permissions] {
                                 if (permissions)
                                     permissions();
                                 AddPresser(Answer::Enter, 4);
                             };
                         },
                         600000),
                testing::ExitedWithCode(0), "BOX\\[A setting was reset");
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(home / "data/orvane/logs"))
        log += TestSupport::ReadFile(entry.path());
    for (const char* notice :
         {"VideoSetting.Resolution cannot be used as written (99999x99999 is larger than the display",
          "NetworkSetting.GeneralHttpClient.DownloadTimeout cannot be used as written",
          "AudioSetting.DeviceSettings[0].BufferSize cannot be used as written (100000 is outside 16..16384, "
          "16384 is used)",
          "GameplaySetting.NoteFlowSpeed cannot be used as written (nan is not a finite number)"})
        EXPECT_NE(log.find(std::string("BOX[A setting was reset|") + notice), std::string::npos) << notice << "\n" << log;
    const std::string written = TestSupport::ReadFile(home / "config/orvane/config.toml");
    EXPECT_NE(written.find("Resolution = \"fullscreen\""), std::string::npos) << written;
    EXPECT_NE(written.find("DownloadTimeout = \"20s\""), std::string::npos) << written;
    EXPECT_NE(written.find("BufferSize = 16384"), std::string::npos) << written;
}

TEST(GameStartDeathTest, StageFailureTakesTheFatalPathWithALogRecord) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto home = TestSupport::FreshTestFolder();
    EXPECT_EXIT(RunChild(home,
                         [home](StartupHooks& hooks) {
                             hooks.RegisterQuitHandler = [] { AddPresser(Answer::Click); };
                             hooks.InitSearching = [] { throw std::runtime_error("search index unreadable"); };
                             hooks.InitDeeplink = [home] { TestSupport::WriteFile(home / "late-stage-ran", "yes"); };
                         }),
                testing::ExitedWithCode(GameBootstrapper::FatalExitCode),
                "Startup stage: InitSearching.*"
                "BOX\\[Fatal Error\\|Fail to initialize the game.\nLog path: [^\n]*/logs/[^\n]*\\.log\n\n"
                "search index unreadable\\].*CLOSED\\[Fatal Error\\]");
    // The record named in the box holds the error, and no stage after the failed one ran.
    EXPECT_FALSE(std::filesystem::exists(home / "late-stage-ran"));
    bool recorded = false;
    for (const auto& entry : std::filesystem::directory_iterator(home / "data/orvane/logs"))
        if (entry.path().extension() == ".log" &&
            TestSupport::ReadFile(entry.path()).find("search index unreadable") != std::string::npos)
            recorded = true;
    EXPECT_TRUE(recorded);
}

TEST(GameStartDeathTest, UnusableStorageFolderTakesTheFatalPathWithoutACrash) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto home = TestSupport::FreshTestFolder();
    TestSupport::WriteFile(home / "data", "a file where the data folder should be");
    EXPECT_EXIT(RunChild(home, [](StartupHooks& hooks) { hooks.RegisterQuitHandler = [] { AddPresser(Answer::Escape); }; }),
                testing::ExitedWithCode(GameBootstrapper::FatalExitCode),
                "Startup stage: InitStorage.*BOX\\[Fatal Error\\|Fail to initialize the game.\nLog path: "
                "\\(none: the log record could not be written\\)\n\n[^\n]*is not a folder\\]\nBUTTON\\[OK\\].*CLOSED\\[Fatal Error\\]");
}

TEST(GameStart, FatalBoxTextAndDailyFileName) {
    EXPECT_EQ(GameBootstrapper::FatalContent("/x/logs/a.log", "boom"),
              "Fail to initialize the game.\nLog path: /x/logs/a.log\n\nboom");
    const struct {
        int year, month, day;
        const char* name;
    } names[] = {{2026, 12, 28, "26-12-28.txt"}, {2007, 1, 5, "07-01-05.txt"}, {2100, 10, 31, "00-10-31.txt"}};
    for (const auto& n : names)
        EXPECT_EQ(DailyLogRecorder::FileName(n.year, n.month, n.day), n.name);
}

TEST(GameStart, DailyLogRedactsSecrets) {
    const auto folder = TestSupport::FreshTestFolder();
    DailyLogRecorder::Start(folder);
    Engine::Log::Info("callback ?code=SECRET123&state=abc");
    DailyLogRecorder::Stop();
    Engine::Log::Info("after the stop");
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        all += TestSupport::ReadFile(entry.path());
    EXPECT_NE(all.find("callback"), std::string::npos);
    EXPECT_EQ(all.find("SECRET123"), std::string::npos) << all;
    EXPECT_EQ(all.find("after the stop"), std::string::npos);
}

} // namespace
