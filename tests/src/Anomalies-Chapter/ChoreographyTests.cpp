// The chapter songs' screen-filter choreographies on the real filters and a fake song clock: which
// filters each prepares, the values at chosen beats, the bloom and particle states, the HUD cues,
// the FirstTry gate and what a retry keeps.
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Filters/Filters.h"
#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Providers/ContrastyAngelesAP.h"
#include "src/Anomalies/Providers/MeltovtNecrosysAP.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Anomalies/Providers/ShuuNoHazamaAP.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/GameLock/GameLockSources.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/GraphicComponents/SceneComponents/SceneComponents.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/platform/Platform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/postprocessing/PostProcessEffects.h"
#include "engine/render/postprocessing/PostProcessLayer.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace Anomalies;
using Anomalies::Filters::BaseFilter;
using Anomalies::Filters::FilterManager;
using Engine::Color;
using Engine::Vector4;

constexpr float Frame = 1.0f / 60;

class WideScreen final : public Engine::DisplayInfoBackend {
public:
    int ScreenWidth() const override { return 2400; }
    int ScreenHeight() const override { return 1080; }
    float Dpi() const override { return 96; }
    double RefreshRate() const override { return 60; }
    Engine::Rect SafeArea() const override { return {0, 0, 2400, 1080}; }
};

class Records final : public GameLock::SaveSource {
public:
    std::map<std::string, GameLock::ChartRecord> records;
    std::optional<GameLock::ChartRecord> GetRecord(std::string_view chartId) const override {
        const auto it = records.find(std::string(chartId));
        return it == records.end() ? std::nullopt : std::optional(it->second);
    }
};

class Choreography : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
        Engine::Platform::SetDisplayInfoBackend(std::make_shared<WideScreen>());
        Charts::BeatmapLoader::Delay = 0;
        AnomaliesManager::NightmareOnly = false;
        auto* camera = Engine::GameObject::Create("Camera");
        manager = camera->AddComponent<FilterManager>();
        camera->AddComponent<Engine::PostProcessLayer>();
        resources = {{"Camera", camera}, {"PostProcess", Engine::GameObject::Create("PostProcess")}};
        manager->SongLength = [] { return 100.0f; };
        manager->SongSamples = [this] { return std::span<const float>(samples); };
        ProviderServices::Current().SetPlayUIVisible = [this](bool visible) {
            hud.push_back(visible ? "show" : "hide");
        };
    }
    void TearDown() override {
        ProviderServices::Current() = {};
        ContrastyAngelesAP::Current() = {};
        GameLock::InstallSave(nullptr);
        Engine::Platform::SetDisplayInfoBackend(nullptr);
        GraphicComponents::PersParticle::State = 0;
        Engine::Application::Shutdown();
    }
    // The song's amplitude from here on (every sample at half of it).
    void Loudness(float amplitude) { samples.assign(64, amplitude / 2); }
    BaseFilter& Filter(const std::string& name) { return *manager->Filters.at(name); }
    // Plays the song clock from `from` to `to` seconds in frames (values follow their controls).
    void Play(float from, float to) {
        for (float t = from; t <= to; t += Frame) manager->FrameUpdate(t, Frame);
        manager->FrameUpdate(to, Frame);
    }
    float FloatAt(const std::string& filter, const std::string& value) {
        return std::get<float>(Filter(filter).Value(value).currentValue);
    }
    // Runs the timings as the anomaly engine does, each once its time has come.
    static void RunTimings(std::vector<AnomaliesTimings>& timings, float time) {
        for (auto& t : timings) {
            if (t.Finished || time < t.StartTime) continue;
            if (t.Duration == 0) {
                t.StateFunction(0);
                t.Finished = true;
                continue;
            }
            const float p = std::min(1.0f, (time - t.StartTime) / t.Duration);
            t.StateFunction(Util::EaseUtils::GetEasedProgress(p, t.EaseType, t.EasePress));
            if (p >= 1) t.Finished = true;
        }
    }
    FilterManager* manager = nullptr;
    AnomalyResources resources;
    std::vector<std::string> hud;
    std::vector<float> samples;
};

float Beat(float beat, float bpm, float offset) { return beat * 60 / bpm - offset; }

// --- The rain-and-glitch song (174 BPM, offset 0.438 s).
float T222(float beat) { return Beat(beat, 174, 0.438f); }

