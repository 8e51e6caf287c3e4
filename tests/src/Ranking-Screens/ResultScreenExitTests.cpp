// The result screen's ways out on a screen built from a report, frame by frame on a virtual clock:
// back, restart and the avatar refused while the server work, the show animation or a special
// event holds the screen; the special events in their order; a restart in place behind the hide
// animation, a full reload, a refused redeem chart; the wait for the screen's readiness.
#include "RankingViewSupport.h"

#include "src/Judgements/JudgeResult.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Ranking/Screens/ResultScreenShow.h"
#include "src/Ranking/Screens/ResultScreens.h"
#include "src/Ranking/Screens/ResultWidgets.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace Ranking;
using namespace RankingViewTests;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// All ways out are replaced by recorders, so a test reads from counters and lists which exit was
// taken and how often, and no scene is really changed.
class ResultExit : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.Path() / "private");
        fs::create_directories(folder.Path() / "data");
        Engine::PlayerPrefs::SetPathForTesting(folder.Path() / "prefs.json");
        Storage::VexStore::SetFoldersForTesting({folder / "private", folder / "data"});
        PlayerFile::PlayerFile::ResetForTesting();
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Clock::SetVirtual(0);
        Engine::TaskScheduler::Install();
        InstallContent();
        // The hooks below capture this fixture, so the former services must be back before it is
        // destroyed.
        saved = ResultScreenServices::Current();
        auto& s = ResultScreenServices::Current();
        s.Leave = [this] { ++leaves; };
        s.LeaveToStory = [this](const std::string& key) { stories.push_back(key); };
        // Cleared, like the garden and riddle hooks below, so that no story or special event takes
        // part unless a test installs one.
        s.StoryEpisode = {};
        s.FullRetry = [this](const std::string& chart) { fullRetries.push_back(chart); };
        s.RetryInPlace = [this](float at) { retries.push_back(at); };
        s.StopPlayBack = [this] { ++playBackStops; };
        s.ShowBubble = [this](const std::string& text) { bubbles.push_back(text); };
        // Reads the member at the time of the call, so a test can change the answer after the hook
        // is installed.
        s.IsPlayCountNeedRedeem = [this](const std::string&) { return redeem; };
        s.GardenResult = {};
        s.RiddleHint = {};
        ResultScreenShow::AudioDeviceChangedDuringGamePlay = false;
        // A cleared play has server work to wait for, which is the case most tests here need. The
        // test of an unfinished play sets the status back to None.
        Judgements::JudgeResult::Instance().Status = Judgements::ResultStatus::Clear;
        Rebuild();
    }
    // A new screen (the previous one, if any, goes).
    void Rebuild() {
        // The old screen goes first, so that the static Instance read below belongs to the new
        // one.
        if (canvas) Engine::Object::DestroyImmediate(canvas->GetGameObject());
        canvas = Engine::UIFactory::CreateCanvas("Result");
        ResultScreenView::Build(*canvas, report, data);
        show = ResultScreenShow::Instance;
        ASSERT_NE(show, nullptr);
        // New flags start with nothing ready. No real server work runs here, so a test plays that
        // part by setting IsServerReady itself.
        show->Flags = std::make_shared<ResultScreenFlags>();
        show->OnFirework = [] {};
        // The notice is only recorded and its callback kept. It counts as open until the test
        // calls close.
        show->ShowNotice = [this](const std::string& title, const std::string&, std::function<void()> done) {
            notices.push_back(title);
            close = std::move(done);
        };
        show->OnAvatarClicked.Subscribe([this] { ++avatars; });
    }
    void TearDown() override {
        ResultScreenServices::Current() = saved;
        Modifiers::ModifierManager::ClearModifiers();
        Modifiers::ModifierManager::PendingResetMods().clear();
        ResultScreenShow::AudioDeviceChangedDuringGamePlay = false;
        Judgements::JudgeResult::Instance().Status = Judgements::ResultStatus::None;
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
        Translation::LanguageManager::Instance().ResetForTesting();
        PlayerFile::PlayerFile::ResetForTesting();
        Storage::VexStore::Dispose();
        Engine::PlayerPrefs::SetPathForTesting({});
    }
    // Plays the show animation to its end (and the server-wait tip's exit when the server is ready).
    void ShowToEnd() {
        show->ShowResultScreen();
        ASSERT_TRUE(RunUntil([&] { return !show->Locking(); }));
        // Seventy frames are a little over a second, enough for the tip to fade out and the
        // buttons to fade in before anything is pressed.
        Frame(70);
    }
    // Finds a button by its object name and gives null when there is none.
    Engine::Button* Button(const char* name) {
        for (auto* b : canvas->GetGameObject()->GetComponentsInChildren<Engine::Button>(true))
            if (b->GetGameObject()->Name() == name) return b;
        return nullptr;
    }

    TestSupport::TempFolder folder{"result-exit"};
    ResultScreenServices saved;
    ResultReport report;
    // The chart ID is needed because leaving stores it with the bias statistic.
    ResultScreenData data = [] {
        ResultScreenData d{"First Light", "Drizzle 1.0"};
        d.ChartID = Chart;
        return d;
    }();
    Engine::Canvas* canvas = nullptr;
    ResultScreenShow* show = nullptr;
    int leaves = 0, playBackStops = 0, avatars = 0;
    bool redeem = false;
    std::vector<std::string> stories, fullRetries, bubbles, notices;
    std::vector<float> retries;
    std::function<void()> close;
};

