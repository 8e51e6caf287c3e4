// The first side story's two stages. Dovezevure: its gate (story chart, Honoka's default form, the
// Rei boss of the base difficulty, the song list's question), the torn colours, the label glitch
// and the hue jumps at chosen chart times, the glitch sound and the carry-over into the Rei chart
// three seconds into it, the record its end leaves and a retry back to the start. Rei: its gate,
// the carried numbers on the HUD, the factors, the scene objects at chosen chart times, the end
// (mark, story episode, title screen) and a retry back to the disguise.
#include "tests/src/Anomalies-Providers/ProviderFixture.h"

#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Providers/DovezevureAP.h"
#include "src/Anomalies/Providers/ReiAP.h"
#include "src/GraphicComponents/RainController.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Util/GameRules/GameRuleServices.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/render/postprocessing/PostProcessLayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEffects.h"

#include <cmath>

namespace {

using namespace Anomalies;
using Modifiers::Modifier;
using Modifiers::ModifierManager;
using ProviderTest::Level;

// Ids that SetUp enters in the catalogue. The carry-over test expects the play to move on to
// ReiClear, the Rei chart under the same base difficulty as the story chart.
constexpr const char* StoryChart = "b7d3e915-4a2c-4f08-8e61-c9a05f2d7b34";
constexpr const char* ReiClear = "rei-clear-chart";
constexpr const char* ReiCloudburst = "rei-cloudburst-chart";

Level Difficulty(const std::string& name) {
    Level level;
    level.Difficulty = name;
    return level;
}

// A track that only remembers what it was asked.
class FakeTrack final : public ProviderTrack {
public:
    // Held by reference: the caller's vector has to live longer than any call on the track. Tracks
    // made through LoadTrack share the fixture's flow, so their calls appear in order among the
    // other logged events.
    std::vector<std::string>& log;
    explicit FakeTrack(std::vector<std::string>& l) : log(l) {}
    void Start(float position, bool loop) override {
        // The position is cut to whole seconds, so "start 0" covers any start from 0 up to just
        // under 1 s.
        log.push_back("start " + std::to_string(static_cast<int>(position)) + (loop ? " loop" : ""));
    }
    void Stop() override { log.push_back("stop"); }
    void FadeToPresetVolume(float) override {}
    void Dispose() override { log.push_back("dispose"); }
};

// Replaces the play scene's services with lambdas that either store the last value in a member or
// append to flow. Tests drive a provider and then read those members, so nothing needs a real HUD,
// audio device or scene change.
class SideStoryFixture : public ProviderTest::ProviderFixture {
protected:
    void SetUp() override {
        ProviderFixture::SetUp();
        // Both songs need their charts here: the gate and the carry-over work from a difficulty
        // name to a chart, and "Clear_Story" belongs to the base difficulty "Clear".
        Catalogue({{DovezevureAP::SongID, {{"Clear", "dov-clear"}, {"Clear_Story", StoryChart}}},
                   {ReiAP::SongID, {{"Clear", ReiClear}, {"Cloudburst", ReiCloudburst}}}});
        auto& s = ProviderServices::Current();
        // Reads the member at the time of the call, so a test may change character after SetUp and
        // the next IsEnabled sees it.
        s.SweetDreamCharacter = [this] { return character; };
        s.PlayTitle = [this] { return title; };
        s.SetPlayTitle = [this](const std::string& text, std::optional<Engine::Color> colour) {
            title = text;
            titleColour = colour;
        };
        // The four display handlers are kept as they are handed over, and tests call them the way
        // a HUD would. An empty function means that no handler is installed, which is how the
        // retry and the direct Rei play are checked.
        s.SetProgressBarValHandler = [this](std::function<float(float)> h) { progress = std::move(h); };
        s.SetScoreValueHandler = [this](std::function<std::int64_t()> h) { score = std::move(h); };
        s.SetAccValHandler = [this](std::function<float()> h) { accuracy = std::move(h); };
        s.SetComboCountHandler = [this](std::function<std::int32_t()> h) { combo = std::move(h); };
        s.SetComboCaption = [this](const std::string& text) { caption = text; };
        s.LoadTrack = [this](const std::string& uri) -> std::shared_ptr<ProviderTrack> {
            flow.push_back("load " + uri);
            return std::make_shared<FakeTrack>(flow);
        };
        s.CarryIntoChart = [this](const std::string& chart) { flow.push_back("carry into " + chart); };
        s.SetPlayUIVisible = [this](bool v) { ui = v; };
        s.SongLength = [this] { return songLength; };
        // Rei needs the other song's title for its disguise, so the two titles must differ.
        s.SongTitle = [](const std::string& song) {
            return song == DovezevureAP::SongID ? std::string("Tidewater Signal") : std::string("Rei");
        };
        s.SetSakuraHitEffects = [this](bool on) { sakura = on; };
        s.SkipLeadIn = [this] { flow.push_back("no lead-in"); };
        // Runs the action at once instead of waiting, so the whole end sequence is in flow when
        // HandleEndPlay returns. The delay is cut to three characters: 1 s gives "1.000000" and is
        // logged as "wait 1.0".
        s.WaitForMusicDone = [this](float delay, std::function<void()> action) {
            flow.push_back("wait " + std::to_string(delay).substr(0, 3));
            action();
        };
        s.OpenEpisodeOnTitle = [this](const std::string& episode) { flow.push_back("title opens " + episode); };
        s.ReturnToStartup = [this] { flow.push_back("startup"); };
    }
    // The hand-over between the two stages lives in static members, which outlast every provider
    // and fixture. Without this reset a later test would start with the record of an earlier one,
    // and Rei would install its score, accuracy and combo handlers when it should not.
    void TearDown() override {
        DovezevureAP::HasLastRecord = false;
        DovezevureAP::LastScore = 0;
        DovezevureAP::LastAcc = 0;
        DovezevureAP::LastCombo = 0;
        DovezevureAP::LastProgress = 0;
        // A FakeTrack left here would still refer to this fixture's flow, so it has to go before
        // the fixture is destroyed.
        DovezevureAP::TransitionClipPlayer.reset();
        DovezevureAP::TransitionClipPosition = -1;
        // JudgeResult is a singleton too, and a finished status would otherwise reach the next
        // test.
        Judgements::JudgeResult::Instance().Status = Judgements::ResultStatus::None;
        ProviderFixture::TearDown();
    }

