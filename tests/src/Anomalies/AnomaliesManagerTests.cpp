// The anomaly engine on a fake chart clock with fixed frames: timings (events, eased blocks,
// play-state gating, retry, detached blocks), the modifier rule with Nightmare, immersion, the
// hand-over hooks and the chart-to-anomaly table.
#include "src/Anomalies/AnomaliesDeterminer.h"
#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Providers/TalesOfMiseryAP.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Ranking/AfterPlay/ResultReport.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Anomalies::AnomaliesManager;
using Anomalies::AnomaliesTimings;
using Anomalies::IAnomaliesProvider;
using Judgements::ResultStatus;
using Modifiers::Modifier;
using Modifiers::ModifierManager;
using Util::EaseUtils;
using Level = General::Catalogue::BeatmapObject::DifficultyObject;

// A provider whose answers the test sets and whose calls it records.
class FakeProvider final : public IAnomaliesProvider {
public:
    // Copied into the answer the manager reads when IsEnabled is false: true applies the modifier
    // rule even to a refused provider.
    bool alwaysApply = false;
    // Empty by default, like the list below. With both empty the rule changes nothing and
    // publishes nothing.
    std::vector<Modifier> allowed;
    std::vector<Modifier> disallowed;
    bool enabled = true;
    bool immerse = false;
    bool takeOver = false;
    // BuildTimings returns a copy, so running them in the manager does not alter the list kept
    // here.
    std::vector<AnomaliesTimings> timings;
    // Points to the log of the fixture. It may stay null, as in the test of the modifier rule,
    // which builds its provider directly.
    std::vector<std::string>* calls = nullptr;

    bool AlwaysApplyModifierRule() const override { return alwaysApply; }
    const std::vector<Modifier>& AllowedModifiers() const override { return allowed; }
    const std::vector<Modifier>& DisallowedModifiers() const override { return disallowed; }
    // The comma operator records the call first and then yields the answer; Record returns
    // nothing, so it cannot affect the value.
    bool IsEnabled(const Level&) override { return Record("IsEnabled"), enabled; }
    void Initialize(const Anomalies::AnomalyResources&) override { Record("Initialize"); }
    bool HandleGameEnd(Ranking::ResultReport&) override { return Record("HandleGameEnd"), takeOver; }
    bool IsImmerseModeEnabled() override { return immerse; }
    void Reset() override { Record("Reset"); }
    void Dispose() override { Record("Dispose"); }
    std::vector<AnomaliesTimings> BuildTimings() override { return timings; }

private:
    // Does nothing without a log, so a provider can be used on its own.
    void Record(const char* call) {
        if (calls != nullptr)
            calls->push_back(call);
    }
};

class AnomaliesManagerTest : public ::testing::Test {
protected:
    // The application has to exist before the first game object is created. The rest resets static
    // state, which outlives the manager and would carry over from one test to the next.
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        manager = Engine::GameObject::Create("AnomaliesManager")->AddComponent<AnomaliesManager>();
        ModifierManager::ClearModifiers();
        // With no delay the audio time and the chart time are equal, so tests can use one number
        // for both.
        Charts::BeatmapLoader::Delay = 0;
        AnomaliesManager::NightmareOnly = false;
        AnomaliesManager::ImmerseMode = false;
    }
    // Shutdown comes last, and the manager pointer must not be used after it.
    void TearDown() override {
        ModifierManager::ClearModifiers();
        Engine::Application::Shutdown();
    }
    // All providers of a test share one log, so the order of calls across two providers shows as
    // well.
    std::shared_ptr<FakeProvider> Provider() {
        auto p = std::make_shared<FakeProvider>();
        p->calls = &calls;
        return p;
    }
    // Prepares and initialises a provider with these timings.
    void Start(std::vector<AnomaliesTimings> timings) {
        // May be called several times in a test; each call replaces the provider and timings of
        // the one before.
        auto p = Provider();
        p->timings = std::move(timings);
        // Prepare takes the provider and decides whether it runs; Initialize then passes the call
        // on to it. The tests keep this order, since a provider that was not prepared has nothing
        // to initialise.
        manager->Prepare(p, Level{});
        manager->Initialize();
    }
    // One frame at chart time t.
    void Frame(float t, ResultStatus status = ResultStatus::None) { manager->RunTimings(t, status); }

    AnomaliesManager* manager = nullptr;
    std::vector<std::string> calls;
};

