// GamePlay judgement types: note kinds and states, judge levels, the packed JudgeStatus and tracked inputs.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace GamePlay {

class HitObject;
class LineController;

enum class HitType : std::int32_t { Tap = 0, Hold = 1, Drag = 2, Fracture = 3 };

// A note's state in the play. Keep is only a hook result: "unchanged"; never stored.
enum class HitStatus : std::int32_t { UnHit = 0, AutoHit = 1, Wait = 2, Completed = 3, Missed = 4, Keep = 5 };

enum class JudgeLevel : std::int32_t { Miss = 0, Bad = 1, Good = 2, Perfect = 3, Exact = 4 };

// A note hook's answer, packed in one 64-bit word: bit 0 OccupyInput, bit 8 Disconnect, bit 16
// CanJudge, bit 24 PendingInput, bits 32..63 NextStatus.
struct JudgeStatus {
    std::uint64_t Packed = static_cast<std::uint64_t>(HitStatus::Keep) << 32;

    constexpr JudgeStatus() = default;
    constexpr JudgeStatus(bool occupyInput, bool disconnect, bool canJudge, bool pendingInput, HitStatus next)
        : Packed((occupyInput ? 1ull : 0ull) | (disconnect ? 1ull << 8 : 0ull) | (canJudge ? 1ull << 16 : 0ull) |
                 (pendingInput ? 1ull << 24 : 0ull) |
                 (static_cast<std::uint64_t>(static_cast<std::uint32_t>(next)) << 32)) {}

    // Nothing happened: no flag, NextStatus Keep.
    static constexpr JudgeStatus None() { return {}; }
    static constexpr JudgeStatus Next(HitStatus next) { return {false, false, false, false, next}; }

    constexpr bool OccupyInput() const { return (Packed & 1ull) != 0; }
    constexpr bool Disconnect() const { return (Packed & (1ull << 8)) != 0; }
    constexpr bool CanJudge() const { return (Packed & (1ull << 16)) != 0; }
    constexpr bool PendingInput() const { return (Packed & (1ull << 24)) != 0; }
    constexpr HitStatus NextStatus() const { return static_cast<HitStatus>(static_cast<std::uint32_t>(Packed >> 32)); }
    constexpr void SetNextStatus(HitStatus next) {
        Packed = (Packed & 0xffffffffull) | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(next)) << 32);
    }
    constexpr bool operator==(const JudgeStatus&) const = default;
};

// The life-cycle of a tracked input.
enum class InputStatus : std::int32_t { FirstFrame = 0, Lasting = 1, LastFrame = 2 };

enum class JudgeInputDeviceType : std::int32_t { None = 0, Keyboard = 1, Touch = 2 };

// One tracked input (a finger or a key) of the judgement input pipeline.
struct MappedInputData {
    static constexpr std::size_t ColliderBufferSize = 100;

    MappedInputData() {
        Line.reserve(ColliderBufferSize);
        Notes.reserve(ColliderBufferSize);
    }

    // World position of the last report that carried one.
    Engine::Vector2 DownPosition;
    std::int32_t Signature = 0;
    // Running number of the input within the play.
    std::int32_t Index = 0;
    // The input caught a Drag; taps it judges wait.
    bool IsPending = false;
    // Song time until which this input counts as holding a Hold.
    float DueTime = -1;
    // Song time of its FirstFrame report.
    float ProduceTime = 0;
    // Engine-clock nanoseconds of its FirstFrame report; 0 when the device gives none.
    std::int64_t ProduceStamp = 0;
    // Song time of its last report (the song time when not reported this frame).
    float UpdateTime = 0;
    // The note this input was used on.
    HitObject* Occupied = nullptr;
    InputStatus Status = InputStatus::FirstFrame;
    // Lines and notes whose hit areas hold the last position (sets kept as small lists).
    std::vector<LineController*> Line;
    std::vector<HitObject*> Notes;
    // The slot is free.
    bool IsRemoved = true;
    bool TimeUpdatedThisFrame = false;

    // A taken slot: everything back to its start, IsRemoved false.
    void Clear();
    void UpdateInputTime(float time) {
        UpdateTime = time;
        TimeUpdatedThisFrame = true;
    }
    bool TouchesLine(const LineController* line) const;
    bool TouchesNote(const HitObject* note) const;
};

// What notes may ask of the judgement while they answer (implemented by the input manager and
// the judgement engine).
class IJudgeInputHost {
public:
    virtual ~IJudgeInputHost() = default;
    // End time of the latest Hold taken by an input; -1 when none.
    virtual float HoldDueTime() const = 0;
    virtual void UpdateHoldDueTime(HitObject& hold) = 0;
    // A touched Fracture breaks the Holds held by older fingers.
    virtual void InvalidateCurrentHoldNotes() = 0;
    // Shows the Fracture miss effect on every held Hold still in judgement.
    virtual void ShowBrokenHolds() = 0;
};

// The context of one judgement frame, passed by value to devices and notes.
struct JudgeInputContext {
    IJudgeInputHost* Host = nullptr;
    JudgeInputDeviceType DeviceType = JudgeInputDeviceType::Keyboard;
    std::span<MappedInputData> MappedInputs;
    std::vector<float>* CancelledInputTimeStamps = nullptr;

    float HoldDueTime() const { return Host != nullptr ? Host->HoldDueTime() : -1.0f; }
    void UpdateHoldDueTime(HitObject& hold) const {
        if (Host != nullptr) {
            Host->UpdateHoldDueTime(hold);
        }
    }
    void InvalidateCurrentHoldNotes() const {
        if (Host != nullptr) {
            Host->InvalidateCurrentHoldNotes();
        }
    }
};

} // namespace GamePlay