    // GoogleTest builds a new fixture for each test, so these starting values hold at the start of
    // every test, though not of every row in a table loop.
    std::pair<std::string, std::string> character{"honoka", "default"};
    // Two spaces part the song's title from the difficulty label. The glitch and the disguise
    // rewrite only one side of that gap, and the expected strings below depend on it.
    std::string title = "Tidewater Signal  Clear_Story";
    std::optional<Engine::Color> titleColour;
    std::function<float(float)> progress;
    std::function<std::int64_t()> score;
    std::function<float()> accuracy;
    std::function<std::int32_t()> combo;
    std::string caption;
    std::vector<std::string> flow;
    bool ui = true;
    bool sakura = false;
    float songLength = 180;
};

// ---- Dovezevure ----

class DovezevureAnomaly : public SideStoryFixture {
protected:
    void SetUp() override {
        SideStoryFixture::SetUp();
        auto* cameraObject = Engine::GameObject::Create("Camera");
        layer = cameraObject->AddComponent<Engine::PostProcessLayer>();
        // Switched off first, so that finding it enabled after the start proves that the provider
        // did it.
        layer->SetEnabled(false);
        filters = cameraObject->AddComponent<Filters::FilterManager>();
        // The manager reaches the camera's components through this list, so it must be filled
        // before a provider starts.
        manager->OuterResources = {cameraObject};
        volume = AddResource("PostProcess", false);
        foreCanvas = AddResource("ForeCanvas", false);
        uiCamera = AddResource("AdditionalUICamera", false);
    }
    // The chart is chosen by the "_Story" ending and set before Start, because the start already
    // depends on which chart is playing. The provider is returned so that tests can read its
    // fields and call Step themselves.
    std::shared_ptr<DovezevureAP> StartOn(const std::string& difficulty) {
        PlayChart(difficulty.ends_with("_Story") ? StoryChart : "dov-clear", difficulty);
        auto provider = std::make_shared<DovezevureAP>();
        Start(provider, Difficulty(difficulty));
        return provider;
    }
    // Frames of 1/60 s of the provider's own step from t0 to t1.
    void Frames(const std::shared_ptr<DovezevureAP>& provider, float t0, float t1) {
        // The end is exclusive: a following call that begins at this t1 does not play the same
        // moment twice. Each frame first moves the chart time, then gives the provider its own
        // step, since timings and per-frame counters advance separately.
        for (float t = t0; t < t1; t += 1.0f / 60) {
            RunAt(t);
            provider->Step(1.0f / 60);
        }
    }
    // One beat lasts 60 / 148 ≈ 0.405 s, and everything lies 8 ms early. Beat 204 is 82.703 −
    // 0.008 ≈ 82.695 s.
    float Beat(float b) const { return 60.0f / 148.0f * b - 0.008f; }

