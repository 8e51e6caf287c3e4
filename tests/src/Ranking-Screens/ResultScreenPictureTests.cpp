// Draws the result screen after a headless play of a built-in chart and the ranking screen of a
// small board at 960 × 540, checks known pixels and saves PNGs; the histogram bins without a window.
#include "src/Ranking/Screens/ResultScreens.h"
#include "src/Ranking/Screens/ResultScreenShow.h"
#include "engine/ui/Label.h"

#include "RankingViewSupport.h"
#include "src/Quenta/UI/UIManager.h"
#include "src/Ranking/Screens/ResultWidgets.h"
#include "src/Ranking/Screens/SaveChooser.h"
#include "src/Tweska/Core/VexListView.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/CorvikBeatmap.h"
#include "src/Corvik/Compressing/CorvikCompressing.h"
#include "src/Judgements/HeadlessPlay.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Translation/LanguageManager.h"

#include "tests/support/PictureTest.h"

#include "engine/content/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace Ranking;
using Engine::PixelImage;

// Checks how a finished play becomes a histogram, a result screen, a ranking board and a save
// chooser, largely by counting bright pixels in fixed regions of a rendered picture. The picture
// tests share a fixture that sets the content root and the English texts before a test and clears
// the static ranking view after it. They build a screen, render a number of frames so that slides
// and fades move on, then inspect the last frame and the objects behind it. Modifiers, the chart
// being played and the UI manager are static state, so a test that sets them also puts them back.
TEST(BiasHistogramBins, CountsAndEmptyPlays) {
    const auto empty = BiasHistogram::Build({}, 8, 0.16f);
    EXPECT_EQ(empty.Heights, std::vector<float>(8, 0.0f)); // no 0/0
    // -0.2 and 0.5 lie beyond the 0.16 limit and still count, in the first and the last bin, so 1
    // + 1 + 2 + 1 gives back the five inputs. Zero separates the middle bins: -0.01 goes to bin 1,
    // 0.001 and 0.002 to bin 2.
    const auto h = BiasHistogram::Build({-0.2f, -0.01f, 0.001f, 0.002f, 0.5f}, 4, 0.16f);
    EXPECT_EQ(h.Counts, (std::vector<std::int32_t>{1, 1, 2, 1}));
    // A height is the bin's count divided by the fullest bin's count, not by the number of hits: 2
    // / 2 = 1 and 1 / 2 = 0.5.
    EXPECT_EQ(h.Heights[2], 1.0f);
    EXPECT_EQ(h.Heights[0], 0.5f);
}

class ScreenPicture : public TestSupport::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        if (!Started()) return;
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
        Translation::LanguageManager::Instance().ResetForTesting();
        Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
    }
    void TearDown() override {
        if (!Started()) return;
        Translation::LanguageManager::Instance().ResetForTesting();
        PictureTest::TearDown();
        // The pointer is static and would still name this test's view when the next test asks for
        // an instance.
        Ranking::RankingView::Instance = nullptr;
    }
    // Pixels that differ clearly from the background in a region (from the top-left corner).
    static int Drawn(const PixelImage& image, int x0, int y0, int x1, int y1) {
        // One channel over its limit is enough: (10, 20, 70) counts as background, (10, 20, 81) as
        // drawn.
        return TestSupport::CountPixels(image, x0, y0, x1, y1,
                                        [](Engine::Color32 c) { return c.r > 60 || c.g > 60 || c.b > 80; });
    }
};