// Two separate locks are lifted one after the other, the show animation and then the server work,
// and the exit is tried under each of them.
TEST_F(ResultExit, BackIsRefusedUntilTheServerWorkAndTheShowAreOverThenLeavesOnce) {
    Engine::Button* back = Button("BackBtn");
    ASSERT_NE(back, nullptr);
    show->ShowResultScreen();
    Frame(10);
    show->Back();
    show->OpenAvatarPanel();
    EXPECT_EQ(leaves, 0) << "refused while the show animation plays";

    // The animation is over now, but IsServerReady is still false, so what refuses the next calls
    // is the server work alone.
    ASSERT_TRUE(RunUntil([&] { return !show->Locking(); }));
    Frame(30);
    show->Back();
    show->OpenAvatarPanel();
    // Back refuses by itself. This checks the other guard: the button does not even pass the press
    // on.
    EXPECT_FALSE(back->Click()) << "the button takes no press while the server work runs";
    EXPECT_EQ(leaves, 0);
    EXPECT_EQ(avatars, 0);
    EXPECT_FALSE(show->CanLeave());

    // The after-play task ends: the tip fades out, the buttons in, and they take the press.
    show->Flags->IsServerReady = true;
    Frame(70);
    EXPECT_TRUE(show->CanLeave());
    show->OpenAvatarPanel();
    EXPECT_EQ(avatars, 1);
    // A modifier switched on for this play only goes off on the way out.
    Modifiers::ModifierManager::Set(Util::GameRules::Modifier::Mirror, true);
    // Being in this set is what marks the modifier for switching off on the way out.
    Modifiers::ModifierManager::PendingResetMods().insert(Util::GameRules::Modifier::Mirror);
    EXPECT_TRUE(back->Click());
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(playBackStops, 1);
    EXPECT_FALSE(Modifiers::ModifierManager::IsOn(Util::GameRules::Modifier::Mirror));
    EXPECT_TRUE(Modifiers::ModifierManager::PendingResetMods().empty());
    EXPECT_EQ(LastBiasStatistic::Instance().ChartID, Chart);
    // Both routes are tried again, the button and the direct call. Either one could leave a second
    // time if the first exit were not remembered.
    back->Click();
    show->Back();
    EXPECT_EQ(leaves, 1) << "a second press while the scene switches changes nothing";
}

// IsServerReady stays false for the whole test, so both calls only pass because the status is
// None.
TEST_F(ResultExit, UnfinishedPlayNeverWaitsForTheServer) {
    Judgements::JudgeResult::Instance().Status = Judgements::ResultStatus::None;
    ShowToEnd();
    show->OpenAvatarPanel();
    show->Back();
    EXPECT_EQ(avatars, 1);
    EXPECT_EQ(leaves, 1);
}

