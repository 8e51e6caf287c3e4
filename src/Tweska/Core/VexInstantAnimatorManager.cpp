// The instant-animator driver: the play list, the frame step, scene-unload purges and quit.
#include "src/Tweska/Core/VexInstantAnimatorManager.h"

#include "src/Tweska/Core/DriverHost.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "src/Tweska/Core/InstantAnimatorState.h"
#include "src/Tweska/Utils/Easing.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace Tweska::Core {

namespace {

using State = VexInstantAnimator::State;
using Group = VexInstantAnimator::Group;

// What the general step keeps of one queued animator between frames.
struct Record {
    State* state = nullptr;
    // Collection[PlayIndex], or null until the step next looks it up.
    const Group* group = nullptr;
    // The group's only part, taken when Group::Changes() stood at changes;
    // null for groups of other sizes.
    RuntimeAnimationBase* part = nullptr;
    std::uint64_t changes = 0;
    // The group whose only part (part) the driver holds, while held.
    const Group* heldGroup = nullptr;
    // While a bound animator is held: the object it is bound to and the
    // destroy listener that ends the hold, so that held frames need not
    // check the binding.
    Engine::Ref<Engine::Object> heldBinding;
    std::uint64_t bindingListener = 0;
    bool bound = false;
};

// What a frame reads of one queued animator besides its clock: its flags
// and, while the driver holds the only part of its group (held), everything
// that part's frame needs, so that the frame visits neither the animator nor
// the part, only the target it writes. Changes only when the hold begins or
// ends or the animator's settings change.
struct Lane {
    // The held part's FloatStep.
    void* target = nullptr;
    const void* writeAddress = nullptr;
    FloatStep::ErasedSetter setter = nullptr;
    FloatStep::Writer write = nullptr;
    // The held part's timing and values.
    float startTime = 0;
    float duration = 0;
    float startValue = 0;
    float delta = 0;
    // The second component's, for a two-component vector part.
    float startValueY = 0;
    float deltaY = 0;
    // The held part's curve, an index into EaseUtility::Curves().
    std::uint8_t curve = 0;
    // False once the animator left the queue (the entry then waits for compaction).
    bool live = false;
    bool unscaled = true;
    bool held = false;
    bool prepared = false;
    // A two-component part (startValueY and deltaY in use).
    bool vector = false;
};
static_assert(sizeof(Lane) <= 64, "a lane fits a cache line");

// What a frame changes of one queued animator.
struct Clock {
    // The time in the current group.
    float time = 0;
    // The held part's last applied progress, handed back when the hold ends.
    float lastProgress = -1;
};

// The frame's inputs to every step.
struct Frame {
    float scaled = 0;
    float unscaled = 0;
    const Utils::EaseUtility::Curve* curves = nullptr;
};

// The play list. An animator is queued when its QueueSlot names its entry;
// removal only marks the entry's lane, leaving a stale entry that the next
// compaction drops, so that entries never move while a step walks them.
//
// The driver holds the only part of an animator's current group when that
// part can be stepped from a copy (see RuntimeAnimationBase) and
// no other animator holds the part or the group; the part and the group call
// Detail::ReleaseHeld before anything the copy depends on changes. The
// per-frame data of the queued animators is split by how often it changes,
// so that a frame of held animators reads and writes as few bytes as it can.
struct Driver {
    DriverHost<VexInstantAnimatorManager> host;
    // Keep the animators alive; records[i], lanes[i] and clocks[i] belong to entries[i].
    std::vector<std::shared_ptr<State>> entries;
    std::vector<Record> records;
    std::vector<Lane> lanes;
    std::vector<Clock> clocks;
    // Grows with every change to the lanes and clocks other than a held
    // frame's own, so that a held frame tells whether its setter made one.
    std::uint64_t edits = 0;
    std::size_t stale = 0;
    std::size_t playing = 0;
    bool ticking = false;

