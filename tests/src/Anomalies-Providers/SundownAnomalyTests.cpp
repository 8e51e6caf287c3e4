// The Sundown chart: the full form until the save holds "RainWorld" (or with Nightmare), its
// modifier rule, the rain, the play interface, the panel and the grey at chosen chart times, the
// mark and the closing track after every play, the muted result music and a retry.
#include "tests/src/Anomalies-Providers/ProviderFixture.h"

#include "src/Anomalies/Providers/SundownAnomaliesProvider.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/Util/GameRules/ModifierUtils.h"
#include "tools/veximg/VeximgPacker.h"

#include "engine/render/postprocessing/PostProcessLayer.h"
#include "engine/ui/Image.h"

namespace {

using namespace Anomalies;
using Modifiers::Modifier;
using Modifiers::ModifierManager;
using ProviderTest::Level;

// What the provider asked of its track, in order.
class FakeTrack final : public ProviderTrack {
public:
    // One log for all methods, so a test can compare order as well as content. Numbers are cut to
    // whole seconds: a start at 96.7 would also read "start 96".
    std::vector<std::string> calls;
    void Start(float position, bool loop) override {
        calls.push_back("start " + std::to_string(static_cast<int>(position)) + (loop ? " loop" : ""));
    }
    void Stop() override { calls.push_back("stop"); }
    void FadeToPresetVolume(float seconds) override {
        calls.push_back("fade " + std::to_string(static_cast<int>(seconds)));
    }
    void Dispose() override { calls.push_back("dispose"); }
};

// Builds the scene objects the provider looks up by name and replaces its services with fakes that
// record what was asked.
class SundownAnomaly : public ProviderTest::ProviderFixture {
protected:
    // The base SetUp comes first because the lines below use the manager and add resources to it.
    void SetUp() override {
        ProviderFixture::SetUp();
        camera = Engine::GameObject::Create("Camera");
        layer = camera->AddComponent<Engine::PostProcessLayer>();
        // Begins disabled, as do the objects added below, so a test can tell what the full form
        // switched on.
        layer->SetEnabled(false);
        // The camera reaches the provider as an outer object and the others as added resources.
        // Names must be unique across both groups, or Prepare throws.
        manager->OuterResources = {camera};
        AddResource("PostProcess", false);
        rain = AddResource("Rain", false);
        panel = AddResource("BackPanel", false)->AddComponent<Engine::Image>();
        auto& services = ProviderServices::Current();
        services.LoadVeximg = [this](const std::string& uri) {
            pictures.push_back(uri);
            // Packs a real 4 by 4 picture, so the provider gets a valid image object without
            // reading a resource file.
            Engine::PixelImage image(4, 4);
            Tools::Veximg::PackOptions options;
            options.lossless = true;
            return std::make_shared<Corvik::Images::Veximg>(uri, Tools::Veximg::Pack(image, options));
        };
        services.LoadTrack = [this](const std::string& uri) {
            tracks.push_back(uri);
            // A new track per load, so its log starts empty for each play and the member refers to
            // the latest one.
            track = std::make_shared<FakeTrack>();
            return track;
        };
        services.SetPlayUIVisible = [this](bool visible) { playUI = visible; };
    }
    // Returns the provider as well as starting it, because the tests read its public state and
    // dispose of it themselves.
    std::shared_ptr<SundownAnomaliesProvider> StartPlay() {
        auto provider = std::make_shared<SundownAnomaliesProvider>();
        Start(provider);
        return provider;
    }
    Engine::GameObject* camera = nullptr;
    Engine::PostProcessLayer* layer = nullptr;
    Engine::GameObject* rain = nullptr;
    Engine::Image* panel = nullptr;
    std::vector<std::string> pictures, tracks;
    std::shared_ptr<FakeTrack> track;
    bool playUI = true;
};

// Covers the form and the rule as two separate results. They part in the row with the mark and
// Nightmare: the form is full, yet Invisible stays on.
TEST_F(SundownAnomaly, TheFullFormAndItsRuleUntilTheMarkOrWithNightmare) {
    struct Case {
        bool marked;
        bool nightmare;
        bool debug;
        bool full;
    };
    const Case cases[] = {
        {false, false, false, true},
        {true, false, false, false},
        {true, true, false, true},
        {true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.marked) + std::to_string(c.nightmare) + std::to_string(c.debug));
        FreshSave();
        if (c.marked) {
            SetMarks({"RainWorld"});
        }
        // DebugMode is static and has to be set before the start, where the form is chosen. It is
        // cleared right after, so it cannot reach the next row.
        AnomaliesManager::DebugMode = c.debug;
        ModifierManager::ClearModifiers();
        ModifierManager::Set(Modifier::Nightmare, c.nightmare);
        ModifierManager::Set(Modifier::Invisible, true);
        ModifierManager::Set(Modifier::Mirror, true);
        // The whole list is compared below, so pictures of earlier rows must go. The track list is
        // not cleared, as just its last entry is read.
        pictures.clear();
        auto provider = StartPlay();
        AnomaliesManager::DebugMode = false;
        EXPECT_TRUE(manager->IsPlayingAnomalies()) << "it always runs";
        EXPECT_EQ(provider->FullAnomalies, c.full);
        // The rule is applied at Prepare, before Nightmare asks for the full form in Initialize.
        const bool ruled = !c.marked || c.debug;
        // Invisible is outside the Basic list and Mirror inside it, so one shows whether the rule
        // ran and the other that it spares what is allowed.
        EXPECT_EQ(ModifierManager::IsOn(Modifier::Invisible), !ruled);
        EXPECT_TRUE(ModifierManager::IsOn(Modifier::Mirror));
        EXPECT_EQ(provider->AllowedModifiers(),
                  c.full ? Util::GameRules::ModifierUtils::Basic : Util::GameRules::ModifierUtils::Empty);
        EXPECT_EQ(tracks.back(), "resources:///Anomalies/Sundown");
        EXPECT_EQ(pictures, c.full ? std::vector<std::string>{"resources:///Anomalies/SundownBackground"}
                                   : std::vector<std::string>{});
        EXPECT_EQ(panel->GetGameObject()->ActiveSelf(), c.full);
        EXPECT_EQ(layer->Enabled(), c.full);
        provider->Dispose();
        // The panel and the layer are shared by all rows. Without this the light row, which
        // follows a full one, would find them still switched on.
        panel->GetGameObject()->SetActive(false);
        layer->SetEnabled(false);
    }
}

