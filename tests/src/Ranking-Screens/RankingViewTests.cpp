// The ranking screen without a window: opening on the stored page, the podium and list from a
// local board with paging as the list nears its end, short and empty boards, the signed-out
// online page, the shared-score tab, the detail panel's modifier icons and replay button, tabs,
// the share link and the replay start.
#include "RankingViewSupport.h"
#include "tests/support/SignedInClient.h"

#include "src/Modifiers/ModifierManager.h"
#include "src/Storage/StorageItems.h"
#include "src/Tweska/Core/VexListView.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Label.h"
#include "engine/platform/Platform.h"
#include "engine/tasks/TaskCompletionSource.h"

#include <thread>

namespace {

using namespace Ranking;
using namespace RankingViewTests;

// A signed-in client whose leaderboard answer the test completes, from any thread.
class BoardClient final : public TestSupport::SignedInClient {
public:
    // Each request gets its own unfinished task, so the view stays in its loading state until the
    // test settles it. The chart, the counts and the cancellation token are ignored. Only the mode
    // is kept for checking.
    Engine::Task<Integration::LeaderBoardInfoResp> GetChartLeaderboard(Engine::CancellationToken, std::string, bool,
                                                                       std::string mode, std::int32_t,
                                                                       std::int32_t) override {
        // One entry is added per request, so the size of this list is also the number of pages
        // asked for.
        modes.push_back(mode);
        // A completion source settles once, so every request needs a new one. The member then
        // points to the latest request, and an earlier task can no longer be answered through it.
        answer = std::make_shared<Engine::TaskCompletionSource<Integration::LeaderBoardInfoResp>>();
        return answer->Task();
    }
    // Null until the first request arrives, which is how a test can tell that the view has asked.
    std::shared_ptr<Engine::TaskCompletionSource<Integration::LeaderBoardInfoResp>> answer;
    std::vector<std::string> modes;
};

// Each test starts from a fresh application on a virtual clock at zero, so animation times follow
// from the number of frames run and not from the speed of the machine.
class RankingScreen : public testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Clock::SetVirtual(0);
        Engine::TaskScheduler::Install();
        InstallContent();
        // Tests put lambdas here that capture their own locals by reference. The copy is put back
        // in TearDown so that none of them can be called after its test has returned.
        saved_ = RankingServices::Current();
        // Page 0 is the local board. A test that wants another first page must store it before it
        // opens the view.
        Storage::StorageItems::SetLeaderboardModePreference(0);
    }
    void TearDown() override {
        RankingServices::Current() = saved_;
        RankingServices::PendingPlayBack().reset();
        RankingServices::PlayBackEnabled() = false;
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
        // The static pointer would otherwise still name a view of the application that has just
        // been shut down.
        RankingView::Instance = nullptr;
        Translation::LanguageManager::Instance().ResetForTesting();
    }
    // Opens the reusable view on the chart and waits for the board.
    RankingView* OpenBoard(std::shared_ptr<LeaderboardProvider> share = nullptr) {
        // Passing no share gives the three ordinary tabs. The stored page decides which of them
        // opens.
        RankingView* view = RankingView::PrepareReusableInstance();
        view->Show(Chart, std::move(share));
        // Three things must hold together: the opening transition is over, the loading sign is off
        // and a result is on screen. EXPECT is used because ASSERT cannot return from a function
        // with a return value, so after a timeout the view is still handed back.
        EXPECT_TRUE(RunUntil([&] { return !view->Switching() && !view->ScoreListLoading->ActiveSelf() && Settled(view); }));
        // Twenty frames are a third of a second, time for the animations that start once the rows
        // are in.
        Frame(20);
        return view;
    }
    // A loaded board shows either the score screen or the empty message, so waiting for the score
    // screen alone would time out on a board without plays.
    static bool Settled(RankingView* view) {
        return view->Screen->GetGameObject()->ActiveSelf() || view->NoAnyRecord->ActiveSelf();
    }
    // The size is made signed so that comparing it with plain integer literals does not mix signed
    // and unsigned values.
    static std::int32_t ListCount(const Tweska::Core::VexListView* list) {
        return static_cast<std::int32_t>(list->Items().size());
    }
    // As a fixture member it is built before SetUp and destroyed after TearDown, so the database
    // outlives the application that reads it.
    ScoreFolder scores;
    RankingServices saved_;
};

