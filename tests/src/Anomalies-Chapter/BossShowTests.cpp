// The full form of the "zidazodaveve" boss charts on the real filters, particle templates and bloom
// settings, with a fake song clock: the filters' values at chosen beats, the bloom and lens dirt,
// the particle objects and their shared states, the HUD states, the particle controllers frame by
// frame and what a retry leaves.
#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Providers/RegnParticles.h"
#include "src/Anomalies/Providers/ZidazodaveveAP.h"
#include "src/General/Catalogue/BeatmapObject.h"

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/postprocessing/PostProcessEffects.h"
#include "engine/render/postprocessing/PostProcessLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Anomalies;
using Anomalies::Filters::FilterManager;

constexpr float Frame = 1.0f / 60;
// Converts a beat of the chart to song seconds at 174.17 beats a minute: beat 302 gives 302 * 60 /
// 174.17, about 104.04 s. The tests name moments in beats, while the filter manager and the
// timings are handed seconds.
float T(float beat) { return beat * 60 / 174.17f; }

// Builds a camera with the filter manager and a post-process object, and records what the provider
// asks of its hooks. The hooks and the controllers' states are static and outlive a test, so SetUp
// installs them and TearDown puts them back.
class BossShow : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = Frame});
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
        AnomaliesManager::NightmareOnly = false;
        auto* camera = Engine::GameObject::Create("Camera");
        manager = camera->AddComponent<FilterManager>();
        // The fake song lasts 200 s, about beat 580, so the last beat checked here, 476 at about
        // 164 s, still lies inside it.
        manager->SongLength = [] { return 200.0f; };
        // The layer starts disabled and the volume below starts inactive, so finding both on after
        // Initialize shows that the provider switched them on.
        camera->AddComponent<Engine::PostProcessLayer>()->SetEnabled(false);
        volume = Engine::GameObject::Create("PostProcess");
        volume->SetActive(false);
        resources = {{"Camera", camera}, {"PostProcess", volume}};
        auto& s = ZidazodaveveAP::Current();
        s.PlayHudState = [this](const std::string& state) { hud.push_back(state); };
        s.LoadTemplate = [this](const std::string& uri) {
            loaded.push_back(uri);
            const std::string path = uri.substr(std::string("resources:///").size());
            return std::function<Engine::GameObject*()>([path] { return Engine::Templates::Instantiate(path); });
        };
    }
    void TearDown() override {
        // The hooks capture this fixture, so they must go before it is destroyed; otherwise a
        // later call would reach a dead object.
        ZidazodaveveAP::Current() = {};
        AnomaliesManager::NightmareOnly = false;
        // These values are static, and set-up or the timings move them away from their starting
        // values. Without the reset the next test would inherit the last phase of this one.
        DreamRainControler::State = 0;
        RegnParticleControler::State = 0;
        TrailParticleControler::State = 0;
        TrailParticleControler::Brightness = 1;
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
    }
    // A full play on a locked difficulty, set up.
    void Start(ZidazodaveveAP& provider) {
        General::Catalogue::BeatmapObject::DifficultyObject level;
        level.Difficulty = "Sprinkle";
        // The result is not used: the call is made for what it leaves in the provider, and it
        // comes before Initialize, as in the reduced-form test below.
        provider.IsEnabled(level);
        provider.Initialize(resources);
    }
    // Steps through the span frame by frame, then updates once more at exactly `to`. Adding Frame
    // repeatedly would otherwise stop up to one frame short, about 0.05 beat, which is enough to
    // shift a value read in the middle of a short ramp.
    void Play(float from, float to) {
        for (float t = from; t <= to; t += Frame) manager->FrameUpdate(t, Frame);
        manager->FrameUpdate(to, Frame);
    }
    // Reads the value the last FrameUpdate left. An unknown filter name, or a value that does not
    // hold a float, throws and fails the test instead of returning a default.
    float FloatAt(const std::string& filter, const std::string& value) {
        return std::get<float>(manager->Filters.at(filter)->Value(value).currentValue);
    }
    // Runs the timings as the anomaly engine does, each once its time has come.
    static void RunTimings(std::vector<AnomaliesTimings>& timings, float time) {
        // Entries run in list order, not by start time. When one call jumps over many beats, every
        // entry already due runs in that call, and where two set the same value the later one in
        // the list wins.
        for (auto& t : timings) {
            if (t.Finished || time < t.StartTime) continue;
            // A zero duration marks a one-shot. It is handled apart because the division below
            // would have no meaningful result.
            if (t.Duration == 0) {
                t.StateFunction(0);
                t.Finished = true;
                continue;
            }
            // Progress is clamped so that a ramp jumped over still lands on its end. One that
            // starts at 10 s and lasts 4 s, first seen at 20 s, would have progress 2.5; it gets
            // 1, runs once with the final value and is finished.
            const float p = std::min(1.0f, (time - t.StartTime) / t.Duration);
            t.StateFunction(Util::EaseUtils::GetEasedProgress(p, t.EaseType, t.EasePress));
            if (p >= 1) t.Finished = true;
        }
    }
    // Lets the same list play again after a retry. Without it the entries that ran before the
    // retry would be skipped as finished.
    static void Rearm(std::vector<AnomaliesTimings>& timings) {
        for (auto& t : timings) t.Finished = false;
    }
    FilterManager* manager = nullptr;
    Engine::GameObject* volume = nullptr;
    AnomalyResources resources;
    std::vector<std::string> hud;
    std::vector<std::string> loaded;
};