TEST_F(ScreenPicture, ResultScreenAfterAPlay) {
    std::ifstream in(std::string(ORVANE_TEST_CONTENT_DIR) + "/Songs/first_light/Sprinkle.bytes", std::ios::binary);
    // The empty braces become the end-of-stream iterator, so the whole file is read. Binary mode
    // matters because a text stream may translate line endings and damage the packed bytes.
    const std::vector<std::uint8_t> packed((std::istreambuf_iterator<char>(in)), {});
    auto context = Corvik::Beatmaps::CorvikBeatmap::LoadBeatmap(Corvik::Compressing::CorvikCompressing::Decompress(packed), {}, nullptr);
    auto chart = context->TakeMap();
    context->Dispose();
    Modifiers::ModifierManager::ClearModifiers();
    Modifiers::ModifierManager::SetCache();
    Charts::BeatmapLoader::Playing = &chart;

    ResultReport report;
    ResultScreenData data;
    {
        // The play lives in this inner block, while report and data are declared outside and
        // outlive it. What the screen needs is copied out before the block ends, and the static
        // chart pointer is cleared after the play is gone.
        Judgements::HeadlessPlay play(chart, {});
        std::vector<Judgements::ScriptedKey> keys;
        const Engine::KeyCode codes[] = {Engine::KeyCode::D, Engine::KeyCode::F, Engine::KeyCode::J, Engine::KeyCode::K};
        int i = 0;
        for (const auto& note : play.Field().Notes) {
            if (note->IsFake) continue;
            const auto key = codes[i % 4];
            // The remainder runs from 0 to 10, so offsets stay within -0.06 to 0.06 s: i = 0 gives
            // -0.06, i = 1 gives -0.012, i = 2 gives 0.036. As 37 and 11 share no factor, eleven
            // notes in a row get eleven different offsets.
            const double offset = ((i * 37) % 11 - 5) * 0.012; // a spread of early and late hits
            ++i;
            keys.push_back({note->From + offset, key, true});
            // A long note is held to its end. A note with From = To = 1.0 and offset 0.036 is
            // pressed at 1.036 and released at 1.066; without the maximum its release would come
            // before its press.
            keys.push_back({std::max<double>(note->To, note->From + offset + 0.03), key, false});
        }
        // Keys were added note by note, so a long note's release can stand before an earlier press
        // of the next note. The script has to run in song time; the stable sort keeps the added
        // order where times are equal.
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.SongTime < b.SongTime; });
        play.RunToEnd(keys);
        auto& result = play.Result();
        result.Status = Judgements::ResultStatus::Clear;
        // Early and Late are read further down, so they are counted first. Judge takes no argument
        // and is called while the play still exists.
        result.CountEarlyLate();
        report.GradeInfo = ResultReporter::Judge();
        report.Score = result.Score();
        report.Accuracy = result.Accuracy();
        // The fields are filled by position: title, difficulty, the six judgement counts from
        // Exact to Miss, early, late, combo, biases. Two swapped counts would still compile and
        // show up merely as wrong numbers.
        data = {"First Light", "Sprinkle 3.2", result.Statistic.Exact, result.Statistic.Perfect, result.Statistic.Great,
                result.Statistic.Good, result.Statistic.Bad, result.Statistic.Miss, result.Early, result.Late,
                result.MaxCombo, {}};
        for (const auto& note : play.Field().Notes)
            if (!note->IsFake && note->JudgeLevel != GamePlay::JudgeLevel::Miss) data.Biases.push_back(note->JudgeBias);
    }
    Charts::BeatmapLoader::Playing = nullptr;
    ASSERT_GT(report.Score, 0);

    // Set after the play has ended, so these change the icons and not the score. Three are set,
    // while the list is expected to hold two items.
    Modifiers::ModifierManager::Set(Modifiers::Modifier::Mirror, true);
    Modifiers::ModifierManager::Set(Modifiers::Modifier::Invisible, true);
    Modifiers::ModifierManager::Set(Modifiers::Modifier::DiffExactPerfect, true); // never shown
    data.SystemTouchAbnormal = true; // the warning stack's icon shows
    data.IllustrationUri = "resources:///Songs/first_light/illustration";
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Result");
    ResultScreenView::Build(*canvas, report, data);
    // The modifiers are static, so they must not reach the next test. Clearing them before the
    // first frame also means that the icons have to come from what Build took over.
    Modifiers::ModifierManager::ClearModifiers();
    const PixelImage image = Render(3);
    ASSERT_EQ(image.width, 960);
    SavePng(image, "result-screen.png");
    EXPECT_GT(Drawn(image, 60, 170, 240, 340), 2000) << "grade icon";
    EXPECT_GT(Drawn(image, 500, 120, 820, 260), 300) << "counts";
    EXPECT_GT(Drawn(image, 60, 620 / 2, 200, 680 / 2), 100) << "modifier icons";
    EXPECT_GT(Drawn(image, 580, 40, 620, 70), 100) << "the warning icon";
    auto* mods = canvas->GetTransform()->Find("BasicPage/ModListView");
    ASSERT_NE(mods, nullptr);
    EXPECT_EQ(mods->GetGameObject()->GetComponent<Tweska::Core::VexListView>()->Items().size(), 2u);
    ASSERT_NE(Ranking::SummaryWarning::Instance, nullptr);
    EXPECT_EQ(Ranking::SummaryWarning::Instance->Pending(), 1u);
    auto* share = Ranking::ShareReportBtn::Instance;
    ASSERT_NE(share, nullptr);
    EXPECT_FALSE(share->GetGameObject()->ActiveSelf()) << "no online id, no score link";

    // The detail tab: the summary slides away, the bars grow in with the detail page.
    auto* tabs = canvas->GetTransform()->Find("PageList")->GetGameObject()->GetComponent<Tweska::Core::VexListView>();
    tabs->Select(1);
    // At 60 frames a second this is about 1.7 s, enough for the summary to slide off and be
    // switched off and for the bars to reach full height.
    const PixelImage detail = Render(100);
    SavePng(detail, "result-screen-detail.png");
    EXPECT_FALSE(canvas->GetTransform()->Find("BasicPage")->GetGameObject()->ActiveSelf());
    ASSERT_NE(Ranking::DetailPageAnimation::Instance, nullptr);
    EXPECT_FLOAT_EQ(Ranking::DetailPageAnimation::Instance->Progress(), 1.0f);
    EXPECT_GT(Drawn(detail, 230, 150, 730, 400), 2000) << "histogram bars";
    EXPECT_LT(Drawn(detail, 60, 170, 240, 340), 200) << "the summary page is gone";
}