// Play i scores 800000 + 1000 * i, so p56 leads with 856000 and the place of play i is 57 - i.
TEST_F(RankingScreen, LocalBoardFillsPodiumListAndDetailAndPagesOn) {
    scores.AddPlays(Chart, 57);
    // These rows must stay out of the board. If the chart were not filtered, the list would end at
    // 57 rows instead of 54.
    scores.AddPlays("other-chart", 3);
    RankingView* view = OpenBoard();
    EXPECT_EQ(view->First().UserName(), "p56");
    // Third place is p54: 800000 + 54 * 1000 = 854000, padded with zeros to seven digits.
    EXPECT_EQ(view->Third().ScoreText(), "0854000");
    // The first page holds 50 rows and the podium takes three of them, which leaves 47 for the
    // list.
    ASSERT_EQ(ListCount(view->RankList), 47); // places 4 to 50
    EXPECT_EQ(view->RankList->Items().front().Get<RankListItemData>()->Rank, 4);
    EXPECT_FALSE(view->NoMoreRecord->ActiveSelf());
    EXPECT_FALSE(view->OnlineDelayTip->ActiveSelf());
    EXPECT_EQ(view->Detail().Rank, 1);
    EXPECT_EQ(view->Detail().UserName, "p56");
    EXPECT_EQ(view->Detail().Perfect, 200); // Exact + Perfect
    EXPECT_EQ(view->Detail().Good, 9);      // Great + Good
    EXPECT_EQ(view->Text.Rank->Text(), "#1");
    EXPECT_EQ(view->Text.Score->Text(), "0856000");
    // Play gives each score the single modifier Mirror, hence one icon row.
    EXPECT_EQ(ListCount(view->RippleList), 1);
    EXPECT_FALSE(view->ReplayBtn->ActiveSelf()) << "a play without a replay file";
    EXPECT_FALSE(view->ReplayBtnState->SharePartActiveProxy()) << "never uploaded: no share part";

    // Scrolling to the end asks for the next page: places 51 to 57, then the end.
    view->RankList->SlideToBottom(true);
    // All 57 plays less the three on the podium make 54 rows, the last of them at place 57.
    ASSERT_TRUE(RunUntil([&] { return ListCount(view->RankList) == 54; }));
    EXPECT_EQ(view->RankList->Items().back().Get<RankListItemData>()->Rank, 57);
    // Reaching the bottom again must only settle that the list has ended. The unchanged count
    // below shows that no page was added twice.
    view->RankList->SlideToBottom(true);
    ASSERT_TRUE(RunUntil([&] { return view->Provider()->IsEndOfList(); }));
    Frame(5);
    EXPECT_EQ(ListCount(view->RankList), 54);

    // Choosing a board row shows its score after the cover fades in and out.
    const auto row = view->RankList->Items().front().GetShared<RankListItemData>();
    // Place 4 belongs to p53, the first play below the podium, since 57 - 53 = 4.
    view->SwitchDetailView(row->Rank, row->ScoreModel);
    // The detail changes while the cover hides it, so the new rank shows up before the animation
    // is over. The 30 frames after it let the cover fade back to zero.
    ASSERT_TRUE(RunUntil([&] { return view->Detail().Rank == 4; }));
    Frame(30);
    EXPECT_EQ(view->Detail().UserName, "p53");
    EXPECT_FLOAT_EQ(view->PlayerRecordFadeGroup->Alpha(), 0);
}

// Thirty plays leave 27 rows below the podium, enough for the list to scroll.
TEST_F(RankingScreen, ThePodiumFoldsAwayWhileTheListIsScrolledUp) {
    scores.AddPlays(Chart, 30);
    RankingView* view = OpenBoard();
    EXPECT_EQ(view->FoldState(), RankingView::ScrollState::Default);
    // Taken before any scrolling, because the fold is checked as a shift from this position and
    // the unfold as a return to it.
    const float home = view->TopSection->AnchoredPosition().y;
    // The event needs no event system here, as it is handed straight to the list and only its
    // scroll delta is filled in.
    Engine::PointerEventData wheel(nullptr);
    wheel.ScrollDelta = {0, -1}; // one notch towards later rows: 600 units
    view->RankList->HandleScroll(wheel);
    Frame(40);
    EXPECT_EQ(view->FoldState(), RankingView::ScrollState::Folded);
    EXPECT_FLOAT_EQ(view->TopSection->AnchoredPosition().y, home + RankingView::SCROLL_VIEW_RAISE_UP);
    EXPECT_FLOAT_EQ(view->TopSectionFade->Alpha(), 0);

    // A small step back that comes to rest near the start unfolds and returns to the top.
    wheel.ScrollDelta = {0, 0.8f};
    // At 600 units a notch this goes back 480, which leaves about 120 from the start. The podium
    // therefore unfolds without the list being scrolled all the way back by hand.
    view->RankList->HandleScroll(wheel);
    Frame(60);
    EXPECT_EQ(view->FoldState(), RankingView::ScrollState::Default);
    EXPECT_FLOAT_EQ(view->TopSection->AnchoredPosition().y, home);
    EXPECT_FLOAT_EQ(view->TopSectionFade->Alpha(), 1);
}

