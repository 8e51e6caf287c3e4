// Deep links end to end: the accepted link forms, the seven routes with and without a trailing
// "/", delivery to a scene's handler two frames after it loads (waiting for the splash), the IPC
// messages and their size cap, and the hand-over from a second process.
#include "src/DeepLink/DeepLinkHandlerManager.h"
#include "src/DeepLink/DeepLinkService.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "src/Corvik/IPC/IPCClient.h"
#include "src/Util/Base64UrlUtils.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/LogSupport.h"
#include "tests/support/TestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace DeepLink;
using TestSupport::LogCapture;
using TestSupport::ScopedEnv;
using TestSupport::TempFolder;

// ---- link forms ----

TEST(DeepLinkNormalize, AcceptedFormsAndRefusals) {
    struct Case {
        std::string input;
        std::string expected; // the URL, or the error message
        bool fails;
    };
    const std::vector<Case> cases = {
        {"orvane:garden", "https://orvane.app/garden", false},
        {"orvane:/garden", "https://orvane.app/garden", false},
        {"orvane://garden", "https://orvane.app/garden", false},
        {"orvane:///garden", "https://orvane.app/garden", false},
        {"ORVANE:garden", "https://orvane.app/garden", false},
        {"Orvane:///garden", "https://orvane.app/garden", false},
        {"orvane:////garden", "https://orvane.app//garden", false},
        {"orvane:///songlist/main?q=a%20b#top", "https://orvane.app/songlist/main?q=a%20b#top", false},
        {"https://orvane.app/scores/42", "https://orvane.app/scores/42", false},
        {"http://ORVANE.APP/garden", "http://ORVANE.APP/garden", false},
        {"https://orvane.app:443/garden", "https://orvane.app:443/garden", false},
        {"https://example.com/garden", "invalid host", true},
        {"https://orvane.app.example.com/garden", "invalid host", true},
        {"https://orvane.app@example.com/garden", "invalid host", true},
        {"file:///etc/passwd", "invalid scheme", true},
        {"ftp://orvane.app/garden", "invalid scheme", true},
        {"", "empty string, ", true},
        {"   ", "empty string, ", true},
        {"garden", "invalid url: garden", true},
        {"https://orvane.app/a b", "invalid url: https://orvane.app/a b", true},
        {"orvane:///a b", "invalid url: https://orvane.app/a b", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        if (c.fails) {
            try {
                DeepLinkServiceProvider::NormalizeUri(c.input);
                // ADD_FAILURE records the failure without throwing, so an accepted link does not
                // end up in the handler below.
                ADD_FAILURE() << "accepted";
            } catch (const DeepLinkArgumentException& e) {
                EXPECT_EQ(e.what(), c.expected);
                EXPECT_EQ(e.ParamName(), "input");
            }
        } else {
            EXPECT_EQ(DeepLinkServiceProvider::NormalizeUri(c.input), c.expected);
        }
    }
}

// ---- routes and delivery ----

// A provider without transport, the seven routes on it, scenes "Startup", "MainScene", "Garden",
// "Elsewhere" and "PlayScene" registered with the engine, and every handler call recorded.
class DeepLinkRoutes : public QuentaTest::EngineFixture {
protected:
    // Old state is cleared first, then come the server, the routes on it and the scenes, and
    // Initialize follows once all of them are in place. After that the handlers' outside effects
    // are replaced by functions that write to calls_, so a test can compare plain text.
    void SetUp() override {
        EngineFixture::SetUp();
        DeepLinkHandlerManager::Reset();
        // The factory ignores the receive action it is offered, so no link can arrive from
        // outside; the tests feed them in through Send.
        VexDeepLink::ResetServer(std::make_unique<DeepLinkServiceProvider>(
            [](DeepLinkService::ReceiveAction) { return std::make_unique<NopDeepLinkService>(); }));
        RegisterDeepLinkRoutes();
        for (const char* name : {"Startup", "MainScene", "Garden", "Elsewhere", "PlayScene"})
            Engine::SceneManager::RegisterScene(name, [](Engine::Scene) {});
        DeepLinkHandlerManager::Initialize();
        auto& main = MainSceneDLHandler::Seams();
        main.ChapterExists = [](const std::string& id) { return id != "nowhere"; };
        main.OpenSongSearch = [this](const std::string& chapter, const std::string& query) {
            calls_.push_back("search " + chapter + " [" + query + "]");
            // The song search is the one handler that notes its frame, so tests of the delay have
            // to use a "songlist" link.
            frameOfCall_ = Engine::Time::FrameCount();
        };
        main.IsEnableAndLogin = [] { return true; };
        main.OpenSharedScore = [this](const std::string& id) { calls_.push_back("score " + id); };
        main.ShowObtained = [this](const auto& items) {
            calls_.push_back("obtained " + std::to_string(items.size()));
        };
        auto& garden = GardenDLHandler::Seams();
        garden.GoToRewardPage = [this](std::int32_t level) {
            calls_.push_back("reward " + std::to_string(level));
        };
        garden.TryToPlantAuto = [this](std::uint32_t id) { calls_.push_back("plant " + std::to_string(id)); };
        // Keeps the frame of the latest load of each scene, against which the two-frame delay is
        // measured. The function captures the fixture, so TearDown has to unsubscribe it.
        loadedSubscription_ =
            Engine::SceneManager::SceneLoaded().Subscribe([this](Engine::Scene scene, Engine::LoadSceneMode) {
                loadedFrames_[scene.Name()] = Engine::Time::FrameCount();
            });
        offline_ = std::make_shared<OfflineSignInCallbackService>();
        LoginCallbackController::SetService(offline_);
    }
    void TearDown() override {
        Engine::SceneManager::SceneLoaded().Unsubscribe(loadedSubscription_);
        DeepLinkHandlerManager::Reset();
        VexDeepLink::ResetServer(nullptr);
        EngineFixture::TearDown();
    }
    static void Send(const std::string& link) { VexDeepLink::Server().TriggerManually(link); }
    static std::string Active() { return Engine::SceneManager::GetActiveScene().Name(); }

    std::vector<std::string> calls_;
    std::map<std::string, std::int64_t> loadedFrames_;
    Engine::SubscriptionId loadedSubscription_ = 0;
    // Stays -1 until the song search has run.
    std::int64_t frameOfCall_ = -1;
    std::shared_ptr<OfflineSignInCallbackService> offline_;
};

TEST_F(DeepLinkRoutes, EveryRouteWithAndWithoutTrailingSlashReachesItsScene) {
    struct Case {
        std::string path; // after "orvane:///"; the same path with "/" before the query is tried too
        std::string query;
        std::string scene; // "" when nothing opens
        std::string call;
    };
    // "%203" is a blank and a 3, and the level parser accepts the leading blank. A level that is
    // no number, or a negative plant id, stops the link before any scene opens. Paths are matched
    // by case, so "Garden" is no route.
    const std::vector<Case> cases = {
        {"songlist/main", "?q=Rain%20Drop", "MainScene", "search main [Rain Drop]"},
        {"songlist/main", "", "MainScene", "search main []"},
        {"scores/abc-123", "", "MainScene", "score abc-123"},
        {"murmuro/gift", "", "MainScene", ""}, // no inventory: nothing granted, nothing shown
        {"garden", "", "Garden", ""},
        {"garden/reward", "?level=%203", "Garden", "reward 3"},
        {"garden/reward", "?level=x", "", ""},
        {"garden/plant", "?id=17", "Garden", "plant 17"},
        {"garden/plant", "?id=-1", "", ""},
        {"Garden", "", "", ""},
    };
    for (const auto& c : cases)
        for (const std::string slash : {"", "/"}) {
            const std::string link = "orvane:///" + c.path + slash + c.query;
            SCOPED_TRACE(link);
            // Each round starts from a scene that no route leads to. A link that should open
            // nothing must leave it active, and a link that should open one has to make a real
            // switch.
            Engine::SceneManager::LoadScene("Elsewhere");
            calls_.clear();
            Send(link);
            // Six frames leave room for the scene to load and for the two frames before its
            // handler runs.
            Frames(6);
            EXPECT_EQ(Active(), c.scene.empty() ? "Elsewhere" : c.scene);
            EXPECT_EQ(calls_, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call});
            // Refused links must not linger either, or they would be delivered when a scene loads
            // later.
            EXPECT_TRUE(DeepLinkHandlerManager::PendingData().empty());
        }
}

