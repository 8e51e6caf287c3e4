// Test charts built in code: notes in seconds on numbered lines, and a judgement frame stepper.
#pragma once

#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/Judgements/HeadlessPlay.h"
#include "src/Judgements/JudgeInputManager.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Judgements/PlayJudgements.h"
#include "src/Modifiers/ModifierManager.h"

#include <memory>
#include <vector>

namespace PlayTest {

using Corvik::Beatmaps::BeatmapModel;

// A chart of one tempo (120 BPM) and the given number of lines; notes timed in seconds.
class ChartBuilder {
public:
    explicit ChartBuilder(std::int32_t lines = 1) {
        chart_.BPMList.push_back({0, 120, 4});
        chart_.LineCount = lines;
    }
    ChartBuilder& Note(float from, float to, std::int32_t type, std::int32_t line = 0, bool fake = false,
                       bool ap = false) {
        BeatmapModel::NoteData note;
        note.Line = line;
        note.FromTime = from;
        note.ToTime = to;
        note.Type = type;
        note.Fake = fake;
        note.AP = ap;
        chart_.NoteList.push_back(note);
        return *this;
    }
    ChartBuilder& Tap(float t, std::int32_t line = 0) { return Note(t, t, 0, line); }
    ChartBuilder& Hold(float from, float to, std::int32_t line = 0) { return Note(from, to, 0, line); }
    ChartBuilder& Drag(float t, std::int32_t line = 0) { return Note(t, t, 1, line); }
    ChartBuilder& Fracture(float t, std::int32_t line = 0) { return Note(t, t, 2, line); }
    ChartBuilder& Taps(std::int32_t count, float first, float step) {
        for (std::int32_t i = 0; i < count; ++i) {
            Tap(first + step * static_cast<float>(i));
        }
        return *this;
    }
    BeatmapModel Build() const { return chart_; }

private:
    BeatmapModel chart_;
};

// A device that reports nothing by itself: tests report through the manager.
class TestDevice final : public Judgements::IJudgeInputDevice {
public:
    TestDevice(Judgements::JudgePolicy policy, GamePlay::JudgeInputDeviceType type) : policy_(policy), type_(type) {}
    Judgements::JudgePolicy Policy() const override { return policy_; }
    GamePlay::JudgeInputDeviceType DeviceType() const override { return type_; }

private:
    Judgements::JudgePolicy policy_;
    GamePlay::JudgeInputDeviceType type_;
};

// The judgement of a chart driven frame by frame at chosen song times, with inputs reported at
// chosen times (no clock: the song time is set directly).
class JudgeBench {
public:
    explicit JudgeBench(BeatmapModel chart,
                        Judgements::JudgePolicy policy = Judgements::JudgePolicy::IgnorePosition,
                        GamePlay::JudgeInputDeviceType type = GamePlay::JudgeInputDeviceType::Keyboard)
        : chart_(std::move(chart)) {
        Audio::AudioTimeUpdater::SetTime(-3.0f);
        Charts::BeatmapLoader::Playing = &chart_;
        field_ = std::make_unique<Judgements::PlayField>(chart_, type);
        Judgements::JudgeResult::Instance().Reset(chart_);
        Judgements::PlayJudgements::Initialize();
        inputs_ = std::make_unique<Judgements::JudgeInputManager>(std::make_unique<TestDevice>(policy, type));
    }
    ~JudgeBench() {
        inputs_.reset();
        field_.reset();
        Charts::BeatmapLoader::Playing = nullptr;
    }

    void Press(std::int32_t key, float time) {
        inputs_->UpdateInput(time, key, 0, GamePlay::InputStatus::FirstFrame, std::nullopt, false);
    }
    void Release(std::int32_t key, float time) {
        inputs_->UpdateInput(time, key, 2, GamePlay::InputStatus::LastFrame, std::nullopt, false);
    }
    // One frame at song time t: the judgement, then the field pass.
    void Frame(float t, float frameTime = 1.0f / 60.0f) {
        Audio::AudioTimeUpdater::SetTime(t);
        inputs_->LateUpdate(frameTime);
        Judgements::PlayField::Pass();
    }
    // Frames every step seconds from `from` up to `to`.
    void Run(float from, float to, float step = 1.0f / 60.0f) {
        for (float t = from; t <= to; t += step) {
            Frame(t);
        }
    }

    GamePlay::HitObject& Note(std::size_t i) { return *field_->Notes[i]; }
    GamePlay::HoldController& Hold(std::size_t i) { return static_cast<GamePlay::HoldController&>(Note(i)); }
    Judgements::JudgeInputManager& Inputs() { return *inputs_; }
    Judgements::PlayField& Field() { return *field_; }
    Judgements::JudgeResult& Result() { return Judgements::JudgeResult::Instance(); }
    BeatmapModel& Chart() { return chart_; }

private:
    BeatmapModel chart_;
    std::unique_ptr<Judgements::PlayField> field_;
    std::unique_ptr<Judgements::JudgeInputManager> inputs_;
};

// Publishes the given modifiers for one test and clears them afterwards.
class ModifierScope {
public:
    explicit ModifierScope(const std::vector<Modifiers::Modifier>& on) {
        Modifiers::ModifierManager::ClearModifiers();
        for (const auto m : on) {
            Modifiers::ModifierManager::Set(m, true);
        }
        Modifiers::ModifierManager::SetCache();
    }
    ~ModifierScope() { Modifiers::ModifierManager::ClearModifiers(); }
};

} // namespace PlayTest
