// The short song anomalies: gates and modifier rules by save state, their scene objects at chosen
// chart times, the marks they write and the take-over answers.
#include "tests/src/Anomalies-Providers/ProviderFixture.h"

#include "src/Anomalies/Providers/MusicDoneWait.h"
#include "src/Anomalies/Providers/SmallAnomalies.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include <functional>

namespace {

using namespace Anomalies;
using Modifiers::Modifier;
using Modifiers::ModifierManager;
using Util::GameRules::ModifierUtils;
using ProviderTest::ProviderFixture;

// The one value the gate table stores in the record of SideChart. The Zoded row that holds it
// expects no immersion and an empty allowed list.
constexpr std::int32_t FirstTry = 3;
const char* const SideChart = "6a647130-01de-4cf2-ba7a-a6065f043465";

// Adds nothing to ProviderFixture. gtest ties a suite name to one fixture class, so the type
// exists to give these tests a suite of their own.
class SmallAnomalies : public ProviderFixture {};

// Walks a table of save states. Enabling, the modifier rule and immersion are separate answers:
// Zoded without its launcher is refused but still immersive, and Sheer Ice on its second play is
// enabled but no longer immersive.
TEST_F(SmallAnomalies, GatesRulesAndImmersionFollowTheSave) {
    // Names the expected list instead of holding it, so a row stays a short literal; the loop
    // turns the name into the real ModifierUtils list.
    enum class Rule { Empty, Basic, All };
    struct Case {
        const char* name;
        // A factory, not an instance, because the provider must be built after the save and the
        // launcher flag are in place. The row then holds whether a provider reads them when built
        // or when asked.
        std::function<std::shared_ptr<IAnomaliesProvider>()> make;
        std::set<std::string> marks;
        // True records one FirstTry entry for SideChart, false records an empty list, so both
        // cases go through the same call.
        bool sideFirstTry;
        bool launcher;
        bool enabled;
        Rule allowed;
        bool immersive;
    };
    const auto sheer = [] { return std::make_shared<SheerIceTorrentAP>(); };
    const auto zoded = [] { return std::make_shared<ZodedIrazozAP>(); };
    const Case cases[] = {
        {"electrode core", [] { return std::make_shared<ElectrodeCoreAP>(); }, {}, false, false, true, Rule::Empty, false},
        {"rain world", [] { return std::make_shared<RainWorldAnomaliesProvider>(); }, {}, false, false, true, Rule::Empty, false},
        {"welcome", [] { return std::make_shared<WelcomeToOrvaneAnomaliesProvider>(); }, {}, false, false, true, Rule::Empty, false},
        {"algebra", [] { return std::make_shared<AlgebraAnomaliesProvider>(); }, {}, false, false, true, Rule::All, false},
        {"zoded without the launcher", zoded, {}, false, false, false, Rule::Basic, true},
        {"zoded launched", zoded, {}, false, true, true, Rule::Basic, true},
        {"zoded after FirstTry", zoded, {}, true, true, true, Rule::Empty, false},
        {"sheer ice first play", sheer, {}, false, false, true, Rule::Basic, true},
        {"sheer ice second play", sheer, {"sheer_ice_torrent"}, false, false, true, Rule::Basic, false},
        {"sheer ice after moonfall", sheer, {"sheer_ice_torrent", "moonfall"}, false, false, false, Rule::Basic, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        SetMarks(c.marks);
        Record(SideChart, 3, c.sideFirstTry ? std::vector<std::int32_t>{FirstTry} : std::vector<std::int32_t>{});
        // The flag is static, so it is written for each row, false included; otherwise the
        // launched row would leak into the ones after it.
        ZodedIrazozAP::Enabled = c.launcher;
        auto provider = c.make();
        EXPECT_EQ(provider->IsEnabled({}), c.enabled);
        EXPECT_FALSE(provider->AlwaysApplyModifierRule());
        // Binding to a const reference avoids naming the list type and holds for a temporary too,
        // whose life it extends to the end of the iteration.
        const auto& expected = c.allowed == Rule::Empty   ? ModifierUtils::Empty
                               : c.allowed == Rule::Basic ? ModifierUtils::Basic
                                                          : ModifierUtils::All();
        EXPECT_EQ(provider->AllowedModifiers(), expected);
        EXPECT_TRUE(provider->DisallowedModifiers().empty());
        EXPECT_EQ(provider->IsImmerseModeEnabled(), c.immersive);
    }
    // Leaves the static flag off for whichever test runs next in the same process.
    ZodedIrazozAP::Enabled = false;
}

TEST_F(SmallAnomalies, WelcomeRainComesAt47SecondsAndGoesOnRetryAndAtTheEnd) {
    auto* rain = AddResource("Rain", false);
    Start(std::make_shared<WelcomeToOrvaneAnomaliesProvider>());
    // Ascending chart times within one play. 46.99 and 47 bracket the switch, the negative time
    // covers the lead-in, and 80 shows that the rain stays on once started.
    const std::pair<float, bool> frames[] = {{-3, false}, {46.99f, false}, {47, true}, {80, true}};
    for (const auto& [t, on] : frames) {
        RunAt(t);
        EXPECT_EQ(rain->ActiveSelf(), on) << t;
    }
    manager->Reset();
    EXPECT_FALSE(rain->ActiveSelf()) << "a retry starts dry";
    // Going back from 80 s to 10 s works because Reset reopens the finished timings; without it
    // the event at 47 s would not fire a second time.
    RunAt(10);
    EXPECT_FALSE(rain->ActiveSelf());
    RunAt(50);
    EXPECT_TRUE(rain->ActiveSelf()) << "and rains again at 47 s";
    // False means the provider does not take over the end of the play. The rain has to stop all
    // the same, so the switch-off must not depend on a take-over.
    EXPECT_FALSE(manager->HandleEndPlay(report));
    EXPECT_FALSE(rain->ActiveSelf()) << "the end of the play stops the rain";
}

// No Rain object is added here, so the lookup by name fails. Prepare and Initialize are called
// separately to show that Prepare accepts the provider and the exception comes from Initialize.
TEST_F(SmallAnomalies, WelcomeWithoutTheRainObjectFailsToInitialise) {
    manager->Prepare(std::make_shared<WelcomeToOrvaneAnomaliesProvider>(), {});
    EXPECT_THROW(manager->Initialize(), std::out_of_range);
}

TEST_F(SmallAnomalies, AlgebraHidesThePlayInterfaceDuringThreeSpans) {
    // Keeps the sequence of calls, since the flag alone would hide a repeated or superfluous call.
    std::vector<bool> calls;
    bool visible = true;
    ProviderServices::Current().SetPlayUIVisible = [&](bool v) {
        visible = v;
        calls.push_back(v);
    };
    // Set before the start because the modifier rule acts during Prepare; a modifier switched on
    // later would not be tested against it.
    ModifierManager::Set(Modifier::Mirror, true);
    ModifierManager::Set(Modifier::AutoPlay, true);
    Start(std::make_shared<AlgebraAnomaliesProvider>());
    EXPECT_TRUE(ModifierManager::IsOn(Modifier::Mirror));
    EXPECT_TRUE(ModifierManager::IsOn(Modifier::AutoPlay)) << "every modifier stays as chosen";
    // Times sit on or just before the edges of the spans: 42.9 is still visible and 42.938 hidden,
    // 65.7 still hidden and 65.712 visible again.
    const std::pair<float, bool> frames[] = {{0, true},       {42.9f, true},    {42.938f, false}, {65.7f, false},
                                             {65.712f, true}, {107.837f, false}, {130.208f, true}, {238.717f, false},
                                             {261.611f, true}};
    for (const auto& [t, shown] : frames) {
        RunAt(t);
        EXPECT_EQ(visible, shown) << t;
    }
    // Six calls for nine frames: the frames at 0, 42.9 and 65.7 add none. The interface is
    // therefore switched at the edges and not set again per frame, and the start of the play does
    // not touch it.
    EXPECT_EQ(calls, (std::vector<bool>{false, true, false, true, false, true}));
}

TEST_F(SmallAnomalies, ZodedParticlesStartAt5SecondsAndTheLauncherIsUsedUp) {
    auto* particles = Engine::GameObject::Create("GreenParticle");
    std::string requested;
    // Hands out an object the test already holds, so its active state can be watched, and keeps
    // the requested address for the check below.
    ProviderServices::Current().InstantiateTemplate = [&](const std::string& uri) {
        requested = uri;
        return particles;
    };
    // Must precede Start: without the launcher, and without Nightmare, the provider is refused and
    // the template would not be requested.
    ZodedIrazozAP::Enabled = true;
    auto provider = std::make_shared<ZodedIrazozAP>();
    Start(provider);
    EXPECT_EQ(requested, "resources:///Anomalies/ZodedIrazoz/GreenParticle");
    EXPECT_FALSE(ZodedIrazozAP::Enabled) << "the next play needs the launcher again";
    EXPECT_FALSE(particles->ActiveSelf());
    RunAt(4.9f);
    EXPECT_FALSE(particles->ActiveSelf());
    RunAt(5);
    EXPECT_TRUE(particles->ActiveSelf());
    // A retry goes through Reset, not through a new Prepare, so the used-up launcher does not stop
    // the particles from coming back.
    manager->Reset();
    EXPECT_FALSE(particles->ActiveSelf());
    RunAt(6);
    EXPECT_TRUE(particles->ActiveSelf()) << "a retry keeps the instance and replays it";
}

// Invisible serves as the probe: the Basic list does not contain it, so an applied rule would
// switch it off. It survives both the refusal and the wake-up by Nightmare.
TEST_F(SmallAnomalies, ZodedChosenFromSongSelectionRunsOnlyUnderNightmareWithoutItsRule) {
    ZodedIrazozAP::Enabled = false;
    ModifierManager::Set(Modifier::Invisible, true);
    manager->Prepare(std::make_shared<ZodedIrazozAP>(), {});
    EXPECT_FALSE(manager->IsPlayingAnomalies());
    EXPECT_TRUE(ModifierManager::IsOn(Modifier::Invisible)) << "no modifier limit";
    ModifierManager::Set(Modifier::Nightmare, true);
    // A second Prepare with a new provider, because the first one was dropped when it refused.
    manager->Prepare(std::make_shared<ZodedIrazozAP>(), {});
    EXPECT_TRUE(manager->IsPlayingAnomalies());
    EXPECT_TRUE(AnomaliesManager::NightmareOnly);
    EXPECT_TRUE(ModifierManager::IsOn(Modifier::Invisible)) << "the rule is not applied under Nightmare alone";
}

// The two marks form a small route: no mark leads to the first, the first leads to the reveal and
// the second, and with both set the ending is ordinary again.
TEST_F(SmallAnomalies, SheerIceTorrentRouteByItsTwoMarks) {
    struct Case {
        const char* name;
        std::set<std::string> before;
        // False leaves both services empty. The provider must then not take over and must not
        // write the second mark, so the reveal is still due on a later play.
        bool withReveal;
        bool takesOver;
        std::set<std::string> after;
    };
    const Case cases[] = {
        {"first play, cleared or failed alike", {}, true, false, {"sheer_ice_torrent"}},
        {"second play", {"sheer_ice_torrent"}, true, true, {"sheer_ice_torrent", "moonfall"}},
        {"second play without a reveal", {"sheer_ice_torrent"}, false, false, {"sheer_ice_torrent"}},
        {"later play", {"sheer_ice_torrent", "moonfall"}, true, false, {"sheer_ice_torrent", "moonfall"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        SetMarks(c.before);
        PlayChart("sheer-chart", "Thunderstorm");
        std::vector<std::string> reveals;
        float waited = -1;
        auto& services = ProviderServices::Current();
        // Drops the hooks of the previous row, whose lambdas refer to locals of an iteration that
        // has ended.
        services = {};
        if (c.withReveal) {
            services.WaitForMusicDone = [&](float delay, std::function<void()> action) {
                waited = delay;
                // Runs the action at once, so the reveal is requested before HandleGameEnd returns
                // and can be checked without stepping frames.
                action();
            };
            services.StartReveal = [&](const std::string& chart, const std::string& difficulty) {
                reveals.push_back(chart + " " + difficulty);
            };
        }
        SheerIceTorrentAP provider;
        EXPECT_EQ(provider.HandleGameEnd(report), c.takesOver);
        // Both marks are checked in each row, so one written too early fails as well as one left
        // out.
        for (const char* mark : {"sheer_ice_torrent", "moonfall"}) {
            EXPECT_EQ(SavedMark(mark), c.after.contains(mark)) << mark;
        }
        if (c.takesOver) {
            EXPECT_FLOAT_EQ(waited, 1.5f);
            // The reveal takes a chart id of its own, not the "sheer-chart" just played, but keeps
            // the difficulty of the play.
            EXPECT_EQ(reveals, (std::vector<std::string>{"9eb53fd3-a91c-45c6-8608-f3a76eecf9f7 Thunderstorm"}));
        } else {
            EXPECT_TRUE(reveals.empty());
        }
    }
}

// The first row meets the conditions and the others each break one: the song, the episode read, or
// the modifier in use. The ending is not taken over in any of them.
TEST_F(SmallAnomalies, RainWorldSetsItsMarkOnceForTheQualifyingPlay) {
    struct Case {
        const char* name;
        const char* song;
        bool episodeRead;
        Modifier modifier; // switched on when not Mirror
        bool marked;
    };
    const char* const song = "a604ef85-d9fc-48a3-9c08-23d422cb1a77";
    const Case cases[] = {
        {"qualifying", song, true, Modifier::Mirror, true},
        {"another RainWorld song", "other-song", true, Modifier::Mirror, false},
        {"episode not read", song, false, Modifier::Mirror, false},
        {"autoplay", song, true, Modifier::AutoPlay, false},
        {"downpour", song, true, Modifier::Downpour, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        Catalogue(c.song, "rain-chart", "RainWorld");
        PlayChart("rain-chart");
        if (c.episodeRead) {
            PlayerFile::PlayerFile::ReadEpisode("story.rainworld2.journey_shoreline", true);
        }
        ModifierManager::ClearModifiers();
        // Runs for Mirror too, so the qualifying row also shows that Mirror does not prevent the
        // mark.
        ModifierManager::Set(c.modifier, true);
        // Set changes the live state and not the published copy. No Prepare runs here to publish
        // it, so this call makes the two agree, whichever the provider reads.
        ModifierManager::SetCache();
        RainWorldAnomaliesProvider provider;
        EXPECT_FALSE(provider.HandleGameEnd(report));
        EXPECT_EQ(SavedMark("industrial_complex"), c.marked);
    }
}

TEST_F(SmallAnomalies, ElectrodeCoreOverridesTheResultMusicFromItsStart) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
    std::string loaded;
    ProviderServices::Current().LoadClip = [&](const std::string& uri) {
        loaded = uri;
        return bytes;
    };
    ElectrodeCoreAP provider;
    SongResource clip;
    // Starts at a value the provider should not leave, so the 0 checked below must have been
    // written by it.
    float position = -1;
    EXPECT_EQ(provider.TryOverrideSummaryBGM(clip, position), SummaryBGMOverrideState::Override);
    EXPECT_EQ(loaded, "resources:///Anomalies/Electrode Core Summary");
    // Compares the shared pointers, so the provider must pass on the loaded buffer itself, not a
    // copy with equal bytes.
    EXPECT_EQ(clip, bytes);
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(provider.HandleGameEnd(report));
}

} // namespace

namespace {

TEST(MusicDoneWaitTest, WaitsForTheSongThenTheDelayAndActsOnce) {
    // This test has no fixture, so it starts and shuts down the application itself, around the
    // object it creates.
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    bool playing = true;
    int acted = 0;
    auto* wait = Engine::GameObject::Create("wait")->AddComponent<Anomalies::MusicDoneWait>();
    wait->SongPlaying = [&] { return playing; };
    wait->DelaySeconds = 1.5f;
    wait->Action = [&] { ++acted; };
    const struct {
        float dt;
        bool playing;
        int acted;
    } frames[] = {{1.0f, true, 0}, {5.0f, true, 0}, {1.0f, false, 0}, {0.4f, false, 0}, {0.2f, false, 1}, {3.0f, false, 1}};
    for (const auto& f : frames) {
        playing = f.playing;
        // The frame length is passed by hand, so the result does not depend on real time.
        wait->Step(f.dt);
        EXPECT_EQ(acted, f.acted) << wait->Waited();
    }
    Engine::Application::Shutdown();
}

} // namespace
