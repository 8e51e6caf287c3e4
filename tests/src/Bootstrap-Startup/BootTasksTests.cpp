// The five boot tasks over the cloud client seam: the offline run to Finished, the session's sign-out
// rule, the catalogue task signed in and out, and its offline answer switching the cloud off.
#include "src/Bootstrap/Startup/BootTasks.h"

#include "engine/content/Resources.h"
#include "src/Integration/Cirrova.h"
#include "src/Translation/LanguageManager.h"
#include "tests/engine/content/FramePump.h"
#include "tests/support/LogSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Bootstrap;
using Integration::Cirrova;
using Integration::CirrovaException;

// Runs boot tasks through the real task manager with scripted doubles around it: this view records
// titles, a prompt answers from a list and a cloud client fails on request. A test installs the
// client with Online, scripts it through the returned reference, and hands its tasks to RunQueue,
// which pumps frames until the run completes. It then reads the client, prompt, view and Cirrova's
// flags. Cirrova and the language manager are shared by the whole process, so they are reset
// around each test.
class RecordingView : public IBootstrapLoadingView {
public:
    void SetTitle(const std::string& title) override { titles.push_back(title); }
    void SetProgress(float) override {}
    void Finish() override { ++finished; }
    std::vector<std::string> titles;
    int finished = 0;
};

// Answers by position: the first question gets the first answer, and so on. A question beyond the
// list makes at() throw, so a prompt without answers also guards tests that expect no question.
class ScriptedPrompt : public IBootFailurePrompt {
public:
    explicit ScriptedPrompt(std::vector<int> answers = {}) : answers_(std::move(answers)) {}
    // The parameters are taken by value because a coroutine may outlive its caller's arguments;
    // values are kept in its own frame.
    Engine::Task<int> Ask(std::string title, std::string content, std::vector<std::string>) override {
        asked.push_back(title + "|" + content);
        co_return answers_.at(asked.size() - 1);
    }
    std::vector<std::string> asked;

private:
    std::vector<int> answers_;
};

// A cloud client scripted per call; it holds a credential until Logout.
class ScriptedClient final : public Integration::CirrovaClient {
public:
    bool IsLogin() const override { return credential; }
    Engine::Task<> RefreshSession(Engine::CancellationToken) override {
        // Counted before the failure, so a refused refresh is still seen as one attempt.
        ++refreshes;
        if (refreshError)
            std::rethrow_exception(refreshError);
        co_return;
    }
    void Logout() override { credential = false; }
    void StartSessionDaemon() override { ++daemons; }
    Engine::Task<Integration::GardenItemList> GetGardenItemList() override {
        if (listError)
            std::rethrow_exception(listError);
        Integration::GardenItemList list;
        // Listed out of order, so that the catalogue test can expect 4, 17, 30 as a sorted result.
        for (std::uint32_t id : {30u, 4u, 17u})
            list.List[id] = {id, "item" + std::to_string(id)};
        co_return list;
    }
    Engine::Task<Integration::GardenItemList> GetGardenPlantList() override {
        Integration::GardenItemList list;
        list.List[9] = {9, "plant"};
        co_return list;
    }
    Engine::Task<std::vector<std::uint32_t>> FetchUserItems(Engine::CancellationToken) override {
        ++userFetches;
        co_return std::vector<std::uint32_t>{4};
    }
    bool credential = true;
    // A null pointer here or in listError means the call succeeds; tests set them after Online and
    // before the queue runs.
    std::exception_ptr refreshError;
    std::exception_ptr listError;
    int refreshes = 0;
    int daemons = 0;
    int userFetches = 0;
};

class BootTasks : public testing::Test {
protected:
    void SetUp() override {
        auto& manager = Translation::LanguageManager::Instance();
        manager.ResetForTesting();
        // The root has to be set before the manager is initialized, since the texts are loaded
        // from it.
        Engine::Resources::SetRoot(ORVANE_LOCALIZATION_FIXTURE_DIR);
        manager.Initialize(Translation::LanguageType::English);
        Cirrova::ResetForTesting();
    }
    void TearDown() override {
        Cirrova::ResetForTesting();
        Translation::LanguageManager::Instance().ResetForTesting();
    }

    // Installs a client that reaches a service and starts it.
    ScriptedClient& Online() {
        auto client = std::make_unique<ScriptedClient>();
        // Taken before ownership moves to Cirrova. It is valid only until the client is replaced
        // or reset, so each case in a loop fetches a new one.
        ScriptedClient& ref = *client;
        Cirrova::SetClient(std::move(client), true);
        auto init = Cirrova::Init();
        // Init finishes over frames, so they are pumped here. It is an EXPECT because an ASSERT
        // can only be used in a function that returns void.
        EXPECT_TRUE(pump.RunUntil([&] { return init.IsCompleted(); }));
        return ref;
    }