TEST_F(Choreography, RainSongPreparesBothSectionsAndSkipsTheFirstOnlyFilters) {
    ShuuNoHazamaAP provider;
    provider.Initialize(resources);
    for (const char* name : {"glitch", "rain", "vg0", "rg00", "glitch10", "pixelize0", "Thresholds0", "rg10",
                             "outline0", "cloud00", "glitch20", "rg0448", "glitch1448", "pixelize448",
                             "Thresholds448", "cloud0448", "glitch2448", "gl", "glitch_194", "cloud1", "gl1", "rain2",
                             "sw", "ss", "ss2", "OD", "gl2"})
        EXPECT_EQ(manager->Filters.count(name), 1u) << name;
    EXPECT_EQ(manager->Filters.count("rg1448"), 0u);
    EXPECT_EQ(manager->Filters.count("outline448"), 0u);
    EXPECT_EQ(manager->Filters.size(), 27u) << "no filter beyond the listed ones";
    // The later section's clouds open a beat earlier than the first's.
    EXPECT_FLOAT_EQ(Filter("cloud0448").startTime, T222(548));
    EXPECT_FLOAT_EQ(Filter("cloud00").startTime, T222(101));
    // The screen size is read once, at set-up, on a 2400 × 1080 screen.
    Engine::Platform::SetDisplayInfoBackend(nullptr);
    Play(0, T222(600));
    for (const char* name : {"sw", "OD", "pixelize0", "pixelize448", "outline0"})
        EXPECT_EQ(std::get<Vector4>(Filter(name).Value("_ScreenSize").currentValue), (Vector4{2400, 1080, 0, 0}))
            << name;
}

TEST_F(Choreography, RainSongValuesAtChosenBeats) {
    ShuuNoHazamaAP provider;
    provider.Initialize(resources);
    struct Case {
        float beat;
        const char* filter;
        const char* value;
        float expected;
    };
    // Each case plays the clock from 0 to its beat.
    const Case cases[] = {
        {20, "rain", "_Intensity", 0.5f},      // half-way through 0 → 1 over [0, 40]
        {20, "vg0", "_Vignette1", 0.45f},      // 0.7 → 0.2 over [0, 40]
        {54, "vg0", "_Vignette0", 0.75f},      // 0.7 → 0.8 over [40, 68]
        {69.5f, "pixelize0", "_PixelResolution", 42.5f},
        {70.5f, "pixelize0", "_PixelResolution", 1200},
        {75, "rg00", "_Opacity", 0.6f},        // the pulse from 73: 0.8 → 0.5 over three beats
        {76.5f, "rg00", "_Opacity", 0},        // and 0 from its third beat
        {112.5f, "rg10", "_Opacity", 0.45f},   // 0.1 → 0.8 over [101, 124]
        {560, "gl2", "_Scale", 1.8f},          // set at time 0: applies in the window's first frame
        {560, "glitch2448", "_Scale", 60},
        {325, "rain2", "_Intensity", 0.25f},
        {456, "sw", "_Position", 0.5f},
        {456, "sw", "_Density", 40},
        {573, "OD", "_Range", 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.beat) + " " + c.filter + c.value);
        // A fresh provider and pipeline for each case: controls retire once passed.
        manager->Filters.clear();
        manager->ActiveFilters.clear();
        manager->ActiveCustomFilters.clear();
        ShuuNoHazamaAP fresh;
        fresh.Initialize(resources);
        Play(c.beat < 100 ? 0 : T222(c.beat) - 30, T222(c.beat));
        EXPECT_NEAR(FloatAt(c.filter, c.value), c.expected, 2e-3f);
    }
}

TEST_F(Choreography, RainSongThresholdsTurnFromBlueToBlackAThirdOfABeatIn) {
    ShuuNoHazamaAP provider;
    provider.Initialize(resources);
    Play(0, T222(69.2f));
    EXPECT_EQ(std::get<Color>(Filter("Thresholds0").Value("_Color0").currentValue), ShuuNoHazamaAP::Blue);
    Play(T222(69.2f), T222(69.5f));
    EXPECT_EQ(std::get<Color>(Filter("Thresholds0").Value("_Color0").currentValue), (Color{0, 0, 0, 1}));
    // The float pulse replaced the registered colour (0.75 → 0.1 over three beats, In Quart).
    const float e = Util::EaseUtils::GetEasedProgress(0.5f / 3, Util::EaseUtils::EaseType::In,
                                                      Util::EaseUtils::EasePress::Quart);
    EXPECT_NEAR(FloatAt("Thresholds0", "_Intensity"), 0.75f - 0.65f * e, 1e-4f);
}