TEST_F(DeepLinkRoutes, SignInCallbackGoesToTheSignInServiceOnlyForItsType) {
    Engine::SceneManager::LoadScene("Elsewhere");
    // Each round sends one callback of the right type and one of another type. With the call after
    // the loop that makes 2 + 1 = 3 received.
    for (const std::string slash : {"", "/"}) {
        Send("orvane:///settings/login/callback" + slash +
             "?type=OIDCPKCEAuthorizationCallback&code=c0de&state=st4te");
        Send("orvane:///settings/login/callback" + slash + "?type=Other&code=x&state=y");
    }
    // Without code and state the service still gets the callback, with empty strings. These
    // replace the "c0de" and "st4te" of the calls before, so old values cannot be taken for new
    // ones.
    Send("orvane:///settings/login/callback?type=OIDCPKCEAuthorizationCallback");
    EXPECT_EQ(offline_->Received(), 3);
    EXPECT_EQ(offline_->LastCode(), "");
    EXPECT_EQ(offline_->LastState(), "");
    EXPECT_EQ(Active(), "Elsewhere");
}

TEST_F(DeepLinkRoutes, QueryValuesNeverReachTheLog) {
    std::string logged;
    // The handler writes to a local string by reference, so it has to be unsubscribed before the
    // test returns.
    const auto id = Engine::Log::MessageReceived().Subscribe(
        [&](const std::string& message, const std::string&, Engine::LogType) { logged += message + "\n"; });
    Send("orvane:///settings/login/"
         "callback?type=OIDCPKCEAuthorizationCallback&code=SECRETCODE&state=SECRETSTATE");
    // The first link is handled and this one matches no route, so both ways of logging a link are
    // covered.
    Send("orvane:///nowhere?code=SECRETCODE");
    Engine::Log::MessageReceived().Unsubscribe(id);
    // These two checks come first to prove that the lines were captured at all; with an empty log
    // the searches for the secrets would succeed without meaning anything.
    EXPECT_NE(logged.find("Deeplink: "), std::string::npos);
    EXPECT_NE(logged.find("no handler found for link: "), std::string::npos);
    EXPECT_EQ(logged.find("SECRETCODE"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("SECRETSTATE"), std::string::npos) << logged;
}

TEST_F(DeepLinkRoutes, UnknownChapterAndGiftWithoutGrantOpenNothing) {
    Engine::SceneManager::LoadScene("MainScene");
    LogCapture log;
    // The fixture's ChapterExists refuses just this id, so the path matches a route and fails on
    // the chapter.
    Send("orvane:///songlist/nowhere?q=x");
    Send("orvane:///murmuro/dance");
    Frames(6);
    EXPECT_TRUE(calls_.empty());
    EXPECT_NE(log.Messages().find("Unknown chapter: nowhere"), std::string::npos);
    // With an inventory that grants, exactly what it granted is shown.
    MainSceneDLHandler::Seams().GrantGift = [] {
        // One entry with a quantity of 2 is reported as "obtained 1": the handler passes on the
        // list, and the test counts its entries.
        return std::vector<std::pair<std::string, std::int64_t>>{{"item_seed", 2}};
    };
    Send("orvane:///murmuro/gift");
    Frames(6);
    EXPECT_EQ(calls_, std::vector<std::string>{"obtained 1"});
}

TEST_F(DeepLinkRoutes, AtTheSceneTheHandlerRunsTwoFramesLaterWithoutASwitch) {
    Engine::SceneManager::LoadScene("MainScene");
    // The handle tells one load of a scene from another. Comparing names would not notice that
    // "MainScene" had been loaded a second time.
    const int loadedHandle = Engine::SceneManager::GetActiveScene().Handle();
    Send("orvane:///songlist/main?q=a"); // on the main thread: triggered at once
    // Send does not advance the frame, so this is the frame in which the link was triggered.
    const auto triggered = Engine::Time::FrameCount();
    Frames(4);
    EXPECT_EQ(calls_, std::vector<std::string>{"search main [a]"});
    EXPECT_EQ(frameOfCall_ - triggered, 2);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Handle(), loadedHandle) << "no scene switch";
}

