// Judgements::PlayBackJID and JudgePlayBack: a recorded play replayed: its presses as hints, its note judgements re-applied in order.
#pragma once

#include "src/GamePlay/HitObject.h"
#include "src/Judgements/JudgeInputManager.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Judgements {

enum class InputHint : std::int32_t { TouchDot = 0, KeyboardKey = 1 };

// One recorded press of a finger or key, from its first frame to the release that ends it.
struct InputReplayData {
    std::int32_t Signature = 0;
    // Keyboard plays: the key's name.
    std::string SignatureName;
    // The next frame to play; -1 when built.
    std::int32_t FrameIndex = -1;
    std::vector<Engine::Vector2> Frames;
    std::vector<float> Timings;
    std::vector<std::int32_t> PlatformStates;
    std::vector<GamePlay::InputStatus> Status;
    bool HasVisual = false;
};

// The recorded judgement of one note (the hit-object record of a replay).
struct NoteJudgeRecord {
    std::int32_t Index = 0;
    float Bias = 0;
    // The statistic grade: 35, 70, 105, 140, 155 or 255.
    std::uint8_t StatisticLevel = 255;
    std::int32_t SerialStart = -1;
    // Holds: the serial of the end, and the song time of a release more than 0.3 s early (-1: held).
    std::int32_t SerialEnd = -1;
    float LeaveTime = -1;
    bool IsHold = false;
};

// A failure a replay reports (the error box with its code; back to the main menu or not).
struct PlayBackError {
    std::string Code;
    bool BackToMenu = false;
};

// The recorded judgement of every real note of a finished play, in note order.
std::vector<NoteJudgeRecord> RecordNoteJudges(std::span<const std::unique_ptr<GamePlay::HitObject>> notes);

// Re-applies recorded judgements in their serial order at their recorded times.
class JudgePlayBack {
public:
    // Timings from every real note with recorded data (HitObject::All), sorted by serial.
    void Initialize();
    void Reset();
    // One frame at the song clock's RawTime with frame step d.
    void UpdateJudgePlayBack(float frameTime);
    bool Disabled() const { return disabled_; }

    std::function<void(const PlayBackError&)> ReportError;

private:
    struct Timing {
        float Time;
        GamePlay::HitObject* TargetNote;
        bool IsHoldEnd;
        std::int32_t SerialIndex;
    };
    void Fail(const std::string& code);

    std::vector<Timing> timings_;
    std::unordered_map<const GamePlay::HitObject*, std::size_t> judgeIndex_;
    std::size_t startIdx_ = 0;
    bool disabled_ = false;
};

// The simulated input device of a replay: judges nothing itself (policy PlayBack), plays the
// recorded presses back as hints and lets JudgePlayBack re-apply the recorded judgements.
class PlayBackJID final : public IJudgeInputDevice {
public:
    // keyboard: the record says KeyboardMode (key hints), else touch dots.
    PlayBackJID(std::vector<InputReplayData> inputs, std::vector<NoteJudgeRecord> notes, bool keyboard);

    // The presses of a trace: per signature in order of first appearance, a release is held back
    // until the next press of the same finger or key and then closes the press it ends; a second
    // release closes the record and drops the first. Fails (records empty, error set) on a status
    // above 2 ("ERR_WRONG_INPUT_STATE(n)"), on times going back ("ERR_TIME_NOT_INCREMENTAL(t,last)"),
    // and on an entry other than a press or release after a held-back release, which no play
    // records (the walk back over it would never end).
    static bool ConvertInputRecords(std::span<const InputTraceData> trace, std::vector<InputReplayData>& records,
                                    PlayBackError& error);
    // Attaches the recorded judgements to the notes (HitObject::All by Index).
    bool ApplyJudgePlayBackInfo();

    JudgePolicy Policy() const override { return JudgePolicy::PlayBack; }
    GamePlay::JudgeInputDeviceType DeviceType() const override {
        return keyboard_ ? GamePlay::JudgeInputDeviceType::Keyboard : GamePlay::JudgeInputDeviceType::Touch;
    }
    void OnInitialize(JudgeInputManager& manager) override;
    void OnReset() override;
    void OnUpdate(JudgeInputManager& manager) override;

    InputHint HintKind() const { return keyboard_ ? InputHint::KeyboardKey : InputHint::TouchDot; }
    const std::vector<InputReplayData>& Inputs() const { return inputs_; }
    std::size_t InputTick() const { return inputTick_; }
    JudgePlayBack& Judges() { return judges_; }

    // The view: a frame of a record reached its time; the record's last frame was played.
    std::function<void(const InputReplayData&, std::int32_t frame)> OnInput;
    std::function<void(const InputReplayData&)> OnInputFinished;
    std::function<void(const PlayBackError&)> ReportError;
    // The frame step used for the half-frame lead of the hints and judgements.
    float FrameTime = 1.0f / 60.0f;

private:
    void SendInputUpdates(float t, InputReplayData& record);
    void Report(const PlayBackError& error);

    std::vector<InputReplayData> inputs_;
    std::vector<NoteJudgeRecord> notes_;
    bool keyboard_;
    std::size_t inputTick_ = 0;
    JudgePlayBack judges_;
    std::string lastReported_;
};

} // namespace Judgements