TEST_F(BossShow, SetUpTurnsOnTheBloomAndLoadsTheParticleTemplates) {
    std::vector<std::string> textures;
    ZidazodaveveAP::Current().LoadTexture = [&](const std::string& uri) {
        textures.push_back(uri);
        // An empty texture pointer is enough here: set-up must carry on with it, and only the
        // requested address is checked.
        return std::shared_ptr<Engine::Texture>();
    };
    ZidazodaveveAP provider;
    Start(provider);
    EXPECT_EQ(loaded, (std::vector<std::string>{"resources:///Anomalies/Regn/DreamRain",
                                                "resources:///Anomalies/Regn/RegnParticles",
                                                "resources:///Anomalies/Regn/TrailParticle"}));
    EXPECT_EQ(textures, (std::vector<std::string>{"resources:///Anomalies/Regn/circles"}));
    ASSERT_NE(provider.bloom, nullptr);
    EXPECT_TRUE(provider.bloom->active);
    EXPECT_TRUE(provider.bloom->enabled.value);
    EXPECT_FLOAT_EQ(provider.bloom->intensity.value, 0.1f);
    EXPECT_FLOAT_EQ(provider.bloom->threshold.value, 0.6f);
    EXPECT_TRUE(provider.bloom->fastMode.value);
    EXPECT_EQ(provider.bloom->color.value, (Engine::Color{0.8f, 0.7f, 1, 1}));
    EXPECT_FALSE(provider.bloom->dirtTexture.overrideState) << "the dirt waits for beat 30";
    EXPECT_TRUE(provider.PostProcess.Layer->Enabled());
    EXPECT_TRUE(volume->ActiveSelf());
    EXPECT_EQ(DreamRainControler::State, -1);
    EXPECT_EQ(RegnParticleControler::State, -1);
    EXPECT_EQ(TrailParticleControler::State, -1);
    EXPECT_EQ(manager->Filters.size(), 12u);
    EXPECT_EQ(provider.BuildTimings().size(), 42u);
}

TEST_F(BossShow, AMissingTemplateOrTextureFailsSetUp) {
    ZidazodaveveAP::Current().LoadTexture = [](const std::string& uri) -> std::shared_ptr<Engine::Texture> {
        throw std::runtime_error("missing " + uri);
    };
    ZidazodaveveAP provider;
    // The exception from the texture hook must come out of Initialize and not be swallowed on the
    // way.
    EXPECT_THROW(Start(provider), std::runtime_error);
    ZidazodaveveAP::Current().LoadTexture = nullptr;
    ZidazodaveveAP::Current().LoadTemplate = nullptr;
    // Clearing the registry makes the second provider prove that its own set-up registers the
    // templates, since none are left from the first attempt.
    Engine::Templates::Clear();
    // Without an installed loader the engine's own templates answer; they are registered by set-up.
    ZidazodaveveAP again;
    EXPECT_NO_THROW(Start(again));
}

