// The DuvorudIzo boss anomaly: its gate by boss marks, the colour and fringe at chosen chart times,
// the play interface, the mark and the return to start-up, Nightmare-only runs and a retry.
#include "tests/src/Anomalies-Providers/ProviderFixture.h"

#include "src/Anomalies/Providers/DuvorudIzoAnomaliesProvider.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/render/postprocessing/PostProcessLayer.h"

namespace {

using namespace Anomalies;
using Modifiers::Modifier;
using Modifiers::ModifierManager;
using ProviderTest::Level;

// Drives the provider against a small scene: a camera with a post-process layer, and service hooks
// that write into the fixture's own fields. A test starts the provider, moves the chart time or
// ends the play, then reads ui, waited and startups to see what the provider asked for.
class DuvorudIzoAnomaly : public ProviderTest::ProviderFixture {
protected:
    void SetUp() override {
        ProviderFixture::SetUp();
        camera = Engine::GameObject::Create("Camera");
        layer = camera->AddComponent<Engine::PostProcessLayer>();
        // The layer starts off, so finding it enabled after the start shows that the provider
        // turned it on.
        layer->SetEnabled(false);
        manager->OuterResources = {camera};
        AddResource("PostProcess", false);
        auto& services = ProviderServices::Current();
        services.SetPlayUIVisible = [this](bool v) { ui = v; };
        // The length is read when the provider asks for it, so a test may change songLength after
        // SetUp, as long as it does so before the start.
        services.SongLength = [this] { return songLength; };
        // The action runs inside the call instead of after the delay, so startups can be checked
        // as soon as HandleGameEnd returns. The delay is only kept for comparison.
        services.WaitForMusicDone = [this](float delay, std::function<void()> action) {
            waited = delay;
            action();
        };
        services.ReturnToStartup = [this] { ++startups; };
    }
    Level Difficulty(const std::string& name) {
        Level level;
        level.Difficulty = name;
        return level;
    }
    // The same difficulty goes to the played chart and to the level handed to the provider, so the
    // two can't disagree.
    std::shared_ptr<DuvorudIzoAnomaliesProvider> StartOn(const std::string& difficulty) {
        PlayChart("04d821ff-493a-421d-83a5-a61a59b2d3d3", difficulty);
        auto provider = std::make_shared<DuvorudIzoAnomaliesProvider>();
        Start(provider, Difficulty(difficulty));
        return provider;
    }