// The start is inclusive and may lie before 0: -3.6 is too early and -3.5 fires. The two later
// frames add nothing, because the event is finished after its single call.
TEST_F(AnomaliesManagerTest, EventsFireOnceOnTheFirstFrameAtOrAfterTheirTime) {
    std::vector<float> fired;
    Start({AnomaliesTimings::Event(-3.5f, [&](float p) { fired.push_back(p); })});
    Frame(-3.6f);
    EXPECT_TRUE(fired.empty());
    Frame(-3.5f);
    Frame(-3.4f);
    Frame(10);
    // The callback receives progress 0, so an event must not use its argument as a sign that
    // something is complete.
    EXPECT_EQ(fired, std::vector<float>{0.0f});
    EXPECT_TRUE(manager->Timings[0].Finished);
}

// Progress is (t - start) / length, then eased. The block runs from 1 s to 3 s, so 1.5 s gives
// 0.25 and 2 s gives 0.5; Quad squares that 0.5 to 0.25. The frame at 4 s adds no value, as the
// block finished at 3 s.
TEST_F(AnomaliesManagerTest, AnimationBlocksCallTheEasedProgressAndFinishWhenItReachesOne) {
    struct Case {
        const char* name;
        EaseUtils::EaseType type;
        EaseUtils::EasePress press;
        // Frame times of one run, in ascending order. The expected list may be shorter, because
        // frames after the end produce no call.
        std::vector<float> times;
        std::vector<float> expected;
    };
    const std::vector<Case> cases{
        {"linear", EaseUtils::EaseType::In, EaseUtils::EasePress::Linear, {1, 1.5f, 2, 3, 4}, {0, 0.25f, 0.5f, 1}},
        {"quad in", EaseUtils::EaseType::In, EaseUtils::EasePress::Quad, {2, 3}, {0.25f, 1}},
        // A block whose whole span has passed before the first frame runs once at its end value.
        {"passed", EaseUtils::EaseType::In, EaseUtils::EasePress::Linear, {9}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> seen;
        // The callback refers to the list of this iteration, so the next row must call Start
        // before it runs a frame.
        Start({AnomaliesTimings::AnimationBlock(1, 2, c.type, c.press, [&](float p) { seen.push_back(p); })});
        for (float t : c.times)
            Frame(t);
        // An assertion that stops the test, since the loop below indexes both lists by the size of
        // one.
        ASSERT_EQ(seen.size(), c.expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_FLOAT_EQ(seen[i], c.expected[i]) << i;
        EXPECT_TRUE(manager->Timings[0].Finished);
    }
    // AnimationBlock2 takes an end: 4 to 6 is two seconds long.
    const auto block = AnomaliesTimings::AnimationBlock2(4, 6, EaseUtils::EaseType::Out, EaseUtils::EasePress::Sine,
                                                         nullptr);
    // The end is turned into a length, 6 - 4 = 2, so the rest of the engine deals with one form of
    // block. The null callback is not reached, as this block is not run.
    EXPECT_EQ(block.StartTime, 4);
    EXPECT_EQ(block.Duration, 2);
    EXPECT_EQ(block.EaseType, EaseUtils::EaseType::Out);
}

// The length is a divisor, so zero and negative ones need their own path. The block of -2 would
// end at 3 s, which is already past when it starts, and gets the end value 1. The block of 0 gets
// 0, seen as 10 through the added 10.
TEST_F(AnomaliesManagerTest, ABlockWithoutLengthRunsOnceAtItsStartAndNeverDivides) {
    // A block longer than what was left of the song ends before it starts.
    std::vector<float> seen;
    Start({AnomaliesTimings::AnimationBlock(5, -2, EaseUtils::EaseType::In, EaseUtils::EasePress::Linear,
                                            [&](float p) { seen.push_back(p); }),
           AnomaliesTimings::AnimationBlock(5, 0, EaseUtils::EaseType::In, EaseUtils::EasePress::Linear,
                                            [&](float p) { seen.push_back(10 + p); })});
    // 4 s lies after the computed end of the negative block (3 s) but before its start (5 s). It
    // must not run yet, so the start is what counts.
    Frame(4);
    Frame(5);
    // Neither block may run again; the size of 2 checked next covers this frame.
    Frame(6);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], 1.0f);
    EXPECT_EQ(seen[1], 10.0f);
    // A division by zero would show up as infinity or NaN, and this names that case apart from a
    // plain wrong value.
    for (float p : seen)
        EXPECT_TRUE(std::isfinite(p));
}