    Driver() = default;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    // The parts go with their animators: none may still count on the driver.
    ~Driver() {
        for (std::size_t i = 0; i < lanes.size(); ++i)
            Release(i);
    }

    bool IsLive(std::size_t i) const { return lanes[i].live; }

    void SetTime(std::size_t slot, float time) {
        clocks[slot].time = time;
        ++edits;
    }

    void Compact() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!IsLive(i))
                continue;
            if (kept != i) {
                entries[kept] = std::move(entries[i]);
                records[kept] = records[i];
                lanes[kept] = lanes[i];
                clocks[kept] = clocks[i];
                entries[kept]->QueueSlot = static_cast<std::int64_t>(kept);
            }
            ++kept;
        }
        // Releasing the stale entries may destroy animators; nothing walks the list now.
        records.resize(kept);
        lanes.resize(kept);
        clocks.resize(kept);
        entries.resize(kept);
        stale = 0;
    }

    void Submit(const std::shared_ptr<State>& state) {
        if (state->QueueSlot >= 0)
            return;
        if (!ticking && stale > 64 && stale > entries.size() / 2)
            Compact();
        const std::size_t slot = entries.size();
        if (slot == std::min({entries.capacity(), records.capacity(), lanes.capacity(), clocks.capacity()})) {
            // Grown together before anything is added, so that a failed
            // allocation leaves the lists matching.
            const std::size_t capacity = std::max<std::size_t>(64, 2 * slot);
            entries.reserve(capacity);
            records.reserve(capacity);
            lanes.reserve(capacity);
            clocks.reserve(capacity);
        }
        entries.push_back(state);
        records.emplace_back().state = state.get();
        lanes.emplace_back().live = true;
        clocks.emplace_back().time = state->Time;
        state->QueueSlot = static_cast<std::int64_t>(slot);
        Refresh(slot);
        ++playing;
        ++edits;
    }

    void Refresh(std::size_t slot) {
        Release(slot);
        ++edits;
        Record& record = records[slot];
        record.group = nullptr;
        record.part = nullptr;
        record.bound = record.state->StopOnBindingDispose;
        lanes[slot].unscaled = record.state->TimeSource == TimeSource::UnScaledTime;
    }

    // Starts holding the animator's part after a general step that left it
    // inside a one-part group, when the part allows it.
    void Hold(std::size_t slot) {
        Lane& lane = lanes[slot];
        Record& record = records[slot];
        if (lane.held || !lane.live || record.part == nullptr || record.changes != Group::Changes() ||
            Detail::GroupHold::Holder(*record.group) != nullptr)
            return;
        // A bound animator is held while its object lives (the general step
        // has just checked): the object's destruction ends the hold, and the
        // general step then stops the animator.
        Engine::Object* bound = record.bound ? record.state->BindLifeCycleObject.Get() : nullptr;
        if (record.bound && bound == nullptr)
            return;
        const AnimationControlInfo& info = record.part->ControlInfo;
        const std::uint32_t curve = Utils::EaseUtility::CurveIndex(info.EaseType, info.EaseFunction);
        if (curve >= static_cast<std::uint32_t>(Utils::EaseUtility::CurveCount))
            return; // the general step reports the bad curve
        FloatStep step;
        if (!Detail::PartHold::Hold(*record.part, step, record.state))
            return;
        Detail::GroupHold::SetHolder(*record.group, record.state);
        record.heldGroup = record.group;
        lane.target = step.Target;
        lane.writeAddress = step.WriteAddress;
        lane.setter = step.Setter;
        lane.write = step.Write;
        if (bound != nullptr) {
            record.heldBinding = bound;
            record.bindingListener =
                bound->AddDestroyListener([state = record.state] { Detail::ReleaseHeld(state); });
        }
        lane.startTime = info.StartTime;
        lane.duration = info.Duration;
        lane.startValue = step.StartValue;
        lane.delta = step.Delta;
        lane.startValueY = step.StartValueY;
        lane.deltaY = step.DeltaY;
        lane.vector = step.TwoComponents;
        lane.curve = static_cast<std::uint8_t>(curve);
        lane.prepared = step.Prepared;
        lane.held = true;
        ++edits;
        clocks[slot].lastProgress = step.LastProgress;
    }

    // Ends the hold of the animator's part and group, if any.
    void Release(std::size_t slot) {
        Lane& lane = lanes[slot];
        if (!lane.held)
            return;
        lane.held = false;
        ++edits;
        Record& record = records[slot];
        if (record.bindingListener != 0) {
            if (Engine::Object* bound = record.heldBinding.Get())
                bound->RemoveDestroyListener(record.bindingListener);
            record.heldBinding.Reset();
            record.bindingListener = 0;
        }
        Detail::GroupHold::SetHolder(*record.heldGroup, nullptr);
        Detail::PartHold::End(*record.part, clocks[slot].lastProgress);
    }

    void Cancel(State& state) {
        if (state.QueueSlot < 0)
            return;
        const auto slot = static_cast<std::size_t>(state.QueueSlot);
        Release(slot);
        state.Time = clocks[slot].time;
        lanes[slot].live = false;
        state.QueueSlot = -1;
        ++stale;
        --playing;
        ++edits;
    }

    void Clear() {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (IsLive(i)) {
                Release(i);
                entries[i]->Time = clocks[i].time;
            }
            entries[i]->QueueSlot = -1;
            lanes[i].live = false;
        }
        playing = 0;
        ++edits;
        if (ticking) {
            stale = entries.size();
        } else {
            auto released = std::move(entries);
            entries.clear();
            records.clear();
            lanes.clear();
            clocks.clear();
            stale = 0;
        }
    }
};