    void RunQueue(std::deque<std::shared_ptr<BootstrapTask>> queue) {
        BootstrapTaskManager manager(std::move(queue), view);
        auto run = manager.ExecuteAllTasks();
        // If the run never completes this returns early and state keeps its earlier value,
        // NotStarted in a test's first run.
        ASSERT_TRUE(pump.RunUntil([&] { return run.IsCompleted(); }));
        state = manager.State();
    }

    Engine::Testing::FramePump pump;
    RecordingView view;
    BootstrapState state = BootstrapState::NotStarted;
};

TEST_F(BootTasks, OfflineBuildRunsAllFiveToFinishedWithoutAQuestion) {
    auto prompt = std::make_shared<ScriptedPrompt>();
    // Passed on by copy, so these shared pointers still reach the tasks after the manager has
    // consumed its own queue.
    auto queue = MakeBootTasks(prompt);
    // No GL and no engine shaders here: the warm-up logs what it could not warm and still finishes.
    RunQueue(queue);
    EXPECT_EQ(state, BootstrapState::Finished);
    EXPECT_EQ(view.finished, 1);
    EXPECT_TRUE(prompt->asked.empty());
    for (const auto& task : queue)
        EXPECT_TRUE(task->IsFinished && !task->IsFaulted);
    using Translation::Lang;
    // One title for each task in queue order, so this also fixes the order in which the five run.
    EXPECT_EQ(view.titles, (std::vector<std::string>{Lang::Get("general.loading"), Lang::Get("network.initializing"),
                                                     Lang::Get("network.initializing"), Lang::Get("network.fetching"),
                                                     Lang::Get("network.initializing")}));
    EXPECT_FALSE(Cirrova::Enabled());
}

TEST_F(BootTasks, WarmUpCountsFailedMaterialsAndFinishes) {
    TestSupport::LogCapture log;
    int warmed = 0;
    // The middle step throws, yet the third must still run: 2 of 3 are warmed, the shortfall is
    // logged, and progress still reaches 1.
    auto task = std::make_shared<AnomaliesShaderWarmUpTask>(std::vector<AnomaliesShaderWarmUpTask::Warmer>{
        [&] { ++warmed; }, [] { throw std::runtime_error("shader missing"); }, [&] { ++warmed; }});
    RunQueue({task});
    EXPECT_EQ(warmed, 2);
    EXPECT_TRUE(task->IsFinished);
    EXPECT_FLOAT_EQ(task->Progress, 1.0f);
    EXPECT_NE(log.Messages().find("Shaders not fully warmed: 2/3"), std::string::npos);
}