// The three boards run through one test so that the reused view has to clear what the board before
// it showed.
TEST_F(RankingScreen, ShortAndEmptyBoards) {
    struct Case {
        int plays;
        const char* third;
        bool noMoreRecord;
        bool emptyMessage;
    };
    // With three plays the lowest, p0 at 800000, is third. With two, third place must fall back to
    // the placeholder although the round before filled it. In the last row noMoreRecord is not
    // checked, because the empty message replaces the score screen.
    const Case cases[] = {{3, "p0", true, false}, {2, RankInfo::NoRecord, true, false}, {0, RankInfo::NoRecord, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plays);
        // Points the store at a new folder for this round and disposes it at the end of the round,
        // so plays do not add up from case to case.
        ScoreFolder fresh;
        fresh.AddPlays(Chart, c.plays);
        RankingView* view = OpenBoard();
        EXPECT_EQ(view->Third().UserName(), c.third);
        EXPECT_EQ(ListCount(view->RankList), 0);
        EXPECT_EQ(view->NoAnyRecord->ActiveSelf(), c.emptyMessage);
        EXPECT_EQ(view->Screen->GetGameObject()->ActiveSelf(), !c.emptyMessage);
        if (!c.emptyMessage) {
            EXPECT_EQ(view->NoMoreRecord->ActiveSelf(), c.noMoreRecord);
        } else {
            EXPECT_EQ(view->EmptyContentMsg(), Translation::Lang::Get("ranking.no_other_record"));
            EXPECT_EQ(view->First().ScoreText(), "0000000");
        }
        // Half a second of frames gives an unwanted request for a next page the time to show
        // itself.
        Frame(30);
        EXPECT_FALSE(view->IsAppendingScoreList()) << "a board under three rows never asks for more";
        view->Back();
        // Closing is animated, so the container is only checked once the transition has ended.
        ASSERT_TRUE(RunUntil([&] { return !view->Switching(); }));
        EXPECT_FALSE(view->ViewContainer->ActiveSelf());
        EXPECT_EQ(RankingView::Instance, view) << "the song selection's view is only hidden";
    }
}

// No client is signed in here, so the online page has to end in a message and not in a board.
TEST_F(RankingScreen, TabsStoreThePreferenceAndOnlinePagesNeedSignIn) {
    scores.AddPlays(Chart, 5);
    RankingView* view = OpenBoard();
    ASSERT_EQ(ListCount(view->ModeList), 3);
    EXPECT_EQ(view->ModeList->SelectedIndex(), 0);

    view->ModeList->Select(1); // the touch board, as a tap does
    // Checked without running a frame: the choice is stored as part of the selection, not when the
    // page has loaded.
    EXPECT_EQ(Storage::StorageItems::LeaderboardModePreference(), 1);
    ASSERT_TRUE(RunUntil([&] { return view->NoAnyRecord->ActiveSelf(); }));
    EXPECT_EQ(view->EmptyContentMsg(), Translation::Lang::Get("web.need.login.tip"));

    // The next opening starts on the stored page.
    view->Back();
    ASSERT_TRUE(RunUntil([&] { return !view->Switching(); }));
    view = OpenBoard();
    EXPECT_EQ(view->ModeList->SelectedIndex(), 1);
    // Compares the provider object itself, so the reopened view must use the selector's source for
    // that page and not merely show the same tab.
    EXPECT_EQ(view->Provider(), RankDataSourceSelector::Instance().GetDataSource(RankPage::OnlineTouchLeaderBoard));
}