Driver& TheDriver() {
    static Driver driver;
    return driver;
}

// The parts the general step reads and the targets held steps write are
// scattered over the heap: while the step advances one animator, what one
// further down the list will touch is asked for (the part, or for a held
// animator the place its setter writes). Always inlined: a call to a function
// that only prefetches counts as free of effects and is dropped.
[[gnu::always_inline]] inline void Prefetch(const Driver& driver, std::size_t i, std::size_t n) {
    constexpr std::size_t Ahead = 16;
    if (i + Ahead >= n)
        return;
    const Lane& next = driver.lanes[i + Ahead];
    if (next.held)
        __builtin_prefetch(next.writeAddress, 1);
    else if (next.live)
        if (const RuntimeAnimationBase* part = driver.records[i + Ahead].part)
            __builtin_prefetch(part);
}

float Clamp01(float x) {
    return x > 1.0f ? 1.0f : (x < 0.0f ? 0.0f : x);
}

// The animator completed its last group: callback, task, leave the queue, loop.
// A callback that paused and played it again has queued it anew: that play stays.
void Finish(State& a, std::int64_t slot) {
    Driver& driver = TheDriver();
    const std::shared_ptr<State> state = a.shared_from_this();
    if (state->PlayCallback) {
        // A copy: the callback may replace itself by playing the animator again.
        auto callback = state->PlayCallback;
        callback();
    }
    if (state->PlayTcs) {
        // Taken out first, so that an Await from a continuation gets a new task.
        auto tcs = std::move(*state->PlayTcs);
        state->PlayTcs.reset();
        tcs.TrySetResult(true);
    }
    if (state->QueueSlot == slot)
        driver.Cancel(*state);
    if (state->Loop)
        Detail::PlayAnimator(VexInstantAnimator(state), false, state->PlayCallback, true);
}

// A part, callback or continuation of the animator threw: it leaves the queue
// and its awaited task fails with the error.
void Fail(State& state, std::exception_ptr error) {
    Engine::Log::Exception(error);
    TheDriver().Cancel(state);
    if (state.PlayTcs) {
        auto tcs = std::move(*state.PlayTcs);
        state.PlayTcs.reset();
        tcs.TrySetException(error);
    }
}