// Only the service saying the session is invalid signs the player out; a failure of the network or
// of the service keeps the stored credential and plays offline.
TEST_F(BootTasks, SessionSignsOutOnlyForAnInvalidSession) {
    struct Case {
        std::exception_ptr error;
        bool signedOut;
        bool offline;
        bool errorLogged;
    };
    // An expired session signs out quietly, while a revoked one also logs. A service error or an
    // unresolved host keeps the credential and goes offline. No error leaves everything as it was.
    const Case cases[] = {
        {std::make_exception_ptr(CirrovaException("TokenExpireError", "expired")), true, false, false},
        {std::make_exception_ptr(CirrovaException("TokenRevokedError", "revoked")), true, false, true},
        {std::make_exception_ptr(CirrovaException("InternalServerError", "busy")), false, true, true},
        {std::make_exception_ptr(std::runtime_error("Could not resolve host")), false, true, true},
        {nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        Cirrova::ResetForTesting();
        ScriptedClient& client = Online();
        client.refreshError = c.error;
        // Captured only after Online, so messages from starting the client do not count as the
        // task's.
        TestSupport::LogCapture log;
        auto task = std::make_shared<CirrovaSessionTask>(std::make_shared<ScriptedPrompt>());
        RunQueue({task});
        // The reference points into the array, so the difference of the pointers is the index of
        // the case.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_TRUE(task->IsFinished);
        EXPECT_FALSE(task->IsFaulted);
        EXPECT_EQ(client.refreshes, 1);
        EXPECT_EQ(client.credential, !c.signedOut);
        EXPECT_EQ(Cirrova::ErrorOnInit, c.offline);
        EXPECT_EQ(log.Messages().find("Cloud session") != std::string::npos, c.errorLogged) << log.Messages();
        // The daemon starts whenever the session did not go offline, which includes the two cases
        // that signed the player out.
        EXPECT_EQ(client.daemons, c.offline ? 0 : 1);
    }
}

// A signed-in session restore takes the profile; a failing profile fetch is logged and neither
// signs out nor goes offline; signed out, nothing is fetched.
TEST_F(BootTasks, SessionTakesTheProfileOfASignedInPlayer) {
    struct Case {
        bool signedIn;
        bool profileFails;
        int expectedFetches;
    };
    for (const Case& c : {Case{true, false, 1}, Case{true, true, 1}, Case{false, false, 0}}) {
        Cirrova::ResetForTesting();
        ScriptedClient& client = Online();
        client.credential = c.signedIn;
        int fetches = 0;
        // The lambda is a coroutine, so its captures live in the closure and not in the
        // coroutine's frame. The static member keeps that closure alive for the whole run.
        CirrovaSessionTask::UpdateProfile = [&fetches, fails = c.profileFails](Engine::CancellationToken) -> Engine::Task<> {
            ++fetches;
            if (fails) throw CirrovaException("Down", "no profile");
            co_return;
        };
        TestSupport::LogCapture log;
        auto task = std::make_shared<CirrovaSessionTask>(std::make_shared<ScriptedPrompt>());
        RunQueue({task});
        SCOPED_TRACE(testing::Message() << "signed in " << c.signedIn << ", profile fails " << c.profileFails);
        EXPECT_TRUE(task->IsFinished);
        EXPECT_EQ(fetches, c.expectedFetches);
        // The credential is the same as before even when the profile fetch threw, so that failure
        // is kept apart from a failing refresh.
        EXPECT_EQ(client.credential, c.signedIn);
        EXPECT_FALSE(Cirrova::ErrorOnInit);
        EXPECT_EQ(log.Messages().find("Failed to fetch user data") != std::string::npos, c.profileFails);
    }
    // The function counts into a variable of the loop, so it must not remain for later session
    // tasks.
    CirrovaSessionTask::UpdateProfile = nullptr;
}

TEST_F(BootTasks, CatalogueInstalledSortedAndUserItemsOnlyWhenSignedIn) {
    // The catalogue must be the same either way; only the fetch of the player's own items depends
    // on the credential.
    for (bool signedIn : {true, false}) {
        Cirrova::ResetForTesting();
        ScriptedClient& client = Online();
        client.credential = signedIn;
        auto task = std::make_shared<ItemConfigFetchTask>(std::make_shared<ScriptedPrompt>());
        RunQueue({task});
        EXPECT_TRUE(task->IsFinished);
        std::vector<std::uint32_t> ids;
        for (const auto& item : Integration::Inventory::Items())
            ids.push_back(item.Id);
        EXPECT_EQ(ids, (std::vector<std::uint32_t>{4, 17, 30}));
        ASSERT_EQ(Integration::Inventory::Plants().size(), 1u);
        EXPECT_EQ(client.userFetches, signedIn ? 1 : 0);
    }
}

TEST_F(BootTasks, CatalogueFailureGoneOfflineSwitchesTheCloudOff) {
    ScriptedClient& client = Online();
    client.listError = std::make_exception_ptr(std::runtime_error("timed out"));
    ASSERT_TRUE(Cirrova::Enabled());
    // The one scripted answer, 1, picks going offline. A second question would find no answer and
    // throw.
    auto prompt = std::make_shared<ScriptedPrompt>(std::vector<int>{1});
    auto task = std::make_shared<ItemConfigFetchTask>(prompt);
    auto config = std::make_shared<OnlineConfigurationInitializeTask>(prompt);
    // The second task runs after the first has switched the cloud off. They share the prompt, so
    // the single question shows that the second finishes without asking anything.
    RunQueue({task, config});
    EXPECT_EQ(state, BootstrapState::Finished);
    ASSERT_EQ(prompt->asked.size(), 1u);
    using Translation::Lang;
    // The content is the translated text, a line break and then the error's own message, so the
    // player sees the cause.
    EXPECT_EQ(prompt->asked[0], Lang::Get("general.error") + "|" + Lang::Get("online.failed.content") + "\ntimed out");
    EXPECT_TRUE(Cirrova::ErrorOnInit);
    EXPECT_FALSE(Cirrova::Enabled());
    EXPECT_TRUE(config->IsFinished);
}

} // namespace
