// The input pipeline: slots, reports, hold due times, the trace and the keyboard device.
#include "src/Judgements/JudgeInputManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/GameSettings.h"
#include "src/GamePlay/HitObject.h"
#include "src/GamePlay/LineController.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Judgements/TouchJID.h"

#include <cmath>

namespace Judgements {

namespace {

// A pointer's screen pixels as the play's world: through the main camera at depth 0.
Engine::Vector2 ScreenToWorld(Engine::Vector2 screen) {
    // With no main camera the pixels pass through unchanged, so a caller gets screen coordinates
    // back as if they were world ones.
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera)
        return screen;
    const Engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {world.x, world.y};
}

// The trace's stopwatch: the song clock's own time source (the engine's clock in a live play, the
// play's virtual clock headless), so that trace entries stay in step with the frames.
std::int64_t TraceNow() {
    // The engine clock is read only while no song clock exists. Reset takes the trace start from
    // this same function, so entries are differences on one time source.
    if (const auto* clock = Audio::AudioTimeUpdater::Instance()) {
        return clock->TimeSource().RealTimeNanoseconds();
    }
    return Engine::Clock::NowNanoseconds();
}

} // namespace


namespace {

using Audio::AudioTimeUpdater;
using GamePlay::InputStatus;
using GamePlay::MappedInputData;

// Bit masks of physics layers: 1 selects layer 0 and 8192 (2 to the 13th) selects layer 13.
constexpr int kLineLayerMask = 1;
constexpr int kNoteLayerMask = 8192;

} // namespace

KeyboardJID::KeyboardJID(const Audio::AudioTimeUpdater& clock)
    : clock_(clock), mouse_(std::make_unique<MouseTouches>()) {
    // The lambda keeps a bare pointer to the mouse object, so that object has to outlive every
    // update of the pointer device.
    pointer_ = std::make_unique<TouchJID>(&clock_, [mouse = mouse_.get()] { return mouse->Current(); });
}

KeyboardJID::~KeyboardJID() { OnTerminated(); }

// A listener_ of 0 means none is registered, so a repeated call adds no second listener that would
// queue every key twice.
void KeyboardJID::OnInitialize(JudgeInputManager& manager) {
    if (listener_ == 0 && Engine::InputSystem::IsInstalled()) {
        listener_ = Engine::Input::AddEventListener([this](const Engine::InputEvent& event) { OnInputEvent(event); });
    }
    mouse_->Listen();
    pointer_->OnInitialize(manager);
}

// Runs from the manager's destructor and again from this device's own. Zeroing listener_ keeps the
// second run from removing it twice. The callback captures this, so it must be gone before the
// device is.
void KeyboardJID::OnTerminated() {
    if (listener_ != 0) {
        Engine::Input::RemoveEventListener(listener_);
        listener_ = 0;
    }
    mouse_->Stop();
}

void KeyboardJID::OnReset() {
    count_ = 0;
    mouse_->Reset();
}

// Only queues the event; OnUpdate reports it later, after the song clock's refresh. Auto-repeats
// are dropped because each would arrive as a new press and overwrite the ProduceTime of the key
// still held.
void KeyboardJID::OnInputEvent(const Engine::InputEvent& event) {
    const bool down = event.Type == Engine::InputEventType::KeyDown && !event.Repeat;
    const bool up = event.Type == Engine::InputEventType::KeyUp;
    if ((!down && !up) || event.Key == Engine::KeyCode::Escape) {
        return;
    }
    if (count_ == Capacity) {
        if (!overflowLogged_) {
            Engine::Log::Error("more key events in one frame than the keyboard device keeps; the rest are dropped");
            overflowLogged_ = true;
        }
        return;
    }
    events_[count_++] = {event.Timestamp, event.Key, down};
}

