// The result screen's widgets without a window: the bias bars' bins, ranks and growth, the page
// tabs, the warning stack, the score link and the extra information's JSON.
#include "src/Ranking/Screens/ResultWidgets.h"

#include "src/Tweska/Core/VexListView.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/platform/Platform.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace Ranking;

// Drives the widgets' logic without a window and reads their state instead of pixels. The bias and
// JSON tests call plain functions, with a lookup that returns a pointer into the given bars, or
// null, valid until that vector changes. The widget tests share a fixture with a virtual clock:
// they register small row templates or build objects by hand, act on them, and step frames until
// an animation is due to be part-way or over. Several widgets keep static pointers to a page or a
// report, so the tests set these before use and clear them or check that they are cleared.
const BiasData* Bar(const std::vector<BiasData>& bars, int bias) {
    for (const auto& b : bars)
        if (b.Bias == bias) return &b;
    return nullptr;
}

TEST(BiasBars, BinsRanksAndEmptyPlays) {
    // This holds only while no earlier test in the same process has stored a statistic, since the
    // instance is shared.
    EXPECT_FALSE(LastBiasStatistic::Instance().Bias.has_value()) << "no play summarised yet";
    // Starts at 1 so that the 0 expected below proves that Collect writes the average for an empty
    // play too.
    float average = 1;
    auto bars = BiasStatistics::Collect({}, average);
    // Bars stand 8 ms apart from -72 to 72: 144 / 8 + 1 = 19. They exist even when nothing was
    // hit.
    ASSERT_EQ(bars.size(), 19u);
    EXPECT_EQ(bars.front().Bias, -72);
    EXPECT_EQ(bars.back().Bias, 72);
    EXPECT_EQ(average, 0);
    for (const auto& b : bars) EXPECT_EQ(b.Percent, 0) << "no 0 / 0";

    // Bin edges: -0.076 falls into -72, 0.076 into none, 0.004 into 8.
    bars = BiasStatistics::Collect({-0.076f, 0.076f, 0.004f}, average);
    // A bar covers 4 ms to either side of its centre, with the lower edge included and the upper
    // one left out: -72 takes -76 up to but not including -68, and 4 ms belongs to bar 8, not to
    // bar 0.
    EXPECT_EQ(Bar(bars, -72)->Count, 1);
    EXPECT_EQ(Bar(bars, 72)->Count, 0);
    EXPECT_EQ(Bar(bars, 8)->Count, 1);
    EXPECT_EQ(Bar(bars, 0)->Count, 0);
    // The value that fell into no bar still counts for the average: (-0.076 + 0.076 + 0.004) / 3.
    EXPECT_NEAR(average, 0.004f / 3, 1e-7);

    // Counts 9, 9, 5, 3, 1 at bars 0, 8, 16, 24, 32: opacities 1, 1, 0.8, 0.6, 0.4.
    std::vector<float> biases;
    const std::pair<int, int> counts[] = {{0, 9}, {8, 9}, {16, 5}, {24, 3}, {32, 1}};
    // The biases are in seconds and the bars in milliseconds, so bar 16 gets 0.016. Values at a
    // bar's centre keep float rounding away from the edges.
    for (auto [bias, n] : counts)
        for (int i = 0; i < n; ++i) biases.push_back(static_cast<float>(bias) / 1000.0f);
    bars = BiasStatistics::Collect(biases, average);
    const float opacity[] = {1, 1, 0.8f, 0.6f, 0.4f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Bar(bars, counts[i].first)->Count, counts[i].second);
        EXPECT_FLOAT_EQ(Bar(bars, counts[i].first)->Opacity, opacity[i]) << counts[i].first;
    }
    // The share is taken of the fullest bar, not of the 27 hits: 5 / 9, not 5 / 27.
    EXPECT_FLOAT_EQ(Bar(bars, 16)->Percent, 5.0f / 9);
    EXPECT_FLOAT_EQ(Bar(bars, -8)->Opacity, 0.4f) << "empty bars rank with the rest";
}