TEST_F(BossShow, FilterValuesAtChosenBeats) {
    struct Case {
        float beat;
        const char* filter;
        const char* value;
        float expected;
    };
    const Case cases[] = {
        {1, "o", "_Intensity", 0.5f},
        {30.5f, "sw0", "_Intensity", 0.06f},
        {30.5f, "sw0", "_Position", 0.3f},
        {165.25f, "fe", "_Intensity", -0.025f}, // In Quad: a quarter of the way at half time
        {301.25f, "fe1", "_Intensity", -0.025f},
        {166.5f, "sw1", "_Position", 0.3f},
        {302.5f, "sw2", "_Intensity", 0.04f},
        {366.5f, "sw3", "_Position", 0.3f},
        {118, "gs0", "_Intensity", 0.3f},
        {255, "gs1", "_Intensity", 0.85f},
        {270, "gs1", "_Intensity", 0.7f},
        {282.5f, "rg0", "_Radius", 0.02f},
        {288.5f, "rg1", "_Opacity", 0.3f},
        {230.5f, "ct", "_Opacity", 0.5f},
        {231.5f, "ct", "_Scale", 2.25f}, // Smoothstep: half-way at half time
        {234, "ct", "_Scale", 2},
        {252, "ct", "_Scale", 0.75f},
        {252.5f, "ct", "_Opacity", 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.beat) + " " + c.filter + c.value);
        // A fresh pipeline and provider for each case: controls retire once passed.
        manager->Filters.clear();
        // The lists of active controls are emptied together with the filters, so that nothing from
        // the previous case's provider is still updated in this one.
        manager->ActiveFilters.clear();
        manager->ActiveCustomFilters.clear();
        ZidazodaveveAP provider;
        Start(provider);
        // Late cases play only the last ten seconds, about 29 beats, to keep the run short: beat
        // 118 plays from 30.65 s to 40.65 s. Beats under 40 start at 0, because beat 1 minus ten
        // seconds would be a negative song time.
        Play(c.beat < 40 ? 0 : T(c.beat) - 10, T(c.beat));
        EXPECT_NEAR(FloatAt(c.filter, c.value), c.expected, 2e-3f);
    }
}

TEST_F(BossShow, TimingsDriveBloomDirtParticlesAndHud) {
    ZidazodaveveAP provider;
    Start(provider);
    auto timings = provider.BuildTimings();
    for (const auto& t : timings) EXPECT_FALSE(t.PlayWhenever);
    // One row is the whole expected state at a beat, not just what changed there, so a value that
    // should hold through a phase is checked again in each row.
    struct Step {
        float beat;
        float intensity;
        bool dirt;
        int dream, regn, trail;
        float brightness;
        bool rainLives, regnLives, trailLives;
    };
    // Rows must stay in rising beat order, because one timing list runs through them all and
    // finished entries do not run again. Intensities written as fractions are points part of the
    // way along a ramp: 1.5 + 3.5 * 5 / 6 is about 4.417, five sixths of the way from 1.5 to 5.
    const Step steps[] = {
        {0.5f, 0.1f, false, 0, -1, -1, 1, true, false, false},
        {28, 0.1f, false, 1, -1, -1, 1, true, false, false},
        {30.5f, 2, true, 2, -1, -1, 1, true, false, false},
        {54.5f, 0.5f, true, 2, -1, -1, 1, true, false, false},
        {56, 0, false, 2, -1, -1, 1, true, false, false},
        {61, 0, false, -1, -1, -1, 1, true, false, false},
        {104.5f, 1.4f, true, -1, -1, -1, 1, true, false, false},
        {134.5f, 0.4f, true, -1, -1, -1, 1, true, false, false},
        {167, 2.25f, false, -1, 0, -1, 1, true, true, false},
        {200, 3.75f, false, -1, 0, -1, 1, true, true, false},
        {229, 1.5f + 3.5f * 5 / 6, false, -1, 1, -1, 1, true, true, false},
        {232, 2.5f, false, -1, 1, -1, 1, true, true, false},
        {243, 0, false, -1, 1, -1, 1, true, false, false},
        {255.5f, 2, true, -1, 1, -1, 1, true, false, false},
        {295.5f, 5.5f / 9, true, -1, 1, -1, 1, true, false, false},
        {303, 1.5f, true, -1, 1, 0, 1, true, false, true},
        {333.5f, 0.3f, true, -1, 1, 0, 0.5f, true, false, true},
        {359, 0.6f, true, -1, 1, 1, 1, true, false, true},
        {368, 1.3f, true, -1, 1, 2, 2.5f, true, false, true},
        {426, 1.05f, true, -1, 1, 4, 1.5f, true, false, true},
        {450, 0.75f, true, -1, 1, 5, 1.5f, true, false, true},
        {476, 0, true, -1, 1, 5, 1, true, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.beat);
        RunTimings(timings, T(s.beat));
        EXPECT_NEAR(provider.bloom->intensity.value, s.intensity, 1e-4f);
        EXPECT_EQ(provider.bloom->dirtTexture.overrideState, s.dirt);
        EXPECT_EQ(DreamRainControler::State, s.dream);
        EXPECT_EQ(RegnParticleControler::State, s.regn);
        EXPECT_EQ(TrailParticleControler::State, s.trail);
        EXPECT_NEAR(TrailParticleControler::Brightness, s.brightness, 1e-4f);
        // The dream rain goes by its own controller, which runs in frames this test does not run.
        EXPECT_EQ(provider.rain.IsAlive(), s.rainLives);
        // The regn and trail objects go without any frame being run, and their states do not
        // change with them: at beat 243 the regn state is still 1, and at beat 476 the trail state
        // is still 5.
        EXPECT_EQ(provider.regnParticle.IsAlive(), s.regnLives);
        EXPECT_EQ(provider.trailRain.IsAlive(), s.trailLives);
    }
    EXPECT_FLOAT_EQ(provider.bloom->dirtIntensity.value, 3.2f);
    EXPECT_TRUE(provider.bloom->dirtIntensity.overrideState);
    // The whole list is compared after the last row, so a HUD state sent twice or out of order
    // fails, even if the final one is right.
    EXPECT_EQ(hud, (std::vector<std::string>{"HidePlayUI2", "ShowPlayUI2", "HidePlayUI2"}));
}