    Engine::GameObject* camera = nullptr;
    Engine::PostProcessLayer* layer = nullptr;
    bool ui = true;
    float songLength = 140;
    // No play waits −1 s, so a hook that never ran can't pass for the expected 1.5 s.
    float waited = -1;
    int startups = 0;
};

TEST_F(DuvorudIzoAnomaly, GateByTheBossMarkOfTheDifficultyOrAHarderOne) {
    struct Case {
        const char* difficulty;
        std::set<std::string> marks;
        bool enabled;
    };
    // The marks work downwards only: Cloudburst's mark also closes Drizzle, while Drizzle's mark
    // leaves Cloudburst open. Clear stays closed even with no marks.
    const Case cases[] = {
        {"Drizzle", {}, true},
        {"Cloudburst", {}, true},
        {"Clear", {}, false},
        {"Drizzle", {"DuvorudIzo-Drizzle"}, false},
        {"Drizzle", {"DuvorudIzo-Cloudburst"}, false},
        {"Cloudburst", {"DuvorudIzo-Drizzle"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.difficulty) + " with " + std::to_string(c.marks.size()) + " marks");
        // Marks left from the row before would decide this one, so each row begins with a new
        // save.
        FreshSave();
        SetMarks(c.marks);
        DuvorudIzoAnomaliesProvider provider;
        EXPECT_EQ(provider.IsEnabled(Difficulty(c.difficulty)), c.enabled);
    }
    DuvorudIzoAnomaliesProvider provider;
    EXPECT_EQ(provider.AllowedModifiers(), Util::GameRules::ModifierUtils::Basic);
}

TEST_F(DuvorudIzoAnomaly, ColourFringeAndPlayInterfaceAtChosenTimes) {
    // Both modifiers go on before the start, because it is the start that has to drop Invisible
    // and keep Mirror.
    ModifierManager::Set(Modifier::Invisible, true);
    ModifierManager::Set(Modifier::Mirror, true);
    auto provider = StartOn("Drizzle");
    EXPECT_FALSE(ModifierManager::IsOn(Modifier::Invisible)) << "only the basic modifiers stay on";
    EXPECT_TRUE(ModifierManager::IsOn(Modifier::Mirror));
    EXPECT_TRUE(layer->Enabled());
    // Saturation falls in a straight line. At 109.284 s the drain has run 7.679 s of its 38.395 s,
    // a fifth, which gives −20. A fringe of 0.51 is halfway from 0.01 to 1.01.
    struct Frame {
        float t;
        float saturation;
        float fringe;
        bool ui;
    };
    // The drain runs from 101.605 s to the song's end (140 s).
    const Frame frames[] = {
        {0, 0.01f, 0.01f, true},
        {101.6f, 0.01f, 0.01f, true},
        {101.605f, 0, 0.01f, false},
        {109.284f, -100 * (109.284f - 101.605f) / (140 - 101.605f), 0.01f, true},
        {110.784f, -100 * (110.784f - 101.605f) / (140 - 101.605f), 0.51f, true},
        {132.5f, -100 * (132.5f - 101.605f) / (140 - 101.605f), 1.01f, false},
        {140, -100, 1.01f, false},
    };
    // The rows go forward in time, since ui keeps whatever the last passed timing set: hidden at
    // 101.605 s, back by 109.284 s, hidden again by 132.5 s.
    for (const Frame& f : frames) {
        RunAt(f.t);
        EXPECT_NEAR(provider->ColorGrading->saturation.value, f.saturation, 1e-3) << f.t;
        EXPECT_NEAR(provider->ChromaticAberration->intensity.value, f.fringe, 1e-4) << f.t;
        EXPECT_EQ(ui, f.ui) << f.t;
    }
    manager->Reset();
    EXPECT_FLOAT_EQ(provider->ColorGrading->saturation.value, 0.01f);
    EXPECT_FLOAT_EQ(provider->ChromaticAberration->intensity.value, 0.01f);
    RunAt(101.605f);
    EXPECT_FALSE(ui) << "every timing replays";
}

TEST_F(DuvorudIzoAnomaly, ASongShorterThanTheDrainGreysAtOnce) {
    // Must come before StartOn. The drain would then last 90 − 101.605 = −11.605 s, which leaves
    // no span to blend over, so the full −100 is expected at its first moment.
    songLength = 90;
    auto provider = StartOn("Drizzle");
    RunAt(101.605f);
    EXPECT_FLOAT_EQ(provider->ColorGrading->saturation.value, -100);
}

TEST_F(DuvorudIzoAnomaly, TheEndOfThePlaySetsTheMarkAndReturnsToStartup) {
    struct Case {
        const char* name;
        bool nightmareOnly;
        bool alreadyMarked;
        bool takesOver;
    };
    const Case cases[] = {
        {"first play, cleared or failed", false, false, true},
        {"Nightmare only", true, false, false},
        {"already marked", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        // The rows share the fixture's counter, so it goes back to 0 for each. The waited field is
        // not cleared, which is why it is compared only in the row that takes over.
        startups = 0;
        if (c.alreadyMarked) {
            PlayerFile::PlayerFile::SetMark("DuvorudIzo-Sprinkle", true);
        }
        PlayChart("4144b702-77bd-4ff4-9ba0-aa7c70b2bab5", "Sprinkle");
        DuvorudIzoAnomaliesProvider provider;
        AnomaliesManager::NightmareOnly = c.nightmareOnly;
        EXPECT_EQ(provider.HandleGameEnd(report), c.takesOver);
        // The flag is static and would leak into the next row. EXPECT_EQ does not leave the
        // function when it fails, so this line is reached either way.
        AnomaliesManager::NightmareOnly = false;
        // The mark is there if this play set it or an earlier one did. A Nightmare-only run has
        // neither and must leave the save unmarked.
        EXPECT_EQ(SavedMark("DuvorudIzo-Sprinkle"), c.takesOver || c.alreadyMarked);
        EXPECT_EQ(startups, c.takesOver ? 1 : 0);
        if (c.takesOver) {
            EXPECT_FLOAT_EQ(waited, 1.5f);
        }
    }
}

} // namespace