TEST(ResultExtraInfoJson, NamesAndNulls) {
    // Both sides are parsed, so key order and spacing do not matter. Unset text and the unset map
    // must appear as null rather than be left out, while the boost is a plain 0.
    EXPECT_EQ(nlohmann::json::parse(ResultExtraInfo{}.ToJson()),
              nlohmann::json::parse(R"({"character_id":null,"character_state":null,"character_droplet_boost":0,"character_extra_info":null})"));
    ResultExtraInfo info{"mira", "awake", 1.5, std::map<std::string, std::string>{{"hp", "42"}}};
    const auto j = nlohmann::json::parse(info.ToJson());
    EXPECT_EQ(j["character_id"], "mira");
    EXPECT_EQ(j["character_extra_info"]["hp"], "42");
    // A play without extra information carries this same object with its nulls, not an empty
    // string, so the text can be parsed in either case.
    EXPECT_EQ(nlohmann::json::parse(PlayFacts{}.ExtraInfoJson), nlohmann::json::parse(ResultExtraInfo{}.ToJson()));
}

class Widgets : public testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Clock::SetVirtual(0);
        Engine::TaskScheduler::Install();
    }
    void TearDown() override {
        Engine::Application::Shutdown();
        // Templates are registered by name in a static table; clearing it keeps one test's rows
        // from being used by another.
        Engine::Templates::Clear();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // One sixtieth of a second in nanoseconds, so Frames(30) is half a second. The clock
            // moves before the step, which therefore sees the new time.
            Engine::Clock::AdvanceVirtual(16'666'667);
            Engine::Application::Step();
        }
    }
};

TEST_F(Widgets, BarsGrowWithTheDetailPageOrShowAtOnce) {
    Engine::Templates::Register(
        "Tests/Bar",
        [](Engine::GameObject& root) {
            root.GetRectTransform()->SetAnchorMin({0, 0});
            root.GetRectTransform()->SetAnchorMax({0, 1});
            root.GetRectTransform()->SetSizeDelta({40, 0});
            auto* bar = root.AddComponent<BiasViewItem>();
            Engine::GameObject* b = Engine::GameObject::CreateUI("Bar", root.GetTransform());
            b->GetRectTransform()->SetSizeDelta({20, 0});
            bar->Bar = b->AddComponent<Engine::Image>();
            bar->Title = Engine::UIFactory::CreateLabel(root.GetTransform(), "");
            bar->Count = Engine::UIFactory::CreateLabel(root.GetTransform(), "");
        },
        true);
    auto makeList = [](bool animated) {
        Engine::GameObject* o = Engine::GameObject::CreateUI("Bias");
        o->GetRectTransform()->SetSizeDelta({800, 600});
        // The switch is set before the list gets its item, so it is already in place when the row
        // is created.
        o->AddComponent<BiasListViewProperties>()->EnableTransitionAnimation = animated;
        auto* list = o->AddComponent<Tweska::Core::VexListView>();
        list->SetVertical(false);
        list->SetItemTemplate("Tests/Bar");
        list->Add(BiasData{-8, 1.0f, 5, 1.0f});
        return list;
    };
    Engine::GameObject* page = Engine::GameObject::CreateUI("Detail");
    // The page is switched off before the animation is added, so its entrance does not run during
    // the frames that create the rows; it begins when the page is activated further down.
    page->SetActive(false);
    auto* entrance = page->AddComponent<DetailPageAnimation>();
    auto* animated = makeList(true);
    auto* still = makeList(false);
    Frames(2);
    // The cast relies on the template above putting a BiasViewItem on the row's root. RowOf gives
    // the row for an item index, and the null checks below stop the test if the two frames did not
    // create it.
    auto* row = static_cast<BiasViewItem*>(animated->RowOf(0));
    auto* stillRow = static_cast<BiasViewItem*>(still->RowOf(0));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(stillRow, nullptr);
    EXPECT_EQ(stillRow->Progress(), 1) << "without the transition: full at once";
    EXPECT_EQ(stillRow->Count->Text(), "5");
    EXPECT_FLOAT_EQ(stillRow->Bar->GetRectTransform()->SizeDelta().y, 462.25f);
    EXPECT_EQ(stillRow->Title->Text(), "-8\nms");

    // Halfway through the page's rise a bar of 5 shows "2" (half to even) at half its height.
    page->SetActive(true);
    // Steps of 1 ms instead of a full frame stop the loop close to one half. The limit of 200
    // steps ends it if the page does not move, and the assertion after it then fails.
    for (int i = 0; i < 200 && entrance->Progress() < 0.5f; ++i) {
        Engine::Clock::AdvanceVirtual(1'000'000);
        Engine::Application::Step();
    }
    ASSERT_GE(entrance->Progress(), 0.5f);
    const float p = row->Progress();
    EXPECT_NEAR(p, entrance->Progress(), 0.05f) << "the bar follows the page, a frame behind at most";
    EXPECT_GT(p, 0.3f);
    EXPECT_NEAR(row->Bar->GetRectTransform()->SizeDelta().y, 462.25f * p, 0.5f);
    Frames(90);
    EXPECT_EQ(row->Progress(), 1);
    EXPECT_EQ(row->Count->Text(), "5");
    EXPECT_EQ(stillRow->Progress(), 1) << "the still list does not follow the page";
}