    Engine::PostProcessLayer* layer = nullptr;
    Filters::FilterManager* filters = nullptr;
    Engine::GameObject* volume = nullptr;
    Engine::GameObject* foreCanvas = nullptr;
    Engine::GameObject* uiCamera = nullptr;
};

TEST_F(DovezevureAnomaly, FullFormOnStoryChartsWithHonokaUntilReiIsBeaten) {
    // enabled is the gate's answer and full is the form it remembers. They differ in one row,
    // where the boss is beaten: the gate refuses, yet the form stays available for Nightmare.
    struct Case {
        const char* name;
        const char* difficulty;
        std::pair<std::string, std::string> character;
        std::set<std::string> marks;
        bool enabled;
        bool full;
    };
    const Case cases[] = {
        {"story chart with Honoka", "Clear_Story", {"honoka", "default"}, {}, true, true},
        {"another form of Honoka", "Clear_Story", {"honoka", "dream"}, {}, false, false},
        {"another character", "Clear_Story", {"susan", "default"}, {}, false, false},
        {"plain chart", "Clear", {"honoka", "default"}, {}, false, false},
        // Refused, but a Nightmare play still shows the visual form.
        {"Rei beaten at the base difficulty", "Clear_Story", {"honoka", "default"}, {"rei-Clear"}, false, true},
        {"Rei beaten only lower", "Clear_Story", {"honoka", "default"}, {"rei-Cloudburst"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks from the row before would otherwise still close the gate.
        FreshSave();
        SetMarks(c.marks);
        character = c.character;
        DovezevureAP provider;
        // This call has to come before the check of fullAnomaly, because the gate sets that field
        // while it decides.
        EXPECT_EQ(provider.IsEnabled(Difficulty(c.difficulty)), c.enabled);
        EXPECT_EQ(provider.fullAnomaly, c.full);
        EXPECT_EQ(provider.AllowedModifiers(), Util::GameRules::ModifierUtils::BasicWithGarden);
        EXPECT_TRUE(provider.DisallowedModifiers().empty());
    }
}

TEST_F(DovezevureAnomaly, TheSongListAsksTheAnomalyVersionRule) {
    // Captured by reference in the rule below, so changing this local later changes the answer
    // without installing the rules again.
    bool firstTry = false;
    Util::GameRules::GameRuleServices rules;
    rules.CurrentDifficulty = [] { return std::string("Clear"); };
    rules.IsModifierOn = [](Util::GameRules::Modifier m) { return m == Util::GameRules::Modifier::SweetDream; };
    rules.ChartIdOf = [](const std::string&, const std::string&) { return std::optional<std::string>("dov-clear"); };
    rules.HasAchievedStatus = [&](const std::string&, const std::vector<Util::GameRules::SummaryStatus>&) {
        return firstTry;
    };
    Util::GameRules::GameRuleServices::Install(std::move(rules));
    bool alive = true;
    ProviderServices::Current().SongSelectionAlive = [&] { return alive; };
    DovezevureAP provider;
    EXPECT_FALSE(provider.IsEnabled(Difficulty("Clear")));
    firstTry = true;
    EXPECT_TRUE(provider.IsEnabled(Difficulty("Clear"))) << "asked from the song list, even on a plain chart";
    alive = false;
    EXPECT_FALSE(provider.IsEnabled(Difficulty("Clear"))) << "in the play scene the chart decides";
    // Removes the rules whose lambdas refer to locals of this test. The checks above are EXPECTs,
    // which do not return early, so this line is reached even when one of them fails.
    Util::GameRules::GameRuleServices::Install({});
}

TEST_F(DovezevureAnomaly, OnlyStoryChartsGetTimings) {
    EXPECT_TRUE(StartOn("Clear")->BuildTimings().empty());
    EXPECT_EQ(StartOn("Clear_Story")->BuildTimings().size(), 7u);
}

TEST_F(DovezevureAnomaly, ColoursTearAndTheLabelGlitchesAtChosenTimes) {
    auto provider = StartOn("Clear_Story");
    ASSERT_TRUE(layer->Enabled());
    ASSERT_TRUE(volume->ActiveSelf());
    EXPECT_FLOAT_EQ(provider->ChromaticAberration->intensity.value, 0.01f);
    EXPECT_FLOAT_EQ(provider->ColorGrading->hueShift.value, -0.01f);
    // Beat 200 to 204 (Out Circ): aberration 0.01 → 1, hue −0.01 → −82.
    RunAt(Beat(199));
    // One beat before the tear the value must still be untouched, which shows that the tween does
    // not begin early.
    EXPECT_FLOAT_EQ(provider->ChromaticAberration->intensity.value, 0.01f);
    RunAt(Beat(204));
    EXPECT_NEAR(provider->ChromaticAberration->intensity.value, 1.0f, 1e-5);
    EXPECT_NEAR(provider->ColorGrading->hueShift.value, -82.0f, 1e-3);
    // From beat 204 the label is green and the bar shows 0.8 of the progress.
    EXPECT_TRUE(provider->glitching);
    ASSERT_TRUE(titleColour.has_value());
    EXPECT_EQ(titleColour->g, 1.0f);
    EXPECT_EQ(titleColour->r, 0.0f);
    ASSERT_TRUE(progress);
    // 0.8 × 0.5 = 0.4. The handler also stores what it shows in LastProgress, and that stored
    // value is where Rei's bar begins.
    EXPECT_FLOAT_EQ(progress(0.5f), 0.4f);
    EXPECT_FLOAT_EQ(DovezevureAP::LastProgress, 0.4f);
    // The label glitch: "Clear <1..12>[+]" after the title, new every 0.1 to 0.4 s.
    std::set<std::string> labels;
    // 600 frames are 10 s. With at most 0.4 s per label there are about 25 changes among 24
    // possible labels, so more than 4 different ones is a loose bound that random picks will meet.
    // Only Step runs here; the chart time stays at beat 204.
    for (int frame = 0; frame < 600; ++frame) {
        provider->Step(1.0f / 60);
        ASSERT_TRUE(title.starts_with("Tidewater Signal  Clear ")) << title;
        const std::string tail = title.substr(std::string("Tidewater Signal  Clear ").size());
        const bool plus = tail.ends_with("+");
        // stoi throws on a tail that does not start with a number, which also fails the test.
        const int level = std::stoi(plus ? tail.substr(0, tail.size() - 1) : tail);
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 12);
        labels.insert(tail);
        // The countdown may pass zero by up to one frame before it is set again, hence the lower
        // bound of −1/60 rather than 0.
        EXPECT_GE(provider->glitchTick, -1.0f / 60);
        EXPECT_LE(provider->glitchTick, 0.4f);
    }
    EXPECT_GT(labels.size(), 4u) << "the label keeps changing";
    // Hue jumps of 40 to 100 either way, each more than 20 from the glitch value before.
    const float hue = provider->ColorGrading->hueShift.value;
    EXPECT_GE(std::abs(hue), 40.0f);
    EXPECT_LE(std::abs(hue), 100.0f);
    // Beat 328: the hue stops jumping, the UI camera draws the canvas.
    RunAt(Beat(328));
    EXPECT_TRUE(provider->stopHueShifting);
    EXPECT_TRUE(uiCamera->ActiveSelf());
    EXPECT_TRUE(foreCanvas->ActiveSelf());
    // Seven beats after the jumping stops, both effects are back at the faint values they had at
    // the start.
    RunAt(Beat(335));
    EXPECT_NEAR(provider->ChromaticAberration->intensity.value, 0.01f, 1e-5);
    EXPECT_NEAR(provider->ColorGrading->hueShift.value, -0.01f, 1e-3);
}

TEST_F(DovezevureAnomaly, TheGlitchSoundCarriesThePlayIntoReiOnce) {
    // Turned off beforehand, so that the check at the end shows the carry-over switching it on.
    ModifierManager::Set(Modifier::SweetDream, false);
    auto provider = StartOn("Clear_Story");
    // The clip is loaded and stopped at the start of the play, so it is ready but silent until its
    // moment.
    EXPECT_EQ(flow, (std::vector<std::string>{"load resources:///Anomalies/rei_glitch", "stop"}));
    flow.clear();
    // Frames stops short of 143.13 s, the moment the sound begins, so nothing may be logged yet.
    Frames(provider, 142.5f, 143.13f);
    EXPECT_TRUE(flow.empty());
    Frames(provider, 143.13f, 146.0f);
    EXPECT_EQ(flow, std::vector<std::string>{"start 0"});
    // Three seconds after 143.13 s is 146.13 s, which lies in this stretch and not in the one
    // before. The remaining frames up to 148 s would show a second carry-over if there were one.
    Frames(provider, 146.0f, 148.0f);
    EXPECT_EQ(flow, (std::vector<std::string>{"start 0", std::string("carry into ") + ReiClear}))
        << "the Rei chart of the base difficulty, once";
    EXPECT_TRUE(ModifierManager::IsOn(Modifier::SweetDream));
    EXPECT_TRUE(ModifierManager::Cache(Modifier::SweetDream));
    EXPECT_TRUE(DovezevureAP::TransitionClipPlayer) << "the sound plays on into the Rei chart";
}

TEST_F(DovezevureAnomaly, NightmareShowsTheFormWithoutSoundOrCarryOver) {
    // The mark closes the normal gate but leaves the full form, and Nightmare then starts the
    // provider for its looks only. Both lines are needed before StartOn.
    SetMarks({"rei-Clear"});
    ModifierManager::Set(Modifier::Nightmare, true);
    auto provider = StartOn("Clear_Story");
    ASSERT_TRUE(AnomaliesManager::NightmareOnly);
    EXPECT_FALSE(provider->IsImmerseModeEnabled());
    flow.clear();
    // This stretch covers both the sound at 143.13 s and the carry-over at 146.13 s.
    Frames(provider, 143.0f, 150.0f);
    EXPECT_TRUE(flow.empty());
    EXPECT_FALSE(uiCamera->ActiveSelf());
    EXPECT_FALSE(manager->HandleEndPlay(report)) << "the ordinary result screen";
    EXPECT_FALSE(DovezevureAP::HasLastRecord);
}

TEST_F(DovezevureAnomaly, TheEndLeavesTheRecordForRei) {
    struct Case {
        const char* name;
        float hp;
        std::int32_t combo;
        std::int32_t recorded;
    };
    // Below 0 hit points the record holds them rounded half to even.
    const Case cases[] = {
        {"alive", 40, 123, 123}, {"-2.5 hit points", -2.5f, 50, -2}, {"-3.5 hit points", -3.5f, 50, -4},
        {"-0.4 hit points", -0.4f, 50, 0}, {"-7.6 hit points", -7.6f, 50, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The combo counts only while hit points are not negative: 50 at −2.5 gives −2, and at
        // −3.5 gives −4. Rounding halves away from zero would give −3 for the first. A negative
        // record is how Rei's combo recognises a lost play.
        EXPECT_EQ(DovezevureAP::RecordCombo(c.combo, c.hp), c.recorded);
    }
    auto provider = StartOn("Clear_Story");
    EXPECT_TRUE(manager->HandleEndPlay(report)) << "no result screen: the carry-over goes on";
    const auto& result = Judgements::JudgeResult::Instance();
    EXPECT_TRUE(DovezevureAP::HasLastRecord);
    EXPECT_EQ(DovezevureAP::LastScore, result.Score());
    EXPECT_FLOAT_EQ(DovezevureAP::LastAcc, result.Accuracy());
    // Cleared by hand so that the last check can tell whether the plain chart's end writes a
    // record of its own.
    DovezevureAP::HasLastRecord = false;
    EXPECT_FALSE(StartOn("Clear")->HandleGameEnd(report)) << "a plain chart ends as usual";
    EXPECT_FALSE(DovezevureAP::HasLastRecord);
}

TEST_F(DovezevureAnomaly, ARetryGoesBackToTheStart) {
    auto provider = StartOn("Clear_Story");
    RunAt(Beat(300));
    provider->Step(1.0f / 60);
    // Makes sure the play is deep in the glitch before the reset; otherwise the checks below could
    // pass with nothing to undo.
    ASSERT_TRUE(provider->fastGlitch);
    manager->Reset();
    EXPECT_EQ(title, "Tidewater Signal  Clear_Story");
    EXPECT_FALSE(titleColour.has_value());
    EXPECT_FALSE(provider->glitching);
    EXPECT_FALSE(provider->stopHueShifting);
    EXPECT_FALSE(provider->fastGlitch);
    EXPECT_EQ(provider->glitchTick, 0.0f);
    EXPECT_FLOAT_EQ(provider->ChromaticAberration->intensity.value, 0.01f);
    EXPECT_FLOAT_EQ(provider->ColorGrading->hueShift.value, -0.01f);
    // The handler is taken away as well, so the bar shows the plain progress until the glitch
    // comes round again.
    EXPECT_FALSE(progress);
}

// ---- Rei ----

class ReiAnomaly : public SideStoryFixture {
protected:
    void SetUp() override {
        SideStoryFixture::SetUp();
        // Rei's own title, which the disguise must replace at the start and the play gives back at
        // beat 320.
        title = "Rei  Clear";
        rain = AddResource("Rain", false);
        rainController = rain->AddComponent<GraphicComponents::RainController>();
        backdrop = AddResource("YN-BackgroundCover", false);
        backdropImage = backdrop->AddComponent<Engine::Image>();
        honoka = AddResource("Honoka-Cut", false);
        honoka->AddComponent<Engine::Image>();
        honokaBurn = honoka->AddComponent<Engine::BurnEffect>();
        auto* render = AddResource("BackRenderImage", false);
        renderImage = render->AddComponent<Engine::RawImage>();
        burn = render->AddComponent<Engine::BurnEffect>();
        auto* cameraObject = Engine::GameObject::Create("Camera");
        filters = cameraObject->AddComponent<Filters::FilterManager>();
        manager->OuterResources = {cameraObject};
    }
    std::shared_ptr<ReiAP> StartOn(const std::string& difficulty) {
        // Any name other than "Cloudburst" plays the Clear chart.
        PlayChart(difficulty == "Cloudburst" ? ReiCloudburst : ReiClear, difficulty);
        auto provider = std::make_shared<ReiAP>();
        Start(provider, Difficulty(difficulty));
        return provider;
    }
    // A timing beat with or without the 0.588 s.
    static float Beat(float b, bool plus = false) { return 0.3f * b + (plus ? 0.588f : 0.0f); }
    // Writes the same statics that the end of a Dovezevure play leaves. Call it before StartOn,
    // because the start takes the record and clears its flag.
    void CarryOver(std::int64_t s, float acc, std::int32_t c, float p) {
        DovezevureAP::HasLastRecord = true;
        DovezevureAP::LastScore = s;
        DovezevureAP::LastAcc = acc;
        DovezevureAP::LastCombo = c;
        DovezevureAP::LastProgress = p;
    }

    Engine::GameObject* rain = nullptr;
    GraphicComponents::RainController* rainController = nullptr;
    Engine::GameObject* backdrop = nullptr;
    Engine::Image* backdropImage = nullptr;
    Engine::GameObject* honoka = nullptr;
    Engine::BurnEffect* honokaBurn = nullptr;
    Engine::RawImage* renderImage = nullptr;
    Engine::BurnEffect* burn = nullptr;
    Filters::FilterManager* filters = nullptr;
};

TEST_F(ReiAnomaly, RefusedOnceTheBossIsBeatenThere) {
    struct Case {
        const char* difficulty;
        std::set<std::string> marks;
        bool enabled;
    };
    // A mark at Clear also closes the lower Cloudburst, while a mark at Cloudburst leaves Clear
    // open.
    const Case cases[] = {
        {"Clear", {}, true},
        {"Clear", {"rei-Clear"}, false},
        {"Cloudburst", {"rei-Clear"}, false},
        {"Clear", {"rei-Cloudburst"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        FreshSave();
        SetMarks(c.marks);
        ReiAP provider;
        EXPECT_EQ(provider.IsEnabled(Difficulty(c.difficulty)), c.enabled);
        EXPECT_EQ(provider.AllowedModifiers(), Util::GameRules::ModifierUtils::Basic);
    }
}

TEST_F(ReiAnomaly, StartsDisguisedAsTheDovezevurePlay) {
    CarryOver(600000, 0.9f, 80, 0.7f);
    std::vector<std::string> sound;
    // Logs to its own vector, so that flow shows only what the Rei start itself asks for.
    DovezevureAP::TransitionClipPlayer = std::make_shared<FakeTrack>(sound);
    auto provider = StartOn("Clear");
    EXPECT_EQ(title, "Tidewater Signal  Clear");
    EXPECT_FALSE(DovezevureAP::HasLastRecord) << "the record is taken";
    // The sound is stopped before it is disposed of, and the static pointer is then emptied, so
    // this start ends the clip that the other chart left playing.
    EXPECT_EQ(sound, (std::vector<std::string>{"stop", "dispose"}));
    EXPECT_FALSE(DovezevureAP::TransitionClipPlayer);
    EXPECT_EQ(caption, "HONOKA");
    EXPECT_TRUE(ui);
    EXPECT_EQ(flow, std::vector<std::string>{"no lead-in"});
    EXPECT_TRUE(renderImage->GetGameObject()->ActiveSelf());
    // The image is active but almost clear at an alpha of 1/255, ready for the fade-in near beat
    // 144.
    EXPECT_NEAR(renderImage->Color().a, 1.0f / 255, 1e-6);
    EXPECT_FLOAT_EQ(rainController->RainIntensity(), 1.0f);
    // An ASSERT, because calling an empty std::function throws.
    ASSERT_TRUE(score && accuracy && combo && progress);
    // The carried numbers with nothing played yet.
    EXPECT_EQ(score(), 600000);
    EXPECT_FLOAT_EQ(progress(0.0f), 0.7f);
    EXPECT_TRUE(provider->IsImmerseModeEnabled());
}

// The whole hand-over on one play scene's manager: the Dovezevure story play runs to its glitch
// sound and ends; the Rei chart then starts from what it left.
TEST_F(ReiAnomaly, TakesOverWhatTheDovezevurePlayLeft) {
    // Reuses the camera that this fixture's SetUp made and adds what the Dovezevure stage needs.
    // The scene objects must be there before that stage starts.
    auto* cameraObject = manager->OuterResources.front();
    cameraObject->AddComponent<Engine::PostProcessLayer>();
    AddResource("PostProcess", false);
    AddResource("ForeCanvas", false);
    AddResource("AdditionalUICamera", false);
    PlayChart(StoryChart, "Clear_Story");
    auto dovezevure = std::make_shared<DovezevureAP>();
    Start(dovezevure, Difficulty("Clear_Story"));
    // Past beat 204 the bar shows 0.8 of the progress; the glitch sound starts at 143.13 s.
    RunAt(60.0f / 148 * 205);
    ASSERT_TRUE(progress);
    // 0.8 × 0.9 = 0.72. The call matters beyond the check: it stores 0.72 in LastProgress, and as
    // the handler is not called again before the end, that is the value Rei picks up.
    EXPECT_FLOAT_EQ(progress(0.9f), 0.72f);
    flow.clear();
    RunAt(143.2f);
    EXPECT_EQ(flow, std::vector<std::string>{"start 0"});
    EXPECT_TRUE(manager->HandleEndPlay(report));
    ASSERT_TRUE(DovezevureAP::HasLastRecord);
    const auto& result = Judgements::JudgeResult::Instance();
    flow.clear();
    // Emptied so that the handler found after the Rei start must be Rei's own.
    progress = nullptr;
    // The Rei chart of the base difficulty, in the next play scene.
    auto rei = StartOn("Clear");
    EXPECT_EQ(flow, (std::vector<std::string>{"stop", "dispose", "no lead-in"}))
        << "the glitch sound ends with the Rei chart's start";
    EXPECT_FALSE(DovezevureAP::TransitionClipPlayer);
    EXPECT_FALSE(DovezevureAP::HasLastRecord);
    ASSERT_TRUE(progress && score && accuracy && combo);
    EXPECT_FLOAT_EQ(progress(0.0f), 0.72f) << "the bar goes on where the Dovezevure play left it";
    // Both parts come from the same JudgeResult singleton: the record copied its score at the end
    // of the first play, and Rei adds the current one, so the sum is twice that score.
    EXPECT_EQ(score(), 2 * result.Score()) << "the carried score plus the own";
    EXPECT_EQ(title, "Tidewater Signal  Clear");
}

TEST_F(ReiAnomaly, DisplayHandlersMixTheCarriedAndTheOwnValues) {
    CarryOver(500000, 0.8f, 40, 0.6f);
    // Never started, so no timing moves the factors and each row sets all four itself.
    ReiAP rei;
    struct Case {
        const char* name;
        float resultFactor, realResultFactor, progressFactor, realProFactor;
        float progress, clock;
        float shownProgress;
        std::int64_t ownScore, shownScore;
        float ownAcc, shownAcc;
    };
    const Case cases[] = {
        // The song's start: the carried progress and accuracy alone.
        {"lead-in", 1, 1, 1, 1, 0.3f, 0, 0.6f, 0, 500000, 1, 0.8f},
        // Half-way: accuracy r = 1 × (1 − 90/180) = 0.5.
        {"half-way", 1, 1, 0.5f, 1, 0.5f, 90, 0.8f, 300000, 800000, 1, 0.9f},
        // After beat 448 the carried result is gone and the own weighs 0.3.
        {"carried gone", 0, 0.3f, 0, 0.2f, 0.9f, 150, 0.18f, 400000, 120000, 0.5f, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rei.resultFactor = c.resultFactor;
        rei.realResultFactor = c.realResultFactor;
        rei.progressFactor = c.progressFactor;
        rei.realProFactor = c.realProFactor;
        // Carried progress × progressFactor plus own progress × realProFactor. Half-way: 0.6 × 0.5
        // + 0.5 × 1 = 0.8. Carried gone: 0.9 × 0.2 = 0.18. At clock 0 the own 0.3 is left out and
        // 0.6 is shown.
        EXPECT_NEAR(rei.ProgressValue(c.progress, c.clock), c.shownProgress, 1e-6);
        // Each score has its own factor: 500000 + 300000 = 800000 half-way, and 400000 × 0.3 =
        // 120000 once the carried part is gone.
        EXPECT_EQ(rei.ScoreValue(c.ownScore), c.shownScore);
        // The carried share r shrinks with the clock and the own accuracy takes the rest.
        // Half-way: 0.8 × 0.5 + 1 × 0.5 = 0.9. With r = 0 only the own is left: 0.5 × 0.3 = 0.15.
        EXPECT_NEAR(rei.AccuracyValue(c.ownAcc, c.clock, 180), c.shownAcc, 1e-6);
    }
}

TEST_F(ReiAnomaly, TheComboContinuesOrCountsHitsAfterALostDovezevurePlay) {
    // combo restarts at each break, while missesAndBads and hits are totals since the start. A
    // rise in missesAndBads is what marks a break.
    struct Step {
        std::int32_t combo, missesAndBads, hits, shown;
    };
    struct Case {
        const char* name;
        std::int32_t lastCombo;
        std::vector<Step> steps;
    };
    // After a lost play the first break does not clear the number: 4 hits show −2 + 4 = 2, the
    // first miss leaves 2, and two more hits give −2 + 6 = 4. Only the second miss brings 0, and
    // from there the ordinary combo is shown.
    const Case cases[] = {
        {"carried on until a break", 80, {{0, 0, 0, 80}, {5, 0, 5, 85}, {0, 1, 5, 0}, {3, 1, 8, 3}}},
        // Ended at −2 hit points: c = −2; hits count on from it until the next break.
        {"lost Dovezevure play", -2, {{4, 0, 4, 2}, {0, 1, 4, 2}, {2, 1, 6, 4}, {0, 2, 6, 0}, {1, 2, 7, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DovezevureAP::LastCombo = c.lastCombo;
        // One provider serves all steps of a row, because it remembers the breaks seen so far.
        ReiAP rei;
        for (const Step& s : c.steps) {
            EXPECT_EQ(rei.ComboValue(s.combo, s.missesAndBads, s.hits), s.shown)
                << s.combo << " " << s.missesAndBads << " " << s.hits;
        }
    }
}

TEST_F(ReiAnomaly, PlayedDirectlyOnlyTheProgressBarIsHandled) {
    // Only the progress is set and HasLastRecord stays false, which is what makes this a direct
    // play.
    DovezevureAP::LastProgress = 0.25f;
    StartOn("Clear");
    EXPECT_FALSE(score);
    EXPECT_FALSE(accuracy);
    EXPECT_FALSE(combo);
    ASSERT_TRUE(progress);
    EXPECT_FLOAT_EQ(progress(0.5f), 0.25f) << "at the song's start the carried value";
}

TEST_F(ReiAnomaly, SceneObjectsAndFactorsAtChosenTimes) {
    CarryOver(1000, 0.9f, 10, 0.5f);
    auto provider = StartOn("Clear");
    // Beat 59 is 17.7 s and beat 64 is 19.2 s, so the play UI is hidden just before it returns.
    RunAt(Beat(59));
    EXPECT_FALSE(ui);
    RunAt(Beat(64));
    EXPECT_TRUE(ui);
    RunAt(Beat(144, true) + 0.5f);
    EXPECT_NEAR(renderImage->Color().a, 1.0f, 1e-5);
    RunAt(Beat(159, true));
    // The burn must be under way here, or the zero checked after beat 160 would prove nothing.
    EXPECT_GT(burn->TransitionRate(), 0.0f);
    RunAt(Beat(160, true));
    RunAt(Beat(176, true));
    EXPECT_NEAR(provider->progressFactor, 0.5f, 1e-5);
    EXPECT_NEAR(burn->TransitionRate(), 0.0f, 1e-6) << "beat 160's reset";
    RunAt(Beat(288, true));
    EXPECT_TRUE(sakura);
    RunAt(Beat(320, true));
    EXPECT_FALSE(sakura);
    // The disguise ends here: the title shows the song's own name.
    EXPECT_EQ(title, "Rei  Clear");
    RunAt(Beat(344, true));
    EXPECT_TRUE(rain->ActiveSelf());
    RunAt(Beat(350, true));
    // From here the bar ignores the carried progress and shows only a fifth of the own, as in the
    // "carried gone" row above.
    EXPECT_NEAR(provider->progressFactor, 0.0f, 1e-5);
    EXPECT_NEAR(provider->realProFactor, 0.2f, 1e-5);
    RunAt(Beat(440, true));
    EXPECT_FLOAT_EQ(rainController->RainIntensity(), 0.4f);
    RunAt(Beat(448, true));
    EXPECT_NEAR(provider->resultFactor, 0.0f, 1e-5);
    EXPECT_NEAR(provider->realResultFactor, 0.3f, 1e-5);
    // By beat 516 (155.388 s) the own values count in full again.
    RunAt(Beat(516, true));
    EXPECT_NEAR(provider->realProFactor, 1.0f, 1e-5);
    EXPECT_NEAR(provider->realResultFactor, 1.0f, 1e-5);
    RunAt(Beat(576, true));
    EXPECT_TRUE(backdrop->ActiveSelf());
    EXPECT_TRUE(honoka->ActiveSelf());
    EXPECT_FALSE(ui);
    RunAt(Beat(576, true) + 1);
    EXPECT_TRUE(sakura);
    // The cut-in burns even after the play has ended.
    RunAt(Beat(584, true) + 2, Judgements::ResultStatus::Clear);
    EXPECT_NEAR(honokaBurn->TransitionRate(), 1.0f, 1e-5);
    EXPECT_NEAR(backdropImage->Color().a, 0.0f, 1e-5);
    EXPECT_FALSE(sakura);
}

TEST_F(ReiAnomaly, ScreenFiltersByDifficultyAndNightmare) {
    struct Case {
        const char* name;
        const char* difficulty;
        bool nightmare;
        bool ripples;
        bool firstGlitch;
    };
    const Case cases[] = {
        {"Clear", "Clear", false, false, true},
        {"Cloudburst", "Cloudburst", false, true, true},
        {"Nightmare after the boss", "Cloudburst", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        if (c.nightmare) {
            SetMarks({std::string("rei-") + c.difficulty});
        }
        ModifierManager::ClearModifiers();
        ModifierManager::Set(Modifier::Nightmare, c.nightmare);
        StartOn(c.difficulty);
        const auto has = [&](const char* name) { return filters->Filters.count(name) > 0; };
        // The first check asks for all three ripples and the second for any of them. Together they
        // rule out a row where only some are present.
        EXPECT_EQ(has("rp1") && has("rp2") && has("rp3"), c.ripples);
        EXPECT_EQ(has("rp1") || has("rp2") || has("rp3"), c.ripples);
        // One FilterManager serves all rows, so the last row, which expects no rg0, also shows
        // that none stays behind from the row before.
        EXPECT_EQ(has("rg0"), c.firstGlitch);
        // Numbered names: the gray scale of k = 16 and the radial glow of k = 0.
        for (const char* name : {"vg0", "gs_00", "gs_016", "gs_048", "vg_16", "sw32", "rg_10", "rg_148", "rg_152",
                                 "cg192", "cg208", "cg2", "cg4", "rg_248", "rg_280", "te", "go", "rg320", "ar",
                                 "go432", "rg432", "ar2", "sw_f", "rg512", "cu"}) {
            EXPECT_TRUE(has(name)) << name;
        }
        // Filter beats lie at 0.3 b + 0.62 s; the first glitch ends at 1.8 s.
        const struct {
            const char* name;
            float start, end;
        } windows[] = {{"vg0", 0.62f, 19.82f}, {"gs_016", 24.62f, 26.42f}, {"cu", 156.62f, 178.22f}};
        for (const auto& w : windows) {
            EXPECT_NEAR(filters->Filters.at(w.name)->startTime, w.start, 1e-4) << w.name;
            EXPECT_NEAR(filters->Filters.at(w.name)->endTime, w.end, 1e-4) << w.name;
        }
        if (c.firstGlitch) {
            EXPECT_NEAR(filters->Filters.at("rg0")->endTime, 1.8f, 1e-5);
        }
    }
}

TEST_F(ReiAnomaly, ARetryGoesBackToTheDisguise) {
    auto provider = StartOn("Clear");
    // Beat 580 comes after the cut-in at 576, so the rain, the backdrop, the title and the factors
    // have all changed and the reset has something to undo.
    RunAt(Beat(580, true));
    manager->Reset();
    EXPECT_EQ(provider->progressFactor, 1.0f);
    EXPECT_EQ(provider->realProFactor, 1.0f);
    EXPECT_EQ(provider->resultFactor, 1.0f);
    EXPECT_EQ(provider->realResultFactor, 1.0f);
    EXPECT_EQ(provider->comboBreakCount, 0);
    EXPECT_FALSE(rain->ActiveSelf());
    EXPECT_FLOAT_EQ(rainController->RainIntensity(), 1.0f);
    EXPECT_FALSE(backdrop->ActiveSelf());
    EXPECT_FALSE(honoka->ActiveSelf());
    EXPECT_EQ(honokaBurn->TransitionRate(), 0.0f);
    EXPECT_EQ(burn->TransitionRate(), 0.0f);
    EXPECT_NEAR(renderImage->Color().a, 1.0f / 255, 1e-6);
    // A retry brings back the disguise and not Rei's own title, because the play starts over from
    // its first stage.
    EXPECT_EQ(title, "Tidewater Signal  Clear");
    EXPECT_FALSE(sakura);
}

TEST_F(ReiAnomaly, TheEndMarksTheBossAndOpensTheEpisodeFromTheTitleScreen) {
    struct Case {
        const char* name;
        const char* difficulty;
        bool nightmare;
        bool takesOver;
        std::vector<std::string> flow;
    };
    const Case cases[] = {
        {"Clear", "Clear", false, true, {"wait 1.0", "title opens story.side.1.6", "startup"}},
        {"Cloudburst", "Cloudburst", false, true, {"wait 1.0", "title opens story.side.1.6", "startup"}},
        {"Nightmare after the boss", "Clear", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        if (c.nightmare) {
            // Nightmare takes the provider without its own end only when the gate refuses it, so
            // the mark has to be saved before the start.
            SetMarks({"rei-Clear"});
        }
        ModifierManager::ClearModifiers();
        ModifierManager::Set(Modifier::Nightmare, c.nightmare);
        auto provider = StartOn(c.difficulty);
        // Drops what the start logged, so flow holds the end sequence alone.
        flow.clear();
        // One beat after the rain starts at 344, so that the Nightmare row has rain to stop.
        RunAt(Beat(345, true));
        EXPECT_EQ(manager->HandleEndPlay(report), c.takesOver);
        EXPECT_EQ(flow, c.flow);
        if (!c.nightmare) {
            // The same mark the gate reads: once "rei-Clear" is saved, IsEnabled refuses both Rei
            // charts and the Dovezevure story chart.
            EXPECT_TRUE(SavedMark(std::string("rei-") + c.difficulty));
        } else {
            EXPECT_FALSE(rain->ActiveSelf()) << "the rain stops with the ordinary end";
            EXPECT_FALSE(provider->IsImmerseModeEnabled());
        }
    }
}

} // namespace
