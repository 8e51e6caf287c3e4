// The boot task queue: titles and progress per frame, retry after a failure, offline, Finished.
#include "src/Bootstrap/Startup/BootstrapTask.h"

#include "engine/content/Resources.h"
#include "engine/tasks/FrameAwaitables.h"
#include "src/Translation/LanguageManager.h"
#include "tests/engine/content/FramePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace Bootstrap;

// Keeps the whole sequence of view calls rather than the last state, so a test can see a retry as
// a repeated title and can tell a single Finish from two.
class RecordingView : public IBootstrapLoadingView {
public:
    void SetTitle(const std::string& title) override { titles.push_back(title); }
    void SetProgress(float progress) override { progress_.push_back(progress); }
    void Finish() override { ++finished; }
    std::vector<std::string> titles;
    std::vector<float> progress_;
    int finished = 0;
};

// A task that runs a script: each run takes `frames` frames at half progress, then finishes, or
// fails on the runs listed in failOn; its failure dialog answers retry or offline.
class ScriptedTask : public BootstrapTask {
public:
    // failOn holds run numbers counted from 1, and retry picks what HandleException does: true
    // asks the manager for another run, false returns and leaves the failure as it is.
    ScriptedTask(std::string title, int frames, std::vector<int> failOn, bool retry)
        : title_(std::move(title)), frames_(frames), failOn_(std::move(failOn)), retry_(retry) {}
    std::string Title() const override { return title_; }
    // With frames at 0 the loop is skipped and the run ends without waiting for a frame. With
    // failOn {1, 2}, runs 1 and 2 report an error and return before IsFinished is set, and run 3
    // gets through to the end.
    Engine::Task<> Execute() override {
        const int run = ++runs;
        for (int i = 0; i < frames_; ++i) {
            Progress = 0.5f;
            co_await Engine::NextFrame();
        }
        if (std::find(failOn_.begin(), failOn_.end(), run) != failOn_.end()) {
            ReportError(std::make_exception_ptr(std::runtime_error("no network")));
            co_return;
        }
        Progress = 1;
        IsFinished = true;
    }
    // The retry goes through the manager's static Instance(), so the manager built by the test has
    // to be the current one. Without retry this returns after counting the dialog, which is how a
    // test plays the offline answer.
    Engine::Task<> HandleException() override {
        ++dialogs;
        if (retry_) {
            co_await BootstrapTaskManager::Instance()->RetryLater(self.lock());
        }
    }
    int runs = 0;
    int dialogs = 0;
    // Weak, because a shared pointer to itself would keep the task alive for good.
    std::weak_ptr<ScriptedTask> self;

private:
    std::string title_;
    int frames_;
    std::vector<int> failOn_;
    bool retry_;
};

// Builds the task and then sets its self pointer, which can be done only once a shared owner
// exists. A retrying task made without this step would hand a null pointer to RetryLater.
std::shared_ptr<ScriptedTask> Make(std::string title, int frames = 0, std::vector<int> failOn = {}, bool retry = false) {
    auto task = std::make_shared<ScriptedTask>(std::move(title), frames, std::move(failOn), retry);
    task->self = task;
    return task;
}

// The coroutines move on when the test pumps frames, so a test decides how far the queue has got
// at each check.
class BootTaskQueue : public testing::Test {
protected:
    // A test that loads the translation fixtures leaves none behind.
    void TearDown() override { Translation::LanguageManager::Instance().ResetForTesting(); }
    Engine::Testing::FramePump pump;
    RecordingView view;
};

