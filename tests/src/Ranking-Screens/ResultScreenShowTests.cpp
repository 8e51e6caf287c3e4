// The result screen's show animation on a screen built from a report, frame by frame on a virtual
// clock: the step times, the score count-up, the slides home, the buttons or the server-wait tip,
// and the special events once both the animation and the server work are over.
#include "RankingViewSupport.h"

#include "src/Ranking/Screens/ResultScreenShow.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Ranking/Screens/ResultScreens.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

namespace {

using namespace Ranking;
using namespace RankingViewTests;

class ResultShow : public testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Clock::SetVirtual(0);
        Engine::TaskScheduler::Install();
        InstallContent();
        report.Score = 987654;
        report.Accuracy = 0.9876;
        report.BoostedScore = 1200;
        Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Result");
        ResultScreenView::Build(*canvas, report, data);
        show = ResultScreenShow::Instance;
        ASSERT_NE(show, nullptr);
        show->Flags = std::make_shared<ResultScreenFlags>(); // this play's, not the last summary's
        show->ButtonGroup = Group(canvas, "ButtonGroup");
        show->ServerWaitTip = Group(canvas, "ServerWaitTip");
        show->ShowNotice = [this](const std::string& title, const std::string&, std::function<void()> done) {
            notices.push_back(title);
            close = std::move(done);
        };
        show->OnFirework = [this] { fireworkAt = show->ShowTime(); };
    }
    void TearDown() override {
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
        Translation::LanguageManager::Instance().ResetForTesting();
    }
    static Engine::CanvasGroup* Group(Engine::Canvas* canvas, const char* name) {
        Engine::GameObject* o = Engine::GameObject::CreateUI(name, canvas->GetTransform());
        return o->AddComponent<Engine::CanvasGroup>();
    }
    // Frames until the show animation is at least t seconds in.
    void RunTo(float t) {
        for (int i = 0; i < 400 && show->ShowTime() >= 0 && show->ShowTime() < t; ++i) Frame();
    }
    static Engine::Vector2 At(Engine::RectTransform* rect) { return rect->AnchoredPosition(); }

    ResultReport report;
    ResultScreenData data{"First Light", "Drizzle 1.0"};
    ResultScreenShow* show = nullptr;
    std::vector<std::string> notices;
    std::function<void()> close;
    float fireworkAt = -1;
};