// Applies the parts of the animator's group from the first-th on at its
// time, raising end to the latest part end. False when the animator stops
// for this frame (dropped, paused or stopped). The driver's vectors are
// indexed again after anything that may run user code, which may queue
// animators and so move their elements.
bool ApplyParts(Driver& driver, std::size_t slot, const Group& group, std::size_t first, float& end) {
    for (std::size_t j = first;; ++j) {
        // The group's only part, while no group has changed since it was
        // taken; otherwise read from the group, which a handle function
        // may have changed.
        const Record& current = driver.records[slot];
        RuntimeAnimationBase* next = nullptr;
        if (current.part != nullptr && current.changes == Group::Changes()) {
            if (j >= 1)
                break;
            next = current.part;
        } else {
            if (j >= group.size())
                break;
            next = group[j].get();
        }
        RuntimeAnimationBase& part = *next;
        const AnimationControlInfo& info = part.ControlInfo;
        end = std::max(end, info.StartTime + info.Duration);
        const float time = driver.clocks[slot].time;
        if (time < info.StartTime)
            continue;
        const float p = info.Duration <= 0 ? 1.0f : Clamp01((time - info.StartTime) / info.Duration);
        if (!part.Apply(Utils::EaseUtility::GetEasedProgress(p, info.EaseType, info.EaseFunction))) {
            // The part's target is gone.
            driver.Cancel(*driver.records[slot].state);
            return false;
        }
        if (!driver.lanes[slot].live)
            return false; // paused or stopped by a handle function
    }
    return true;
}

// The animator's group completed at end: the next group, or the end of the
// sequence. True when there is a next group, which is visited in this same
// frame.
bool NextGroup(Driver& driver, std::size_t slot, float end) {
    State& a = *driver.records[slot].state;
    a.PlayIndex += 1;
    driver.clocks[slot].time -= end;
    Record& record = driver.records[slot];
    record.group = nullptr;
    record.part = nullptr;
    if (static_cast<std::size_t>(a.PlayIndex) < a.Collection.size())
        return true;
    Finish(a, static_cast<std::int64_t>(slot));
    return false;
}

// Advances the animator at entry slot by one frame time per group visited,
// through its records and parts (the animator is not held).
void Advance(Driver& driver, std::size_t slot, const Frame& frame) {
    State& a = *driver.records[slot].state;
    for (;;) {
        Record* record = &driver.records[slot];
        if (record->bound && !a.BindLifeCycleObject.IsAlive()) {
            driver.Cancel(a);
            return;
        }
        if (record->group == nullptr) {
            if (a.PlayIndex < 0 || static_cast<std::size_t>(a.PlayIndex) >= a.Collection.size()) {
                // Nothing left to advance (an animator without groups): it is done.
                Finish(a, static_cast<std::int64_t>(slot));
                return;
            }
            record->group = a.Collection[static_cast<std::size_t>(a.PlayIndex)].get();
            record->part = nullptr;
        }
        const Group& group = *record->group;
        if (record->part == nullptr || record->changes != Group::Changes()) {
            record->part = group.size() == 1 ? group[0].get() : nullptr;
            record->changes = Group::Changes();
        }
        driver.clocks[slot].time += driver.lanes[slot].unscaled ? frame.unscaled : frame.scaled;
        float end = 0;
        if (!ApplyParts(driver, slot, group, 0, end))
            return;
        if (driver.clocks[slot].time < end) {
            driver.Hold(slot);
            return;
        }
        if (!NextGroup(driver, slot, end))
            return;
    }
}