TEST_F(DeepLinkRoutes, ALinkDuringTheSplashIsDeliveredTwoFramesAfterMainSceneLoads) {
    bool splashDone = false;
    // Set before the first link is sent, so both of them meet an unfinished splash.
    DeepLinkHandlerManager::SetSplashScreenDone([&] { return splashDone; });
    Engine::SceneManager::LoadScene("Startup");
    Send("orvane:///songlist/main?q=first");
    Send("orvane:///songlist/main?q=newest");
    Frames(40); // 5 s of splash
    EXPECT_EQ(Active(), "Startup");
    EXPECT_TRUE(calls_.empty());
    // Pending links are kept by target scene, one for each. Both links lead to "MainScene", so the
    // second takes the place of the first.
    ASSERT_EQ(DeepLinkHandlerManager::PendingData().count("MainScene"), 1u);
    splashDone = true;
    ASSERT_TRUE(Engine::Application::RunUntil([&] { return !calls_.empty(); }, 20));
    EXPECT_EQ(Active(), "MainScene");
    EXPECT_EQ(calls_, std::vector<std::string>{"search main [newest]"})
        << "the newer link replaced the first";
    // Counted from the load of the scene and not from the moment the splash ended, since the
    // handler needs the loaded scene.
    EXPECT_EQ(frameOfCall_ - loadedFrames_["MainScene"], 2);
    // A few more frames give a second delivery the chance to show itself.
    Frames(4);
    EXPECT_EQ(calls_.size(), 1u) << "delivered once";
}