TEST_F(ResultShow, StepsRunAtTheirTimesWithTheServerReady) {
    show->Flags->IsServerReady = true; // a play not recorded: the summary released it already
    const auto home = [](Engine::RectTransform* r) { return r->AnchoredPosition(); };
    const Engine::Vector2 page = home(show->BasicPage), list = home(show->PageList), mods = home(show->ModListView),
                          card = home(show->RealityView), gain = home(show->DeltaScore->GetRectTransform());
    show->ShowResultScreen();

    // At once: locked, covered, every part displaced.
    EXPECT_TRUE(show->Locking());
    EXPECT_TRUE(show->Cover->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(show->Cover->Color().a, 1.0f / 255.0f);
    EXPECT_EQ(show->Score->Text(), "0000000");
    EXPECT_FLOAT_EQ(At(show->BasicPage).y, page.y - 1000);
    EXPECT_FLOAT_EQ(At(show->PageList).y, list.y - 500);
    EXPECT_FLOAT_EQ(At(show->ModListView).y, mods.y - 500);
    EXPECT_FLOAT_EQ(At(show->RealityView).x, card.x + 600);
    EXPECT_FLOAT_EQ(At(show->DeltaScore->GetRectTransform()).x, gain.x - 200);
    EXPECT_FLOAT_EQ(show->ButtonGroup->Alpha(), 0);

    // Step 1: the score counts up linearly over 1.5 s; the page is home after 1 s.
    RunTo(0.75f);
    const float p = show->ShowTime() / 1.5f;
    EXPECT_EQ(show->Score->Text(), fmt::format("{:07d}", std::lround(p * 987654.0f)));
    EXPECT_GT(std::stoi(show->Score->Text()), 450000);
    EXPECT_LT(std::stoi(show->Score->Text()), 540000);
    RunTo(1.1f);
    EXPECT_FLOAT_EQ(At(show->BasicPage).y, page.y);
    EXPECT_LT(fireworkAt, 0) << "no firework before the count-up ends";

    // Step 2 at 1.5 s, then step 3: buttons fade in over 0.5 s, the grade settles at 0.3.
    RunTo(1.5f);
    EXPECT_GE(fireworkAt, 1.5f);
    EXPECT_LT(fireworkAt, 1.52f);
    EXPECT_EQ(show->Score->Text(), "0987654");
    EXPECT_EQ(show->EventState(), ResultScreenShow::SpecialEventState::Ready);
    EXPECT_FALSE(show->ServerWaitTip->GetGameObject()->ActiveSelf());
    RunTo(2.0f);
    EXPECT_FLOAT_EQ(show->ButtonGroup->Alpha(), 1);
    EXPECT_NEAR(show->Grade->GetGameObject()->GetTransform()->LocalScale().x, 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(show->Grade->Color().a, 1);
    EXPECT_NEAR(show->Difficulty->Color().a, 167.0f / 255.0f, 1e-6f);
    EXPECT_GT(At(show->RealityView).x, card.x) << "the card slides for 1 s";
    RunTo(2.5f);
    EXPECT_FLOAT_EQ(At(show->RealityView).x, card.x);
    EXPECT_FLOAT_EQ(At(show->PageList).y, list.y);
    EXPECT_FLOAT_EQ(At(show->ModListView).y, mods.y);
    EXPECT_FALSE(show->Flags->IsResultUIReady);

    // Step 4 over 0.5 s, then the end.
    RunTo(2.99f);
    EXPECT_TRUE(show->Locking());
    RunTo(3.0f);
    EXPECT_FLOAT_EQ(At(show->DeltaScore->GetRectTransform()).x, gain.x);
    EXPECT_FLOAT_EQ(show->DeltaScore->Color().a, 0.5f);
    EXPECT_TRUE(show->Flags->IsResultUIReady);
    EXPECT_FALSE(show->Locking());
    EXPECT_FALSE(show->Cover->GetGameObject()->ActiveSelf());
    EXPECT_EQ(show->EventState(), ResultScreenShow::SpecialEventState::Triggered);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ResultShow, SlowServerShowsTheTipThenButtonsThenTheEvents) {
    show->AudioDeviceChangedDuringGamePlay = true;
    show->ShowResultScreen();
    RunTo(1.6f);
    EXPECT_EQ(show->EventState(), ResultScreenShow::SpecialEventState::WaitForServer);
    EXPECT_TRUE(show->ServerWaitTip->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(show->ButtonGroup->GetGameObject()->ActiveSelf());
    RunTo(3.0f);
    for (int i = 0; i < 60; ++i) Frame(); // the server is still busy: nothing moves on
    EXPECT_TRUE(show->Flags->IsResultUIReady);
    EXPECT_FLOAT_EQ(show->ServerWaitTip->Alpha(), 1);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(show->SpecialEventsLeft(), 1u);
    EXPECT_FALSE(show->AudioDeviceChangedDuringGamePlay) << "the flag is taken by the event";

    // The server work ends: the tip fades out over 0.5 s, the buttons in over 0.5 s, then the events.
    show->Flags->IsServerReady = true;
    Frame();
    Frame(27); // about 0.47 s
    EXPECT_TRUE(show->ServerWaitTip->GetGameObject()->ActiveSelf());
    EXPECT_LT(show->ServerWaitTip->Alpha(), 0.2f);
    Frame(4);
    EXPECT_FALSE(show->ServerWaitTip->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(show->ButtonGroup->GetGameObject()->ActiveSelf());
    EXPECT_LT(show->ButtonGroup->Alpha(), 0.1f);
    EXPECT_TRUE(notices.empty());
    Frame(30);
    EXPECT_FLOAT_EQ(show->ButtonGroup->Alpha(), 1);
    ASSERT_EQ(notices, std::vector<std::string>{Translation::Lang::Get("audio.device.changed.title")});
    EXPECT_EQ(show->EventState(), ResultScreenShow::SpecialEventState::Triggered);
    close();
    EXPECT_EQ(show->SpecialEventsLeft(), 0u);
}

// What the summary page shows of a report beyond its counts: the first status's word, the plain
// score of an all-perfect play or a rhythm of rain, the rating's rise, and the marker of a play
// whose results may not be shown, which fades in half a second after the grade.
TEST(ResultScreenParts, StatusWordAPScoreRatingRiseAndNotRecordedMarker) {
    using St = Util::GameRules::SummaryStatus;
    struct Case {
        const char* name;
        std::vector<St> statuses;
        double deltaReality;
        bool autoPlay;
        bool apScore;
        const char* deltaText;
        const char* word; // the first status's word sprite
    };
    const Case cases[] = {
        {"all perfect, rating up", {St::AllPerfect, St::FullCombo}, 0.03, false, true, "+0.03", "Summary/fore5"},
        {"rhythm of rain", {St::RhythmOfRain}, 0, false, true, "+0.00", "Summary/fore2"},
        {"full combo, no rise", {St::FullCombo, St::FirstTry}, 0, false, false, "+0.00", "Summary/fore4"},
        {"auto play: not recorded", {St::AllPerfect}, 0, true, true, "+0.00", "Summary/fore5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Clock::SetVirtual(0);
        Engine::TaskScheduler::Install();
        InstallContent();
        Modifiers::ModifierManager::ClearModifiers();
        Modifiers::ModifierManager::Set(Util::GameRules::Modifier::AutoPlay, c.autoPlay);
        ResultReport report;
        report.Score = 1000000;
        report.Accuracy = 1;
        report.GradeInfo = {c.statuses, Util::GameRules::SummaryLevel::SS};
        report.DeltaReality = c.deltaReality;
        Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Result");
        ResultScreenView::Build(*canvas, report, ResultScreenData{"First Light", "Drizzle 1.0"});
        ResultScreenShow* show = ResultScreenShow::Instance;
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->APScore != nullptr, c.apScore);
        if (show->APScore) {
            EXPECT_EQ(static_cast<Engine::Label*>(show->APScore)->Text(), "1000000");
        }
        ASSERT_NE(show->Word, nullptr);
        EXPECT_EQ(static_cast<Engine::Image*>(show->Word)->GetSprite(), Engine::Resources::LoadOrThrow<Engine::Sprite>(c.word));
        ASSERT_NE(show->DeltaRlt, nullptr);
        EXPECT_EQ(show->DeltaRlt->Text(), c.deltaText);
        EXPECT_EQ(show->NotRecordedPanel != nullptr, c.autoPlay);
        if (c.autoPlay) {
            show->Flags = std::make_shared<ResultScreenFlags>();
            show->Flags->IsServerReady = true; // the summary released an unrecorded play at once
            show->OnFirework = [] {};
            show->ShowResultScreen();
            for (int i = 0; i < 400 && show->ShowTime() < 1.99f; ++i) Frame();
            EXPECT_FLOAT_EQ(show->NotRecordedPanel->Color().a, 0) << "not before 2 s";
            EXPECT_EQ(show->EventState(), ResultScreenShow::SpecialEventState::Ready) << "no wait tip";
            for (int i = 0; i < 400 && show->ShowTime() >= 0 && show->ShowTime() < 2.5f; ++i) Frame();
            EXPECT_FLOAT_EQ(show->NotRecordedPanel->Color().a, 1);
            EXPECT_FLOAT_EQ(show->NotRecordedIcon->Color().a, 1);
        }
        Modifiers::ModifierManager::ClearModifiers();
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
        Translation::LanguageManager::Instance().ResetForTesting();
    }
}

} // namespace