TEST_F(Choreography, RainSongHidesTheHudTwiceAndRetryKeepsTheShockWaveCentres) {
    ShuuNoHazamaAP provider;
    provider.Initialize(resources);
    auto timings = provider.BuildTimings();
    ASSERT_EQ(timings.size(), 4u);
    EXPECT_NEAR(timings[0].StartTime, 0.941f, 5e-4f);
    const float expected[] = {T222(4), T222(124), T222(450), T222(514)};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(timings[i].StartTime, expected[i]);
    RunTimings(timings, T222(600));
    EXPECT_EQ(hud, (std::vector<std::string>{"hide", "show", "hide", "show"}));

    std::vector<Vector4> first;
    Play(T222(450), T222(515));
    for (auto& c : Filter("sw").Value("_Center").valueControls) first.push_back(std::get<Vector4>(c->endValue));
    ASSERT_EQ(first.size(), 8u);
    for (const Vector4& v : first) {
        EXPECT_GE(v.x, -0.5f);
        EXPECT_LE(v.x, 0.5f);
        EXPECT_GE(v.y, -0.5f);
        EXPECT_LE(v.y, 0.5f);
    }
    // A retry: the waves come back at the centres of the first attempt.
    manager->RearmValueControls();
    for (int k = 0; k < 8; ++k) {
        const float beat = 452 + 8 * k + 4;
        Play(T222(beat - 4), T222(beat));
        EXPECT_EQ(std::get<Vector4>(Filter("sw").Value("_Center").currentValue), first[k]) << beat;
    }
}

TEST_F(Choreography, RainSongGateAndModifierRule) {
    auto records = std::make_shared<Records>();
    GameLock::InstallSave(records);
    ShuuNoHazamaAP provider;
    General::Catalogue::BeatmapObject::DifficultyObject level;
    level.BeatmapID = "rain-chart";
    EXPECT_TRUE(provider.IsEnabled(level));
    records->records["rain-chart"].AchievedStatus = {3};
    EXPECT_FALSE(provider.IsEnabled(level)) << "a FirstTry record ends the anomaly";
    EXPECT_TRUE(provider.AlwaysApplyModifierRule());
    EXPECT_EQ(&provider.AllowedModifiers(), &Util::GameRules::ModifierUtils::StrictMode);
}

// --- The bloom-and-nebula song (210 BPM, offset −0.04 s).
float T206(float beat) { return Beat(beat, 210, -0.04f); }

TEST_F(Choreography, NebulaSongBloomCountdownAndParticles) {
    MeltovtNecrosysAP provider;
    provider.Initialize(resources);
    ASSERT_NE(provider.bloom, nullptr);
    EXPECT_FALSE(provider.bloom->active) << "inactive until beat 277";
    EXPECT_TRUE(provider.bloom->enabled.value);
    EXPECT_FLOAT_EQ(provider.bloom->threshold.value, 0.8f);
    EXPECT_EQ(provider.bloom->color.value, (Color{0.8f, 0.7f, 1, 1}));
    EXPECT_EQ(manager->Filters.size(), 8u);

    std::vector<std::string> made;
    ProviderServices::Current().InstantiateTemplate = [&](const std::string& uri) -> Engine::GameObject* {
        made.push_back(uri);
        return nullptr;
    };
    auto timings = provider.BuildTimings();
    ASSERT_EQ(timings.size(), 17u);
    struct Step {
        float beat;
        bool active;
        float intensity;
        std::int32_t particles;
    };
    const Step steps[] = {
        {276, false, 1, 0}, {279, true, 5 * 0.25f, 0}, {290, true, 1, 0}, {311, true, 0.5f, 0},
        {330, true, 0, 0},  {343.5f, true, 0.5f, 1},   {400, true, 1, 0}, {457.5f, true, 0.5f, 2},
        {466, true, 1, 1},  {481.5f, true, 0.5f, 2},   {490, true, 0, 2},
    };
    for (const Step& s : steps) {
        RunTimings(timings, T206(s.beat));
        SCOPED_TRACE(s.beat);
        EXPECT_EQ(provider.bloom->active, s.active);
        EXPECT_NEAR(provider.bloom->intensity.value, s.intensity, 1e-3f);
        EXPECT_EQ(GraphicComponents::PersParticle::State, s.particles);
    }
    EXPECT_EQ(made, (std::vector<std::string>{"resources:///Anomalies/NM/PersParticle"}));
    // The stream's template is there for the scene to make: a particle system its state drives.
    auto* stream = Engine::Templates::Instantiate(MeltovtNecrosysAP::ParticleTemplate);
    ASSERT_NE(stream->GetComponent<GraphicComponents::PersParticle>(), nullptr);
    EXPECT_EQ(stream->GetComponent<GraphicComponents::PersParticle>()->ParticleSystem,
              stream->GetComponent<Engine::ParticleSystem>());
    EXPECT_EQ(hud, (std::vector<std::string>{"hide", "show", "hide", "show"}));
    provider.Reset();
    EXPECT_EQ(GraphicComponents::PersParticle::State, -1) << "a retry removes the old stream";

    // The countdown: three steps, each range falling to 0 within half a beat (the last within one).
    struct Count {
        float beat;
        float intensity;
        float range;
    };
    float from = T206(340);
    for (const Count c : {Count{341.25f, 0.333f, 0.3f}, Count{341.6f, 0.333f, 0}, Count{342.25f, 0.5f, 0.275f},
                          Count{343.5f, 1, 0.25f}, Count{343.99f, 1, 0.005f}}) {
        Play(from, T206(c.beat));
        from = T206(c.beat);
        EXPECT_NEAR(FloatAt("countdown", "_Intensity"), c.intensity, 1e-4f) << c.beat;
        EXPECT_NEAR(FloatAt("countdown", "_Range"), c.range, 0.02f) << c.beat;
    }
    // The glitch warp's intensity, set at beat 409, applies in its window's first frame.
    Play(T206(465) + 0.01f, T206(465) + 0.05f);
    EXPECT_FLOAT_EQ(FloatAt("glitch", "_Intensity"), 120);
}

