// Whole plays of content-pack and built charts through the session: results, pause, retries, the hand-over.
#include "src/Play/PlaySession.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "src/GamePlay/PlayFieldState.h"
#include "src/Play/RetryAdapter.h"

#include "PlaySupport.h"
#include "src/Charts/BeatmapModelExtension.h"
#include "src/Judgements/PlayJudgements.h"
#include "tests/src/Judgements/ChartSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Judgements::ResultStatus;
using Judgements::ScriptedKey;
using Modifiers::Modifier;
using Play::PlaySession;
using Play::ResultHandOver;

namespace {

// Records what the play hands to the results side.
class HandOverScope {
public:
    // Installs hooks that capture this scope in the process-wide ResultHandOver::Current(). Each
    // summary appends its status but overwrites the counts, so the length of statuses tells how
    // many results were handed over, while notes, traces, presses and score describe the last one.
    HandOverScope() {
        auto& h = ResultHandOver::Current();
        h.Summary = [this](const Play::PlayEnd& end) {
            statuses.push_back(end.Result.Status);
            notes = end.Notes.size();
            traces = end.InputTrace.size();
            // Starting from zero at each summary lets one scope serve several sessions in turn, as
            // the scripted-keys test does. Otherwise the second play's presses would be added to
            // the first's.
            presses = 0;
            for (const auto& e : end.InputTrace) {
                // Only entries in the FirstFrame state count, so presses is the number of keys
                // going down, while traces is the number of entries in whatever state.
                presses += e.VexState == static_cast<std::uint8_t>(GamePlay::InputStatus::FirstFrame);
            }
            score = end.Result.Score();
            // The answer tells the session whether to go on to its result screen: with false,
            // ShowResultScreen is not called.
            return showResult;
        };
        h.ShowResultScreen = [this] { ++resultScreens; };
        h.Back = [this] { ++backs; };
    }
    // Replaces the hooks with empty ones, since the installed ones point into this object. The
    // tests declare the scope before the session, so the session is destroyed first and cannot
    // call a hook of a dead scope.
    ~HandOverScope() { ResultHandOver::Current() = {}; }

    std::vector<ResultStatus> statuses;
    std::size_t notes = 0;
    std::size_t traces = 0;
    std::int32_t presses = 0;
    std::int64_t score = 0;
    int resultScreens = 0;
    int backs = 0;
    // Read when a summary arrives, not when the hook is installed, so a test may still change it
    // before the play ends.
    bool showResult = true;
};

// A result-music player that only records what it is asked.
class MusicProbe final : public Audio::ISongPlayer {
public:
    // The probe's position moves through SetTime alone and does not advance while playing. A test
    // can therefore compare it exactly with the start position it expects.
    bool IsPlaying() const override { return playing; }
    float Time() const override { return position; }
    float Length() const override { return 120; }
    void Play(bool) override { playing = true; }
    void Pause() override { playing = false; }
    void SetTime(float seconds) override { position = seconds; }
    bool playing = false;
    float position = 0;
};

// Taps at 2 s + 0.5 s x i on one line, 120 BPM.
Corvik::Beatmaps::BeatmapModel TapChart(int count = 4) {
    // With the default count the taps lie at 2, 2.5, 3 and 3.5 s; a count of 8 ends at 5.5 s. The
    // times chosen in the tests below are picked around these.
    return PlayTest::ChartBuilder().Taps(count, 2.0f, 0.5f).Build();
}

} // namespace

TEST(PlaySessionContent, AutoPlayOfAContentChartClearsWithTheMaximum) {
    // The modifier scope stands before the session, so the modifier is set when the session is
    // constructed and outlives it.
    PlayTest::ModifierScope autoplay(std::vector{Modifier::AutoPlay});
    HandOverScope handOver;
    auto chart = PlayTest::ContentChart();
    // A nearly empty chart would reach the maximum without showing much, so the test stops here if
    // the content did not load as expected.
    ASSERT_GT(chart.NoteList.size(), 10u);
    MusicProbe music;
    PlaySession session(chart, {.ResultMusic = &music});
    EXPECT_EQ(session.ComboTip(), "AUTOPLAY");
    // RunUntil steps frames until the condition holds and returns whether it did. The assertion
    // turns a play that never gets there into a failure instead of checking a half-finished
    // result.
    ASSERT_TRUE(session.RunUntil([&] { return session.ResultScreenShown(); }));
    EXPECT_EQ(session.Result().Status, ResultStatus::Clear);
    EXPECT_EQ(session.Result().Score(), 1'010'000);
    EXPECT_EQ(handOver.statuses, std::vector{ResultStatus::Clear});
    EXPECT_EQ(handOver.score, 1'010'000);
    EXPECT_EQ(handOver.notes, chart.NoteList.size());
    EXPECT_EQ(handOver.resultScreens, 1);
    EXPECT_EQ(session.ComboTip(), "AUTOPLAY");
    // Frames went on between the summary and the result screen, yet the play was handed over once.
    EXPECT_EQ(session.Summaries(), 1);
    // The summary waited for the song's end; the result music starts 23 s in.
    EXPECT_FALSE(session.Core().Player().IsPlaying());
    EXPECT_TRUE(music.playing);
    // Exact equality is right here, because the probe keeps the very value it was given.
    EXPECT_EQ(music.position, PlaySession::ResultMusicStart);
    EXPECT_TRUE(session.FireworkShown() || session.Stage() == PlaySession::SummaryStage::Finished);
    // The HUD rolled up to the result.
    session.RunUntil([] { return false; }, {}, 30);
    EXPECT_EQ(session.Score().Text(), "1010000");
    EXPECT_EQ(session.Accuracy().Text(), "100.00%");
    EXPECT_EQ(session.Combo().CurrentDisplay(), session.Result().Combo());
}