// Brightness is t / 85 and saturation 100 * t / 85 - 100, both held from 85 s on. At 42.5 s that
// gives 0.5 and -50. The interface returns at 58.5 s, before the ramp ends.
TEST_F(SundownAnomaly, FullFormAtChosenTimes) {
    auto provider = StartPlay();
    ASSERT_TRUE(provider->FullAnomalies);
    EXPECT_EQ(track->calls, std::vector<std::string>{"stop"});
    // The rain waits for the first frame; starting the play does not switch it on.
    EXPECT_FALSE(rain->ActiveSelf());
    struct Frame {
        float t;
        bool ui;
        float light; // panel brightness
        float saturation;
    };
    const Frame frames[] = {
        {0, false, 0, -100},
        {42.5f, false, 0.5f, -50},
        {58.4f, false, 58.4f / 85, 100 * 58.4f / 85 - 100},
        {58.5f, true, 58.5f / 85, 100 * 58.5f / 85 - 100},
        {85, true, 1, 0},
        {120, true, 1, 0},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.t);
        RunAt(f.t);
        EXPECT_TRUE(rain->ActiveSelf());
        EXPECT_EQ(playUI, f.ui);
        EXPECT_NEAR(panel->Color().r, f.light, 1e-4);
        // The panel stays opaque throughout, so the fade is one of colour from black, not of
        // transparency.
        EXPECT_EQ(panel->Color().a, 1);
        EXPECT_NEAR(provider->ColorGrading->saturation.value, f.saturation, 1e-3);
    }
    // A retry: the track stops, grey and black again, the script from the start.
    manager->Reset();
    // Checked before any frame runs, so Reset itself must restore the grey and the black.
    EXPECT_NEAR(provider->ColorGrading->saturation.value, -100, 1e-6);
    EXPECT_EQ(panel->Color().r, 0);
    RunAt(1);
    EXPECT_FALSE(playUI);
}

TEST_F(SundownAnomaly, EveryPlayEndsWithTheMarkAndTheClosingTrack) {
    const Judgements::ResultStatus outcomes[] = {Judgements::ResultStatus::Clear, Judgements::ResultStatus::Failed};
    for (const auto outcome : outcomes) {
        SCOPED_TRACE(static_cast<int>(outcome));
        // A fresh save per outcome, since the mark written by the first play would turn the second
        // into the light form.
        FreshSave();
        auto provider = StartPlay();
        RunAt(30, outcome);
        EXPECT_FALSE(manager->HandleEndPlay(report)) << "the ordinary result screen follows";
        EXPECT_TRUE(SavedMark("RainWorld"));
        // The full log: the stop from the start of the play, then the loop from 96 s with a fade
        // over one second.
        EXPECT_EQ(track->calls, (std::vector<std::string>{"stop", "start 96 loop", "fade 1"}));
        // A clip that is not null and a position that is not 0, so the checks below prove that
        // muting overwrites both.
        SongResource clip = std::make_shared<const std::vector<std::uint8_t>>(1, 0);
        float position = 5;
        EXPECT_EQ(manager->TryOverrideSummaryBGM(clip, position), SummaryBGMOverrideState::MuteBGM);
        EXPECT_EQ(clip, nullptr);
        EXPECT_EQ(position, 0);
        manager->Reset();
        EXPECT_EQ(track->calls.back(), "stop") << "a retry stops the track";
        provider->Dispose();
        EXPECT_EQ(track->calls.back(), "dispose");
        EXPECT_EQ(provider->Audio, nullptr);
        // Dispose may be called twice: Audio is already null by now, and the second call has to
        // cope with that.
        provider->Dispose();
        panel->GetGameObject()->SetActive(false); // as the next scene load builds it
    }
    // The next play is the light form: rain and music only, interface and colours untouched.
    auto provider = StartPlay();
    // The save still holds the mark of the last play, which is what selects the light form here.
    EXPECT_FALSE(provider->FullAnomalies);
    RunAt(10);
    EXPECT_TRUE(rain->ActiveSelf());
    // The full plays hid the interface at 30 s and the test does not restore the flag, so one of
    // the calls since that frame must have shown it again.
    EXPECT_TRUE(playUI);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(provider->ColorGrading, nullptr);
}

} // namespace
