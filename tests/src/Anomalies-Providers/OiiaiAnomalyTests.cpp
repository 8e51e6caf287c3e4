// The dog route: its gate, the barks of the watched notes, the slow-down with the bent grey picture,
// the mark and the transfer, a retry, a chart too short for the route and a Nightmare-only run.
#include "tests/src/Anomalies-Providers/ProviderFixture.h"

#include "src/Anomalies/Providers/OiiaiAnomaliesProvider.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/GamePlay/HitObject.h"

#include "engine/render/postprocessing/PostProcessLayer.h"

namespace {

using namespace Anomalies;
using GamePlay::JudgeLevel;
using Modifiers::Modifier;
using Modifiers::ModifierManager;

// The smaller number is the better grade. The gate test opens for 3 and 4 and stays shut for 5, so
// A is the lowest grade that passes.
constexpr std::int32_t GradeA = 4, GradeB = 5, GradeS = 3;
const char* const GateChart = "7cdb8a2c-e133-4a91-a29f-4e21ba4e442a";

// Runs the provider against recorded services instead of a real song player or scene change.
// Sounds and transfers are gathered as text in call order, and the pitch lives in one field, so a
// test can check what the provider asked for after each Step.
class OiiaiAnomaly : public ProviderTest::ProviderFixture {
protected:
    void SetUp() override {
        ProviderFixture::SetUp();
        camera = Engine::GameObject::Create("Camera");
        layer = camera->AddComponent<Engine::PostProcessLayer>();
        // The layer starts disabled here and the volume inactive below, so finding them on later
        // proves that the provider's start switched them on.
        layer->SetEnabled(false);
        // The camera does not hang under the resources object, so the manager has to be given it
        // separately.
        manager->OuterResources = {camera};
        volume = AddResource("PostProcess", false);
        auto& services = ProviderServices::Current();
        // These callbacks capture the fixture. The base TearDown replaces the whole service table,
        // so none of them outlives the test that set it.
        services.PlaySound = [this](const std::string& name, ProviderServices::SoundPreset preset) {
            sounds.push_back(name + (preset == ProviderServices::SoundPreset::Music ? " (music)" : " (effect)"));
        };
        services.SongPitch = [this] { return pitch; };
        services.SetSongPitch = [this](float p) { pitch = p; };
        // The three arguments are joined in call order, so one string comparison checks the chart,
        // the loading screen and the scene to return to.
        services.TransferToChart = [this](const std::string& chart, const std::string& loading,
                                          const std::string& previous) {
            transfers.push_back(chart + " " + loading + " " + previous);
        };
        // PlaySpeed is static and the base fixture does not restore it. A test that ends at
        // standstill would otherwise hand speed 0 to the next one.
        Audio::AudioTimeUpdater::PlaySpeed = 1;
    }
    void TearDown() override {
        notes.clear();
        Audio::AudioTimeUpdater::PlaySpeed = 1;
        ProviderFixture::TearDown();
    }
    // The vector owns the notes, while the shared list holds only raw pointers to them. The vector
    // must therefore stay alive as long as a provider may look at the notes.
    void Chart(std::size_t count) {
        notes.clear();
        for (std::size_t i = 0; i < count; ++i) {
            notes.push_back(std::make_unique<GamePlay::TapController>());
            GamePlay::HitObject::All().push_back(notes.back().get()); // as the chart loader registers them
        }
    }
    // The default of 117 notes gives indices 0 to 116, the shortest chart that still holds the
    // last watched note. The record has to be written before Start, because Start runs the gate.
    std::shared_ptr<OiiaiAnomaliesProvider> StartRoute(std::size_t noteCount = 117) {
        Chart(noteCount);
        Record(GateChart, GradeA);
        auto provider = std::make_shared<OiiaiAnomaliesProvider>();
        Start(provider);
        return provider;
    }
    // Counts over the whole test, as the sound list is never cleared. The suffix matters too: a
    // bark played with the music preset would not be counted.
    std::size_t Barks() const {
        return static_cast<std::size_t>(std::count(sounds.begin(), sounds.end(), "Animal Dog Bark 08 (effect)"));
    }
    // Indices 101 to 116 are sixteen notes, so this single Step plays all sixteen barks. The chart
    // needs at least 117 notes, or the indexing runs past the end.
    void JudgeAllWatched(OiiaiAnomaliesProvider& provider) {
        for (std::size_t k = 101; k <= 116; ++k) {
            notes[k]->JudgeLevel = JudgeLevel::Perfect;
        }
        provider.Step(0.016f);
    }