TEST_F(BossShow, ControllersFollowTheirSharedStates) {
    // No provider is set up in this test, so the templates have to be registered by hand before
    // they can be instantiated.
    RegnParticles::RegisterTemplates();
    auto* dream = Engine::Templates::Instantiate(RegnParticles::DreamRain);
    auto* regn = Engine::Templates::Instantiate(RegnParticles::Regn);
    auto* trail = Engine::Templates::Instantiate(RegnParticles::Trail);
    auto* dreamSystem = dream->GetComponent<Engine::ParticleSystem>();
    auto* regnSystem = regn->GetComponent<Engine::ParticleSystem>();
    auto* trailSystem = trail->GetComponent<Engine::ParticleSystem>();

    DreamRainControler::State = 1;
    RegnParticleControler::State = 1;
    TrailParticleControler::State = 1;
    TrailParticleControler::Brightness = 3;
    Engine::Application::RunFrames(1);
    EXPECT_FLOAT_EQ(dreamSystem->Main().startLifetime.max, 8.8f);
    // State 1 stops the emission but leaves the object in place; removing it takes −1, as checked
    // at the end.
    EXPECT_EQ(regnSystem->Emission().rateOverTime, 0);
    EXPECT_FLOAT_EQ(trailSystem->Main().startLifetime.max, 3.5f);
    EXPECT_FLOAT_EQ(trailSystem->CustomData().custom1[0].constant, 3) << "the brightness reaches the shader";

    // The dream rain thins out by 5 % of the way to none a frame and drifts towards (−3, −1).
    const float rate = dreamSystem->Emission().rateOverTime;
    DreamRainControler::State = 2;
    // The easing is counted in frames, so the number run here sets the expected values. After two
    // frames 0.95 * 0.95 = 0.9025 of the rate is left, and the drift has covered 0.0975 of its
    // way: −0.2925 and −0.0975.
    Engine::Application::RunFrames(2);
    EXPECT_NEAR(dreamSystem->Emission().rateOverTime, rate * 0.95f * 0.95f, 1e-3f);
    const auto& z = dreamSystem->VelocityOverLifetime().z;
    EXPECT_NEAR(z.constantMin, -3 * (1 - 0.95f * 0.95f), 1e-5f);
    EXPECT_NEAR(z.constantMax, -1 * (1 - 0.95f * 0.95f), 1e-5f);
    EXPECT_FLOAT_EQ(dreamSystem->CustomData().custom1[0].constant, 1);
    EXPECT_TRUE(dreamSystem->SubEmitters().enabled);

    // State 2 moves and turns the trail and hands over to state 3 within the same frame.
    TrailParticleControler::State = 2;
    // Read just before the frame, because the expected rate is a step from this value: 2 % of the
    // remaining way to 16, so a rate of 10 would become 10.12.
    const float trailRate = trailSystem->Emission().rateOverTime;
    Engine::Application::RunFrames(1);
    EXPECT_EQ(TrailParticleControler::State, 3);
    const Engine::Vector3 at = trail->GetTransform()->Position();
    EXPECT_EQ(at, (Engine::Vector3{2, 8, 0}));
    const Engine::Vector3 forward = trail->GetTransform()->Rotation() * Engine::Vector3{0, 0, 1};
    EXPECT_NEAR(forward.z, -1, 1e-5f) << "turned half about its vertical axis";
    EXPECT_FLOAT_EQ(trailSystem->ForceOverLifetime().x.constant, 7);
    EXPECT_FLOAT_EQ(trailSystem->ForceOverLifetime().z.constant, 17);
    EXPECT_FLOAT_EQ(trailSystem->Main().startLifetime.max, 1.1f);
    EXPECT_NEAR(trailSystem->Emission().rateOverTime, trailRate + (16 - trailRate) * 0.02f, 1e-4f);

    TrailParticleControler::State = 5;
    // The speed eases by 1.5 % of the way to 0.06 a frame, so its old value is needed: 1 would
    // become 0.9859. The emission rate, in contrast, jumps straight to 3.
    const float speed = trailSystem->VelocityOverLifetime().speedModifier.constant;
    Engine::Application::RunFrames(1);
    EXPECT_EQ(trailSystem->Emission().rateOverTime, 3);
    EXPECT_NEAR(trailSystem->VelocityOverLifetime().speedModifier.constant, speed + (0.06f - speed) * 0.015f, 1e-5f);
    EXPECT_FLOAT_EQ(trailSystem->ForceOverLifetime().x.constant, 0);
    EXPECT_FLOAT_EQ(trailSystem->ForceOverLifetime().z.constant, 10);
    EXPECT_EQ(trail->GetTransform()->Position(), (Engine::Vector3{0, 7, 0}));
    EXPECT_TRUE(trailSystem->SubEmitters().enabled);

    // −1 tells every live instance to go.
    const Engine::Ref<Engine::GameObject> refs[] = {dream, regn, trail};
    DreamRainControler::State = -1;
    RegnParticleControler::State = -1;
    TrailParticleControler::State = -1;
    Engine::Application::RunFrames(2);
    for (const auto& ref : refs) EXPECT_FALSE(ref.IsAlive());
}