void KeyboardJID::OnUpdate(JudgeInputManager& manager) {
    for (std::size_t i = 0; i < count_; ++i) {
        const KeyEvent& e = events_[i];
        // The division stays in double: at 3600 s a float can only step by about 0.00024 s, which
        // would coarsen the timestamp before it becomes song time.
        const double seconds = static_cast<double>(e.Timestamp) * 1e-9;
        const auto t = static_cast<float>(clock_.GetAccelerateInputTime(seconds));
        // One number serves as raw state and, by cast, as InputStatus, so this depends on the
        // enum's numbering. A held key sends nothing in between; LateUpdate carries it on.
        const std::int32_t state = e.Pressed ? 0 : 2;
        manager.UpdateInput(t, static_cast<std::int32_t>(e.Key), state, static_cast<InputStatus>(state), std::nullopt,
                            false, e.Timestamp);
    }
    count_ = 0;
    overflowLogged_ = false;
    // The mouse state has to advance first, since the pointer device reads it through Current
    // during its update.
    mouse_->Advance();
    pointer_->OnUpdate(manager);
}

JudgeInputManager::JudgeInputManager(std::unique_ptr<IJudgeInputDevice> device) : device_(std::move(device)) {
    sender_ = [this](float time, std::int32_t signature, std::int32_t rawState, InputStatus status,
                     std::optional<Engine::Vector2> position,
                     bool isWorldPos) { UpdateInput(time, signature, rawState, status, position, isWorldPos); };
    CancelTimes.reserve(SlotCount);
    traces_.reserve(TraceCapacity);
    // The device is initialised before Reset, which already calls its OnReset.
    device_->OnInitialize(*this);
    Reset();
}

JudgeInputManager::~JudgeInputManager() { device_->OnTerminated(); }

// The context points into this manager's own slots and cancel list, so it must not outlive the
// manager, and changes made through it are changes to the slots.
GamePlay::JudgeInputContext JudgeInputManager::Context() {
    GamePlay::JudgeInputContext ctx;
    ctx.Host = this;
    ctx.DeviceType = device_->DeviceType();
    ctx.MappedInputs = std::span<MappedInputData>(slots_);
    ctx.CancelledInputTimeStamps = &CancelTimes;
    return ctx;
}

// Times of -1 mean that no hold is known. The trace restarts empty with its zero at this moment.
void JudgeInputManager::Reset() {
    device_->OnReset();
    CancelTimes.clear();
    ResetAllInputs();
    LatestHold = nullptr;
    LatestDueTime = LatestStartTime = -1;
    CurrentInputIndex = 0;
    traces_.clear();
    traceStart_ = TraceNow();
}

void JudgeInputManager::ResetAllInputs() {
    for (MappedInputData& slot : slots_) {
        slot.Clear();
        // Set after Clear, as wherever a slot is freed; UpdateInput claims a slot with Clear and
        // sets no flag itself.
        slot.IsRemoved = true;
    }
}

void JudgeInputManager::OnApplicationPause() {
    ResetAllInputs();
    CancelTimes.clear();
}

void JudgeInputManager::LateUpdate(float frameTime, bool paused) {
    device_->OnUpdate(*this);
    for (MappedInputData& slot : slots_) {
        // A slot without a report this frame, such as a held key, still moves on to the current
        // song time.
        if (!slot.IsRemoved && !slot.TimeUpdatedThisFrame) {
            slot.UpdateTime = AudioTimeUpdater::Time();
        }
        slot.TimeUpdatedThisFrame = false;
    }
    // When paused or once a result stands, only the judging is skipped. Reports and slot ageing go
    // on, so a release still frees its slot.
    if (JudgeResult::Instance().Status == ResultStatus::None && !paused) {
        PlayJudgements::CallJudgeEvents(Context(), device_->Policy(), frameTime);
    }
    device_->OnPostCallJudgeEvents(*this);
    // Ageing follows the judgement, so a press is seen as FirstFrame in one pass only, and a
    // release is judged as LastFrame before its slot is freed.
    for (MappedInputData& slot : slots_) {
        if (!slot.IsRemoved && slot.Status == InputStatus::FirstFrame) {
            slot.Status = InputStatus::Lasting;
        }
    }
    for (MappedInputData& slot : slots_) {
        if (!slot.IsRemoved && slot.Status == InputStatus::LastFrame) {
            slot.Clear();
            slot.IsRemoved = true;
        }
    }
}