// A held part's eased progress: the commonest curves inline, the others
// through the table (the same functions).
float Ease(const Frame& frame, std::uint8_t curve, float p) {
    using Utils::EaseFunction;
    using Utils::EaseType;
    using Utils::EaseUtility;
    switch (curve) {
    case EaseUtility::CurveIndex(EaseType::In, EaseFunction::Linear):
    case EaseUtility::CurveIndex(EaseType::Out, EaseFunction::Linear):
    case EaseUtility::CurveIndex(EaseType::IO, EaseFunction::Linear):
        return EaseUtility::Linear(p);
    case EaseUtility::CurveIndex(EaseType::In, EaseFunction::Quad):
        return EaseUtility::QuadIn(p);
    case EaseUtility::CurveIndex(EaseType::Out, EaseFunction::Quad):
        return EaseUtility::QuadOut(p);
    case EaseUtility::CurveIndex(EaseType::IO, EaseFunction::Quad):
        return EaseUtility::QuadIO(p);
    case EaseUtility::CurveIndex(EaseType::In, EaseFunction::Cubic):
        return EaseUtility::CubicIn(p);
    default:
        return frame.curves[curve](p);
    }
}

// How far a held animator's frame got in StepHeld.
enum class HeldStep {
    Done,    // the frame is complete
    General, // nothing done: the frame needs the general step
    Resume,  // the part's setter ran: the rest of the frame needs Resume
};

// The frame of a held animator from its lane and clock alone, when it stays
// inside its group and its part is prepared. Once the setter ran, nothing of
// the lane is read: the setter may have changed it, or moved the vectors by
// queueing animators.
[[gnu::always_inline]] inline HeldStep StepHeld(Driver& driver, std::size_t slot, const Frame& frame) {
    const Lane& lane = driver.lanes[slot];
    Clock& clock = driver.clocks[slot];
    const float time = clock.time + (lane.unscaled ? frame.unscaled : frame.scaled);
    const float end = std::max(0.0f, lane.startTime + lane.duration);
    if (!(time < end))
        return HeldStep::General; // the group completes in this frame (or the time is not a number)
    if (time < lane.startTime) {
        clock.time = time;
        return HeldStep::Done;
    }
    if (!lane.prepared)
        return HeldStep::General; // the part's first application reads its member
    const float p = lane.duration <= 0 ? 1.0f : Clamp01((time - lane.startTime) / lane.duration);
    const float eased = Ease(frame, lane.curve, p);
    clock.time = time;
    if (eased == clock.lastProgress)
        return HeldStep::Done;
    clock.lastProgress = eased;
    const float x = lane.delta * eased + lane.startValue;
    const float y = lane.vector ? lane.deltaY * eased + lane.startValueY : 0.0f;
    const std::uint64_t edits = driver.edits;
    lane.write(lane.target, lane.setter, x, y);
    return driver.edits == edits ? HeldStep::Done : HeldStep::Resume;
}

// The rest of a held animator's frame after its part's setter changed the
// driver's data (the hold may have ended, the time changed): as the general
// step goes on after applying a group's first part.
[[gnu::noinline]] void Resume(Driver& driver, std::size_t slot, const Frame& frame) {
    const Lane& lane = driver.lanes[slot];
    if (!lane.live)
        return; // paused or stopped by the setter
    float end = std::max(0.0f, lane.startTime + lane.duration);
    if (!lane.held) {
        // The group may have changed since the hold ended: the general step
        // goes on with its second part, read from the group.
        Record& record = driver.records[slot];
        record.part = nullptr;
        if (!ApplyParts(driver, slot, *record.heldGroup, 1, end))
            return;
    }
    if (driver.clocks[slot].time < end)
        return;
    driver.Release(slot);
    if (NextGroup(driver, slot, end))
        Advance(driver, slot, frame);
}

// A held animator's frame that needs the general step: the hold ends (the
// general step may take it up again).
[[gnu::noinline]] void AdvanceReleased(Driver& driver, std::size_t slot, const Frame& frame) {
    driver.Release(slot);
    Advance(driver, slot, frame);
}