// The answer arrives on another thread, while the view may only be touched from the frame loop.
// The test therefore looks at the view once before and once after frames have run.
TEST_F(RankingScreen, AnOnlineBoardAnsweredOnAWorkerIsShownOnTheMainThread) {
    auto owned = std::make_unique<BoardClient>();
    // Ownership moves to Cirrova on the next line. This pointer stays usable until the client is
    // reset at the end of the test.
    BoardClient* client = owned.get();
    Integration::Cirrova::SetClient(std::move(owned), true);
    Integration::Cirrova::Init().GetResult();
    Storage::StorageItems::SetLeaderboardModePreference(2);
    RankingView* view = RankingView::PrepareReusableInstance();
    view->Show(Chart, nullptr);
    // OpenBoard cannot be used here: it waits for a loaded board, and this one stays loading until
    // the test answers.
    ASSERT_TRUE(RunUntil([&] { return client->answer != nullptr; }));
    EXPECT_EQ(client->modes, std::vector<std::string>{"keyboard"});

    Integration::LeaderBoardInfoResp board;
    // Three rows fill the podium and the fourth is the single list row. The scores fall from
    // 990000 to 989997, so the rows are already in board order.
    for (int i = 0; i < 4; ++i) {
        Integration::ScoreResponseModel row;
        row.ChartId = Chart;
        row.Nickname = "online" + std::to_string(i);
        row.Score = 990000 - i;
        row.ScoreId = "s" + std::to_string(i);
        board.Data.push_back(row);
    }
    // The join makes sure the answer has been set before the next check. No frame runs in between,
    // so any change to the view at that point would have been made on the worker.
    std::thread([&] { client->answer->SetResult(board); }).join();
    EXPECT_EQ(view->First().UserName(), RankInfo::NoRecord) << "nothing of the view changes on the worker";
    ASSERT_TRUE(RunUntil([&] { return view->First().ScoreModel().has_value(); }));
    EXPECT_EQ(view->First().UserName(), "online0");
    EXPECT_EQ(ListCount(view->RankList), 1);
    Frame(5);
    EXPECT_TRUE(view->OnlineDelayTip->ActiveSelf()) << "online boards lag behind";
    EXPECT_TRUE(view->ReplayBtnState->SharePartActiveProxy());
    // The board had a third place, so the next page was asked for: it is empty.
    ASSERT_EQ(client->modes.size(), 2u);
    // The member now holds the source of the second request. Its empty answer is what tells the
    // provider that the list is over.
    client->answer->SetResult({});
    ASSERT_TRUE(RunUntil([&] { return view->Provider()->IsEndOfList(); }));
    Integration::Cirrova::ResetForTesting();
}

// The stored page is set to 2 first, to show that a shared score overrides it for this opening and
// leaves it as it was.
TEST_F(RankingScreen, SharedScoreOpensOnItsOwnTab) {
    scores.AddPlays(Chart, 5);
    Storage::StorageItems::SetLeaderboardModePreference(2);
    auto shared = Play(Chart, "friend", 990000);
    // The online ID is what makes the score shareable, and it becomes the last part of the copied
    // link.
    shared.OnlineID = "s-42";
    LeaderboardQueryResult one;
    one.Entries.push_back(RankListItemData::Create(1, shared));
    auto provider = std::make_shared<LeaderboardProvider>(std::make_shared<SingletonLeaderboardRepository>(one, nullptr));

    // Unlike PrepareReusableInstance, this makes a view that belongs to one opening and goes away
    // with it.
    RankingView* view = RankingView::Open(Chart, provider);
    ASSERT_TRUE(RunUntil([&] { return !view->Switching() && Settled(view) && view->First().ScoreModel(); }));
    EXPECT_FALSE(view->Reusable());
    // The share tab comes after the three ordinary ones, so it has index 3.
    ASSERT_EQ(ListCount(view->ModeList), 4);
    EXPECT_EQ(view->ModeList->SelectedIndex(), 3);
    EXPECT_EQ(view->First().UserName(), "friend");
    EXPECT_EQ(view->Detail().Rank, 1);
    EXPECT_TRUE(view->NoMoreRecord->ActiveSelf());
    EXPECT_FALSE(view->OnlineDelayTip->ActiveSelf());
    EXPECT_TRUE(view->ReplayBtnState->SharePartActiveProxy()) << "an uploaded score can be shared";
    EXPECT_EQ(Storage::StorageItems::LeaderboardModePreference(), 2) << "the share tab stores nothing";

    // The share link of the detail score.
    std::string bubble;
    RankingServices::Current().ShowBubble = [&](const std::string& text) { bubble = text; };
    view->CopyShareLink();
    EXPECT_EQ(Engine::Platform::GetClipboardText(), "https://orvane.game/scores/s-42");
    EXPECT_EQ(bubble, Translation::Lang::Get("leaderboard.score_link.copied"));

    // A view made by Open is destroyed when it closes.
    view->Back();
    // The view is destroyed during these frames, so its pointer must not be used afterwards. Only
    // the static pointer is checked.
    Frame(30);
    EXPECT_EQ(RankingView::Instance, nullptr);
}

