// Judgements::JudgeInputManager: the tracked-input pool, the per-frame judgement step and the input devices.
#pragma once

#include "engine/input/InputEvent.h"
#include "src/GamePlay/JudgeStatus.h"
#include "src/Judgements/PlayJudgements.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Audio {
class AudioTimeUpdater;
}
namespace Engine {
class Collider2D;
}

namespace Judgements {

class JudgeInputManager;
class MouseTouches;
class TouchJID;

// Reports one input: song time, signature (finger or key), the device's raw state, status,
// position (screen pixels unless isWorldPos) when the device has one.
using JudgeInputSender = std::function<void(float time, std::int32_t signature, std::int32_t rawState,
                                            GamePlay::InputStatus status, std::optional<Engine::Vector2> position,
                                            bool isWorldPos)>;

// An input device: turns raw input into reports and fixes the judgement policy.
class IJudgeInputDevice {
public:
    virtual ~IJudgeInputDevice() = default;
    virtual JudgePolicy Policy() const = 0;
    virtual GamePlay::JudgeInputDeviceType DeviceType() const = 0;
    virtual void OnInitialize(JudgeInputManager& manager) { (void)manager; }
    virtual void OnTerminated() {}
    virtual void OnReset() {}
    // Reports this frame's inputs; runs after the song clock's refresh.
    virtual void OnUpdate(JudgeInputManager& manager) { (void)manager; }
    virtual void OnPostCallJudgeEvents(JudgeInputManager& manager) { (void)manager; }
};

// The keyboard and pointer of a desktop system: every key but Escape is a judgement key of its
// own, a press begins an input and a release ends it; positions are ignored. Key events are kept
// as they arrive (with their engine clock stamps) and reported in OnUpdate, after the clock's
// refresh, each mapped to song time at its own instant. The mouse acts as touch: its buttons are
// fingers (MouseTouches) reported by a touch device after the keys, each judged at the song time
// of its press; under this device's policy a button, like a key, judges whichever note is due.
class KeyboardJID final : public IJudgeInputDevice {
public:
    // Events kept per frame; more in one frame are dropped (and logged once per frame).
    static constexpr std::size_t Capacity = 256;

    explicit KeyboardJID(const Audio::AudioTimeUpdater& clock);
    ~KeyboardJID() override;

    JudgePolicy Policy() const override { return JudgePolicy::IgnorePosition; }
    GamePlay::JudgeInputDeviceType DeviceType() const override { return GamePlay::JudgeInputDeviceType::Keyboard; }
    // Subscribes to the engine's input events (when the input system is installed).
    void OnInitialize(JudgeInputManager& manager) override;
    void OnTerminated() override;
    void OnReset() override;
    void OnUpdate(JudgeInputManager& manager) override;

    // One raw event (the engine's listener calls it; headless drivers call it directly).
    void OnInputEvent(const Engine::InputEvent& event);
    // The mouse acting as touch.
    MouseTouches& Mouse() { return *mouse_; }

private:
    struct KeyEvent {
        std::int64_t Timestamp;
        Engine::KeyCode Key;
        bool Pressed;
    };
    const Audio::AudioTimeUpdater& clock_;
    std::array<KeyEvent, Capacity> events_{};
    std::size_t count_ = 0;
    std::uint64_t listener_ = 0;
    bool overflowLogged_ = false;
    std::unique_ptr<MouseTouches> mouse_;
    std::unique_ptr<TouchJID> pointer_;
};

// The recorded inputs of the play (replays): one entry per traced report.
struct InputTraceData {
    std::uint8_t State = 0;
    std::uint8_t VexState = 0;
    // Nanoseconds since the trace was cleared.
    std::int64_t Watch = 0;
    float RawTime = 0;
    std::int32_t Signature = 0;
    float PositionX = 0;
    float PositionY = 0;
};

// The input pipeline of a play: 50 tracked inputs, the hold due times, the trace, and the
// per-frame step that runs the device and the judgement.
class JudgeInputManager final : public GamePlay::IJudgeInputHost {
public:
    static constexpr std::size_t SlotCount = 50;
    static constexpr std::size_t TraceCapacity = 432000;

    explicit JudgeInputManager(std::unique_ptr<IJudgeInputDevice> device);
    ~JudgeInputManager() override;

    IJudgeInputDevice& Device() { return *device_; }
    GamePlay::JudgeInputContext Context();
    const JudgeInputSender& Sender() const { return sender_; }

    // Start of a play and every retry.
    void Reset();
    void ResetAllInputs();
    // The application was paused or resumed: every input is let go, the cancel times forgotten.
    void OnApplicationPause();
    // One frame after the clock's refresh: device reports, stationary inputs, judgement (unless
    // the result has a status or the play is paused), post step, life cycle.
    void LateUpdate(float frameTime, bool paused = false);

    // stamp: the report's engine-clock nanoseconds when the device knows them (0: unknown).
    void UpdateInput(float time, std::int32_t signature, std::int32_t rawState, GamePlay::InputStatus status,
                     std::optional<Engine::Vector2> position, bool isWorldPos, std::int64_t stamp = 0);
    std::int32_t GetFirstRemovedInputIndex() const;
    bool IsSystemTouchAbnormal() const;

    // IJudgeInputHost
    float HoldDueTime() const override { return LatestDueTime; }
    void UpdateHoldDueTime(GamePlay::HitObject& hold) override { UpdateLatestHold(hold); }
    void InvalidateCurrentHoldNotes() override;
    void ShowBrokenHolds() override { PlayJudgements::ShowBrokenHolds(); }
    void UpdateLatestHold(GamePlay::HitObject& hold);

    std::array<GamePlay::MappedInputData, SlotCount>& MappedInputs() { return slots_; }
    const std::vector<InputTraceData>& Traces() const { return traces_; }

    // Screen pixels to world; when not set, through the main camera at depth 0 (identity without
    // a main camera).
    std::function<Engine::Vector2(Engine::Vector2)> ToWorldPos;

    std::int32_t CurrentInputIndex = 0;
    float LatestDueTime = -1;
    float LatestStartTime = -1;
    GamePlay::HitObject* LatestHold = nullptr;
    std::vector<float> CancelTimes;

private:
    std::unique_ptr<IJudgeInputDevice> device_;
    std::array<GamePlay::MappedInputData, SlotCount> slots_;
    JudgeInputSender sender_;
    std::vector<InputTraceData> traces_;
    std::int64_t traceStart_ = 0;
    std::array<Engine::Collider2D*, GamePlay::MappedInputData::ColliderBufferSize> colliderBuffer_{};
};

} // namespace Judgements
