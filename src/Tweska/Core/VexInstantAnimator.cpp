// Composition, settings and control of tween sequences.
#include "src/Tweska/Core/VexInstantAnimator.h"

#include "engine/core/Scene.h"
#include "engine/tasks/FrameAwaitables.h"
#include "src/Tweska/Core/InstantAnimatorState.h"
#include "src/Tweska/Core/VexInstantAnimatorManager.h"
#include "src/Tweska/Utils/Exceptions.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace Tweska::Core {

namespace {

// Shared by And, Then and Delayed; as it never returns, the code after their checks can rely on a
// group or list entry being there.
[[noreturn]] void IndexOutOfRange() {
    throw std::out_of_range(
        "Index was out of range. Must be non-negative and less than the size of the collection.");
}

// The wait is a named local: g++ 12 destroys a temporary made inside a
// co_await expression twice.
Engine::Task<> WaitWhilePlaying(std::shared_ptr<VexInstantAnimator::State> state) {
    // A QueueSlot below 0 means not queued. The lambda holds its own reference to the state, so
    // the wait stays valid even after every handle to the animator is gone.
    auto wait = Engine::WaitWhile([state] { return state->QueueSlot >= 0; });
    co_await wait;
}

} // namespace

VexInstantAnimator::VexInstantAnimator() : state_(std::make_shared<State>()) {}

// The empty group gives And something to append to; on a default-constructed animator, And throws
// as soon as there is a part to add.
VexInstantAnimator VexInstantAnimator::Empty() {
    VexInstantAnimator animator;
    animator.state_->Collection.push_back(std::make_shared<Group>());
    return animator;
}

VexInstantAnimator VexInstantAnimator::Begin(std::span<const VexInstantAnimator> animators) {
    VexInstantAnimator animator = Empty();
    for (const VexInstantAnimator& other : animators)
        animator.And(other);
    return animator;
}

VexInstantAnimator VexInstantAnimator::And(const VexInstantAnimator& other) const {
    // Taken before anything is added, so that joining an animator with itself
    // adds each of its parts once.
    Group parts;
    // Read through as_const, since a non-const begin() or end() would count as a change to other's
    // group and make the driver release a part it holds.
    for (const auto& group : other.state_->Collection)
        parts.insert(parts.end(), std::as_const(*group).begin(), std::as_const(*group).end());
    // Tested before the group check, so joining an animator that has no parts never throws, even
    // when this one has no group.
    if (parts.empty())
        return *this;
    if (state_->Collection.empty())
        IndexOutOfRange();
    Group& last = *state_->Collection.back();
    last.insert(last.end(), parts.begin(), parts.end());
    return *this;
}

VexInstantAnimator VexInstantAnimator::Then(const VexInstantAnimator& other) const {
    // A copy of the pointers, not of the groups. For a.Then(a), inserting a vector's own range
    // into itself would be invalid; with the copy, groups [g0, g1] become [g0, g1, g0, g1], each
    // listed twice.
    const std::vector<std::shared_ptr<Group>> groups = other.state_->Collection;
    state_->Collection.insert(state_->Collection.end(), groups.begin(), groups.end());
    return *this;
}

VexInstantAnimator VexInstantAnimator::Then(std::span<const VexInstantAnimator> animators) const {
    if (animators.empty())
        IndexOutOfRange();
    // Then shares the groups of the first animator, so the And calls below add the later parts to
    // that animator's own last group as well.
    Then(animators.front());
    for (std::size_t i = 1; i < animators.size(); ++i)
        And(animators[i]);
    return *this;
}

VexInstantAnimator VexInstantAnimator::Delayed(float time) const {
    if (state_->Collection.empty())
        IndexOutOfRange();
    // Parts are shared, so the shift shows in every animator that lists them, and a part listed
    // twice in the group is shifted twice.
    for (const auto& part : std::as_const(*state_->Collection.back()))
        part->Delay(time);
    return *this;
}

VexInstantAnimator VexInstantAnimator::AppendGroup(Group parts) const {
    state_->Collection.push_back(std::make_shared<Group>(std::move(parts)));
    return *this;
}

