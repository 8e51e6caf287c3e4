// Whole charts judged without a window: scripted timestamped key events, the song clock at 60 Hz, AutoPlay.
#include "tests/src/Judgements/ChartSupport.h"

#include "engine/core/Application.h"
#include "src/Corvik/Beatmaps/CorvikBeatmap.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Judgements;
using GamePlay::HitStatus;
using GamePlay::JudgeLevel;
using PlayTest::BeatmapModel;
using PlayTest::ChartBuilder;

namespace {

std::vector<ScriptedKey> Tap(double at, Engine::KeyCode key = Engine::KeyCode::Space, double hold = 0.03) {
    return {{at, key, true}, {at + hold, key, false}};
}

void Append(std::vector<ScriptedKey>& keys, const std::vector<ScriptedKey>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
}

// Keys sorted by time, as the device receives them.
void Sort(std::vector<ScriptedKey>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const ScriptedKey& a, const ScriptedKey& b) { return a.SongTime < b.SongTime; });
}

BeatmapModel MixedChart() {
    return ChartBuilder()
        .Tap(1.0f)
        .Tap(1.5f)
        .Hold(2.0f, 3.0f)
        .Drag(2.5f)
        .Tap(3.5f)
        .Tap(4.0f)
        .Fracture(4.5f)
        .Build();
}

} // namespace

TEST(HeadlessPlay, KeyEventsBetweenFramesAreJudgedAtTheirOwnInstants) {
    // Twenty taps, each hit with a different bias; frames at 60 Hz, 3.3 ms out of phase with the
    // music, so no event falls on a frame.
    ChartBuilder builder;
    std::vector<float> biases;
    std::vector<ScriptedKey> keys;
    const std::vector<float> pattern = {-0.03f, 0.012f, 0.05f, -0.1f, 0.0071f, -0.0049f, 0.13f, -0.0603f};
    for (int i = 0; i < 20; ++i) {
        const float t = 1.0f + 0.37f * static_cast<float>(i) + 0.0011f * static_cast<float>(i % 3);
        builder.Tap(t);
        const float bias = pattern[static_cast<std::size_t>(i) % pattern.size()];
        biases.push_back(bias);
        Append(keys, Tap(static_cast<double>(t) + bias, i % 2 == 0 ? Engine::KeyCode::D : Engine::KeyCode::K));
    }
    Sort(keys);
    BeatmapModel chart = builder.Build();
    HeadlessPlay play(chart, {60.0f, 3'300'000});
    play.RunToEnd(keys);
    double worst = 0;
    for (int i = 0; i < 20; ++i) {
        const auto& note = *play.Field().Notes[static_cast<std::size_t>(i)];
        ASSERT_EQ(note.Status, HitStatus::Completed) << i;
        const double error = std::fabs(static_cast<double>(note.JudgeBias) - biases[static_cast<std::size_t>(i)]);
        worst = std::max(worst, error);
        EXPECT_LT(error, 0.0001) << "note " << i << " judged at bias " << note.JudgeBias;
        EXPECT_EQ(note.JudgeLevel, PlayJudgements::LevelFromBias(biases[static_cast<std::size_t>(i)])) << i;
    }
    EXPECT_LT(worst, 0.0001);
}

TEST(HeadlessPlay, ScriptedPlayOfAMixedChartGivesItsResult) {
    BeatmapModel chart = MixedChart();
    std::vector<ScriptedKey> keys;
    Append(keys, Tap(0.99));                                // Exact
    Append(keys, Tap(1.55, Engine::KeyCode::J));            // Perfect, late
    Append(keys, Tap(2.0, Engine::KeyCode::F, 1.1));        // the hold, held to 3.1; catches the drag
    Append(keys, Tap(3.38, Engine::KeyCode::J));            // Good (140), early
    // 4.0 is never hit; the fracture is left alone.
    Sort(keys);
    HeadlessPlay play(chart, {});
    play.RunToEnd(keys);
    const JudgeResult& r = play.Result();
    EXPECT_EQ(r.Statistic.Exact, 4);
    EXPECT_EQ(r.Statistic.Perfect, 1);
    EXPECT_EQ(r.Statistic.Great, 0);
    EXPECT_EQ(r.Statistic.Good, 1);
    EXPECT_EQ(r.Statistic.Miss, 1);
    EXPECT_EQ(r.Statistic.FractureExact, 1);
    EXPECT_EQ(r.Hit, 7);
    EXPECT_EQ(r.Combo(), 0);
    EXPECT_EQ(r.MaxCombo, 6);
    EXPECT_EQ(r.Accuracy(), (4.0f + 1.0f + 0.6f * 0.0f + 0.3f * 1.0f + 0.15f * 0.0f) / 7.0f);
    // caps of 7 judgements are all 1: the counter stays 1, accumulating 7.
    EXPECT_EQ(r.ComboAccumulated(), 7);
    EXPECT_EQ(r.Score(), 529LL * 35 * 10000 / 245 + 5000 * 6 / 7);
    JudgeResult::Instance().CountEarlyLate();
    EXPECT_EQ(r.Early, 1);
    EXPECT_EQ(r.Late, 1);
    EXPECT_EQ(play.Field().Notes[3]->JudgeLevel, JudgeLevel::Exact); // the drag
}