std::int32_t JudgeInputManager::GetFirstRemovedInputIndex() const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].IsRemoved) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void JudgeInputManager::UpdateInput(float time, std::int32_t signature, std::int32_t rawState, InputStatus status,
                                    std::optional<Engine::Vector2> position, bool isWorldPos, std::int64_t stamp) {
    MappedInputData* slot = nullptr;
    for (MappedInputData& s : slots_) {
        if (!s.IsRemoved && s.Signature == signature) {
            slot = &s;
            break;
        }
    }
    // A report of any status with an unknown signature opens a slot. Index keeps counting up until
    // Reset, although the slots themselves are reused.
    if (slot == nullptr) {
        const std::int32_t free = GetFirstRemovedInputIndex();
        if (free < 0) {
            Engine::Log::Error("Managed input data object is not enough and no candidate to recycle was found.");
            return;
        }
        slot = &slots_[static_cast<std::size_t>(free)];
        slot->Clear();
        slot->Signature = signature;
        slot->Index = CurrentInputIndex++;
    }
    slot->Status = status;
    if (status == InputStatus::FirstFrame) {
        slot->ProduceTime = time;
        slot->ProduceStamp = stamp;
        // A new press inherits the end of the latest hold, or -1 when there is none.
        slot->DueTime = LatestDueTime;
    }
    slot->UpdateInputTime(time);
    Engine::Vector2 design{0, 0};
    if (position) {
        const Engine::Vector2 world = isWorldPos ? *position : ToWorldPos ? ToWorldPos(*position) : ScreenToWorld(*position);
        const int lines = Engine::Physics2D::OverlapPointNonAlloc(world, colliderBuffer_, kLineLayerMask);
        // The line hits are copied out here because the note query below reuses the same buffer.
        slot->Line.clear();
        for (int i = 0; i < lines; ++i) {
            const auto found = GamePlay::LineController::Colliders().find(colliderBuffer_[static_cast<std::size_t>(i)]);
            if (found != GamePlay::LineController::Colliders().end()) {
                slot->Line.push_back(found->second);
            }
        }
        const int notes = Engine::Physics2D::OverlapPointNonAlloc(world, colliderBuffer_, kNoteLayerMask);
        slot->Notes.clear();
        for (int i = 0; i < notes; ++i) {
            const auto found = GamePlay::HitObject::Colliders().find(colliderBuffer_[static_cast<std::size_t>(i)]);
            if (found != GamePlay::HitObject::Colliders().end()) {
                slot->Notes.push_back(found->second);
            }
        }
        slot->DownPosition = world;
        design = {world.x / Charts::GameSettings::HorizontalFactor, world.y / Charts::GameSettings::VerticalFactor};
    }
    // Held pointers are traced at each report because they carry a position; a lasting input
    // without one adds nothing.
    if (JudgeResult::Instance().Status == ResultStatus::None && (position || status != InputStatus::Lasting)) {
        traces_.push_back({static_cast<std::uint8_t>(rawState), static_cast<std::uint8_t>(status),
                           TraceNow() - traceStart_, slot->UpdateTime, signature, design.x,
                           design.y});
    }
}

void JudgeInputManager::UpdateLatestHold(GamePlay::HitObject& hold) {
    LatestDueTime = hold.To;
    LatestStartTime = hold.From;
    for (MappedInputData& slot : slots_) {
        // For a hold from 10 to 12, a press at 9.9 is 0.1 away and becomes due at 12. One at 9.8
        // is too far, unless an earlier hold already gave it a due time past 10.
        if (!slot.IsRemoved &&
            (slot.DueTime > LatestStartTime || std::fabs(slot.ProduceTime - LatestStartTime) <= 0.155f)) {
            slot.DueTime = LatestDueTime;
        }
    }
    LatestHold = &hold;
}

void JudgeInputManager::InvalidateCurrentHoldNotes() {
    LatestDueTime = -1;
    const float now = AudioTimeUpdater::Time();
    for (MappedInputData& slot : slots_) {
        // At song time 20 a press made at 19.95 loses its due time, while one at 19.98 keeps it.
        if (slot.ProduceTime < now - 0.032f) {
            slot.DueTime = -1;
        }
    }
}

bool JudgeInputManager::IsSystemTouchAbnormal() const {
    for (const float x : CancelTimes) {
        for (const GamePlay::HitObject* note : GamePlay::HitObject::All()) {
            // A missed note from 10 to 12 matches cancel times from 9.5 to 12.5, both ends
            // included.
            if (note->Status == GamePlay::HitStatus::Missed && x >= note->From - 0.5f && x <= note->To + 0.5f) {
                return true;
            }
        }
    }
    return false;
}

} // namespace Judgements