// Equal titles are reported again for each task: three of the five are the same and the view still
// gets five entries.
TEST_F(BootTaskQueue, TasksThatFinishAtOnceShowEachTitleThenFinish) {
    std::deque<std::shared_ptr<BootstrapTask>> queue;
    for (const char* title : {"general.loading", "network.initializing", "network.initializing", "network.fetching",
                              "network.initializing"}) {
        queue.push_back(Make(title));
    }
    BootstrapTaskManager manager(queue, view);
    EXPECT_EQ(manager.State(), BootstrapState::NotStarted);
    auto run = manager.ExecuteAllTasks();
    ASSERT_TRUE(pump.RunUntil([&] { return run.IsCompleted(); }));
    // GetResult rethrows an exception that ended the coroutine, so a queue that completed by
    // failing does not pass unnoticed.
    run.GetResult();
    EXPECT_EQ(view.titles.size(), 5u);
    EXPECT_EQ(view.titles[3], "network.fetching");
    EXPECT_EQ(view.finished, 1);
    EXPECT_EQ(manager.State(), BootstrapState::Finished);
}

// Runs 1 and 2 fail and each opens a dialog, run 3 succeeds: three runs, two dialogs. The title is
// set again before each run, so it appears three times ahead of "last".
TEST_F(BootTaskQueue, FailedTaskRetriedRunsAgainFromZero) {
    auto flaky = Make("network.fetching", 2, {1, 2}, true);
    BootstrapTaskManager manager({flaky, Make("last")}, view);
    auto run = manager.ExecuteAllTasks();
    // No frame has been pumped yet: the call itself runs the queue up to its first wait.
    EXPECT_EQ(manager.State(), BootstrapState::Running);
    ASSERT_TRUE(pump.RunUntil([&] { return run.IsCompleted(); }));
    EXPECT_EQ(flaky->runs, 3);
    EXPECT_EQ(flaky->dialogs, 2);
    EXPECT_TRUE(flaky->IsFinished);
    EXPECT_EQ(view.titles, (std::vector<std::string>{"network.fetching", "network.fetching", "network.fetching", "last"}));
    EXPECT_EQ(manager.State(), BootstrapState::Finished);
}

TEST_F(BootTaskQueue, RetryWaitsHalfASecondOfFrames) {
    auto flaky = Make("t", 0, {1}, true);
    BootstrapTaskManager manager({flaky}, view);
    auto run = manager.ExecuteAllTasks();
    // These 20 frames must add up to less than the 500 ms wait. A longer frame step in the pump
    // would need a smaller count here.
    for (int frame = 0; frame < 20; ++frame) {
        pump.Frame();
    }
    EXPECT_EQ(flaky->runs, 1) << "not before 500 ms of frames";
    ASSERT_TRUE(pump.RunUntil([&] { return run.IsCompleted(); }));
    EXPECT_EQ(flaky->runs, 2);
}

// Offline means going on past a failed task. The queue still ends as Finished, so that state does
// not say that all tasks succeeded.
TEST_F(BootTaskQueue, OfflineGoesOnWithTheNextTask) {
    auto offline = Make("network.initializing", 1, {1}, false);
    auto next = Make("network.fetching");
    BootstrapTaskManager manager({offline, next}, view);
    auto run = manager.ExecuteAllTasks();
    ASSERT_TRUE(pump.RunUntil([&] { return run.IsCompleted(); }));
    EXPECT_EQ(offline->runs, 1);
    // No retry took place, so the fault stays readable on the task after the queue has ended.
    EXPECT_TRUE(offline->IsFaulted);
    EXPECT_TRUE(next->IsFinished);
    EXPECT_EQ(manager.State(), BootstrapState::Finished);
    // The bar showed the running task's progress.
    ASSERT_FALSE(view.progress_.empty());
    // The task sets 0.5 before its first wait, so that is the first value the view can receive
    // from it.
    EXPECT_FLOAT_EQ(view.progress_.front(), 0.5f);
}

// Answers the failure questions from a script and records them.
class ScriptedPrompt : public IBootFailurePrompt {
public:
    explicit ScriptedPrompt(std::vector<int> answers) : answers_(std::move(answers)) {}
    // The parameters are taken by value, so the coroutine owns its copies however long it is
    // suspended.
    Engine::Task<int> Ask(std::string title, std::string content, std::vector<std::string> buttons) override {
        asked.push_back(title + "|" + content);
        this->buttons = buttons;
        // The question was recorded just before, so size() - 1 is its own index: the first
        // question takes answer 0. at() throws if more questions come than answers were scripted.
        const int answer = answers_.at(asked.size() - 1);
        co_return answer;
    }
    std::vector<std::string> asked;
    std::vector<std::string> buttons;

private:
    std::vector<int> answers_;
};

