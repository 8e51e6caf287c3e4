// The instant-animator driver: the play list, the frame step, scene-unload purges and quit.
#include "src/Tweska/Core/VexInstantAnimatorManager.h"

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

// The play list. An animator is queued when its QueueSlot names its entry;
// removal only clears the slot, leaving a stale entry that the next
// compaction drops, so that entries never move while a step walks them.
struct Driver {
    Engine::Ref<VexInstantAnimatorManager> instance;
    std::vector<std::shared_ptr<State>> entries;
    std::size_t stale = 0;
    std::size_t playing = 0;
    bool ticking = false;
    bool sceneSubscribed = false;
    Engine::SubscriptionId quitSubscription = 0;

    bool IsLive(std::size_t i) const { return entries[i]->QueueSlot == static_cast<std::int64_t>(i); }

    void Compact() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!IsLive(i))
                continue;
            if (kept != i)
                entries[kept] = std::move(entries[i]);
            entries[kept]->QueueSlot = static_cast<std::int64_t>(kept);
            ++kept;
        }
        // Releasing the stale entries may destroy animators; nothing walks the list now.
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
        ++playing;
    }

    void Cancel(State& state) {
        if (state.QueueSlot < 0)
            return;
        state.QueueSlot = -1;
        ++stale;
        --playing;
    }

    void Clear() {
        for (auto& entry : entries)
            entry->QueueSlot = -1;
        playing = 0;
        if (ticking) {
            stale = entries.size();
        } else {
            auto released = std::move(entries);
            entries.clear();
            stale = 0;
        }
    }
};

Driver& TheDriver() {
    static Driver driver;
    return driver;
}

// The animators, their groups and parts are scattered over the heap: while
// one animator is advanced, the memory of the next few is asked for in
// stages, each following pointers that an earlier stage brought in.
void Prefetch(const std::vector<std::shared_ptr<State>>& entries, std::size_t i, std::size_t n) {
    if (i + 8 < n)
        __builtin_prefetch(entries[i + 8].get());
    if (i + 4 < n)
        if (const VexInstantAnimator::Group* group = entries[i + 4]->CurrentGroup)
            __builtin_prefetch(group);
    if (i + 3 < n)
        if (const VexInstantAnimator::Group* group = entries[i + 3]->CurrentGroup; group && !group->empty())
            __builtin_prefetch(group->data());
    if (i + 2 < n)
        if (const VexInstantAnimator::Group* group = entries[i + 2]->CurrentGroup; group && !group->empty()) {
            const char* part = reinterpret_cast<const char*>(group->front().get());
            __builtin_prefetch(part);
            __builtin_prefetch(part + 64);
        }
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
void Advance(State& a, std::int64_t slot, float scaled, float unscaled) {
    Driver& driver = TheDriver();
    for (;;) {
        if (a.StopOnBindingDispose && !a.BindLifeCycleObject.IsAlive()) {
            driver.Cancel(a);
            return;
        }
        if (a.PlayIndex < 0 || static_cast<std::size_t>(a.PlayIndex) >= a.Collection.size()) {
            // Nothing left to advance (an animator without groups): it is done.
            Finish(a, slot);
            return;
        }
        if (a.CurrentGroupIndex != a.PlayIndex) {
            a.CurrentGroup = a.Collection[static_cast<std::size_t>(a.PlayIndex)].get();
            a.CurrentGroupIndex = a.PlayIndex;
        }
        const VexInstantAnimator::Group& group = *a.CurrentGroup;
        a.Time += a.TimeSource == TimeSource::UnScaledTime ? unscaled : scaled;
        float end = 0;
        for (std::size_t j = 0; j < group.size(); ++j) {
            RuntimeAnimationBase& part = *group[j];
            const AnimationControlInfo& info = part.ControlInfo;
            end = std::max(end, info.StartTime + info.Duration);
            if (a.Time < info.StartTime)
                continue;
            const float p = info.Duration <= 0 ? 1.0f : Clamp01((a.Time - info.StartTime) / info.Duration);
            if (!part.Apply(Utils::EaseUtility::GetEasedProgress(p, info.EaseType, info.EaseFunction))) {
                // The part's target is gone.
                driver.Cancel(a);
                return;
            }
            if (a.QueueSlot != slot)
                return; // paused or stopped by a handle function
        }
        if (a.Time < end)
            return;
        a.PlayIndex += 1;
        a.Time -= end;
        if (static_cast<std::size_t>(a.PlayIndex) < a.Collection.size())
            continue; // the next group, in this same frame
        Finish(a, slot);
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
    Driver& driver = TheDriver();
    if (driver.instance.IsAlive())
        return;
    Engine::GameObject* object = Engine::GameObject::Create(std::string(ObjectName));
    auto* component = object->AddComponent<VexInstantAnimatorManager>();
    Engine::GameObject::DontDestroyOnLoad(object);
    object->SetActive(true);
    driver.instance = component;
    if (!driver.sceneSubscribed) {
        driver.sceneSubscribed = true;
        Engine::SceneManager::SceneUnloaded().Subscribe(&HandleSceneUnloaded);
    }
    if (driver.quitSubscription != 0)
        Engine::Application::Quitting().Unsubscribe(driver.quitSubscription);
    driver.quitSubscription = Engine::Application::Quitting().Subscribe([] {
        if (VexInstantAnimatorManager* live = Instance())
            live->OnExitApplication();
        else
            TheDriver().Clear();
    });
}

VexInstantAnimatorManager* VexInstantAnimatorManager::Instance() {
    return TheDriver().instance.Get();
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
        Prefetch(driver.entries, i, n);
        if (!driver.IsLive(i))
            continue;
        // The entry keeps the animator alive for the whole step: entries are
        // neither released nor reordered until it ends.
        State& state = *driver.entries[i];
        try {
            Advance(state, static_cast<std::int64_t>(i), scaled, unscaled);
        } catch (...) {
            Fail(state, std::current_exception());
        }
    }
    driver.ticking = false;
    if (driver.stale > 0)
        driver.Compact();
}

void VexInstantAnimatorManager::OnExitApplication() {
    Driver& driver = TheDriver();
    if (driver.quitSubscription != 0) {
        Engine::Application::Quitting().Unsubscribe(driver.quitSubscription);
        driver.quitSubscription = 0;
    }
    driver.Clear();
    if (Engine::GameObject* object = GetGameObject(); object && object->IsAlive())
        Engine::Object::Destroy(object);
    driver.instance.Reset();
}

void VexInstantAnimatorManager::Update() {
    Tick();
}

} // namespace Tweska::Core
