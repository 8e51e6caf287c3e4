// The state-animator driver: registration, the frame step, scene-unload purges and quit.
#include "src/Tweska/Core/VexStateAnimatorManager.h"

#include "src/Tweska/Core/DriverHost.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "src/Tweska/Utils/Easing.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace Tweska::Core {

namespace {

using State = VexStateAnimator::State;

// The registered animators in registration order. Unregistering clears the
// animator's slot and leaves a stale entry that the next compaction drops, so
// that entries never move while a step walks them.
struct Driver {
    DriverHost<VexStateAnimatorManager> host;
    // Shared ownership keeps a registered state alive even when nothing else holds it.
    std::vector<std::shared_ptr<State>> entries;
    // Outside Compact, entries.size() equals count + stale.
    std::size_t stale = 0;
    std::size_t count = 0;
    bool ticking = false;

    // A state unregistered and registered again during one step has two entries, say 0 and 5. Its
    // slot is 5, so only the newer entry counts and the state is not stepped twice.
    bool IsLive(std::size_t i) const { return entries[i]->RegistrationSlot == static_cast<std::int64_t>(i); }

    // Closes the gaps in place and keeps the order: with A, a stale entry and C, C moves from
    // index 2 to 1 and its slot becomes 1. Must not run while a step is walking the entries.
    void Compact() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!IsLive(i))
                continue;
            if (kept != i)
                entries[kept] = std::move(entries[i]);
            // The slot has to follow the move, or IsLive would take the entry for stale.
            entries[kept]->RegistrationSlot = static_cast<std::int64_t>(kept);
            ++kept;
        }
        entries.resize(kept);
        stale = 0;
    }

    void Register(const std::shared_ptr<State>& state) {
        if (state->RegistrationSlot >= 0)
            return;
        // Dropping stale entries here stops repeated stop and start between frames from growing
        // the list. During a step it would shift entries under Tick's index.
        if (!ticking && stale > 0)
            Compact();
        state->RegistrationSlot = static_cast<std::int64_t>(entries.size());
        entries.push_back(state);
        ++count;
    }

    // The entry keeps its pointer until the next compaction, so an animator stopped from its own
    // member write stays alive while Step still uses it.
    void Unregister(State& state) {
        if (state.RegistrationSlot < 0)
            return;
        state.RegistrationSlot = -1;
        ++stale;
        --count;
    }

    void Clear() {
        for (auto& entry : entries)
            entry->RegistrationSlot = -1;
        count = 0;
        if (ticking) {
            // The step still indexes the vector, so everything is only marked stale and the
            // compaction at the end of Tick releases it.
            stale = entries.size();
        } else {
            // The states are destroyed when this local goes out of scope, after the list and its
            // counters are already reset.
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

void Step(State& a, float scaled, float unscaled) {
    VexStateAnimation::AnimationState* s = a.CurrentAnimationState;
    // Idle and finished animators leave here. With Time at 0 or above, getting past this test
    // means a duration above 0, so the division below has a nonzero divisor.
    if (s == nullptr || !(a.Time < s->Duration))
        return;
    a.Time += a.TimeSource == TimeSource::ScaledTime ? scaled : unscaled;
    float p = a.Time / s->Duration;
    // With a duration of 0.25, a time of 0.24 and a frame of 0.02, p would be 1.04. Clamping makes
    // the last write land on progress 1, and the next frame returns early.
    if (p > 1.0f)
        p = 1.0f;
    for (std::size_t j = 0; j < s->Values.size(); ++j) {
        // A copy: a member write may replace the parameter in its state.
        const std::shared_ptr<VexStateParameter> v = s->Values[j];
        const float x = v->CustomCurve
                            ? v->CustomCurve->Evaluate(p)
                            : Utils::EaseUtility::GetEasedProgress(p, v->EaseType, v->EaseFunction);
        v->ApplyState(x);
    }
}

void HandleSceneUnloaded(Engine::Scene scene) {
    Driver& driver = TheDriver();
    const std::string& name = scene.Name();
    // Walking by index works because Unregister only marks entries and moves none.
    for (std::size_t i = 0; i < driver.entries.size(); ++i) {
        State& a = *driver.entries[i];
        if (driver.IsLive(i) && !a.DontStopOnLoad && a.ActiveScene == name)
            driver.Unregister(a);
    }
    if (!driver.ticking && driver.stale > 0)
        driver.Compact();
}

} // namespace

void VexStateAnimatorManager::EnsureInitialized() {
    TheDriver().host.EnsureCreated(ObjectName, &HandleSceneUnloaded, [] { TheDriver().Clear(); });
}

VexStateAnimatorManager* VexStateAnimatorManager::Instance() {
    return TheDriver().host.Instance();
}

// Only edits the list; stepping needs a driver whose Update calls Tick, which EnsureInitialized
// sets up.
void VexStateAnimatorManager::Register(const VexStateAnimator& animator) {
    TheDriver().Register(animator.SharedState());
}

void VexStateAnimatorManager::Unregister(const VexStateAnimator& animator) {
    TheDriver().Unregister(*animator.SharedState());
}

std::size_t VexStateAnimatorManager::Count() {
    return TheDriver().count;
}

void VexStateAnimatorManager::Tick() {
    Driver& driver = TheDriver();
    // A member write that calls Tick again returns here instead of advancing the animators twice.
    if (driver.ticking)
        return;
    if (driver.stale > 0)
        driver.Compact();
    // Fixed before the loop: animators registered during the step land at index n or later and
    // wait for the next frame.
    const std::size_t n = driver.entries.size();
    if (n == 0)
        return;
    const float scaled = Engine::Time::DeltaTime();
    const float unscaled = std::min(Engine::Time::UnscaledDeltaTime(), Engine::Time::MaximumDeltaTime());
    driver.ticking = true;
    for (std::size_t i = 0; i < n; ++i) {
        if (!driver.IsLive(i))
            continue;
        // Catching per animator also guarantees that ticking is reset below. The one that threw
        // stays registered with its time already advanced; its remaining members are skipped for
        // this frame.
        try {
            Step(*driver.entries[i], scaled, unscaled);
        } catch (...) {
            Engine::Log::Exception(std::current_exception());
        }
    }
    driver.ticking = false;
    if (driver.stale > 0)
        driver.Compact();
}

void VexStateAnimatorManager::OnExitApplication() {
    Driver& driver = TheDriver();
    // The list lives in the static Driver, not in this component, so retiring the component alone
    // would not empty it.
    driver.Clear();
    driver.host.Retire(*this);
}

void VexStateAnimatorManager::Update() {
    Tick();
}

} // namespace Tweska::Core