// A network task that always fails with a nested error.
class FailingFetch : public NetworkBootstrapTask {
public:
    using NetworkBootstrapTask::NetworkBootstrapTask;
    // throw_with_nested wraps the inner error inside the outer one, which gives FailureText two
    // messages to walk through. The co_return makes this a coroutine although it waits for
    // nothing.
    Engine::Task<> Execute() override {
        ++runs;
        try {
            try {
                throw std::runtime_error("connection refused");
            } catch (...) {
                std::throw_with_nested(std::runtime_error("no network"));
            }
        } catch (...) {
            ReportError(std::current_exception());
        }
        co_return;
    }
    void OnOffline() override { ++offline; }
    int runs = 0;
    int offline = 0;
};

// The answers are indexes into the buttons: 0 is retry and 1 is offline. So run 1 fails and is
// retried, run 2 fails and goes offline, and OnOffline is called once.
TEST_F(BootTaskQueue, NetworkTaskAsksRetryOrOfflineWithTheFailure) {
    auto& manager = Translation::LanguageManager::Instance();
    // The language is loaded here because the expected titles are translated: "network.fetching"
    // becomes "Fetching", while "after" has no entry and stays as it is.
    manager.ResetForTesting();
    Engine::Resources::SetRoot(ORVANE_LOCALIZATION_FIXTURE_DIR);
    manager.Initialize(Translation::LanguageType::English);

    auto prompt = std::make_shared<ScriptedPrompt>(std::vector<int>{0, 1});
    auto fetch = std::make_shared<FailingFetch>("network.fetching", "online.failed.content", prompt, true);
    auto after = Make("after");
    BootstrapTaskManager queue({fetch, after}, view);
    auto run = queue.ExecuteAllTasks();
    ASSERT_TRUE(pump.RunUntil([&] { return run.IsCompleted(); }));
    EXPECT_EQ(fetch->runs, 2) << "retried once, then offline";
    EXPECT_EQ(fetch->offline, 1);
    EXPECT_TRUE(after->IsFinished);
    EXPECT_EQ(view.titles, (std::vector<std::string>{"Fetching", "Fetching", "after"}));
    ASSERT_EQ(prompt->asked.size(), 2u);
    EXPECT_EQ(prompt->asked[0], "Error|The online content could not be fetched.\nno network\nconnection refused");
    EXPECT_EQ(prompt->buttons, (std::vector<std::string>{"General.Retry", "general.offline.mode"}));
    // With false the text stops at the outer message, while the prompt above got the nested one on
    // a line of its own. A null exception gives an empty text.
    EXPECT_EQ(NetworkBootstrapTask::FailureText(fetch->Exception, false), "no network");
    EXPECT_EQ(NetworkBootstrapTask::FailureText(nullptr, true), "");
}

// Bare overrides only the two functions it must, so the calls below reach the base class.
TEST(BootstrapTask, BaseHasNoFailureReaction) {
    struct Bare : BootstrapTask {
        std::string Title() const override { return "t"; }
        Engine::Task<> Execute() override { co_return; }
    } bare;
    EXPECT_THROW(bare.HandleException().GetResult(), NotImplementedException);
    bare.Progress = 0.7f;
    bare.ReportError(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_TRUE(bare.IsFaulted);
    // Reset clears the fault, the progress and the stored exception together, so that nothing of a
    // failed run is carried into the next.
    bare.Reset();
    EXPECT_FALSE(bare.IsFaulted);
    EXPECT_EQ(bare.Progress, 0);
    EXPECT_EQ(bare.Exception, nullptr);
}

} // namespace
