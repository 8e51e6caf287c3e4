// The RainCity anomaly: its gate (Downpour, boss mark, the key song's grade), the colour dips, the
// bright foggy Dance look at chosen chart times, a retry back to the start's look, and the end of
// the play (boss launch, return on failure, Nightmare only).
#include "tests/src/Anomalies-Providers/ProviderFixture.h"

#include "src/Anomalies/Providers/RainCityAnomaliesProvider.h"
#include "src/Judgements/JudgeResult.h"

#include "engine/render/Fog2D.h"
#include "engine/render/postprocessing/PostProcessLayer.h"

namespace {

using namespace Anomalies;
using Modifiers::Modifier;
using Modifiers::ModifierManager;
using ProviderTest::Level;

// A larger number is a worse grade. The gate test lets 5 and 6 through and stops 7, so C is the
// last passing grade.
constexpr std::int32_t GradeB = 5, GradeC = 6, GradeF = 7;

// Builds a catalogue with the played song, the song whose grade opens the gate and the song
// launched at the end. Scene changes, launches and sounds all go to one list, so their order is
// checked as well as their content.
class RainCityAnomaly : public ProviderTest::ProviderFixture {
protected:
    void SetUp() override {
        ProviderFixture::SetUp();
        camera = Engine::GameObject::Create("Camera");
        layer = camera->AddComponent<Engine::PostProcessLayer>();
        layer->SetEnabled(false);
        manager->OuterResources = {camera};
        volume = AddResource("PostProcess", false);
        // No song here has a chart of difficulty "Special". The end-of-play test relies on that
        // for its case without a boss chart.
        Catalogue({{"rain-city", {{"Drizzle", "e69b4e77-ccb2-4694-ba88-7209ed097783"}, {"Cloudburst", "858f698c-4bd9-40f0-aa8b-793021e0c550"}}},
                   {"key-song", {{"Drizzle", "2cfa74ee-7e6d-4ebf-8f0a-e7cfb3a7e94c"}, {"Cloudburst", "key-cloudburst"}}},
                   {"yunv", {{"Drizzle", "yunv-drizzle"}, {"Cloudburst", "375f0d93-82e2-4350-9b46-98c3dd836305"}}}});
        auto& services = ProviderServices::Current();
        services.RunSceneBlack = [this](const std::string& scene) { flow.push_back("scene " + scene); };
        services.LaunchChart = [this](const std::string& chart, const std::string& loading, const std::string& back) {
            flow.push_back("launch " + chart + " " + loading + " back to " + back);
        };
        services.PlaySound = [this](const std::string& name, ProviderServices::SoundPreset) { flow.push_back("sound " + name); };
    }
    void TearDown() override {
        // The judge result is a single shared instance that the base fixture leaves alone, so a
        // Clear or Failed set by one test would carry into the next.
        Judgements::JudgeResult::Instance().Status = Judgements::ResultStatus::None;
        ProviderFixture::TearDown();
    }
    // Only the difficulty is filled in. The chart id stays empty, so what is tested with this
    // level cannot depend on it.
    static Level Difficulty(const std::string& name) {
        Level level;
        level.Difficulty = name;
        return level;
    }
    // The loader gets its chart before Start, so the provider can already look it up while it is
    // prepared. The id is the Drizzle chart's whatever difficulty is passed.
    std::shared_ptr<RainCityAnomaliesProvider> StartOn(const std::string& difficulty) {
        PlayChart("e69b4e77-ccb2-4694-ba88-7209ed097783", difficulty);
        auto provider = std::make_shared<RainCityAnomaliesProvider>();
        Start(provider, Difficulty(difficulty));
        return provider;
    }