TEST_F(DeepLinkRoutes, APlayIsNotInterruptedAndItsLinkWaitsForTheScene) {
    Engine::SceneManager::LoadScene("PlayScene");
    // "PlayScene" holds the link back: no switch is started, and the link stays pending for
    // "Garden".
    Send("orvane:///garden/reward?level=2");
    Frames(6);
    EXPECT_EQ(Active(), "PlayScene");
    EXPECT_TRUE(calls_.empty());
    // The scene is loaded here by the test, not by the link. Any load of the target scene delivers
    // what waits for it, within the three frames that follow.
    Engine::SceneManager::LoadScene("Garden");
    Frames(3);
    EXPECT_EQ(calls_, std::vector<std::string>{"reward 2"});
}

TEST_F(DeepLinkRoutes, ALinkDuringASceneSwitchActsAfterIt) {
    bool switching = true;
    std::vector<std::string> runs;
    // The first function starts a switch and the second says whether one may start. The
    // replacement only records the request, so no scene is loaded in this test.
    DeepLinkHandlerManager::SetSceneSwitch(
        {[&](const std::string& scene, const std::string& previous, LinkLoading loading) {
             runs.push_back(scene + " from " + previous +
                            (loading == LinkLoading::BlackLoading ? " black" : ""));
         },
         [&] { return !switching; }});
    Engine::SceneManager::LoadScene("Elsewhere");
    Send("orvane:///garden");
    Frames(5);
    EXPECT_TRUE(runs.empty());
    switching = false;
    // Once the switch is free the waiting link goes ahead by itself, without being sent again.
    Frames(2);
    // The previous scene passed for the garden is "MainScene", although "Elsewhere" is the active
    // one.
    EXPECT_EQ(runs, std::vector<std::string>{"Garden from MainScene black"});
}

// ---- transport ----

std::string StandardBase64(const std::string& text) {
    // The two alphabets differ in two characters, which are mapped back here. The standard form
    // also needs its padding: 7 characters get one "=" to reach 8.
    std::string out = Util::Base64UrlUtils::Encode(text);
    for (char& c : out)
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    while (out.size() % 4)
        out += '=';
    return out;
}