VexInstantAnimator VexInstantAnimator::DontStopOnLoad() const {
    state_->DontStopOnLoad = true;
    return *this;
}

VexInstantAnimator VexInstantAnimator::SetTimeSource(Core::TimeSource timeSource) const {
    state_->TimeSource = timeSource;
    Detail::RefreshQueued(*state_);
    return *this;
}

VexInstantAnimator VexInstantAnimator::UsingResetMode(AnimationResetMode mode) const {
    state_->DefaultResetMode = mode;
    return *this;
}

VexInstantAnimator VexInstantAnimator::EnableLooping() const {
    state_->Loop = true;
    return *this;
}

VexInstantAnimator VexInstantAnimator::BindLifeCycle(Engine::Object* object) const {
    state_->BindLifeCycleObject = object;
    // Kept apart from the pointer, so binding to null still counts as a binding and differs from
    // never having bound.
    state_->StopOnBindingDispose = true;
    Detail::RefreshQueued(*state_);
    return *this;
}

void Detail::PlayAnimator(const VexInstantAnimator& animator, bool immediate, std::function<void()> callback,
                          bool revertToChanges) {
    VexInstantAnimator::State& state = *animator.SharedState();
    // Replaced on every play, also for a queued animator; playing without a callback clears the
    // earlier one.
    state.PlayCallback = std::move(callback);
    // A queued animator is only rewound: it is not submitted a second time, and ActiveScene keeps
    // the name stored when it was queued.
    if (VexInstantAnimatorManager::IsPlayTaskActive(animator)) {
        animator.Reset(state.DefaultResetMode, revertToChanges);
        return;
    }
    // With 3 groups, a PlayIndex of 3 means finished and rewinds, while a PlayIndex of 1 left by
    // Pause goes on from there unless the mode is ResetToInitialState. A negative index turns into
    // a huge unsigned value and rewinds too.
    if (static_cast<std::size_t>(state.PlayIndex) >= state.Collection.size() ||
        state.DefaultResetMode == AnimationResetMode::ResetToInitialState)
        animator.Reset(state.DefaultResetMode, revertToChanges);
    VexInstantAnimatorManager::EnsureInitialized();
    if (immediate && !state.Collection.empty()) {
        const VexInstantAnimator::Group& first = *state.Collection.front();
        // The size is read again on each pass, because applying a part can run a callback that
        // adds parts to this group.
        for (std::size_t i = 0; i < first.size(); ++i)
            first[i]->Apply(0.0f);
    }
    VexInstantAnimatorManager::SubmitPlayTask(animator);
    state.ActiveScene = Engine::SceneManager::GetActiveScene().Name();
}

void VexInstantAnimator::Play(std::function<void()> callback, bool revertToChanges) const {
    Detail::PlayAnimator(*this, false, std::move(callback), revertToChanges);
}

void VexInstantAnimator::PlayImmediately(std::function<void()> callback, bool revertToChanges) const {
    Detail::PlayAnimator(*this, true, std::move(callback), revertToChanges);
}

void VexInstantAnimator::Pause() const {
    // Only a task that is still pending is failed; one that has already completed keeps its
    // result.
    if (state_->PlayTcs)
        state_->PlayTcs->TrySetException(std::make_exception_ptr(Utils::VexAwaitAniPausedException()));
    VexInstantAnimatorManager::CancelPlayTask(*this);
}

void VexInstantAnimator::Stop() const {
    // Cancelled before Pause runs: Pause then finds the task settled, so its exception is not set
    // and the awaiting code sees a cancellation.
    if (state_->PlayTcs)
        state_->PlayTcs->TrySetCanceled();
    Reset(state_->DefaultResetMode, true);
    Pause();
}