TEST(ResultDetailLine, TheMeanOnlyWithHits) {
    Translation::LanguageManager::Instance().ResetForTesting();
    Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
    // By field order this is twelve misses and nothing else. Adding a single Bad to the copy is
    // enough to make the mean appear, although Bad is the lowest judgement above Miss.
    ResultScreenData missed{"t", "d", 0, 0, 0, 0, 0, 12, 0, 0, 0, {}};
    ResultScreenData oneBad = missed;
    oneBad.Bad = 1;
    ResultScreenData hits{"t", "d", 3, 4, 0, 0, 0, 0, 2, 1, 7, {}};
    const struct {
        const ResultScreenData* data;
        float average;
        bool mean;
    } cases[] = {{&missed, 0.1649f, false}, {&oneBad, 0.1f, true}, {&hits, -0.004f, true}};
    for (const auto& c : cases) {
        const std::string line = ResultScreenView::DetailLine(*c.data, c.average);
        EXPECT_EQ(line.find(" ms") != std::string::npos, c.mean) << line;
    }
    // The average is given in seconds and printed in milliseconds with one decimal: -0.004 becomes
    // -4.0.
    EXPECT_NE(ResultScreenView::DetailLine(hits, -0.004f).find("-4.0 ms"), std::string::npos);
    Translation::LanguageManager::Instance().ResetForTesting();
}

TEST_F(ScreenPicture, ResultDetailsOfAPlayWithoutAHit) {
    ResultReport report;
    ResultScreenData data{"First Light", "Drizzle 1.0", 0, 0, 0, 0, 0, 24, 0, 0, 0, {}};
    // The biases are filled in although no note was hit, so an average of 164.9 ms could be
    // computed. The detail line has to leave it out because of the counts, not because the list is
    // empty.
    data.Biases.assign(24, 0.1649f); // every note missed late
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Result");
    ResultScreenView::Build(*canvas, report, data);
    auto* tabs = canvas->GetTransform()->Find("PageList");
    auto* panel = canvas->GetTransform()->Find("DetailPage/HistogramPanel");
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(panel, nullptr);
    // The tabs stand clear of the histogram's panel.
    const auto* t = tabs->GetGameObject()->GetRectTransform();
    const auto* p = panel->GetGameObject()->GetRectTransform();
    // Each rectangle spans its centre plus and minus half its height, and one must end before the
    // other begins: a strip at y = 450 of height 80 starts at 410, clear of a panel that ends at
    // 350. This relies on centred pivots and on both positions being measured from the same
    // height.
    const bool apart = t->AnchoredPosition().y - t->SizeDelta().y / 2 >= p->AnchoredPosition().y + p->SizeDelta().y / 2 ||
                       t->AnchoredPosition().y + t->SizeDelta().y / 2 <= p->AnchoredPosition().y - p->SizeDelta().y / 2;
    EXPECT_TRUE(apart);
    tabs->GetGameObject()->GetComponent<Tweska::Core::VexListView>()->Select(1);
    const PixelImage detail = Render(100);
    SavePng(detail, "result-screen-detail-no-hits.png");
    // Without this flag the loop would pass when no label matches at all.
    bool lineFound = false;
    for (auto* label : canvas->GetGameObject()->GetComponentsInChildren<Engine::Label>(true)) {
        // Searching backwards from position 0 can match only at the start, so this skips labels
        // that do not begin with the translated word.
        if (label->Text().rfind(Translation::Lang::Get("result.early"), 0) != 0) continue;
        lineFound = true;
        EXPECT_EQ(label->Text().find("ms"), std::string::npos) << label->Text();
    }
    EXPECT_TRUE(lineFound);
    // The tabs are drawn where nothing else is: bright text on their own plates at the top right.
    EXPECT_GT(Drawn(detail, 960 / 2 + 150, 20, 960 / 2 + 410, 80), 200) << "the tabs";
}