// Each event keeps the exits shut until it is closed, and closing one starts the next. The story
// replaces the normal way out once all of them are done.
TEST_F(ResultExit, SpecialEventsShowInTheirOrderAndHoldTheWayOutThenTheStoryOpens) {
    PlayerFile::PlayerFile::Initialize();
    auto& s = ResultScreenServices::Current();
    // Builds a hook in two steps: the screen calls the outer function to get an action and runs
    // that action when the event's turn comes. The name is captured by value because the hook
    // outlives this call. Closing calls DoSpecialEvent, which moves on to the next event.
    const auto event = [this](std::string name) {
        return [this, name](ResultScreenShow&) -> std::function<void()> {
            return [this, name] {
                notices.push_back(name);
                close = [this] { show->DoSpecialEvent(); };
            };
        };
    };
    s.GardenResult = event("garden");
    s.RiddleHint = event("riddle");
    s.StoryEpisode = [] { return std::optional<std::string>("ep-first-light"); };
    ResultScreenShow::AudioDeviceChangedDuringGamePlay = true;
    // With the server ready, only the events themselves can be what refuses the exits in the loop.
    show->Flags->IsServerReady = true;
    ShowToEnd();
    // The mark is already set once the show has ended, before the story is opened.
    EXPECT_TRUE(PlayerFile::PlayerFile::HasMark("song_trigger_ep-first-light"));

    // The hooks were installed with garden first, so this order comes from the screen and not from
    // the order of setup.
    const std::vector<std::string> order{"riddle", Translation::Lang::Get("audio.device.changed.title"), "garden"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Exactly one notice is added per round, so the next event never opens before the current
        // one is closed.
        ASSERT_EQ(notices.size(), i + 1);
        EXPECT_EQ(notices[i], order[i]);
        show->Back();
        show->Restart();
        EXPECT_TRUE(stories.empty() && leaves == 0 && retries.empty() && fullRetries.empty())
            << "refused while " << order[i] << " shows";
        // Moved out before the call, because running it opens the next event, and that assigns
        // close again. Called in place, the function would be overwritten while it runs.
        auto done = std::move(close);
        done();
    }
    EXPECT_EQ(show->SpecialEventsLeft(), 0u);
    show->Back();
    // Leaving goes to the story instead of the normal exit, so leaves stays at zero.
    EXPECT_EQ(stories, std::vector<std::string>{"ep-first-light"});
    EXPECT_EQ(leaves, 0);
}

