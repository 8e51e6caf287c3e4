// The YuNv boss anomaly: full or light form by the RainCity boss marks, rain and covers at chosen
// chart times, a song too short for the cover fade, and the ending (mark and video on a win, back
// to the main scene on a loss, the ordinary result screen otherwise).
#include "tests/src/Anomalies-Providers/ProviderFixture.h"

#include "src/Anomalies/Providers/YuNvAnomaliesProvider.h"
#include "src/GraphicComponents/RainController.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/ui/Image.h"

namespace {

using namespace Anomalies;
using Modifiers::Modifier;
using Modifiers::ModifierManager;
using ProviderTest::Level;
using Util::GameRules::SummaryLevel;

// Replaces waiting, scene change and video with entries in one log, so an ending can be compared
// as a sequence.
class YuNvAnomaly : public ProviderTest::ProviderFixture {
protected:
    void SetUp() override {
        ProviderFixture::SetUp();
        rain = AddResource("Rain", false);
        rainController = rain->AddComponent<GraphicComponents::RainController>();
        back = AddResource("YN-BackgroundCover", false)->AddComponent<Engine::Image>();
        fore = AddResource("YN-ForegroundCover", false)->AddComponent<Engine::Image>();
        auto& services = ProviderServices::Current();
        // Reads the member when called, so a test can change the length up to the moment the
        // provider asks.
        services.SongLength = [this] { return songLength; };
        services.SetPlayUIVisible = [this](bool v) { ui = v; };
        services.SetThemeDark = [this] { dark = true; };
        services.WaitForMusicDone = [this](float delay, std::function<void()> action) {
            // to_string gives "1.500000" and the first three characters leave "1.5". The action
            // then runs at once, so whatever it starts follows in the log.
            flow.push_back("wait " + std::to_string(delay).substr(0, 3));
            action();
        };
        services.RunSceneBlack = [this](const std::string& scene) { flow.push_back("scene " + scene); };
        // The last parameter hides the member of the same name; inside this lambda it is the scene
        // to return to, not the cover image.
        services.StartPV = [this](const std::string& clip, const std::string& chart, const std::string& difficulty,
                                  const std::string& back) {
            flow.push_back("pv " + clip + " " + chart + " " + difficulty + " back to " + back);
        };
    }
    // The judgement result is a singleton that outlives the fixture, so the status set by the
    // ending test must be put back.
    void TearDown() override {
        Judgements::JudgeResult::Instance().Status = Judgements::ResultStatus::None;
        ProviderFixture::TearDown();
    }
    static Level Difficulty(const std::string& name) {
        Level level;
        level.Difficulty = name;
        return level;
    }
    // Gives the played chart and the prepared level the same difficulty, so the form chosen at the
    // start and the ending refer to the same play.
    std::shared_ptr<YuNvAnomaliesProvider> StartOn(const std::string& difficulty) {
        PlayChart("375f0d93-82e2-4350-9b46-98c3dd836305", difficulty);
        auto provider = std::make_shared<YuNvAnomaliesProvider>();
        Start(provider, Difficulty(difficulty));
        return provider;
    }