// Modifiers are stored as one comma-separated text, so the detail panel has to cope with stray
// blanks and entries it should not show.
TEST_F(RankingScreen, DetailShowsOnlyRealModifiers) {
    auto s = Play(Chart, "mods", 900000);
    s.Modifiers = " Mirror, TouchMode, ,Nightmare ,KeyboardMode,NoSuchMod,mirror";
    Storage::VexStore::DataStore().AddScore(s);
    RankingView* view = OpenBoard();
    // Blanks around a name are trimmed, which keeps Mirror and Nightmare. The two input modes, the
    // blank entry, the unknown name and the lower-case mirror at the end give no row.
    ASSERT_EQ(ListCount(view->RippleList), 2);
    EXPECT_EQ(view->RippleList->Items()[0].Get<RippleListItemData>()->Modifier, "Mirror");
    EXPECT_EQ(view->RippleList->Items()[1].Get<RippleListItemData>()->Modifier, "Nightmare");
    EXPECT_TRUE(view->RippleSection->ActiveSelf());
    EXPECT_EQ(view->ModiferIcons().size(), 16u) << "every modifier has its icon";
    EXPECT_THROW(view->Show("", nullptr), std::invalid_argument);
}

// The same view is used for both outcomes, so the second part also proves that the failed start
// left the screen able to try again.
TEST_F(RankingScreen, ReplayStartsThePlayOrRecoversFromAFailure) {
    auto s = Play(Chart, "replayer", 950000);
    // The audio state travels inside this JSON text. The launch below must receive the bare value,
    // calm.
    s.ChartEnv = R"({"game.audio.state":"calm"})";
    Storage::VexStore::DataStore().AddScore(s);
    RankingView* view = OpenBoard();

    std::vector<std::string> launched;
    std::optional<std::string> audio;
    // Captured by reference, so changing it later changes the next load without installing the
    // hook again.
    bool load = false;
    auto& services = RankingServices::Current();
    // A coroutine lambda reaches its captures through the lambda object. The object stays stored
    // in the services until TearDown, so it outlives the task.
    services.LoadPlayBack = [&](const Corvik::Storage::Model::ScoreModel& score) -> Engine::Task<bool> {
        launched.push_back("load " + score.Username);
        co_return load;
    };
    services.LaunchPlay = [&](const std::string& chart, const std::optional<std::string>& state) {
        launched.push_back("launch " + chart);
        audio = state;
    };

    // A replay that cannot be loaded: busy for 3 s with input blocked, then back to normal.
    view->OpenReplay();
    Frame(3);
    EXPECT_TRUE(view->ClickBlockLayer->ActiveSelf());
    EXPECT_TRUE(view->ReplayLoadingIcon->ActiveSelf());
    view->Back(); // ignored while the replay starts
    EXPECT_TRUE(view->ViewContainer->ActiveSelf());
    // The limit of RunUntil, about 10 s, leaves ample room for the 3 s the busy state lasts.
    ASSERT_TRUE(RunUntil([&] { return !view->Switching(); }));
    EXPECT_FALSE(view->ClickBlockLayer->ActiveSelf());
    EXPECT_FALSE(RankingServices::PlayBackEnabled());
    // Only the load was tried. A launch entry here would mean that the chart started without its
    // replay.
    EXPECT_EQ(launched, std::vector<std::string>{"load replayer"});

    // A loadable one: modifiers off, playback on, the chart launched with the recorded audio state.
    Modifiers::ModifierManager::Set(Modifiers::Modifier::Mirror, true);
    load = true;
    view->OpenReplay();
    // The list still holds the load from the failed try, so the second load and the launch bring
    // it to three.
    ASSERT_TRUE(RunUntil([&] { return launched.size() == 3; }));
    EXPECT_EQ(launched[2], std::string("launch ") + Chart);
    EXPECT_EQ(audio, "calm");
    EXPECT_TRUE(RankingServices::PlayBackEnabled());
    EXPECT_FALSE(Modifiers::ModifierManager::IsOn(Modifiers::Modifier::Mirror));
    // After the failure this went back to false. Here it has to stay set, so input remains refused
    // until the scene is gone.
    EXPECT_TRUE(view->Switching()) << "the scene change closes the screen";
}

} // namespace