// One frame in play and two after its end. The plain block counts 1; the block and the update
// event with the last argument true count all 3.
TEST_F(AnomaliesManagerTest, AfterTheEndOfThePlayOnlyPlayWheneverTimingsRun) {
    int normal = 0, whenever = 0, updates = 0;
    // Starts at -1, which would also pass the check for a value near 0; the count of 3 updates
    // shows that it was overwritten.
    float lastUpdate = -1;
    Start({AnomaliesTimings::AnimationBlock(0, 100, EaseUtils::EaseType::In, EaseUtils::EasePress::Linear,
                                            [&](float) { ++normal; }),
           AnomaliesTimings::AnimationBlock(0, 100, EaseUtils::EaseType::In, EaseUtils::EasePress::Linear,
                                            [&](float) { ++whenever; }, true),
           AnomaliesTimings::UpdateEvent([&](float p) { ++updates, lastUpdate = p; }, true)});
    Frame(1);
    // A clear and a failure both count as the end of the play, so both must hold back the plain
    // block.
    for (ResultStatus status : {ResultStatus::Clear, ResultStatus::Failed})
        Frame(2, status);
    EXPECT_EQ(normal, 1);
    EXPECT_EQ(whenever, 3);
    // An update event runs every frame from the start with a value near 0 and never finishes.
    EXPECT_EQ(updates, 3);
    EXPECT_LT(lastUpdate, 1e-8f);
    EXPECT_FALSE(manager->Timings[2].Finished);
}

// Timings of one frame run in list order, so a provider can let a later entry override an earlier
// one at the same time. Retry then has to reopen all of them.
TEST_F(AnomaliesManagerTest, LaterTimingsOfAFrameWinAndARetryReplaysEverything) {
    float value = 0;
    Start({AnomaliesTimings::Event(1, [&](float) { value = 1; }),
           AnomaliesTimings::Event(1, [&](float) { value = 2; }),
           AnomaliesTimings::DetachedAnimationBlock("flash", 1, EaseUtils::EaseType::In,
                                                    EaseUtils::EasePress::Linear, [&](float p) { value = 100 + p; })});
    // Both events fall due and the second one wins with 2. The detached block adds at least 100,
    // so the value also shows that it did not run.
    Frame(1);
    EXPECT_EQ(value, 2);
    // The detached block waits for its activation, then runs from that moment.
    Audio::AudioTimeUpdater::SetTime(3);
    // The block takes its start from the audio clock, set to 3 s above, and not from the last
    // frame, which was at 1 s. The frame at 3.5 s is thus half of its one second, and the value
    // becomes 100.5.
    AnomaliesManager::ActivateAnimation("flash");
    Frame(3.5f);
    EXPECT_FLOAT_EQ(value, 100.5f);
    EXPECT_THROW(AnomaliesManager::ActivateAnimation("none"), std::runtime_error);
    // The macro above checks the type but not the text, so the call is repeated here to compare
    // the message, which includes the requested name.
    try {
        AnomaliesManager::ActivateAnimation("none");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "动画 none 未找到。");
    }

    manager->Reset();
    EXPECT_EQ(calls.back(), "Reset");
    for (const auto& timing : manager->Timings)
        EXPECT_FALSE(timing.Finished);
    // Being unfinished is not enough for a detached timing: a stale activation would replay it
    // from a start time of the previous try.
    EXPECT_FALSE(manager->Timings[2].Activated) << "a detached timing waits for a new activation";
    // Cleared so that the 2 below must come from the replayed events; a detached block still
    // active would have written 100 or more.
    value = 0;
    Frame(1.5f);
    EXPECT_EQ(value, 2);
}

// After a jump an event already passed must not fire late, while one ahead must stay due. The
// block from 2 s to 6 s contains the new position, so it stays open and can go on from there.
TEST_F(AnomaliesManagerTest, RefreshAfterAJumpFinishesWhatLiesBehindTheNewPosition) {
    Start({AnomaliesTimings::Event(1, nullptr), AnomaliesTimings::Event(5, nullptr),
           AnomaliesTimings::AnimationBlock(2, 4, EaseUtils::EaseType::In, EaseUtils::EasePress::Linear, nullptr)});
    Charts::BeatmapLoader::Delay = 0.5f;
    // The delay is subtracted from the audio time: 3.5 - 0.5 = 3. With the raw audio time the
    // results here would be the same, so the delay is not what this test separates.
    Audio::AudioTimeUpdater::SetTime(3.5f); // chart time 3
    manager->RefreshAnomalyTimings();
    EXPECT_TRUE(manager->Timings[0].Finished);
    EXPECT_FALSE(manager->Timings[1].Finished);
    EXPECT_FALSE(manager->Timings[2].Finished);
}