// The screen is kept and hidden, not rebuilt, so its flags have to be reset for the next play
// before the retry starts.
TEST_F(ResultExit, RestartInPlaceHidesTheScreenThenRetriesThePlay) {
    show->Flags->IsServerReady = true;
    ShowToEnd();
    // Must be true beforehand, or the check that the restart clears it would prove nothing.
    ASSERT_TRUE(show->BiasCollected);
    EXPECT_TRUE(Button("RestartBtn")->Click());
    EXPECT_TRUE(show->Retrying());
    EXPECT_FALSE(show->Flags->IsServerReady);
    EXPECT_FALSE(show->BiasCollected);
    EXPECT_TRUE(show->Cover->GetGameObject()->ActiveSelf());
    // A second restart during the hide animation must be ignored. The single entry in retries
    // confirms it at the end.
    show->Restart();
    Frame(15); // 0.25 s: the cover is halfway, on a quadratic ease
    // Halfway through 0.5 s the eased value is 0.5 * 0.5 = 0.25. One frame more would give about
    // 0.284, just outside the tolerance, so the timing is checked to the frame.
    EXPECT_NEAR(show->Cover->Color().a, 0.25f, 0.03f);
    EXPECT_TRUE(canvas->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(retries.empty());
    // Together with the first 15 this makes 31 frames, one more than the 30 that 0.5 s takes.
    Frame(16);
    EXPECT_FALSE(canvas->GetGameObject()->ActiveSelf()) << "the screen is hidden for the play";
    ASSERT_EQ(retries, std::vector<float>{0.32222223f}) << "once, joining the retry animation";
    EXPECT_FALSE(show->Retrying());
    EXPECT_TRUE(fullRetries.empty());
}

// Both cases ask for a full reload, so the only difference is whether the chart may be played
// again without a redeem.
TEST_F(ResultExit, RestartReloadsAFirstPlayAndRefusesARedeemChart) {
    struct Case {
        const char* name;
        bool needFullRetry, redeem;
        std::vector<std::string> fullRetries, bubbles;
        bool serverReadyAfter;
    };
    // The first case reloads the chart and clears the server flag for the new play. In the second
    // the redeem check comes before the reload: the player gets a message, and the flag stays set
    // so the screen can still be left.
    const Case cases[] = {
        {"first play", true, false, {Chart}, {}, false},
        {"redeem chart", true, true, {}, {Translation::Lang::Get("redeem.play_once.retry")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A restart changes the state of the screen, so each case gets a new one. The recorders
        // belong to the fixture and have to be emptied separately.
        Rebuild();
        fullRetries.clear();
        bubbles.clear();
        retries.clear();
        redeem = c.redeem;
        show->NeedFullRetry = c.needFullRetry;
        show->Flags->IsServerReady = true;
        ShowToEnd();
        show->Restart();
        // Longer than the 31 frames an in-place restart needs, so a retry taken by mistake would
        // be recorded by now.
        Frame(40);
        EXPECT_EQ(fullRetries, c.fullRetries);
        EXPECT_EQ(bubbles, c.bubbles);
        EXPECT_TRUE(retries.empty());
        EXPECT_EQ(show->Flags->IsServerReady.load(), c.serverReadyAfter);
        EXPECT_TRUE(canvas->GetGameObject()->ActiveSelf());
    }
}

TEST_F(ResultExit, WaitForUIReadyCompletesOnTheFrameTheShowEndsOrWhenTheBoundPasses) {
    EXPECT_FALSE(show->WaitForUIReady().IsCompleted());
    // The generous bound makes sure that this wait can only end because the screen became ready.
    Engine::Task<bool> wait = show->WaitForUIReady(60s);
    show->ShowResultScreen();
    Frame(60);
    EXPECT_FALSE(wait.IsCompleted());
    ASSERT_TRUE(RunUntil([&] { return !show->Locking(); }));
    // The wait is looked at once per frame, so one more frame is allowed after the lock is
    // released.
    Frame();
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_TRUE(wait.GetResult());
    EXPECT_TRUE(show->WaitForUIReady().IsCompleted()) << "at once when already ready";

    auto never = std::make_shared<ResultScreenFlags>();
    Engine::Task<bool> bounded = AfterPlayRecords::WaitForUIReady(never, 5ms);
    // Nothing ever sets these flags. The 10 ms pause and the frame after it, which adds 16.7 ms to
    // the virtual clock, each exceed the 5 ms bound, and the task completes in that frame.
    std::this_thread::sleep_for(10ms);
    Frame();
    ASSERT_TRUE(bounded.IsCompleted());
    EXPECT_FALSE(bounded.GetResult());
}

// A worker blocks its own thread while it waits, so the main thread has to keep running frames for
// it. The second half leaves them out on purpose.
TEST_F(ResultExit, AfterPlayWorkerWaitsForTheScreenAndGivesUpWhenNoFrameRuns) {
    auto flags = std::make_shared<ResultScreenFlags>();
    bool ready = false;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        // A plain bool is enough, since the main thread reads it only after the join.
        ready = AfterPlayRecords::WaitForUIReadyFromWorker(flags, 10s);
        finished = true;
    });
    Frame(5);
    flags->IsResultUIReady = true;
    // Runs frames until the worker reports back. The count limits the loop, and the 1 ms pause
    // gives the worker time to run.
    for (int i = 0; i < 2000 && !finished; ++i) {
        Frame();
        std::this_thread::sleep_for(1ms);
    }
    worker.join();
    EXPECT_TRUE(ready);

    // The frame loop has stopped: the worker is back after the bound.
    auto stuck = std::make_shared<ResultScreenFlags>();
    // Measured on the real clock, because the virtual one stands still when no frames run.
    const auto start = std::chrono::steady_clock::now();
    // Starts as true, so the false checked below can only come from the call.
    bool stuckReady = true;
    std::thread late([&] { stuckReady = AfterPlayRecords::WaitForUIReadyFromWorker(stuck, 20ms); });
    late.join();
    EXPECT_FALSE(stuckReady);
    // Far above the 20 ms bound, so a busy machine does not fail the test while a worker that
    // hangs for seconds does.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

} // namespace