void HandleSceneUnloaded(Engine::Scene scene) {
    Driver& driver = TheDriver();
    const std::string& name = scene.Name();
    for (std::size_t i = 0; i < driver.entries.size(); ++i) {
        State& a = *driver.entries[i];
        if (driver.IsLive(i) && !a.DontStopOnLoad && a.ActiveScene == name)
            driver.Cancel(a);
    }
}

} // namespace

void VexInstantAnimatorManager::EnsureInitialized() {
    TheDriver().host.EnsureCreated(ObjectName, &HandleSceneUnloaded, [] { TheDriver().Clear(); });
}

VexInstantAnimatorManager* VexInstantAnimatorManager::Instance() {
    return TheDriver().host.Instance();
}

bool VexInstantAnimatorManager::IsPlayTaskActive(const VexInstantAnimator& animator) {
    return animator.SharedState()->QueueSlot >= 0;
}

void VexInstantAnimatorManager::SubmitPlayTask(const VexInstantAnimator& animator) {
    TheDriver().Submit(animator.SharedState());
}

void VexInstantAnimatorManager::CancelPlayTask(const VexInstantAnimator& animator) {
    TheDriver().Cancel(*animator.SharedState());
}

std::size_t VexInstantAnimatorManager::PlayingCount() {
    return TheDriver().playing;
}

void VexInstantAnimatorManager::Tick() {
    Driver& driver = TheDriver();
    if (driver.ticking)
        return;
    if (driver.stale > 0)
        driver.Compact();
    const std::size_t n = driver.entries.size();
    if (n == 0)
        return;
    Frame frame;
    frame.scaled = Engine::Time::DeltaTime();
    frame.unscaled = std::min(Engine::Time::UnscaledDeltaTime(), Engine::Time::MaximumDeltaTime());
    frame.curves = Utils::EaseUtility::Curves();
    driver.ticking = true;
    // The entry keeps the animator alive for the whole step: entries are
    // neither released nor reordered until it ends (and so never fewer than n).
    for (std::size_t i = 0; i < n;) {
        try {
            for (; i < n; ++i) {
                const Lane& lane = driver.lanes[i];
                Prefetch(driver, i, n);
                if (lane.held) {
                    const HeldStep step = StepHeld(driver, i, frame);
                    if (step == HeldStep::General)
                        AdvanceReleased(driver, i, frame);
                    else if (step == HeldStep::Resume)
                        Resume(driver, i, frame);
                } else if (lane.live) {
                    Advance(driver, i, frame);
                }
            }
        } catch (...) {
            Fail(*driver.entries[i], std::current_exception());
            ++i;
        }
    }
    driver.ticking = false;
    if (driver.stale > 0)
        driver.Compact();
}

float Detail::AnimatorTime(const VexInstantAnimator::State& state) {
    if (state.QueueSlot < 0)
        return state.Time;
    return TheDriver().clocks[static_cast<std::size_t>(state.QueueSlot)].time;
}

void Detail::SetAnimatorTime(VexInstantAnimator::State& state, float time) {
    if (state.QueueSlot < 0)
        state.Time = time;
    else
        TheDriver().SetTime(static_cast<std::size_t>(state.QueueSlot), time);
}

void Detail::RefreshQueued(VexInstantAnimator::State& state) {
    if (state.QueueSlot >= 0)
        TheDriver().Refresh(static_cast<std::size_t>(state.QueueSlot));
}

void Detail::ReleaseHeld(const void* owner) {
    const auto& state = *static_cast<const VexInstantAnimator::State*>(owner);
    if (state.QueueSlot >= 0)
        TheDriver().Release(static_cast<std::size_t>(state.QueueSlot));
}

void VexInstantAnimatorManager::OnExitApplication() {
    Driver& driver = TheDriver();
    driver.Clear();
    driver.host.Retire(*this);
}

void VexInstantAnimatorManager::Update() {
    Tick();
}

} // namespace Tweska::Core