    Engine::GameObject* camera = nullptr;
    Engine::PostProcessLayer* layer = nullptr;
    Engine::GameObject* volume = nullptr;
    std::vector<std::string> flow;
};

TEST_F(RainCityAnomaly, GateByDownpourBossMarkAndTheKeySongsGrade) {
    struct Case {
        const char* name;
        bool downpour;
        std::set<std::string> marks;
        std::optional<std::int32_t> keyGrade;
        bool enabled;
    };
    // B and C open the gate and F closes it, which fixes the limit between 6 and 7. Either boss
    // mark closes it, although the level asked about is Drizzle each time.
    const Case cases[] = {
        {"grade C with Downpour", true, {}, GradeC, true},
        {"without Downpour", false, {}, GradeC, false},
        {"grade B", true, {}, GradeB, true},
        {"grade F", true, {}, GradeF, false},
        {"no record", true, {}, std::nullopt, false},
        {"boss mark", true, {"RainCity-Drizzle"}, GradeC, false},
        {"harder boss mark", true, {"RainCity-Cloudburst"}, GradeC, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The save is renewed before the marks are set, because SetMarks only adds marks and never
        // removes those of an earlier case.
        FreshSave();
        SetMarks(c.marks);
        ClearRecords();
        if (c.keyGrade) {
            Record("2cfa74ee-7e6d-4ebf-8f0a-e7cfb3a7e94c", *c.keyGrade);
        }
        ModifierManager::ClearModifiers();
        ModifierManager::Set(Modifier::Downpour, c.downpour);
        RainCityAnomaliesProvider provider;
        EXPECT_EQ(provider.IsEnabled(Difficulty("Drizzle")), c.enabled);
    }
    RainCityAnomaliesProvider provider;
    EXPECT_EQ(provider.DisallowedModifiers(), (std::vector<Modifier>{Modifier::AutoPlay, Modifier::SweetDream}));
    EXPECT_TRUE(provider.AllowedModifiers().empty());
}

TEST_F(RainCityAnomaly, DipsThenTheBrightFoggyDanceLookAndARetryBringsTheStartBack) {
    Record("2cfa74ee-7e6d-4ebf-8f0a-e7cfb3a7e94c", GradeC);
    ModifierManager::Set(Modifier::Downpour, true);
    // AutoPlay is on the disallowed list. It is switched on here so that the check after the start
    // can show the modifier rule turning it off.
    ModifierManager::Set(Modifier::AutoPlay, true);
    ModifierManager::SetCache();
    auto provider = StartOn("Drizzle");
    EXPECT_FALSE(ModifierManager::IsOn(Modifier::AutoPlay));
    EXPECT_TRUE(layer->Enabled());
    EXPECT_TRUE(volume->ActiveSelf());
    // The fixture put only the post-processing layer on the camera, so the fog found here was
    // added by the provider's start.
    auto* fog = camera->GetComponent<Engine::Fog2D>();
    ASSERT_NE(fog, nullptr);
    // Eases out quickly and then slows down: 0.5 gives 0.875 and 0.25 gives about 0.578.
    const auto cubicOut = [](float x) { return 1 - (1 - x) * (1 - x) * (1 - x); };
    struct Frame {
        float t;
        float saturation, brightness;
        bool fogOn;
        float density;
        bool dance;
    };
    // The dip is linear, 1.5 s down to -100 and 1.5 s back. From 56.467 brightness takes 10 s and
    // fog 20 s, so five seconds in they are at 0.5 and 0.25 of their way: brightness 87.5, density
    // about 0.578. By 80 both have finished.
    const Frame frames[] = {
        {0, 0.01f, 0.01f, false, 0, false},
        {42.328f + 0.75f, -50, 0.01f, false, 0, false},
        {42.328f + 1.5f, -100, 0.01f, false, 0, false},
        {42.328f + 2.25f, -50, 0.01f, false, 0, false},
        {47 + 3, 0, 0.01f, false, 0, false},
        {56.467f, 0, 0, true, 0, true},
        {61.467f, 0, 100 * cubicOut(0.5f), true, cubicOut(0.25f), true},
        {80, 0, 100, true, 1, true},
    };
    for (const Frame& f : frames) {
        RunAt(f.t);
        EXPECT_NEAR(provider->ColorGrading->saturation.value, f.saturation, 1e-3) << f.t;
        EXPECT_NEAR(provider->ColorGrading->brightness.value, f.brightness, 1e-3) << f.t;
        // Contrast is held to the brightness column because the two move together throughout.
        EXPECT_NEAR(provider->ColorGrading->contrast.value, f.brightness, 1e-3) << f.t;
        EXPECT_EQ(fog->Enabled(), f.fogOn) << f.t;
        EXPECT_NEAR(fog->Density(), f.density, 1e-4) << f.t;
        // The Dance look is set in the cache alone. The player's own switch must stay off, which
        // the next check confirms on each frame.
        EXPECT_EQ(ModifierManager::Cache(Modifier::Dance), f.dance) << f.t;
        EXPECT_FALSE(ModifierManager::IsOn(Modifier::Dance)) << "the switches still say off";
    }
    // The last frame left full brightness, full fog and the Dance look, so the reset has each of
    // them to undo.
    manager->Reset();
    EXPECT_TRUE(layer->Enabled()) << "the retry plays with the post-processing again";
    EXPECT_TRUE(volume->ActiveSelf());
    EXPECT_FALSE(fog->Enabled());
    EXPECT_FLOAT_EQ(fog->Density(), 0);
    EXPECT_FALSE(ModifierManager::Cache(Modifier::Dance)) << "the plain note look comes back";
    // The resting value is 0.01, not 0, the same as in the first frame of the table.
    EXPECT_FLOAT_EQ(provider->ColorGrading->brightness.value, 0.01f);
    // 57 lies just past the 56.467 start of the bright part, so the look must return if the script
    // runs afresh.
    RunAt(57);
    EXPECT_TRUE(ModifierManager::Cache(Modifier::Dance)) << "and the script runs again";
}

TEST_F(RainCityAnomaly, TheEndOfThePlayLaunchesTheBossOrGoesBack) {
    struct Case {
        const char* name;
        const char* difficulty;
        bool nightmareOnly;
        Judgements::ResultStatus status;
        bool takesOver;
        std::vector<std::string> flow;
    };
    // The boss chart is picked by difficulty: Cloudburst and Drizzle each find their own, while
    // Special finds none and the normal result flow goes on. A failure returns to the main scene,
    // and a Nightmare-only run does nothing even when cleared.
    const Case cases[] = {
        {"cleared", "Cloudburst", false, Judgements::ResultStatus::Clear, true,
         {"launch 375f0d93-82e2-4350-9b46-98c3dd836305 PlayLoadingPrefab back to MainScene",
          "sound UI_Buttons_Pack2\\Button_28_Pack2"}},
        {"cleared on Drizzle", "Drizzle", false, Judgements::ResultStatus::Clear, true,
         {"launch yunv-drizzle PlayLoadingPrefab back to MainScene", "sound UI_Buttons_Pack2\\Button_28_Pack2"}},
        {"no boss chart of the difficulty", "Special", false, Judgements::ResultStatus::Clear, false, {}},
        {"failed", "Cloudburst", false, Judgements::ResultStatus::Failed, true, {"scene MainScene"}},
        {"Nightmare only", "Cloudburst", true, Judgements::ResultStatus::Clear, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flow.clear();
        // A launch switches Downpour off, so it has to be set again for each case or the last
        // check would compare a leftover.
        ModifierManager::Set(Modifier::Downpour, true);
        ModifierManager::Set(Modifier::Dance, true);
        // The id stays the Cloudburst chart's even in the Drizzle case, so the launch of
        // "yunv-drizzle" shows that the difficulty decides and not the id.
        PlayChart("858f698c-4bd9-40f0-aa8b-793021e0c550", c.difficulty);
        Judgements::JudgeResult::Instance().Status = c.status;
        AnomaliesManager::NightmareOnly = c.nightmareOnly;
        // This provider is never prepared or initialised, so handling the end must not rely on
        // anything the start sets up.
        RainCityAnomaliesProvider provider;
        EXPECT_EQ(provider.HandleGameEnd(report), c.takesOver);
        AnomaliesManager::NightmareOnly = false;
        EXPECT_EQ(flow, c.flow);
        // The launch must be the first entry, ahead of its button sound. In the other cases
        // Downpour has to be left on.
        const bool launched = !c.flow.empty() && c.flow.front().starts_with("launch");
        EXPECT_EQ(ModifierManager::IsOn(Modifier::Downpour), !launched) << "the boss plays without Downpour";
    }
}

} // namespace