    Engine::GameObject* camera = nullptr;
    Engine::PostProcessLayer* layer = nullptr;
    Engine::GameObject* volume = nullptr;
    std::vector<std::unique_ptr<GamePlay::TapController>> notes;
    std::vector<std::string> sounds;
    std::vector<std::string> transfers;
    float pitch = 1;
};

TEST_F(OiiaiAnomaly, GateByMarkModifiersAndTheGateChartsGrade) {
    struct Case {
        const char* name;
        bool mark;
        Modifier on; // Mirror: none of interest
        // With nullopt no record is written for the gate chart, which is different from a poor
        // grade.
        std::optional<std::int32_t> gateGrade;
        bool enabled;
    };
    const Case cases[] = {
        {"grade A", false, Modifier::Mirror, GradeA, true},
        {"grade S", false, Modifier::Mirror, GradeS, true},
        {"grade B", false, Modifier::Mirror, GradeB, false},
        {"no record", false, Modifier::Mirror, std::nullopt, false},
        {"route taken", true, Modifier::Mirror, GradeA, false},
        {"autoplay", false, Modifier::AutoPlay, GradeA, false},
        {"downpour", false, Modifier::Downpour, GradeA, false},
        {"sweet dream", false, Modifier::SweetDream, GradeA, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks last in the save from case to case. Without a new one, the mark set by "route
        // taken" would also shut the gate for the cases after it.
        FreshSave();
        if (c.mark) {
            PlayerFile::PlayerFile::SetMark("DogbiteSP", true);
        }
        ModifierManager::ClearModifiers();
        ModifierManager::Set(c.on, true);
        ClearRecords();
        // A passing grade on some other chart is present in each case, so "no record" also shows
        // that only the gate chart's own grade counts.
        Record("another-chart", GradeA);
        if (c.gateGrade) {
            Record(GateChart, *c.gateGrade);
        }
        OiiaiAnomaliesProvider provider;
        EXPECT_EQ(provider.IsEnabled({}), c.enabled);
    }
    OiiaiAnomaliesProvider provider;
    EXPECT_FALSE(provider.AlwaysApplyModifierRule());
    const auto& allowed = provider.AllowedModifiers();
    EXPECT_EQ(std::find(allowed.begin(), allowed.end(), Modifier::SweetDream), allowed.end());
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), Modifier::Mirror), allowed.end());
}

TEST_F(OiiaiAnomaly, WatchedNotesBarkOnceEachWhenJudgedGoodOrBetter) {
    auto provider = StartRoute();
    EXPECT_TRUE(layer->Enabled()) << "the layer is switched on";
    EXPECT_TRUE(volume->ActiveSelf());
    ASSERT_NE(provider->LensDistortion, nullptr);
    EXPECT_TRUE(provider->LensDistortion->enabled.value);
    EXPECT_EQ(provider->LensDistortion->intensity.value, 0);
    EXPECT_EQ(provider->ColorGrading->saturation.value, 0);

    struct Frame {
        std::vector<std::pair<std::size_t, JudgeLevel>> judged;
        // The running total since the start, not the barks of this frame alone.
        std::size_t barks;
    };
    // Traced: note 116 gives 1, Bad and Miss add nothing, three good notes make 4, an idle frame
    // keeps 4, and note 105 going from Bad to Good makes 5.
    const Frame frames[] = {
        {{{100, JudgeLevel::Exact}, {116, JudgeLevel::Good}}, 1}, // 100 is not watched, 116 is
        {{{105, JudgeLevel::Bad}, {106, JudgeLevel::Miss}}, 1},
        {{{101, JudgeLevel::Exact}, {102, JudgeLevel::Perfect}, {103, JudgeLevel::Good}}, 4},
        {{}, 4}, // judged notes bark only once
        {{{105, JudgeLevel::Good}}, 5}, // a note judged again (a hold's end) may still bark
    };
    for (const Frame& f : frames) {
        // Levels stay on the notes between frames. The empty frame therefore still shows the
        // provider four well judged notes, and it must remember which have barked.
        for (const auto& [index, level] : f.judged) {
            notes[index]->JudgeLevel = level;
        }
        provider->Step(0.016f);
        EXPECT_EQ(Barks(), f.barks);
        EXPECT_EQ(provider->PlaySndCount, static_cast<std::int32_t>(f.barks));
    }
    EXPECT_FLOAT_EQ(Audio::AudioTimeUpdater::PlaySpeed, 1) << "no slow-down before the sixteenth bark";
    EXPECT_TRUE(transfers.empty());
}