TEST(PlaySessionContent, ScriptedKeysGiveTheirCounters) {
    PlayTest::ModifierScope none({});
    HandOverScope handOver;
    auto chart = PlayTest::ContentChart();
    using Ext = Corvik::Beatmaps::BeatmapModelExtension;
    std::int32_t holds = 0;
    std::vector<std::size_t> all;
    std::vector<std::size_t> skipFifthTap;
    std::int32_t skipped = 0;
    for (std::size_t i = 0; i < chart.NoteList.size(); ++i) {
        const auto& note = chart.NoteList[i];
        // Fake notes and fractures get no scripted key and no place in the expected counts.
        // Including them would ask for judgements that this play does not give.
        if (note.Fake || Ext::IsFracture(note, chart)) {
            continue;
        }
        const bool hold = Ext::IsHold(note, chart);
        holds += hold;
        all.push_back(i);
        // The index is the one in the whole note list, not among the taps. Indices 0, 5, 10 and so
        // on are left out only when they are plain taps; a hold at index 5 stays in. That is why
        // skipped is counted here and not computed from the list's size.
        if (!hold && note.Type == 0 && i % 5 == 0) {
            ++skipped;
        } else {
            skipFifthTap.push_back(i);
        }
    }
    // With nothing skipped, the second case would repeat the first and its miss count would prove
    // nothing.
    ASSERT_GT(skipped, 0);
    // Holds are in this number once, for their head. Ten notes with three holds among them give 10
    // + 3 = 13 Exact; leaving out two taps gives 11 Exact and 2 Miss.
    const auto real = static_cast<std::int32_t>(all.size());
    struct Case {
        const char* name;
        std::vector<std::size_t> hit;
        std::int32_t exact;
        std::int32_t miss;
    };
    // A hold counts its head and its end.
    const std::vector<Case> cases = {
        {"every note on time", all, real + holds, 0},
        {"every fifth tap left out", skipFifthTap, real + holds - skipped, skipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys are built from the chart's own note times, so each listed note is hit without
        // delay.
        const auto keys = PlayTest::KeysFor(chart, c.hit);
        PlaySession session(chart, {});
        ASSERT_TRUE(session.RunUntil([&] { return session.Result().Status != ResultStatus::None; }, keys));
        const auto& s = session.Result().Statistic;
        EXPECT_EQ(s.Exact, c.exact);
        EXPECT_EQ(s.Miss, c.miss);
        // The scripted play has only two outcomes per judgement, on time or not hit, so a count in
        // between would mean a key was matched to the wrong note or at the wrong time.
        EXPECT_EQ(s.Perfect + s.Great + s.Good + s.Bad, 0);
        EXPECT_EQ(session.Result().Status, ResultStatus::Clear);
        // One miss is enough to lose the special tip, even though the other judgements are Exact
        // and the play still clears.
        EXPECT_EQ(session.ComboTip(), c.miss == 0 ? "ALL PERFECT" : "COMBO");
        if (c.miss == 0) {
            EXPECT_EQ(session.Result().Score(), 1'010'000);
        }
        // A hold adds a single press, just like a tap: its end gives a judgement but needs no new
        // key down. So presses match the notes hit, not the Exact count.
        EXPECT_EQ(handOver.presses, static_cast<std::int32_t>(c.hit.size()));
    }
}

TEST(PlaySession, PauseInTheLeadInLeavesAtOnceWithoutAResult) {
    PlayTest::ModifierScope none({});
    HandOverScope handOver;
    auto chart = TapChart();
    PlaySession session(chart, {});
    // Script times are song times. The lead-in of this chart runs from -3 s to 0, so Escape goes
    // down half a second after the start.
    const std::vector<ScriptedKey> escape = {{-2.5, Engine::KeyCode::Escape, true}, {-2.4, Engine::KeyCode::Escape, false}};
    // The limit of 120 frames is two seconds, which would carry the clock from -3 s to about -1 s
    // if the key did nothing.
    session.RunUntil([&] { return session.Terminated(); }, escape, 120);
    EXPECT_TRUE(session.Terminated());
    EXPECT_EQ(handOver.backs, 1);
    EXPECT_TRUE(handOver.statuses.empty());
    EXPECT_FALSE(session.PauseShown());
    // The clock stopped before -2 s, so the play ended soon after the key and did not wait for the
    // lead-in to run out.
    EXPECT_LT(Audio::AudioTimeUpdater::Time(), -2.0f);
    // Losing focus in the lead-in would not have paused either.
    auto other = TapChart();
    PlaySession focus(other, {});
    // One frame in, the clock is still close to -3 s, well inside the lead-in.
    focus.Frame();
    focus.OnFocusLost();
    EXPECT_FALSE(focus.PauseShown());
    EXPECT_FALSE(focus.Terminated());
}

TEST(PlaySession, PauseAndResumeKeepTheClockAndTheNotes) {
    PlayTest::ModifierScope none({});
    HandOverScope handOver;
    auto chart = TapChart();
    // A countdown of one second takes about 60 frames, which keeps the resume short enough for
    // RunUntil.
    PlaySession session(chart, {.CountdownSeconds = 1.0f});
    // One second is past the lead-in, where a pause is possible, and before the first note at 2 s,
    // so no note has been judged yet.
    session.RunUntil([] { return Audio::AudioTimeUpdater::Time() >= 1.0f; });
    session.Pause();
    ASSERT_TRUE(session.PauseShown());
    const float paused = Audio::AudioTimeUpdater::Time();
    // Ten seconds on the pause screen: the clock stands, no note times out.
    for (int i = 0; i < 600; ++i) {
        session.Frame();
    }
    EXPECT_NEAR(Audio::AudioTimeUpdater::Time(), paused, 1.0f / 60.0f);
    EXPECT_EQ(session.Result().Statistic.Miss, 0);
    // A second pause and the pause button do nothing more while shown.
    session.ClickPause();
    session.ClickPause();
    session.ContinuePlay();
    EXPECT_TRUE(session.CountdownActive());
    // The countdown also refuses a pause: the panel stays hidden and the countdown runs on to its
    // end.
    session.Pause();
    EXPECT_FALSE(session.PauseShown());
    session.RunUntil([&] { return !session.CountdownActive(); });
    // The countdown itself must not move the song. One more frame of tolerance than above covers
    // the frame in which play resumes.
    EXPECT_NEAR(Audio::AudioTimeUpdater::Time(), paused, 2.0f / 60.0f);
    // Then the keys hit the notes at their times.
    const auto keys = PlayTest::KeysFor(chart, {0, 1, 2, 3});
    ASSERT_TRUE(session.RunUntil([&] { return session.Result().Status != ResultStatus::None; }, keys));
    EXPECT_EQ(session.Result().Statistic.Exact, 4);
    EXPECT_EQ(session.ComboTip(), "ALL PERFECT");
}

TEST(PlaySession, EachRetryKindRestartsAtItsTime) {
    PlayTest::ModifierScope none({});
    HandOverScope handOver;
    struct Case {
        const char* name;
        std::string policy;
        // Under the double-click policy, true selects the start near the first note and false the
        // full lead-in. Without a policy, false gives the near start too.
        bool dontSkip;
        bool soft;
        // The song time right after the rebuild; the lead-in the clock then runs.
        float startTime;
    };
    // First note at 2 s, 120 BPM: six beats (3 s) before it lies 1 s before the song's start.
    const std::vector<Case> cases = {
        {"time-saving start (no double tap, no policy)", "none", false, false, -1.0f},
        {"time-saving start (double-click policy, double tap)", "DoubleClick", true, false, -1.0f},
        {"normal retry", "doubleclick", false, false, -3.0f},
        {"soft retry", "doubleclick", false, true, -3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = TapChart();
        PlaySession session(chart, {.TimeSavingRetryPolicy = c.policy, .DontSkipChart = c.dontSkip});
        // 2.6 s lies after the second tap at 2.5 s and before the third at 3 s. Two notes are
        // judged by then, so the reset to zero after the retry is visible.
        session.RunUntil([] { return Audio::AudioTimeUpdater::Time() >= 2.6f; },
                         PlayTest::KeysFor(chart, {0, 1}));
        ASSERT_EQ(session.Result().Statistic.Exact, 2);
        if (c.soft) {
            session.SoftRetry();
        } else {
            session.NormalRetry();
        }
        session.NormalRetry(); // a second request is ignored
        ASSERT_TRUE(session.Retrying());
        session.RunUntil([&] { return !session.Retrying(); });
        // Two requests were made and one rebuild followed. The second came while the first was
        // still running.
        EXPECT_EQ(session.Retries(), 1);
        EXPECT_EQ(session.Result().Statistic.Exact, 0);
        EXPECT_EQ(session.Result().Hit, 0);
        session.Frame();
        // One frame has run since the rebuild, so the clock may be slightly past its start; two
        // frames of tolerance cover that.
        EXPECT_NEAR(Audio::AudioTimeUpdater::Time(), c.startTime, 2.0f / 60.0f);
        // Both start times lie before 0, so the song itself has not begun. A start inside the song
        // sets this flag at once, as a later test shows.
        EXPECT_FALSE(Audio::AudioTimeUpdater::Started);
        // The notes are played again from the new start.
        ASSERT_TRUE(session.RunUntil([&] { return session.Result().Status != ResultStatus::None; },
                                     PlayTest::KeysFor(chart, {0, 1, 2, 3})));
        // Four, not six: the two hits from before the retry are gone, and their notes can be hit
        // again.
        EXPECT_EQ(session.Result().Statistic.Exact, 4);
    }
}

// The result screen's restart in place joins the retry animation partway: the field is rebuilt
// after the rest of the animation only, and the rebuilt play starts as any normal retry does.
TEST(PlaySession, ARetryJoinedPartwayRebuildsAfterTheRestOfTheAnimation) {
    PlayTest::ModifierScope none({});
    HandOverScope handOver;
    struct Case {
        // A fraction of the animation, from 0 for its start to 1 for its end, not a time in
        // seconds.
        float joinAt;
        int frames; // at 60 frames a second, of the 0.5 s animation
    };
    // The frames are what is left of the animation: (1 - 0.32222223) x 0.5 s is about 0.339 s, or
    // 20.3 frames, rounded up to 21. Joining at 1 leaves nothing to play, but the rebuild still
    // takes a frame.
    for (const Case c : {Case{0.0f, 30}, Case{0.32222223f, 21}, Case{1.0f, 1}}) {
        SCOPED_TRACE(c.joinAt);
        auto chart = TapChart();
        PlaySession session(chart, {.TimeSavingRetryPolicy = "doubleclick", .RetryAnimationSeconds = 0.5f});
        session.RunUntil([] { return Audio::AudioTimeUpdater::Time() >= 2.6f; }, PlayTest::KeysFor(chart, {0, 1}));
        session.NormalRetry(c.joinAt);
        EXPECT_FLOAT_EQ(session.RetryStartedAt(), c.joinAt);
        int frames = 0;
        // The cap is four times the longest case, so a retry that never ends fails the checks
        // instead of hanging the test.
        while (session.Retrying() && frames < 120) {
            session.Frame();
            ++frames;
        }
        EXPECT_NEAR(frames, c.frames, 1);
        EXPECT_EQ(session.Retries(), 1);
        session.Frame();
        // Joining partway shortens only the animation. The rebuilt play still gets the full
        // lead-in of 3 s.
        EXPECT_NEAR(Audio::AudioTimeUpdater::Time(), -3.0f, 2.0f / 60.0f);
    }
}

TEST(PlaySession, TheSceneRetryComponentRebuildsTheLiveSessionAndNothingWithoutOne) {
    PlayTest::ModifierScope none({});
    HandOverScope handOver;
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    // The component is created before the session and is not given it, so it has to find the live
    // one when Retry is called. The engine application must be up first, because the component
    // sits on a game object.
    auto* adapter = Engine::GameObject::Create("Retry")->AddComponent<Play::RetryAdapter>();
    auto chart = TapChart();
    {
        PlaySession session(chart, {.TimeSavingRetryPolicy = "doubleclick"});
        EXPECT_EQ(PlaySession::Instance(), &session);
        session.RunUntil([] { return Audio::AudioTimeUpdater::Time() >= 2.6f; }, PlayTest::KeysFor(chart, {0, 1}));
        ASSERT_EQ(session.Result().Statistic.Exact, 2);
        adapter->Retry();
        // No frame has run since the call, so this retry rebuilds immediately, unlike NormalRetry,
        // which first plays its animation.
        EXPECT_EQ(session.Retries(), 1);
        EXPECT_EQ(session.Result().Hit, 0);
        session.Frame();
        EXPECT_NEAR(Audio::AudioTimeUpdater::Time(), -3.0f, 2.0f / 60.0f);
    }
    // The block has ended and destroyed the session, which also withdrew it as the live instance.
    // Otherwise the next call would reach a dead object.
    EXPECT_EQ(PlaySession::Instance(), nullptr);
    adapter->Retry(); // no live session: nothing happens
    Engine::Application::Shutdown();
}

TEST(PlaySession, ATimeSavingStartInsideTheSongSeeksAndPlaysAtOnce) {
    PlayTest::ModifierScope none({});
    HandOverScope handOver;
    // First note at 5 s: six beats before it is 2 s into the song.
    auto chart = PlayTest::ChartBuilder().Taps(2, 5.0f, 0.5f).Build();
    PlaySession session(chart, {});
    session.RunUntil([] { return Audio::AudioTimeUpdater::Time() >= 5.6f; });
    // Retry, called directly, rebuilds without an animation, so the song can be checked before
    // another frame runs.
    session.Retry();
    EXPECT_TRUE(Audio::AudioTimeUpdater::Started);
    EXPECT_TRUE(session.Core().Player().IsPlaying());
    session.Frame();
    EXPECT_NEAR(Audio::AudioTimeUpdater::Time(), 2.0f, 2.0f / 60.0f);
}

TEST(PlaySession, PerfectionismWithABadDoesNotClearAndAsksASoftRetry) {
    PlayTest::ModifierScope perfectionism(std::vector{Modifier::PerfectionismI});
    HandOverScope handOver;
    auto chart = TapChart();
    // An animation of 100 s keeps the retry pending until the test ends. With a short one the
    // field would be rebuilt and Retrying would be false again by the time it is checked.
    PlaySession session(chart, {.RetryAnimationSeconds = 100.0f});
    // 0.15 s late: a Bad.
    auto keys = PlayTest::KeysFor(chart, {0}, 0.15);
    const auto rest = PlayTest::KeysFor(chart, {1, 2, 3});
    // The late press comes at 2.15 s, still before the next note at 2.5 s, so appending the others
    // keeps the presses in time order.
    keys.insert(keys.end(), rest.begin(), rest.end());
    // 5 s is well after the last tap at 3.5 s. A play that carried on despite the Bad would have
    // had time to produce a result.
    session.RunUntil([] { return Audio::AudioTimeUpdater::Time() >= 5.0f; }, keys);
    EXPECT_EQ(session.Result().Statistic.Bad, 1);
    EXPECT_TRUE(session.Retrying());
    EXPECT_EQ(session.Result().Status, ResultStatus::None);
    EXPECT_TRUE(handOver.statuses.empty());
}

TEST(PlaySession, APerfectionismRuleBrokenByTheLastNoteRetriesWithoutARecord) {
    // The last note breaks the rule: the soft retry is asked, and the play is not also ended with
    // a result (a play is recorded or retried, never both).
    struct Case {
        Modifier rule;
        double late; // of the last note; the others are hit on time
    };
    const std::vector<Case> cases = {
        {Modifier::PerfectionismIII, 0.05}, // Perfect
        {Modifier::PerfectionismII, 0.1},   // Good
        {Modifier::PerfectionismI, 0.15},   // Bad
    };
    // Rule and hooks are set up anew for each case, so statuses starts empty and one rule cannot
    // affect the next.
    for (const auto& c : cases) {
        PlayTest::ModifierScope perfectionism(std::vector{c.rule});
        HandOverScope handOver;
        auto chart = TapChart();
        PlaySession session(chart, {.RetryAnimationSeconds = 100.0f});
        // The first three notes are Exact and keep the rule. The last press then comes at 3.55,
        // 3.6 or 3.65 s, depending on the case.
        auto keys = PlayTest::KeysFor(chart, {0, 1, 2});
        const auto last = PlayTest::KeysFor(chart, {3}, c.late);
        keys.insert(keys.end(), last.begin(), last.end());
        session.RunUntil([] { return Audio::AudioTimeUpdater::Time() >= 5.0f; }, keys);
        // Shows that judging has moved past the last object. The missing result below is therefore
        // due to the retry and not to a note still waiting.
        EXPECT_EQ(static_cast<std::size_t>(Judgements::PlayJudgements::ActiveStart()),
                  Judgements::PlayJudgements::Objects().size());
        EXPECT_TRUE(session.Retrying()) << static_cast<int>(c.rule);
        EXPECT_EQ(session.Result().Status, ResultStatus::None) << static_cast<int>(c.rule);
        EXPECT_TRUE(handOver.statuses.empty()) << static_cast<int>(c.rule);
    }
}

TEST(PlaySession, TheFieldFadesOutAndIsTornDownOneSecondAfterTheChartFinished) {
    PlayTest::ModifierScope autoplay(std::vector{Modifier::AutoPlay});
    HandOverScope handOver;
    auto chart = TapChart();
    // Declared before the session, because the session's hook refers to it and must not outlive
    // it.
    int tearDowns = 0;
    PlaySession session(chart, {.FieldTearingDown = [&] {
        ++tearDowns;
        EXPECT_FALSE(GamePlay::HitObject::All().empty()); // told while the notes still exist
    }});
    ASSERT_TRUE(session.RunUntil([&] { return session.ChartFinished(); }));
    ASSERT_TRUE(session.Core().HasField());
    // Half a second on, the field's fade reads half a second, though the song is paused.
    session.RunUntil([] { return false; }, {}, 30);
    ASSERT_TRUE(session.Core().HasField());
    EXPECT_FALSE(session.Core().Player().IsPlaying());
    EXPECT_TRUE(GamePlay::PlayFieldState::ChartFinished);
    // The song is paused, but this clock still advances, and the fade is measured on it. The
    // tolerance is a little over two frames.
    EXPECT_NEAR(Audio::AudioTimeUpdater::Time() - GamePlay::PlayFieldState::ChartFinishedTime, 0.5f, 0.04f);
    // Forty frames after the first thirty make about 1.17 s, just enough to pass the one-second
    // mark.
    session.RunUntil([&] { return !session.Core().HasField(); }, {}, 40);
    EXPECT_FALSE(session.Core().HasField());
    // Tearing the field down also clears the finished flag, so it is true only while the finished
    // field still exists.
    EXPECT_FALSE(session.ChartFinished());
    EXPECT_EQ(tearDowns, 1);
    EXPECT_TRUE(GamePlay::HitObject::All().empty());
    // Frames go on behind the result screen without a field; a retry builds a new one.
    session.RunUntil([] { return false; }, {}, 10);
    session.Retry();
    ASSERT_TRUE(session.Core().HasField());
    EXPECT_EQ(session.Core().Field().Notes.size(), chart.NoteList.size());
    // Neither the frames without a field nor the retry handed over a second result.
    EXPECT_EQ(handOver.statuses, std::vector{ResultStatus::Clear});
}

TEST(PlaySession, PerfectionismIIIClearsAnAllExactPlay) {
    PlayTest::ModifierScope perfectionism(std::vector{Modifier::PerfectionismIII});
    HandOverScope handOver;
    auto chart = TapChart();
    // A retry asked for by mistake would still be running when the result is checked, thanks to
    // the long animation.
    PlaySession session(chart, {.RetryAnimationSeconds = 100.0f});
    const auto keys = PlayTest::KeysFor(chart, {0, 1, 2, 3});
    session.RunUntil([&] { return session.Result().Status != ResultStatus::None; }, keys);
    EXPECT_FALSE(session.Retrying());
    EXPECT_EQ(handOver.statuses, std::vector{ResultStatus::Clear});
}

TEST(PlaySession, RunningOutOfHitPointsFailsOnceWithTheFailSound) {
    PlayTest::ModifierScope none({});
    HandOverScope handOver;
    auto chart = TapChart(8);
    // The hook receives a string view, so the names are copied into strings that stay valid after
    // the call.
    std::vector<std::string> sounds;
    PlaySession session(chart, {.PlaySound = [&](std::string_view s) { sounds.emplace_back(s); }});
    // The rate a special mode sets once the judgement is prepared.
    Judgements::JudgeResult::LegacyHPDropRate = 60.0f;
    session.Frame();
    EXPECT_TRUE(session.HPBarShown());
    EXPECT_EQ(session.HPText(), "100");
    EXPECT_FALSE(session.HPRed());
    // No keys are scripted: the hit points drain until the play fails, and the run goes on to the
    // result screen.
    session.RunUntil([&] { return session.ResultScreenShown(); });
    // The rate is a static shared by the plays in this process. Left at 60, it would drain the hit
    // points of later tests as well.
    Judgements::JudgeResult::LegacyHPDropRate = 0;
    EXPECT_EQ(session.Result().Status, ResultStatus::Failed);
    EXPECT_TRUE(session.Result().SongUnfinished);
    EXPECT_EQ(handOver.statuses, std::vector{ResultStatus::Failed});
    // Comparing the whole list shows that the fail sound came once and that no other sound went
    // through this hook.
    EXPECT_EQ(sounds, std::vector<std::string>{"Fail"});
    EXPECT_TRUE(session.HPRed());
    EXPECT_EQ(session.HPText(), "0");
    EXPECT_GT(session.DeadAniPro(), 0.0f);
    // A failed play cannot be paused.
    session.Pause();
    EXPECT_FALSE(session.PauseShown());
}

TEST(PlaySession, ASpecialModeTakingTheFlowLeavesTheResultCollectable) {
    PlayTest::ModifierScope autoplay(std::vector{Modifier::AutoPlay});
    HandOverScope handOver;
    // From here on the hook answers false, which stands for a special mode that shows the result
    // in its own way.
    handOver.showResult = false;
    auto chart = TapChart();
    PlaySession session(chart, {});
    session.RunUntil([&] { return session.Result().Status != ResultStatus::None; });
    EXPECT_TRUE(session.CanCollectResultInfo());
    // Ten seconds of frames give a delayed result screen ample time to appear if the session still
    // meant to show one.
    session.RunUntil([] { return false; }, {}, 600);
    EXPECT_EQ(handOver.resultScreens, 0);
    EXPECT_EQ(session.Summaries(), 1);
}

TEST(PlaySession, TheSongFadesOutOnASoftRetryAndAfterAFailureAndBackAfterARetry) {
    PlayTest::ModifierScope none({});
    HandOverScope handOver;
    // Steps a fixed number of frames, 60 to the second, so the volumes below can be checked at
    // exact points of a fade.
    const auto frames = [](PlaySession& session, int count) {
        for (int i = 0; i < count; ++i) {
            session.Frame();
        }
    };
    struct Case {
        const char* name;
        bool soft;
        // The volume 0.25 s after the request, and 0.5 s after the rebuild (preset volume 0.8).
        float quarter;
        float afterRebuild;
    };
    // Soft: after 0.25 s the volume is 1 - 0.25 = 0.75, and at the rebuild it has reached 0.5.
    // Halfway through the one-second return it is 0.5 + (0.8 - 0.5) x 0.5² = 0.575. Normal: it
    // stays at 1 until the rebuild and is then 1 - 0.2 x 0.25 = 0.95.
    const std::vector<Case> cases = {
        {"soft retry: linear out over 1 s, then quad-in back to the preset", true, 0.75f, 0.5f + 0.3f * 0.25f},
        {"normal retry: no fade out", false, 1.0f, 1.0f - 0.2f * 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = TapChart();
        PlaySession session(chart, {.TimeSavingRetryPolicy = "doubleclick"});
        // The preset is the target of the fade after a rebuild. Setting it now does not change the
        // current volume, which is why the normal case still reads 1 below.
        session.Core().Player().PresetVolumeValue = 0.8f;
        frames(session, 120);
        c.soft ? session.SoftRetry() : session.NormalRetry();
        frames(session, 15);
        EXPECT_NEAR(session.Core().Song().Volume(), c.quarter, 1e-4f);
        ASSERT_TRUE(session.RunUntil([&] { return !session.Retrying(); }));
        frames(session, 30);
        EXPECT_NEAR(session.Core().Song().Volume(), c.afterRebuild, 1e-3f);
        // Together with the 30 frames before, this passes the one second of the fade, so the
        // volume must have settled on the preset and not gone beyond it.
        frames(session, 40);
        EXPECT_NEAR(session.Core().Song().Volume(), 0.8f, 1e-6f);
    }
    // A failure fades the song out over 3 s.
    auto chart = TapChart(8);
    PlaySession session(chart, {});
    Judgements::JudgeResult::LegacyHPDropRate = 60.0f;
    ASSERT_TRUE(session.RunUntil([&] { return session.Result().Status == ResultStatus::Failed; }));
    Judgements::JudgeResult::LegacyHPDropRate = 0;
    // The failing frame took the first step.
    frames(session, 89);
    EXPECT_NEAR(session.Core().Song().Volume(), 0.5f, 1e-4f);
    // That is 185 frames in total, five more than the fade needs. The volume has to stop at 0 and
    // not fall below it.
    frames(session, 95);
    EXPECT_FLOAT_EQ(session.Core().Song().Volume(), 0.0f);
}

TEST(PlaySession, TheScenesAnimatorsGetTheirStatesInOrder) {
    HandOverScope handOver;
    using Step = std::function<void(PlaySession&)>;
    // Returns a step to be run later, so the time is captured by value; the parameter is gone by
    // then.
    const auto untilTime = [](float t) {
        return [t](PlaySession& s) { s.RunUntil([t] { return Audio::AudioTimeUpdater::Time() >= t; }); };
    };
    const auto untilEnd = [](PlaySession& s) {
        s.RunUntil([&] { return s.Result().Status != ResultStatus::None; });
    };
    const auto untilRebuilt = [](PlaySession& s) { s.RunUntil([&] { return !s.Retrying(); }); };
    struct Case {
        const char* name;
        bool autoplay;
        float hpDrop;
        std::vector<Step> steps;
        std::vector<std::string> states;
    };
    // 0.5 s is after the lead-in, so a pause is accepted, and before the first note at 2 s, so no
    // judgement disturbs the sequence. A rebuild starts with PlayEnterAni again, which is why both
    // retry cases end with it.
    const std::vector<Case> cases = {
        {"a cleared play", true, 0, {untilEnd}, {"Summary:PlayEnterAni", "Summary:SummaryStage2"}},
        {"a failed play", false, 60, {untilEnd}, {"Summary:PlayEnterAni", "Summary:FailSummary"}},
        {"pause and resume",
         false,
         0,
         {untilTime(0.5f), [](PlaySession& s) { s.Pause(); }, [](PlaySession& s) { s.ContinuePlay(); },
          [](PlaySession& s) { s.RunUntil([&] { return !s.CountdownActive(); }); }},
         {"Summary:PlayEnterAni", "Summary:HidePlayUI", "PauseScreen:HidePausePanel", "Summary:ShowPlayUI"}},
        {"a retry from the pause screen",
         false,
         0,
         {untilTime(0.5f), [](PlaySession& s) { s.Pause(); }, [](PlaySession& s) { s.NormalRetry(); }, untilRebuilt},
         {"Summary:PlayEnterAni", "Summary:HidePlayUI", "Retry:BlackScreenShow", "PauseScreen:HidePausePanelFast",
          "Summary:PlayEnterAni"}},
        {"a soft retry",
         false,
         0,
         {untilTime(0.5f), [](PlaySession& s) { s.SoftRetry(); }, untilRebuilt},
         {"Summary:PlayEnterAni", "Retry:SoftRetryAni", "Summary:PlayEnterAni"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayTest::ModifierScope modifiers(c.autoplay ? std::vector{Modifier::AutoPlay} : std::vector<Modifier>{});
        auto chart = TapChart(8);
        std::vector<std::string> states;
        PlaySession::Options options;
        options.CountdownSeconds = 1.0f;
        // Passed with the options and not attached later, because the play announces PlayEnterAni
        // at its start and that state would be lost.
        options.PlayState = [&](PlaySession::Animator animator, std::string_view state) {
            // Indexed by the value of the Animator enum, so the names must keep its order, and a
            // new animator needs an entry here.
            static constexpr const char* kNames[] = {"Summary", "Retry", "PauseScreen"};
            states.push_back(std::string(kNames[static_cast<int>(animator)]) + ":" + std::string(state));
        };
        PlaySession session(chart, std::move(options));
        Judgements::JudgeResult::LegacyHPDropRate = c.hpDrop;
        for (const auto& step : c.steps) {
            step(session);
        }
        // Reset before the session and the next case go on, since the rate is not part of the
        // session.
        Judgements::JudgeResult::LegacyHPDropRate = 0;
        EXPECT_EQ(states, c.states);
    }
}

// An anomaly hides the interface without the pause panel's state; a pause while it is hidden still
// brings up the pause panel and keeps the interface hidden after the countdown; the anomaly brings
// it back.
TEST(PlaySession, AnAnomalyHidesAndShowsThePlayInterface) {
    HandOverScope handOver;
    auto chart = TapChart(8);
    // Both hooks write to one list, so the test also checks the order between animator states and
    // visibility changes, which two separate lists could not show.
    std::vector<std::string> events;
    PlaySession::Options options;
    options.CountdownSeconds = 1.0f;
    options.PlayState = [&](PlaySession::Animator animator, std::string_view state) {
        // Only the pause screen's states get a prefix; those of the other animators appear by name
        // alone.
        events.push_back((animator == PlaySession::Animator::PauseScreen ? "PauseScreen:" : "") + std::string(state));
    };
    options.PlayUIShown = [&](bool visible) { events.push_back(visible ? "shown" : "hidden"); };
    PlaySession session(chart, std::move(options));
    session.RunUntil([] { return Audio::AudioTimeUpdater::Time() >= 0.5f; });
    session.SetPlayUIShown(false);
    EXPECT_FALSE(session.PlayUIVisibility);
    // With the interface already hidden, the pause shows its panel through the pause screen's own
    // state instead of the HidePlayUI state it normally sends.
    session.Pause();
    session.ContinuePlay();
    session.RunUntil([&] { return !session.CountdownActive(); });
    EXPECT_FALSE(session.PlayUIVisibility) << "the countdown's end does not bring it back";
    session.SetPlayUIShown(true);
    EXPECT_TRUE(session.PlayUIVisibility);
    // No ShowPlayUI stands between the panel's closing and the last entry: the end of the
    // countdown left the interface to the anomaly.
    EXPECT_EQ(events, (std::vector<std::string>{"PlayEnterAni", "hidden", "PauseScreen:ShowPausePanel",
                                                "PauseScreen:HidePausePanel", "shown"}));
}