TEST_F(Widgets, TabsSwitchPagesAndReselectingKeepsThePage) {
    Engine::Templates::Register(
        "Tests/Tab",
        [](Engine::GameObject& root) {
            root.GetRectTransform()->SetAnchorMin({0, 0});
            root.GetRectTransform()->SetAnchorMax({0, 1});
            root.GetRectTransform()->SetSizeDelta({200, 0});
            auto* tab = root.AddComponent<ResultPageItem>();
            tab->On = root.AddComponent<Engine::Image>();
            tab->Title = Engine::UIFactory::CreateLabel(root.GetTransform(), "");
        },
        true);
    auto page = [](const char* name, float away) {
        auto* p = Engine::GameObject::CreateUI(name)->AddComponent<PageSwitchAnimation>();
        p->DeactiveX = away;
        return p;
    };
    // The pages leave to opposite sides: the summary rests at -1920 when put away, the details at
    // 1920, and the shown page stands at 0.
    PageSwitchAnimation* basic = page("Basic", -1920);
    PageSwitchAnimation* detail = page("Detail", 1920);
    detail->ResetAnimation(PageSwitchAnimation::PageStatus::Deactive);
    Engine::GameObject* o = Engine::GameObject::CreateUI("Tabs");
    o->GetRectTransform()->SetSizeDelta({600, 80});
    auto* tabs = o->AddComponent<Tweska::Core::VexListView>();
    tabs->SetVertical(false);
    tabs->SetItemTemplate("Tests/Tab");
    tabs->Add(ResultPageData{"Summary", basic});
    tabs->Add(ResultPageData{"Details", detail});
    tabs->Select(0, true);
    // This static names the page that the next tab change puts away. It is set by hand to match
    // the first tab, and after a change it must name the new page.
    ResultPageItem::LastPageObject = basic;
    Frames(2);

    tabs->Select(1);
    Frames(40);
    EXPECT_FALSE(basic->GetGameObject()->ActiveSelf()) << "put away once its slide ended";
    EXPECT_TRUE(detail->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(detail->GetGameObject()->GetRectTransform()->AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(basic->GetGameObject()->GetRectTransform()->AnchoredPosition().x, -1920);
    EXPECT_EQ(ResultPageItem::LastPageObject.Get(), detail);

    // The tab of the page already shown: deactivated and at once activated again.
    tabs->Select(1);
    Frames(40);
    EXPECT_TRUE(detail->GetGameObject()->ActiveSelf());
    EXPECT_EQ(detail->Status(), PageSwitchAnimation::PageStatus::Active);
    // Left set, it would refer to a page of this test when the next one selects a tab.
    ResultPageItem::LastPageObject = nullptr;
}

TEST_F(Widgets, WarningsShowNewestFirstThenHideTheIcon) {
    Engine::GameObject* o = Engine::GameObject::CreateUI("Warnings");
    auto* warnings = o->AddComponent<SummaryWarning>();
    warnings->WarningIcon = Engine::GameObject::CreateUI("Icon", o->GetTransform());
    warnings->WarningIcon->SetActive(false);
    std::vector<std::string> shown;
    std::function<void()> close;
    // Takes the place of the message box: it notes the title and hands the closing callback to the
    // test, which so decides when a box closes.
    warnings->ShowBox = [&](const std::string& title, const std::string&, std::function<void()> closed) {
        shown.push_back(title);
        close = std::move(closed);
    };
    warnings->AddWarning("A", "first");
    warnings->AddWarning("B", "second");
    EXPECT_TRUE(warnings->WarningIcon->ActiveSelf());
    warnings->ShowWarnings();
    // One box is open at a time: A waits until B is closed, and the icon stays until the last box
    // is closed.
    EXPECT_EQ(shown, std::vector<std::string>{"B"});
    close();
    EXPECT_EQ(shown, (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(warnings->WarningIcon->ActiveSelf());
    close();
    EXPECT_FALSE(warnings->WarningIcon->ActiveSelf());
    EXPECT_EQ(SummaryWarning::Instance, warnings);
}

TEST_F(Widgets, ScoreLinkOnlyWithAnOnlineIdAndOncePerAnimation) {
    Engine::GameObject* o = Engine::GameObject::CreateUI("Share");
    auto* share = o->AddComponent<ShareReportBtn>();
    ResultReport report;
    report.ScoreModel = std::make_shared<Corvik::Storage::Model::ScoreModel>();
    // A plain pointer to a local variable, so it must not outlive this test; destroying the button
    // at the end is expected to reset it.
    ShareReportBtn::ShownReport = &report;
    share->RefreshVisibility();
    EXPECT_FALSE(o->ActiveSelf());
    // A known text in the clipboard shows whether Share wrote to it: with no online id it has to
    // stay as it is.
    Engine::Platform::SetClipboardText("before");
    share->Share();
    EXPECT_EQ(Engine::Platform::GetClipboardText(), "before") << "nothing to share";

    report.ScoreModel->OnlineID = "abc 1";
    // The first call returns the function and the second runs it. It is not given the button, yet
    // has to make it visible.
    AfterPlayRecords::ShareVisibilityRefresher()(); // what the after-play task runs at its end
    EXPECT_TRUE(o->ActiveSelf());
    share->Share();
    // The space in the id has to be escaped as %20 for the link to stay in one piece.
    EXPECT_EQ(Engine::Platform::GetClipboardText(), "https://orvane.game/scores/abc%201");
    EXPECT_TRUE(share->Playing());
    Engine::Platform::SetClipboardText("during");
    Frames(30);
    share->Share(); // during the 2 s animation
    EXPECT_EQ(Engine::Platform::GetClipboardText(), "during");
    // Together with the 30 frames before, this is 130 / 60 = 2.17 s, just past the 2 s animation.
    // The ignored second press has not started it afresh.
    Frames(100);
    EXPECT_FALSE(share->Playing());
    // Destroyed at once rather than at the end of a frame, so the next line can check the pointer
    // without another step.
    Engine::Object::DestroyImmediate(o);
    EXPECT_EQ(ShareReportBtn::ShownReport, nullptr);
}

} // namespace