void VexInstantAnimator::Reset(AnimationResetMode mode, bool revertToChanges) const {
    State& state = *state_;
    Detail::SetAnimatorTime(state, 0);
    // Number of leading groups whose members are restored. With 4 groups and PlayIndex 1,
    // ResetToOriginalState restores 2, the ones played so far including the current one; at
    // PlayIndex 4 the count is held to 4. ResetToInitialState restores all 4, and other modes
    // leave it at 0, so they only rewind.
    std::size_t restore = 0;
    if (mode == AnimationResetMode::ResetToInitialState)
        restore = state.Collection.size();
    else if (mode == AnimationResetMode::ResetToOriginalState)
        restore =
            std::min(state.Collection.size(), static_cast<std::size_t>(std::max(state.PlayIndex, 0)) + 1);
    // By index, re-reading the lists: a reset function may add to the sequence.
    // The keys point into the parts, which the sequence keeps alive.
    std::unordered_set<std::string_view> restored;
    for (std::size_t g = 0; g < restore; ++g) {
        for (std::size_t j = 0; j < state.Collection[g]->size(); ++j) {
            // A copy of the pointer, which keeps the part alive while its reset function runs,
            // even if that function changes the group.
            const Part part = std::as_const(*state.Collection[g])[j];
            if (restored.contains(part->MemberPath()))
                continue;
            // The path is recorded only when the part reports that it restored the member, so
            // after a part that did not, a later part on the same member still gets its turn.
            if (part->Reset(mode, revertToChanges))
                restored.insert(part->MemberPath());
        }
    }
    // Covers every group, including those beyond the restore count and whatever the mode, so that
    // no part carries progress from the last run into the next.
    for (std::size_t g = 0; g < state.Collection.size(); ++g)
        for (std::size_t j = 0; j < state.Collection[g]->size(); ++j)
            std::as_const(*state.Collection[g])[j]->ResetAnimation();
    // Cleared only now because the restore count above is derived from it; the driver is refreshed
    // last, when the position is fully rewound.
    state.PlayIndex = 0;
    Detail::RefreshQueued(state);
}

bool VexInstantAnimator::IsPlaying() const {
    return VexInstantAnimatorManager::IsPlayTaskActive(*this);
}

Engine::Task<bool> VexInstantAnimator::Await() const {
    // A reference, so the reset and emplace below act on the shared state. A failed or cancelled
    // source is replaced by a fresh one; otherwise all callers get the task of the same source.
    auto& tcs = state_->PlayTcs;
    if (tcs) {
        const Engine::Task<bool> task = tcs->Task();
        if (task.IsFaulted() || task.IsCanceled())
            tcs.reset();
    }
    if (!tcs)
        tcs.emplace();
    return tcs->Task();
}

Engine::Task<> VexInstantAnimator::Wait() const {
    // Hands over the shared state rather than this handle, which may be a temporary that is gone
    // before the coroutine finishes.
    return WaitWhilePlaying(state_);
}

const std::vector<std::shared_ptr<VexInstantAnimator::Group>>& VexInstantAnimator::Collection() const {
    return state_->Collection;
}
std::int32_t VexInstantAnimator::PlayIndex() const {
    return state_->PlayIndex;
}
float VexInstantAnimator::Time() const {
    return Detail::AnimatorTime(*state_);
}
AnimationResetMode VexInstantAnimator::DefaultResetMode() const {
    return state_->DefaultResetMode;
}
bool VexInstantAnimator::Loop() const {
    return state_->Loop;
}
Core::TimeSource VexInstantAnimator::GetTimeSource() const {
    return state_->TimeSource;
}
const std::string& VexInstantAnimator::ActiveScene() const {
    return state_->ActiveScene;
}

// Division binds tighter than addition, so 0.5f + 0.3f / a first sets the duration 0.3 on the
// first group and then delays the last group by 0.5. Without any group this operator does nothing,
// whereas the addition throws through Delayed.
VexInstantAnimator operator/(float duration, const VexInstantAnimator& animator) {
    const auto& groups = animator.Collection();
    if (!groups.empty())
        for (const auto& part : std::as_const(*groups.front()))
            part->SetDuration(duration);
    return animator;
}

VexInstantAnimator operator+(float delay, const VexInstantAnimator& animator) {
    return animator.Delayed(delay);
}

VexInstantAnimator operator-(const VexInstantAnimator& animator, BlendingMode blendingMode) {
    const auto& groups = animator.Collection();
    // Reads through as_const: the parts are altered, but the group's list is not, so no group
    // change is counted.
    if (!groups.empty())
        for (const auto& part : std::as_const(*groups.front()))
            part->SetBlendingMode(blendingMode);
    return animator;
}

} // namespace Tweska::Core