TEST(HeadlessPlay, AutoPlayScoresTheMaximum) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    BeatmapModel chart = MixedChart();
    HeadlessPlay play(chart, {});
    play.RunToEnd({});
    EXPECT_EQ(play.Result().Score(), 1'010'000);
    EXPECT_EQ(play.Result().Statistic.Exact, 7);
    EXPECT_EQ(play.Result().MaxCombo, 7);
    EXPECT_TRUE(play.Result().ResultAllExact());
}

TEST(HeadlessPlay, SongClockRisesMonotonicallyThroughLeadInAndMusic) {
    BeatmapModel chart = ChartBuilder().Tap(1.0f).Build();
    HeadlessPlay play(chart, {60.0f, 1'000'000});
    float previous = -100;
    bool sawLeadIn = false;
    while (play.SongTime() < 2.0f) {
        play.Frame({});
        EXPECT_GE(play.SongTime(), previous);
        sawLeadIn = sawLeadIn || play.SongTime() < -2.0f;
        previous = play.SongTime();
    }
    EXPECT_TRUE(sawLeadIn);
    EXPECT_TRUE(Audio::AudioTimeUpdater::Started);
}

TEST(PlayLateStepInTheEngine, RunsEveryFrameInLateUpdate) {
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    {
        BeatmapModel chart = ChartBuilder().Tap(1.0f).Build();
        Judgements::ManualTimeSource unused;
        ScriptedSongPlayer player(unused, 10);
        Audio::AudioTimeUpdater::SetAudio(&player);
        Audio::EngineTimeSource engineTime;
        Audio::AudioTimeUpdater clock(engineTime);
        clock.ResetForChart(3.0f);
        PlayField field(chart, GamePlay::JudgeInputDeviceType::Keyboard);
        JudgeResult::Instance().Reset(chart);
        PlayJudgements::Initialize();
        JudgeInputManager inputs(std::make_unique<PlayTest::TestDevice>(JudgePolicy::IgnorePosition,
                                                                        GamePlay::JudgeInputDeviceType::Keyboard));
        PlayLateStep step(clock, inputs);
        step.Attach();
        for (int i = 0; i < 60; ++i) {
            Engine::Application::Step();
        }
        EXPECT_GT(Audio::AudioTimeUpdater::Time(), -3.0f + 0.5f);
        EXPECT_LT(Audio::AudioTimeUpdater::Time(), -1.0f);
        EXPECT_GT(field.Notes[0]->x, 0.0f) << "the field pass ran";
        step.Detach();
        const float stopped = Audio::AudioTimeUpdater::Time();
        Engine::Application::Step();
        EXPECT_EQ(Audio::AudioTimeUpdater::Time(), stopped);
        Audio::AudioTimeUpdater::SetAudio(nullptr);
    }
    Engine::Application::Shutdown();
}

namespace {

// Reports recorded inputs (song time, finger, status) once the clock has reached them.
class RecordedDevice final : public IJudgeInputDevice {
public:
    struct Input {
        float time;
        std::int32_t finger;
        GamePlay::InputStatus status;
    };
    explicit RecordedDevice(std::vector<Input> inputs) : inputs_(std::move(inputs)) {}
    JudgePolicy Policy() const override { return JudgePolicy::IgnorePosition; }
    GamePlay::JudgeInputDeviceType DeviceType() const override { return GamePlay::JudgeInputDeviceType::Keyboard; }
    void OnUpdate(JudgeInputManager& manager) override {
        while (next_ < inputs_.size() && inputs_[next_].time <= Audio::AudioTimeUpdater::RawTime()) {
            const Input& in = inputs_[next_++];
            manager.UpdateInput(in.time, in.finger, static_cast<std::int32_t>(in.status), in.status, std::nullopt, false);
        }
    }

private:
    std::vector<Input> inputs_;
    std::size_t next_ = 0;
};

} // namespace

TEST(HeadlessPlay, ADeviceOfTheCallersReportsRecordedInputs) {
    BeatmapModel chart = ChartBuilder().Tap(1.0f).Tap(2.0f).Build();
    HeadlessPlay play(chart, {},
                      std::make_unique<RecordedDevice>(std::vector<RecordedDevice::Input>{
                          {1.02f, 5, GamePlay::InputStatus::FirstFrame},
                          {1.05f, 5, GamePlay::InputStatus::LastFrame},
                          {1.93f, 6, GamePlay::InputStatus::FirstFrame},
                          {1.95f, 6, GamePlay::InputStatus::LastFrame}}));
    play.RunToEnd({});
    EXPECT_EQ(play.Field().Notes[0]->JudgeBias, 1.02f - 1.0f);
    EXPECT_EQ(play.Field().Notes[1]->JudgeLevel, JudgeLevel::Good);
    EXPECT_EQ(play.Result().Statistic.Exact, 1);
}

TEST(HeadlessPlay, AutoPlayOfTheFixtureChartsScoresTheMaximum) {
    for (const char* name : {"tempo-changes.csv", "storyboard.json"}) {
        std::ifstream in(std::string(ORVANE_CHART_FIXTURE_DIR) + "/" + name, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        auto context = Corvik::Beatmaps::CorvikBeatmap::LoadBeatmap(bytes, {}, nullptr);
        BeatmapModel chart = context->TakeMap();
        context->Dispose();
        PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
        HeadlessPlay play(chart, {});
        play.RunToEnd({});
        EXPECT_EQ(play.Result().Hit, chart.ComboCount()) << name;
        EXPECT_EQ(play.Result().Score(), 1'010'000) << name;
        EXPECT_EQ(play.Result().MaxCombo, chart.ComboCount()) << name;
    }
}