TEST_F(Choreography, NebulaSongWithoutItsSceneObjectsFails) {
    MeltovtNecrosysAP provider;
    EXPECT_THROW(provider.Initialize({{"Camera", resources.at("Camera")}}), std::out_of_range);
    EXPECT_THROW(provider.Initialize({{"PostProcess", resources.at("PostProcess")}}), std::out_of_range);
}

// --- The boss "contrasty_angels" (105 BPM): beat b at b × 4 / 7 s.
float T205(float beat) { return beat * 4 / 7; }

TEST_F(Choreography, BossFiltersJumpAndBreatheWithTheMusic) {
    ContrastyAngelesAP provider;
    provider.Initialize(resources);
    EXPECT_EQ(manager->Filters.size(), 14u);
    // The fish-eye reaches −0.1 at beat 84, then jumps to −0.3 and eases back to 0.
    Play(T205(79), T205(83.99f));
    EXPECT_NEAR(FloatAt("fe", "_Intensity"), -0.1f, 2e-3f);
    Play(T205(84.01f), T205(84.02f));
    EXPECT_NEAR(FloatAt("fe", "_Intensity"), -0.3f * (1 - 0.08f), 1e-3f);
    // The phantom glow's radius is 0 in silence and follows the loudness.
    Play(T205(90), T205(90.2f));
    EXPECT_FLOAT_EQ(FloatAt("phantom0", "_Radius"), 0);
    EXPECT_FLOAT_EQ(FloatAt("phantom0", "_Intensity"), 0.6f);
    Loudness(0.5f);
    Play(T205(90.2f), T205(90.4f));
    EXPECT_FLOAT_EQ(FloatAt("phantom0", "_Radius"), 0.01f);
    Loudness(0);
    // The grey moment peaks at beat 168 and fades over four beats; the contrast shader's clock
    // slows on its square-root stretch meanwhile.
    Play(T205(160), T205(168.5f));
    EXPECT_NEAR(FloatAt("gs", "_Intensity"), 0.875f, 1e-3f);
    const float e = Util::EaseUtils::GetEasedProgress(4.5f / 8, Util::EaseUtils::EaseType::In,
                                                      Util::EaseUtils::EasePress::Sqrt);
    EXPECT_NEAR(FloatAt("ca", "_uTime"), 27 + 3 * e, 1e-3f);
    // "vg2"'s second vignette jumps from 0.1 to 0.2 at beat 258.
    Play(T205(230), T205(257.9f));
    EXPECT_NEAR(std::get<float>(Filter("vg2").Value("_Vignette1").currentValue), 0.1f, 1e-4f);
    Play(T205(258.02f), T205(258.03f));
    EXPECT_NEAR(std::get<float>(Filter("vg2").Value("_Vignette1").currentValue), 0.2f, 0.01f);
}

} // namespace