TEST_F(ScreenPicture, ResultScreenMidShow) {
    ResultReport report;
    report.Score = 991234;
    report.Accuracy = 0.9912;
    report.BoostedScore = 4321;
    ResultScreenData data{"First Light", "Drizzle 1.0", 180, 20, 6, 3, 1, 2, 7, 5, 150, {}};
    data.Biases = {-0.01f, 0.0f, 0.004f, 0.012f};
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Result");
    ResultScreenView::Build(*canvas, report, data);
    auto* show = ResultScreenShow::Instance;
    ASSERT_NE(show, nullptr);
    show->ShowResultScreen();
    // 0.75 s in: the page half-way down, the score counted half-way, the grade not yet shown.
    const PixelImage counting = Render(45);
    counting.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "result-screen-showing.png");
    // Half of the 1.5 s count-up gives 991234 / 2 = 495617; the bounds leave room for a few frames
    // either way. The leading zeros are harmless, as stoi reads base 10 by default.
    const int score = std::stoi(show->Score->Text());
    EXPECT_GT(score, 400000);
    EXPECT_LT(score, 600000);
    EXPECT_LT(Drawn(counting, 60, 170, 200, 340), 100) << "no grade icon yet";
    // 2.2 s in: the grade shown, the score complete.
    const PixelImage settling = Render(87);
    settling.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "result-screen-settling.png");
    EXPECT_EQ(show->Score->Text(), "0991234");
    EXPECT_GT(Drawn(settling, 60, 170, 200, 340), 1500) << "grade icon";
}

TEST_F(ScreenPicture, RankingScreenOfABoard) {
    RankingViewTests::InstallContent();
    RankingViewTests::ScoreFolder scores;
    scores.AddPlays(RankingViewTests::Chart, 12);
    auto mods = RankingViewTests::Play(RankingViewTests::Chart, "Aster", 1004000);
    mods.Modifiers = "Mirror,Nightmare,KeyboardMode,Invisible";
    Storage::VexStore::DataStore().AddScore(mods);

    Ranking::RankingView* view = Ranking::RankingView::PrepareReusableInstance();
    view->Show(RankingViewTests::Chart, nullptr);
    // Waits until the switch is over and the screen is active, but for 120 frames at most, so a
    // view that gets stuck fails the checks below instead of hanging the run.
    for (int i = 0; i < 120 && (view->Switching() || !view->Screen->GetGameObject()->ActiveSelf()); ++i) Render(1);
    Render(40); // the board's slide-in
    const PixelImage image = Render(2);
    ASSERT_EQ(image.width, 960);
    SavePng(image, "ranking-screen.png");
    EXPECT_EQ(view->First().UserName(), "Aster");
    EXPECT_GT(Drawn(image, 500, 70, 940, 110), 300) << "first place";
    EXPECT_GT(Drawn(image, 500, 300, 940, 340), 300) << "a list row";
    EXPECT_GT(Drawn(image, 60, 300, 460, 330), 200) << "detail score";
    EXPECT_GT(Drawn(image, 40, 440, 200, 480), 100) << "modifier icons";
}

TEST_F(ScreenPicture, SaveChooserWithBothSaves) {
    Quenta::UIManager::Reset();
    // The template is registered before Setup, which is handed its path.
    Ranking::PlayerFileChoiceUI::RegisterTemplate();
    Quenta::UIManager::Setup({Quenta::UI::FromResources(Ranking::PlayerFileChoiceUI::TemplatePath)});
    Ranking::PlayerFileChoiceParameter p;
    p.LocalDescription = {3, 12, 20, 7, 2, 1, 0, 1, 4, 9, 40, "2026-12-27T21:14:05+01:00", "", "", 11.2};
    p.RemoteDescription = {1, 8, 25, 9, 3, 0, 0, 0, 2, 6, 38, "2026-12-20T10:02:41+01:00", "", "", 10.7};
    p.LocalReality = 11.2345;
    p.RemoteReality = -1;
    Ranking::PlayerFileChoiceUI::Open(p, [](Ranking::PlayerFileChoice) {});
    Render(60);
    // The chooser must exist by now: at(0) throws on an empty result, which fails the test at this
    // point.
    Engine::FindObjectsOfType<Ranking::PlayerFileChoiceUI>(false).at(0)->SwitchToLocal();
    const PixelImage image = Render(30);
    SavePng(image, "save-chooser.png");
    // The two regions mirror each other about the middle of the picture: 960 - 400 = 560 and 960 -
    // 130 = 830.
    EXPECT_GT(Drawn(image, 130, 150, 400, 200), 200) << "the local card's text";
    EXPECT_GT(Drawn(image, 560, 150, 830, 200), 200) << "the remote card's text";
    Quenta::UIManager::Reset();
}

} // namespace