// A desktop transport on a channel of a private runtime folder, collecting the links it gets.
class DeepLinkTransport : public ::testing::Test {
protected:
    void StartService(std::vector<std::string> args = {"orvane"}) {
        // The new service is built before the assignment destroys the old one, so for a moment
        // both exist. Constructing one neither listens nor reads the launch link; tests call
        // Listen or WakeUpLink for that.
        service_ = std::make_unique<CorvikDeepLinkService>(
            [this](const std::string& link) {
                // Links from other processes arrive outside the test's own control flow, so every
                // access to links_ in the fixture's functions takes this lock.
                std::lock_guard lock(mutex_);
                links_.push_back(link);
                changed_.notify_all();
            },
            "orvane-deeplink-test", std::move(args));
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        // The condition is tested before waiting, so links that came in earlier are counted too.
        // After ten seconds without enough links the result is false.
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return links_.size() >= count; });
    }
    std::vector<std::string> Links() {
        // Returns a copy made under the lock, which stays valid while further links come in.
        std::lock_guard lock(mutex_);
        return links_;
    }
    // Runs the hand-over peer with args; its exit status.
    int RunPeer(const std::vector<std::string>& args, bool asOtherUser = false) {
        // The child inherits XDG_RUNTIME_DIR from env_ and so looks for the channel in the same
        // private folder as the service.
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The group has to go first: after setuid the process no longer has the right to
            // change it. Exit code 99 means that the change of user failed and 98 that the program
            // could not be started, so neither is mistaken for an answer of the peer. _exit skips
            // the exit handlers and buffers copied from the test process.
            if (asOtherUser && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(99);
            ::setenv("ORVANE_TEST_CHANNEL", "orvane-deeplink-test", 1);
            // execv wants writable strings and a closing null pointer. The pointers refer to
            // program and copy, which therefore have to live until the call.
            std::vector<char*> argv;
            std::string program = ORVANE_HANDOFF_PEER;
            argv.push_back(program.data());
            std::vector<std::string> copy = args;
            for (auto& a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(98);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A peer that was ended by a signal has no exit status and gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempFolder runtime_{"orvane-deeplink"};
    // Uses the path of runtime_, so it must stay declared after it.
    ScopedEnv env_{"XDG_RUNTIME_DIR", runtime_.Path().string()};
    std::unique_ptr<CorvikDeepLinkService> service_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> links_;
};

TEST_F(DeepLinkTransport, MessagesByTypeAndMemberNames) {
    StartService();
    LogCapture log;
    // Member names are matched in any letter case, the value of "type" exactly: "PAYLOAD" is
    // accepted, "DeepLink" is not. Of the six messages two are passed on, and each of the other
    // four costs one log line.
    service_->OnIPCReceive(R"({"type":"deeplink","payload":"orvane:///garden"})");
    service_->OnIPCReceive(R"({"Type":"deeplink","PAYLOAD":"orvane:///scores/1"})");
    service_->OnIPCReceive(R"({"type":"DeepLink","payload":"orvane:///garden"})");
    service_->OnIPCReceive(R"({"type":"exec","payload":"rm -rf /"})");
    service_->OnIPCReceive("");
    service_->OnIPCReceive("[1,2]");
    // The links are passed on as they were written; this layer does not normalise them.
    EXPECT_EQ(Links(), (std::vector<std::string>{"orvane:///garden", "orvane:///scores/1"}));
    const std::string logged = log.Messages();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 4) << logged;
}

TEST_F(DeepLinkTransport, CommandLineLinkIsHandledLikeAnIpcOne) {
    // The value may follow the option as the next argument or after "=", and other options may
    // stand before it.
    StartService(
        {"orvane", "--headless", "--vex-deep-link", StandardBase64(MakeDeepLinkCommand("orvane:///garden"))});
    service_->WakeUpLink();
    StartService({"orvane", "--vex-deep-link=" + StandardBase64(MakeDeepLinkCommand("orvane:///scores/9"))});
    service_->WakeUpLink();
    // Capturing starts here, so the message looked for at the end can only come from the calls
    // below.
    LogCapture log;
    StartService({"orvane", "--vex-deep-link", "%%%not-base64"});
    service_->WakeUpLink();
    StartService({"orvane"});
    service_->WakeUpLink();
    // The plain link of a desktop launcher ("orvane %u"), in any letter case; the program path
    // itself is never a link.
    StartService({"orvane:", "--headless", "ORVANE://songlist/main?q=x"});
    service_->WakeUpLink();
    EXPECT_EQ(Links(), (std::vector<std::string>{"orvane:///garden", "orvane:///scores/9",
                                                 "ORVANE://songlist/main?q=x"}));
    // An ordinary option and its value are not taken for a link, and of two links the first one
    // counts.
    EXPECT_EQ(LaunchLinkArgument({"orvane", "--frames", "3"}), std::nullopt);
    EXPECT_EQ(LaunchLinkArgument({"orvane", "orvane:garden", "orvane:scores/1"}), "orvane:garden");
    EXPECT_NE(log.Messages().find("bad --vex-deep-link argument"), std::string::npos);
}

TEST_F(DeepLinkTransport, ASecondProcessHandsItsLinkOverAndExitsZero) {
    StartService();
    // Without this call nobody would be listening and the peer would exit with 3, as it does after
    // Stop below.
    service_->Listen();
    const std::string link = "orvane:///songlist/main?q=rain";
    EXPECT_EQ(RunPeer({"--headless", "--vex-deep-link", StandardBase64(MakeDeepLinkCommand(link))}), 0);
    // The peer may have exited before the link reaches the callback, so the test has to wait
    // before it reads the list.
    ASSERT_TRUE(WaitFor(1));
    EXPECT_EQ(Links(), std::vector<std::string>{link});
    EXPECT_EQ(RunPeer({"orvane://garden"}), 0);
    ASSERT_TRUE(WaitFor(2));
    EXPECT_EQ(Links().back(), "orvane://garden");
    // Without a link, or with nobody listening, the peer goes on as the first instance.
    EXPECT_EQ(RunPeer({"--headless"}), 3);
    service_->Stop();
    EXPECT_EQ(RunPeer({"--vex-deep-link", StandardBase64(MakeDeepLinkCommand(link))}), 3);
    // Still the two links from above: neither of the peers that exited with 3 delivered anything.
    EXPECT_EQ(Links().size(), 2u);
}

TEST_F(DeepLinkTransport, APeerOfAnotherUserIsRefused) {
    // Only a privileged process can change its user id, so without root the test cannot set up its
    // peer and is skipped.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a peer as another user";
    StartService();
    service_->Listen();
    // To the peer a refusal looks like an absent listener: it exits with 3 and goes on as the
    // first instance. A 99 here would mean that the user was not changed at all.
    EXPECT_EQ(RunPeer({"--vex-deep-link", StandardBase64(MakeDeepLinkCommand("orvane:///garden"))}, true), 3);
    // There is no event to wait for when a link must not arrive, so the test allows some time in
    // which a wrongly accepted one could come in.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(Links().empty());
}

TEST_F(DeepLinkTransport, AConnectionOverEightMebibytesIsDroppedWhole) {
    StartService();
    service_->Listen();
    LogCapture log;
    {
        auto client = Corvik::IPC::IPCClient::Create("orvane-deeplink-test");
        // Both parts are well under the limit by themselves, and their sum is one byte above it.
        // The size is thus counted over the whole connection and not for each send.
        const std::vector<std::uint8_t> half(CorvikDeepLinkService::MaxReceiveSize / 2, ' ');
        client->Send(half);
        std::vector<std::uint8_t> over = half;
        over.push_back(' ');
        client->Send(over);
        client->Disconnect();
    }
    {
        // A fresh connection after the oversized one shows that the service goes on serving
        // others.
        auto client = Corvik::IPC::IPCClient::Create("orvane-deeplink-test");
        const std::string message = MakeDeepLinkCommand("orvane:///garden");
        client->Send(std::vector<std::uint8_t>(message.begin(), message.end()));
        client->Disconnect();
    }
    ASSERT_TRUE(WaitFor(1));
    // Exactly one link: nothing from the oversized connection got through.
    EXPECT_EQ(Links(), std::vector<std::string>{"orvane:///garden"});
    // Connections are served side by side: the dropped one may be reported after the good link.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The log offers nothing to wait on, so it is polled every 10 ms until the line appears or the
    // deadline passes; the check after the loop then decides.
    while (log.Messages().find("received size exceeds maximum allowed size") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(log.Messages().find("received size exceeds maximum allowed size"), std::string::npos);
}

} // namespace
