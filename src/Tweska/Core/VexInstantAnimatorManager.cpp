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

// The per-frame state of one queued animator, kept densely so that a step
// walks the records in order instead of visiting each animator's heap object.
struct Record {
    State* state = nullptr;
    // Collection[PlayIndex], or null until the step next looks it up.
    const Group* group = nullptr;
    // The group's only part, taken when Group::Changes() stood at changes;
    // null for groups of other sizes.
    RuntimeAnimationBase* part = nullptr;
    std::uint64_t changes = 0;
    float time = 0;
    // False once the animator left the queue (the record then waits for compaction).
    bool live = false;
    bool unscaled = true;
    bool bound = false;
};

// The play list. An animator is queued when its QueueSlot names its entry;
// removal only marks the entry's record, leaving a stale entry that the next
// compaction drops, so that entries never move while a step walks them.
struct Driver {
    DriverHost<VexInstantAnimatorManager> host;
    // Keep the animators alive; records[i] belongs to entries[i].
    std::vector<std::shared_ptr<State>> entries;
    std::vector<Record> records;
    std::size_t stale = 0;
    std::size_t playing = 0;
    bool ticking = false;

    bool IsLive(std::size_t i) const { return records[i].live; }

    void Compact() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!IsLive(i))
                continue;
            if (kept != i) {
                entries[kept] = std::move(entries[i]);
                records[kept] = records[i];
            }
            entries[kept]->QueueSlot = static_cast<std::int64_t>(kept);
            ++kept;
        }
        // Releasing the stale entries may destroy animators; nothing walks the list now.
        records.resize(kept);
        entries.resize(kept);
        stale = 0;
    }

    void Submit(const std::shared_ptr<State>& state) {
        if (state->QueueSlot >= 0)
            return;
        if (!ticking && stale > 64 && stale > entries.size() / 2)
            Compact();
        state->QueueSlot = static_cast<std::int64_t>(entries.size());
        entries.push_back(state);
        Record& record = records.emplace_back();
        record.state = state.get();
        record.time = state->Time;
        record.live = true;
        Refresh(record);
        ++playing;
    }

    static void Refresh(Record& record) {
        record.group = nullptr;
        record.part = nullptr;
        record.unscaled = record.state->TimeSource == TimeSource::UnScaledTime;
        record.bound = record.state->StopOnBindingDispose;
    }

    void Cancel(State& state) {
        if (state.QueueSlot < 0)
            return;
        Record& record = records[static_cast<std::size_t>(state.QueueSlot)];
        state.Time = record.time;
        record.live = false;
        state.QueueSlot = -1;
        ++stale;
        --playing;
    }

    void Clear() {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (IsLive(i))
                entries[i]->Time = records[i].time;
            entries[i]->QueueSlot = -1;
            records[i].live = false;
        }
        playing = 0;
        if (ticking) {
            stale = entries.size();
        } else {
            auto released = std::move(entries);
            entries.clear();
            records.clear();
            stale = 0;
        }
    }
};

Driver& TheDriver() {
    static Driver driver;
    return driver;
}

// The parts are scattered over the heap: while one animator is advanced, the
// part of one further down the list is asked for. Parts keep what a step reads
// in their first cache line.
void Prefetch(const std::vector<Record>& records, std::size_t i, std::size_t n) {
    constexpr std::size_t Ahead = 16;
    if (i + Ahead < n)
        if (const RuntimeAnimationBase* part = records[i + Ahead].part)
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

// Advances the animator at entry slot by one frame time per group visited.
// The record is looked up again after anything that may run user code, which
// may queue animators and so move the records.
void Advance(std::size_t slot, float scaled, float unscaled) {
    Driver& driver = TheDriver();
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
        record->time += record->unscaled ? unscaled : scaled;
        float end = 0;
        for (std::size_t j = 0;; ++j) {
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
            const float time = driver.records[slot].time;
            if (time < info.StartTime)
                continue;
            const float p = info.Duration <= 0 ? 1.0f : Clamp01((time - info.StartTime) / info.Duration);
            if (!part.Apply(Utils::EaseUtility::GetEasedProgress(p, info.EaseType, info.EaseFunction))) {
                // The part's target is gone.
                driver.Cancel(a);
                return;
            }
            if (!driver.records[slot].live)
                return; // paused or stopped by a handle function
        }
        record = &driver.records[slot];
        if (record->time < end)
            return;
        a.PlayIndex += 1;
        record->time -= end;
        record->group = nullptr;
        record->part = nullptr;
        if (static_cast<std::size_t>(a.PlayIndex) < a.Collection.size())
            continue; // the next group, in this same frame
        Finish(a, static_cast<std::int64_t>(slot));
        return;
    }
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
    const float scaled = Engine::Time::DeltaTime();
    const float unscaled = std::min(Engine::Time::UnscaledDeltaTime(), Engine::Time::MaximumDeltaTime());
    driver.ticking = true;
    for (std::size_t i = 0; i < n && i < driver.entries.size(); ++i) {
        Prefetch(driver.records, i, n);
        if (!driver.IsLive(i))
            continue;
        // The entry keeps the animator alive for the whole step: entries are
        // neither released nor reordered until it ends.
        try {
            Advance(i, scaled, unscaled);
        } catch (...) {
            Fail(*driver.entries[i], std::current_exception());
        }
    }
    driver.ticking = false;
    if (driver.stale > 0)
        driver.Compact();
}

float Detail::AnimatorTime(const VexInstantAnimator::State& state) {
    if (state.QueueSlot < 0)
        return state.Time;
    return TheDriver().records[static_cast<std::size_t>(state.QueueSlot)].time;
}

void Detail::SetAnimatorTime(VexInstantAnimator::State& state, float time) {
    if (state.QueueSlot < 0)
        state.Time = time;
    else
        TheDriver().records[static_cast<std::size_t>(state.QueueSlot)].time = time;
}

void Detail::RefreshQueued(VexInstantAnimator::State& state) {
    if (state.QueueSlot >= 0)
        Driver::Refresh(TheDriver().records[static_cast<std::size_t>(state.QueueSlot)]);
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