TEST_F(OiiaiAnomaly, SixteenBarksSlowTheSongToAStandstillAndLeaveForTheTarget) {
    auto provider = StartRoute();
    JudgeAllWatched(*provider);
    ASSERT_EQ(Barks(), 16u);
    struct Step {
        float dt;
        float speed;
        float lens;
        float saturation;
    };
    // p is taken before the frame's time is added.
    const Step steps[] = {{0.5f, 1, 0, 0}, {0.5f, 0.75f, 16, -25}, {0.5f, 0.5f, 32, -50}, {0.5f, 0.25f, 48, -75}};
    // The slow-down lasts two seconds, so p is time / 2. Speed is 1 - p, lens 64p and saturation
    // -100p: at 0.5 s, p is 0.25, giving 0.75, 16 and -25. The 0.016 s frame of the sixteenth bark
    // adds nothing to that time.
    for (const Step& s : steps) {
        provider->Step(s.dt);
        EXPECT_FLOAT_EQ(Audio::AudioTimeUpdater::PlaySpeed, s.speed);
        EXPECT_FLOAT_EQ(provider->LensDistortion->intensity.value, s.lens);
        EXPECT_FLOAT_EQ(provider->ColorGrading->saturation.value, s.saturation);
        // The pitch drops to 0.1 in the first step and stays there, unlike the speed, which falls
        // gradually.
        EXPECT_FLOAT_EQ(pitch, 0.1f);
        EXPECT_TRUE(transfers.empty());
    }
    // Four steps have added 2 s, so this fifth one sees p = 1 and triggers the mark, the sound and
    // the transfer.
    provider->Step(0.5f);
    EXPECT_FLOAT_EQ(Audio::AudioTimeUpdater::PlaySpeed, 0);
    EXPECT_FLOAT_EQ(provider->LensDistortion->intensity.value, 64);
    EXPECT_FLOAT_EQ(provider->ColorGrading->saturation.value, -100);
    EXPECT_EQ(transfers, (std::vector<std::string>{"e543f4a5-5f55-45e5-9c41-ebe1c155c12e WhiteLoading MainScene"}));
    EXPECT_EQ(sounds.back(), "etfx_explosion_soul (music)");
    // SavedMark loads the save again from the store, so this proves that the mark was written and
    // not just set in memory.
    EXPECT_TRUE(SavedMark("DogbiteSP"));
    provider->Step(0.5f);
    EXPECT_EQ(transfers.size(), 1u) << "neither phase acts again";
}

TEST_F(OiiaiAnomaly, ARetryRestoresTheStartButLeavesThePitch) {
    auto provider = StartRoute();
    JudgeAllWatched(*provider);
    provider->Step(1.0f);
    // The step before ran with p = 0 and added one second, so this one works at p = 0.5. The reset
    // then has non-zero values to undo.
    provider->Step(0.5f);
    layer->SetEnabled(false);
    manager->Reset();
    EXPECT_TRUE(layer->Enabled());
    EXPECT_EQ(provider->PlaySndCount, 0);
    EXPECT_EQ(provider->time, 0);
    EXPECT_EQ(provider->LensDistortion->intensity.value, 0);
    EXPECT_EQ(provider->ColorGrading->saturation.value, 0);
    EXPECT_FLOAT_EQ(pitch, 0.1f) << "Reset leaves the song player alone";
    // The notes still carry Perfect from the first run. They are set to Miss so that the next Step
    // has nothing fit to bark.
    for (auto& note : notes) {
        note->JudgeLevel = JudgeLevel::Miss;
    }
    provider->Step(0.016f);
    EXPECT_EQ(Barks(), 16u) << "nothing barks until judged again";
    // The run was cut off halfway through the slow-down, before the point where the mark is saved.
    EXPECT_FALSE(SavedMark("DogbiteSP"));
}

TEST_F(OiiaiAnomaly, AChartTooShortForTheRouteKeepsItOff) {
    // The sizes are an empty chart, one ending at index 100 just before the first watched note,
    // and one ending at 115 with fifteen watched notes but not the last. Even that one must stay
    // silent.
    for (const std::size_t count : {0u, 101u, 116u}) {
        SCOPED_TRACE(count);
        auto provider = StartRoute(count);
        for (auto& note : notes) {
            note->JudgeLevel = JudgeLevel::Exact;
        }
        // Three steps of one second exceed the two-second slow-down, so a route started by mistake
        // would have reached its transfer.
        for (int i = 0; i < 3; ++i) {
            RunAt(static_cast<float>(i));
            provider->Step(1.0f);
        }
        EXPECT_EQ(Barks(), 0u);
        EXPECT_TRUE(transfers.empty());
        EXPECT_FLOAT_EQ(Audio::AudioTimeUpdater::PlaySpeed, 1);
    }
}

TEST_F(OiiaiAnomaly, ANightmareOnlyRunTakesTheRouteWithoutTheMark) {
    Chart(117);
    // Grade B fails the gate, so only Nightmare can let the provider run.
    Record(GateChart, GradeB);
    ModifierManager::Set(Modifier::Nightmare, true);
    ModifierManager::Set(Modifier::SweetDream, true);
    auto provider = std::make_shared<OiiaiAnomaliesProvider>();
    Start(provider);
    ASSERT_TRUE(AnomaliesManager::NightmareOnly);
    EXPECT_TRUE(ModifierManager::IsOn(Modifier::SweetDream)) << "the rule is not applied";
    JudgeAllWatched(*provider);
    // The fifth half-second step finishes the route and the sixth checks that it does not transfer
    // twice.
    for (int i = 0; i < 6; ++i) {
        provider->Step(0.5f);
    }
    EXPECT_EQ(transfers.size(), 1u);
    EXPECT_FALSE(SavedMark("DogbiteSP"));
}

} // namespace