// A retry after beat 302: the trail object vanishes a frame later and comes back when the song
// passes beat 302 again.
TEST_F(BossShow, RetryRemovesTheParticlesAndTheSongMakesThemAgain) {
    ZidazodaveveAP provider;
    Start(provider);
    auto timings = provider.BuildTimings();
    // A single jump to beat 310 runs every entry due by then, including the one at beat 302 that
    // creates the trail.
    RunTimings(timings, T(310));
    const Engine::Ref<Engine::GameObject> first = provider.trailRain;
    const Engine::Ref<Engine::GameObject> rain = provider.rain;
    ASSERT_TRUE(first.IsAlive());
    const float intensity = provider.bloom->intensity.value;

    provider.Reset();
    // The list is rearmed, not rebuilt, so the same entries must work again on the same provider
    // after Reset.
    Rearm(timings);
    EXPECT_FALSE(rain.IsAlive()) << "the dream rain goes at once";
    EXPECT_TRUE(first.IsAlive());
    Engine::Application::RunFrames(2);
    EXPECT_FALSE(first.IsAlive());
    EXPECT_FLOAT_EQ(provider.bloom->intensity.value, intensity) << "the bloom keeps its last value";
    EXPECT_FLOAT_EQ(TrailParticleControler::Brightness, 1);

    // Beat 301 is just short of the trail's entry, so this shows that Reset and the earlier beats
    // do not bring the trail back by themselves.
    RunTimings(timings, T(301));
    EXPECT_FALSE(provider.trailRain.IsAlive());
    RunTimings(timings, T(302.5f));
    EXPECT_TRUE(provider.trailRain.IsAlive());
    EXPECT_EQ(TrailParticleControler::State, 0);
}

TEST_F(BossShow, ReducedFormWithNightmareRunsTheFullShowWithoutImmersion) {
    ZidazodaveveAP::Current().NightmareOn = [] { return true; };
    ZidazodaveveAP provider;
    General::Catalogue::BeatmapObject::DifficultyObject level;
    // Start is not used because it fixes the difficulty to "Sprinkle". With "Clear" it is the
    // Nightmare hook that brings the full set, hence the same 42 timings and 12 filters as in the
    // full form.
    level.Difficulty = "Clear";
    provider.IsEnabled(level);
    provider.Initialize(resources);
    EXPECT_TRUE(provider.FullAnomalies);
    EXPECT_TRUE(AnomaliesManager::NightmareOnly);
    EXPECT_FALSE(provider.IsImmerseModeEnabled());
    EXPECT_EQ(provider.BuildTimings().size(), 42u);
    EXPECT_EQ(manager->Filters.size(), 12u);
}

} // namespace