    Engine::GameObject* rain = nullptr;
    GraphicComponents::RainController* rainController = nullptr;
    Engine::Image* back = nullptr;
    Engine::Image* fore = nullptr;
    float songLength = 180;
    bool ui = true;
    bool dark = false;
    std::vector<std::string> flow;
};

// A mark counts for its own difficulty, and that of Cloudburst also covers Drizzle, but not the
// reverse. Clear gets the light form even with no marks.
TEST_F(YuNvAnomaly, FullFormWhileTheRainCityBossIsLocked) {
    struct Case {
        const char* difficulty;
        std::set<std::string> marks;
        bool full;
    };
    const Case cases[] = {
        {"Drizzle", {}, true},
        {"Clear", {}, false},
        {"Drizzle", {"RainCity-Drizzle"}, false},
        {"Drizzle", {"RainCity-Cloudburst"}, false},
        {"Cloudburst", {"RainCity-Drizzle"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        FreshSave();
        SetMarks(c.marks);
        YuNvAnomaliesProvider provider;
        // Must be asked before FullAnomalies is read: it is the call that receives the difficulty,
        // on which the form depends. It is true in the light form as well.
        EXPECT_TRUE(provider.IsEnabled(Difficulty(c.difficulty)));
        EXPECT_EQ(provider.FullAnomalies, c.full);
        EXPECT_EQ(provider.AllowedModifiers(),
                  c.full ? Util::GameRules::ModifierUtils::Basic : Util::GameRules::ModifierUtils::Empty);
    }
}

TEST_F(YuNvAnomaly, RainAndCoversAtChosenTimes) {
    struct Case {
        const char* difficulty;
        bool full;
    };
    for (const Case c : {Case{"Drizzle", true}, Case{"Clear", false}}) {
        SCOPED_TRACE(c.difficulty);
        dark = false;
        ui = true;
        // The controller is shared by both rows; the light one expects 0 and would otherwise see
        // the 1 left by the full one.
        rainController->SetRainIntensity(0);
        auto provider = StartOn(c.difficulty);
        RunAt(119.9f);
        EXPECT_FALSE(rain->ActiveSelf());
        RunAt(120);
        EXPECT_TRUE(rain->ActiveSelf());
        EXPECT_TRUE(dark);
        EXPECT_EQ(back->GetGameObject()->ActiveSelf(), c.full);
        EXPECT_EQ(fore->GetGameObject()->ActiveSelf(), c.full);
        EXPECT_EQ(ui, !c.full);
        EXPECT_FLOAT_EQ(rainController->RainIntensity(), c.full ? 1.0f : 0.0f);
        // 120 s to 173 s: q = 1 - p, fore alpha min(0.6 - 0.6 q², 0.5), back twice that.
        const std::pair<float, float> frames[] = {{146.5f, 0.45f}, {160, 0.5f}};
        // At 146.5 s p = 26.5 / 53 = 0.5, so the front alpha is 0.6 - 0.6 * 0.25 = 0.45 and the
        // back 0.9. At 160 s the formula gives about 0.56, capped at 0.5. The alphas are expected
        // in the light form too, although its covers stay inactive.
        for (const auto& [t, alpha] : frames) {
            RunAt(t);
            EXPECT_NEAR(fore->Color().a, alpha, 1e-4) << t;
            EXPECT_NEAR(back->Color().a, std::min(2 * alpha, 1.0f), 1e-4) << t;
        }
        manager->Reset();
        EXPECT_FALSE(rain->ActiveSelf());
        EXPECT_FALSE(back->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(fore->GetGameObject()->ActiveSelf());
    }
}

// The fade ends 7 s before the song does, so 100 s puts its end at 93 s, ahead of its start at 120
// s. Its length is -27 s, and the block runs once with progress 1: min(0.6, 0.5) = 0.5.
TEST_F(YuNvAnomaly, ASongUnder127SecondsRunsTheCoverFadeOnce) {
    songLength = 100;
    auto provider = StartOn("Drizzle");
    RunAt(120);
    // Index 1 is the place of the cover fade in the list the provider builds; a change of that
    // order has to be followed here.
    EXPECT_TRUE(manager->Timings[1].Finished);
    EXPECT_NEAR(fore->Color().a, 0.5f, 1e-4) << "its final value, b clamped at 0";
}

// A win needs both grade B or better and a clear: the failed row has a B and still goes back to
// the main scene. The light form and a full form shown just because of Nightmare keep the ordinary
// ending.
TEST_F(YuNvAnomaly, TheEndingByGradeAndOutcome) {
    struct Case {
        const char* name;
        const char* difficulty;
        SummaryLevel grade;
        Judgements::ResultStatus status;
        bool nightmare;
        bool takesOver;
        std::vector<std::string> flow;
        bool marked;
    };
    // The video goes with a chart that the anomaly table assigns to DuvorudIzoAnomaliesProvider,
    // and the difficulty of the play is carried over to it.
    const char* const pv = "pv PV/DuvorudIzo 63b8512d-ac16-4026-bfee-1317d860ab82 Drizzle back to MainScene";
    const Case cases[] = {
        {"grade B cleared", "Drizzle", SummaryLevel::B, Judgements::ResultStatus::Clear, false, true, {"wait 1.5", pv}, true},
        {"grade S cleared", "Drizzle", SummaryLevel::S, Judgements::ResultStatus::Clear, false, true, {"wait 1.5", pv}, true},
        {"grade C", "Drizzle", SummaryLevel::C, Judgements::ResultStatus::Clear, false, true, {"wait 1.5", "scene MainScene"}, false},
        {"failed", "Drizzle", SummaryLevel::B, Judgements::ResultStatus::Failed, false, true, {"wait 1.5", "scene MainScene"}, false},
        {"light form", "Clear", SummaryLevel::S, Judgements::ResultStatus::Clear, false, false, {}, false},
        {"Nightmare, full form not due", "Clear", SummaryLevel::S, Judgements::ResultStatus::Clear, true, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        flow.clear();
        ModifierManager::ClearModifiers();
        ModifierManager::Set(Modifier::Nightmare, c.nightmare);
        auto provider = StartOn(c.difficulty);
        // Nightmare turns the full form on for Clear as well, yet that row expects no take-over.
        // The ending must therefore not rely on FullAnomalies alone.
        EXPECT_EQ(provider->FullAnomalies, c.difficulty != std::string("Clear") || c.nightmare) << "Nightmare shows the full form";
        Judgements::JudgeResult::Instance().Status = c.status;
        report.GradeInfo.second = c.grade;
        EXPECT_EQ(manager->HandleEndPlay(report), c.takesOver);
        EXPECT_EQ(flow, c.flow);
        // The mark carries the difficulty in its name. After a loss it is absent, so the full form
        // is due again on the next play.
        EXPECT_EQ(SavedMark(std::string("RainCity-") + c.difficulty), c.marked);
    }
}

} // namespace