// A list that allows some modifiers switches off the others, and a list that forbids some switches
// off those. The rule does not switch anything on: Dance is allowed in one row and is on there
// because it was on before.
TEST_F(AnomaliesManagerTest, TheModifierRuleOnlySwitchesModifiersOff) {
    const auto& all = Util::GameRules::ModifierUtils::All();
    struct Case {
        const char* name;
        std::vector<Modifier> allowed;
        // Mirror stands in both lists of the first row and stays on, so a filled allowed list
        // decides and this one is then ignored.
        std::vector<Modifier> disallowed;
        std::vector<Modifier> on;       // before
        std::vector<Modifier> expected; // after
        // Tells whether the published copy is renewed. With two empty lists it is not, so Dance is
        // on in the live state but off in the copy.
        bool publishes;
    };
    const std::vector<Case> cases{
        {"allowed list", {Modifier::Mirror}, {Modifier::Mirror}, {Modifier::Mirror, Modifier::AutoPlay},
         {Modifier::Mirror}, true},
        {"every modifier allowed", all, {}, {Modifier::Dance}, {Modifier::Dance}, true},
        {"disallowed list", {}, {Modifier::Dance}, {Modifier::Dance, Modifier::Invisible}, {Modifier::Invisible}, true},
        {"no lists", {}, {}, {Modifier::Dance}, {Modifier::Dance}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModifierManager::ClearModifiers(); // publishes: everything off
        for (Modifier m : c.on)
            ModifierManager::Set(m, true);
        // Built on the stack without a log; the rule is a static function and needs neither the
        // manager nor Prepare.
        FakeProvider p;
        p.allowed = c.allowed;
        p.disallowed = c.disallowed;
        AnomaliesManager::ApplyModifierRule(p);
        // Goes through the whole list, not just the modifiers of the row, so one switched on by
        // mistake fails too.
        for (Modifier m : all) {
            const bool expected = std::find(c.expected.begin(), c.expected.end(), m) != c.expected.end();
            EXPECT_EQ(ModifierManager::IsOn(m), expected) << static_cast<int>(m);
            // The published copy follows only when a list was not empty.
            EXPECT_EQ(ModifierManager::Cache(m), c.publishes && expected) << static_cast<int>(m);
        }
    }
}

// Three results hang on three inputs. Nightmare alone wakes a refused provider without its rule;
// with alwaysApply the rule applies even when the provider is dropped.
TEST_F(AnomaliesManagerTest, AProviderThatRefusesRunsOnlyUnderNightmare) {
    struct Case {
        const char* name;
        bool enabled;
        bool nightmare;
        bool alwaysApply;
        bool runs;
        bool nightmareOnly;
        bool ruleApplied;
    };
    const std::vector<Case> cases{
        {"enabled", true, false, false, true, false, true},
        {"refused, rule not always", false, false, false, false, false, false},
        {"refused, rule always", false, false, true, false, false, true},
        {"refused, woken by Nightmare", false, true, false, true, true, false},
        {"woken by Nightmare, rule always", false, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModifierManager::ClearModifiers();
        ModifierManager::Set(Modifier::Dance, true);
        ModifierManager::Set(Modifier::Nightmare, c.nightmare);
        // Without this an Initialize logged by an earlier row would count for the current one.
        calls.clear();
        auto p = Provider();
        p->enabled = c.enabled;
        p->alwaysApply = c.alwaysApply;
        // Forbids Dance alone, so the rule has one visible effect and leaves Nightmare on.
        p->disallowed = {Modifier::Dance};
        manager->Prepare(p, Level{});
        // Checked before Initialize: whether the anomaly runs is already settled by Prepare.
        EXPECT_EQ(manager->IsPlayingAnomalies(), c.runs);
        EXPECT_EQ(AnomaliesManager::NightmareOnly, c.nightmareOnly);
        EXPECT_EQ(ModifierManager::IsOn(Modifier::Dance), !c.ruleApplied);
        // Called in the refused rows as well; there it must do nothing instead of failing on the
        // dropped provider.
        manager->Initialize();
        const bool initialised = std::find(calls.begin(), calls.end(), "Initialize") != calls.end();
        EXPECT_EQ(initialised, c.runs) << "a dropped provider gets no Initialize";
        // The fake hands over an empty list here, so HasTimings tells that a provider was
        // initialised, not that there are entries in the list.
        EXPECT_EQ(manager->HasTimings(), c.runs);
    }
}

// A null provider is a valid input for Prepare and stands for a chart without an anomaly. The
// calls after it must still work, because the manager gets them for such a chart too.
TEST_F(AnomaliesManagerTest, WithoutAProviderNothingRunsAndTheHooksGiveTheDefaults) {
    ModifierManager::Set(Modifier::Dance, true);
    manager->Prepare(nullptr, Level{});
    manager->Initialize();
    Frame(1);
    EXPECT_FALSE(manager->IsPlayingAnomalies());
    EXPECT_TRUE(ModifierManager::IsOn(Modifier::Dance));
    Ranking::ResultReport report;
    EXPECT_FALSE(manager->HandleEndPlay(report));
    // Filled beforehand, like the position, to show that both out parameters are cleared even when
    // the answer is DontOverride. A caller must not expect its own values to survive the call.
    Anomalies::SongResource clip = std::make_shared<std::vector<std::uint8_t>>(1);
    float position = 7;
    EXPECT_EQ(manager->TryOverrideSummaryBGM(clip, position), Anomalies::SummaryBGMOverrideState::DontOverride);
    EXPECT_EQ(clip, nullptr);
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(AnomaliesManager::ImmerseMode);
}

// Immersion begins with Initialize, not Prepare, and ends with the next Prepare, which also
// disposes of the old provider.
TEST_F(AnomaliesManagerTest, ImmersionTakeOverAndDisposalFollowTheProvider) {
    auto p = Provider();
    p->immerse = true;
    p->takeOver = true;
    manager->Prepare(p, Level{});
    EXPECT_FALSE(AnomaliesManager::ImmerseMode) << "set by Initialize";
    manager->Initialize();
    EXPECT_TRUE(AnomaliesManager::ImmerseMode);
    Ranking::ResultReport report;
    // The manager passes the answer of the provider through; true means that the provider handles
    // what follows the play.
    EXPECT_TRUE(manager->HandleEndPlay(report));
    // The next Prepare ends the immersion.
    manager->Prepare(nullptr, Level{});
    EXPECT_FALSE(AnomaliesManager::ImmerseMode);
    // Disposal is the last call the old provider receives. A caller that drops an anomaly can
    // therefore do so with Prepare and a null provider.
    EXPECT_EQ(calls.back(), "Dispose");
}

// The map merges two sources into one set of names, which is why a name has to be unique across
// both and not just within one.
TEST_F(AnomaliesManagerTest, ResourcesAreTheHoldersChildrenThenTheOuterObjectsWithUniqueNames) {
    auto* holder = Engine::GameObject::Create("AnomalyResources");
    auto* a = Engine::GameObject::Create("Camera");
    auto* b = Engine::GameObject::Create("PostProcess");
    a->GetTransform()->SetParent(holder->GetTransform());
    // The holder and the outer list must be set before Prepare, which collects the objects.
    manager->ResourcesTransform = holder;
    manager->OuterResources = {b};
    manager->Prepare(nullptr, Level{});
    EXPECT_EQ(manager->GetResources().size(), 2u);
    EXPECT_EQ(manager->GetResources().at("Camera"), a);
    EXPECT_EQ(manager->GetResources().at("PostProcess"), b);
    // Gives the outer list a second Camera next to the child of the holder. The clash throws
    // instead of letting one object silently hide the other.
    manager->OuterResources.push_back(Engine::GameObject::Create("Camera"));
    EXPECT_THROW(manager->Prepare(nullptr, Level{}), std::invalid_argument);
}

// The table: every id of every row, with the first-match rule between key kinds.
TEST(AnomaliesDeterminerTest, EveryRowOfTheTableYieldsItsProvider) {
    struct Row {
        // Chooses which of the three arguments gets the value; the other two are filled with text
        // that matches no row.
        const char* key; // "chart", "song" or "tag"
        // All ids that lead to the same provider; each is looked up on its own.
        std::vector<const char*> values;
        const char* provider;
    };
    // Kept in the order of the table, on which the row numbers in the first-match checks below
    // depend.
    const std::vector<Row> rows{
        {"chart",
         {"9a55b865-0860-41b9-9f78-bc5209bc9f44", "217898b1-4806-401f-adf5-740e9d72b66e",
          "375f0d93-82e2-4350-9b46-98c3dd836305", "9953eae4-4f60-4cfe-a8c3-9ada13a4b1ca"},
         "YuNvAnomaliesProvider"},
        {"chart", {"364be32e-f685-4efb-80b5-64281c93939d"}, "WelcomeToOrvaneAnomaliesProvider"},
        {"chart",
         {"04d821ff-493a-421d-83a5-a61a59b2d3d3", "4144b702-77bd-4ff4-9ba0-aa7c70b2bab5",
          "63b8512d-ac16-4026-bfee-1317d860ab82", "d742e989-92c4-4474-87ef-57b218d0fc41"},
         "DuvorudIzoAnomaliesProvider"},
        {"chart",
         {"e69b4e77-ccb2-4694-ba88-7209ed097783", "acdab435-5aa3-45de-a815-9dbb7cd13130",
          "858f698c-4bd9-40f0-aa8b-793021e0c550"},
         "RainCityAnomaliesProvider"},
        {"chart", {"1104f25d-2493-4bc7-9172-b262d36488ac"}, "OiiaiAnomaliesProvider"},
        {"tag", {"electrode_core"}, "ElectrodeCoreAP"},
        {"chart", {"606be389-ad01-41e3-a1ba-e7b355d16948"}, "SundownAnomaliesProvider"},
        {"song", {"937552ea-7ef7-4e96-b124-31a465770909"}, "ZodedIrazozAP"},
        {"song", {"36336809-430d-47cf-b8d8-dd224ad308c0"}, "SheerIceTorrentAP"},
        {"tag", {"RainWorld"}, "RainWorldAnomaliesProvider"},
        {"chart",
         {"ed40cd1b-2741-415a-be81-6fcc63db4044", "0785d07e-50e1-4e3f-b1aa-01fa43d0c2f6",
          "68fbf0eb-f43a-4497-afb1-8282176aed97"},
         "HyperMemoriesAP"},
        {"chart",
         {"ac138fef-ad0b-4d0d-883c-453e6fe11d37", "c18f27b6-2d4e-4631-82b1-4ede237874df",
          "269efa5f-8b69-4a71-be24-7abe57372b3f", "6252f7c4-8eae-4b59-a22f-9f142f904029"},
         "ContrastyAngelesAP"},
        {"chart",
         {"dd163ba4-a1fa-4fc7-ba45-91561c824cc8", "a5a9a7e4-3030-4bb3-9eef-04e58a0fbdb4",
          "80df6e22-69c3-4983-a712-adeebb47fb2b", "9acd5289-bc81-49fb-afc8-7b0631e60e60"},
         "ZidazodaveveAP"},
        {"song", {"a470dc4f-3a76-48fc-b29a-aacd9220de91"}, "BrightenedDemoniosAnomalyProvider"},
        {"song", {"6321c34d-d176-4850-a27d-0595efd01d20"}, "FireworkRainAP"},
        {"song", {"c41460e1-0352-4b89-bcd7-b49c90a20e82"}, "InnocentWhiteAP"},
        {"chart", {"bb5b7628-87b1-4e1c-8e07-8bacadf6f2b1"}, "FirstAnniversaryAP"},
        {"song", {"3d466b94-8503-4b93-b39c-cd149c4fb760"}, "ShuuNoHazamaAP"},
        {"song", {"b5ec2591-4038-4ecd-9cbc-cdd75c76de44"}, "MeltovtNecrosysAP"},
        {"song", {"2ec0d732-d2e1-4ed8-b2c4-acab52f9cbd7"}, "DovezevureAP"},
        {"song", {"b53e0804-5d14-4548-b445-481f0266f7b9"}, "ReiAP"},
        {"song", {"6245eb46-b353-42fa-acac-e98040e80279"}, "TalesOfMiseryAP"},
        {"chart", {"cc508ca6-5d5f-4222-a4a9-3a8cfbaac03e"}, "AlgebraAnomaliesProvider"},
        {"chart", {"37a83db5-935f-4f73-8a7b-9d3fdd27e602"}, "RainbowFlavourAP"},
    };
    using Anomalies::AnomaliesDeterminer;
    for (const Row& row : rows) {
        for (const char* value : row.values) {
            SCOPED_TRACE(value);
            // A view makes the comparisons below compare text; comparing the plain pointers would
            // compare addresses.
            const std::string_view key = row.key;
            const auto found = AnomaliesDeterminer::FindProviderName(key == "chart" ? value : "other-chart",
                                                                     key == "song" ? value : "other-song",
                                                                     key == "tag" ? value : "");
            // Stops the test before the optional is dereferenced, which would be undefined for an
            // empty one.
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, row.provider);
            // A key of one kind never matches a row of another kind.
            if (key != "chart") {
                // Puts the song id or tag in the place of the chart id. It must not match there,
                // so a lookup has to respect the kind of key and not just search for the text.
                EXPECT_FALSE(AnomaliesDeterminer::FindProviderName(value, "s", "t").has_value());
            }
        }
    }
    // Comparisons are exact and case-sensitive; an empty tag never matches.
    EXPECT_FALSE(AnomaliesDeterminer::FindProviderName("1104F25D-2493-4bc7-9172-b262d36488ac", "", "").has_value());
    // An empty tag stands for a chart without one. It must not count as a match for the rows that
    // have no tag.
    EXPECT_FALSE(AnomaliesDeterminer::FindProviderName("x", "y", "").has_value());
    EXPECT_FALSE(AnomaliesDeterminer::FindProviderName("x", "y", "rainworld").has_value());
    // The first matching row wins: the electrode_core tag (row 6) before a later song row.
    EXPECT_EQ(*AnomaliesDeterminer::FindProviderName("x", "6245eb46-b353-42fa-acac-e98040e80279", "electrode_core"),
              "ElectrodeCoreAP");
    // Row 1 (a chart) before row 22 (its song).
    EXPECT_EQ(*AnomaliesDeterminer::FindProviderName("9a55b865-0860-41b9-9f78-bc5209bc9f44",
                                                     "6245eb46-b353-42fa-acac-e98040e80279", ""),
              "YuNvAnomaliesProvider");
}

// Two lookups must give two objects, so the state of one play cannot carry over into the next.
TEST(AnomaliesDeterminerTest, EachCallBuildsAFreshProviderOfARegisteredClass) {
    using Anomalies::AnomaliesDeterminer;
    // The factory is tied to the name in the table, not to a class, so another provider class can
    // stand in here. What matters is that the name leads to this function.
    AnomaliesDeterminer::RegisterProvider("RainbowFlavourAP",
                                          [] { return std::make_shared<Anomalies::TalesOfMiseryAP>(); });
    const auto a = AnomaliesDeterminer::CreateAnomaliesByChart("37a83db5-935f-4f73-8a7b-9d3fdd27e602");
    const auto b = AnomaliesDeterminer::CreateAnomaliesByChart("37a83db5-935f-4f73-8a7b-9d3fdd27e602");
    ASSERT_NE(a, nullptr);
    // Both pointers are still held, so different addresses do prove two objects; a released one
    // could have had its address used again.
    EXPECT_NE(a, b);
    // An id that matches no row gives null, which Prepare accepts as a chart without an anomaly.
    EXPECT_EQ(AnomaliesDeterminer::CreateAnomaliesByChart("not-in-the-table"), nullptr);
    // A row whose provider class this build lacks yields none.
    EXPECT_EQ(AnomaliesDeterminer::CreateAnomaliesByChart("1104f25d-2493-4bc7-9172-b262d36488ac"), nullptr);
}

// A full list and an empty one both leave the modifiers as they are, but by different paths: the
// full one is applied and renews the published copy, while an empty pair of lists does not.
TEST(TalesOfMiseryTest, AllowsEveryModifierSoItsRuleSwitchesNothingOff) {
    Anomalies::TalesOfMiseryAP provider;
    EXPECT_FALSE(provider.AlwaysApplyModifierRule());
    EXPECT_EQ(provider.AllowedModifiers(), Util::GameRules::ModifierUtils::All());
    EXPECT_TRUE(provider.DisallowedModifiers().empty());
    EXPECT_TRUE(provider.IsEnabled(Level{}));
    EXPECT_FALSE(provider.IsImmerseModeEnabled());
    // With no timings the provider runs without any scripted step, and the manager must accept
    // such an empty list.
    EXPECT_TRUE(provider.BuildTimings().empty());
}

} // namespace
