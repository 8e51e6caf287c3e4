// Tweska::Core::VexInstantAnimator: the tween sequence, groups of parts played one after another.
#pragma once

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "src/Tweska/Core/IAnimationController.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Tweska::Core {

namespace Detail {
// Makes the instant driver hand back the part and group held by owner (a
// queued animator), as described at RuntimeAnimationBase. Main thread.
void ReleaseHeld(const void* owner);
struct GroupHold;
} // namespace Detail

// The parts of one animator group, which play in parallel: a list of parts in
// which every non-const access counts as a change (Changes() grows), so that
// the driver can tell whether the parts it keeps at hand are still the
// group's; a group whose only part the driver holds tells it at once. Read
// through a const reference to look without changing.
class AnimatorGroup {
public:
    using Part = std::shared_ptr<RuntimeAnimationBase>;
    using value_type = Part;
    using size_type = std::size_t;
    using iterator = std::vector<Part>::iterator;
    using const_iterator = std::vector<Part>::const_iterator;

    AnimatorGroup() = default;
    AnimatorGroup(std::initializer_list<Part> parts) : parts_(parts) {}
    explicit AnimatorGroup(std::vector<Part> parts) : parts_(std::move(parts)) {}
    AnimatorGroup(const AnimatorGroup& other) : parts_(other.parts_) {}
    // Emptying other changes it.
    AnimatorGroup(AnimatorGroup&& other) noexcept : parts_(std::move(other.Changed())) {}
    AnimatorGroup& operator=(const AnimatorGroup& other) {
        Changed() = other.parts_;
        return *this;
    }
    AnimatorGroup& operator=(AnimatorGroup&& other) noexcept {
        Changed() = std::move(other.Changed());
        return *this;
    }

    std::size_t size() const { return parts_.size(); }
    bool empty() const { return parts_.empty(); }
    const Part& operator[](std::size_t i) const { return parts_[i]; }
    Part& operator[](std::size_t i) { return Changed()[i]; }
    const Part& at(std::size_t i) const { return parts_.at(i); }
    Part& at(std::size_t i) { return Changed().at(i); }
    const Part& front() const { return parts_.front(); }
    Part& front() { return Changed().front(); }
    const Part& back() const { return parts_.back(); }
    Part& back() { return Changed().back(); }
    const Part* data() const { return parts_.data(); }
    const_iterator begin() const { return parts_.begin(); }
    const_iterator end() const { return parts_.end(); }
    iterator begin() { return Changed().begin(); }
    iterator end() { return Changed().end(); }
    template <typename It> iterator insert(const_iterator position, It first, It last) {
        return Changed().insert(position, first, last);
    }
    iterator insert(const_iterator position, Part part) {
        return Changed().insert(position, std::move(part));
    }
    iterator erase(const_iterator position) { return Changed().erase(position); }
    void push_back(Part part) { Changed().push_back(std::move(part)); }
    void clear() { Changed().clear(); }
    friend bool operator==(const AnimatorGroup& a, const AnimatorGroup& b) { return a.parts_ == b.parts_; }

    // Grows with every non-const access to any group. Main thread.
    static std::uint64_t Changes() { return changes_; }

private:
    friend struct Detail::GroupHold;

    std::vector<Part>& Changed() {
        ++changes_;
        if (holder_ != nullptr)
            Detail::ReleaseHeld(holder_);
        return parts_;
    }

    std::vector<Part> parts_;
    // The animator whose driver step holds this group's only part, or null
    // (bookkeeping, not part of the group's value: never copied).
    mutable const void* holder_ = nullptr;
    static inline std::uint64_t changes_ = 0;
};

// A tween sequence: a list of groups, each a list of parts. Groups play one
// after another; the parts of a group play in parallel, each at its own start
// time within the group. Composed with Empty, Begin, And, Then, Delayed and the
// operators (duration / animator, delay + animator, animator − blending mode),
// configured with the fluent setters, then played, paused, stopped, reset and
// awaited. Playing queues it with the instant-animator driver, which advances
// it every frame.
//
// A shared handle: copies name the same animator, and every operation,
// including the operators, changes the shared animator and returns a handle to
// it. Composition shares rather than copies: after a.Then(b) the animator a
// holds b's very groups, after a.And(b) a's last group holds b's very parts, so
// later changes to b show in a. Main thread only.
class VexInstantAnimator {
public:
    using Part = std::shared_ptr<RuntimeAnimationBase>;
    using Group = AnimatorGroup;

    // A new animator without any group.
    VexInstantAnimator();

    // A new animator holding one empty group.
    static VexInstantAnimator Empty();
    // A new animator whose one group holds every part of every group of the
    // arguments, in order: they play in parallel.
    template <typename... Rest>
    static VexInstantAnimator Begin(const VexInstantAnimator& first, const Rest&... rest) {
        return Empty().And(first, rest...);
    }
    static VexInstantAnimator Begin(std::span<const VexInstantAnimator> animators);

    // Appends every part of every group of other to this animator's last
    // group. Throws std::out_of_range when this animator has no group and
    // there is a part to add.
    VexInstantAnimator And(const VexInstantAnimator& other) const;
    template <typename... Rest>
    VexInstantAnimator And(const VexInstantAnimator& first, const VexInstantAnimator& second,
                           const Rest&... rest) const {
        And(first);
        return And(second, rest...);
    }
    // The same as And.
    template <typename... Rest>
    VexInstantAnimator While(const VexInstantAnimator& first, const Rest&... rest) const {
        return And(first, rest...);
    }
    // Appends other's groups after this animator's; later arguments join the
    // first argument's last group (And).
    VexInstantAnimator Then(const VexInstantAnimator& other) const;
    template <typename... Rest>
    VexInstantAnimator Then(const VexInstantAnimator& first, const VexInstantAnimator& second,
                            const Rest&... rest) const {
        Then(first);
        return And(second, rest...);
    }
    // Then with the first animator and And with the others; throws
    // std::out_of_range for an empty list.
    VexInstantAnimator Then(std::span<const VexInstantAnimator> animators) const;
    // Then with each argument in order: a sequence of all of them.
    template <typename... Rest> VexInstantAnimator ThenOneByOne(const Rest&... animators) const {
        (Then(animators), ...);
        return *this;
    }
    // Adds time to the start time of every part of the last group; throws
    // std::out_of_range for an animator without groups.
    VexInstantAnimator Delayed(float time) const;
    // Appends a group (used by the builders).
    VexInstantAnimator AppendGroup(Group parts) const;

    // Fluent settings.
    VexInstantAnimator DontStopOnLoad() const;
    VexInstantAnimator SetTimeSource(TimeSource timeSource) const;
    VexInstantAnimator UsingResetMode(AnimationResetMode mode) const;
    VexInstantAnimator EnableLooping() const;
    // Drops the animator from the driver once object is destroyed (or when it is null).
    VexInstantAnimator BindLifeCycle(Engine::Object* object) const;

    // Plays from where a Pause left it, or from the start when it finished
    // before or resets to its initial state. Playing a queued animator
    // rewinds it (restoring its members) and keeps it queued. callback runs
    // when the last group completes.
    void Play(std::function<void()> callback = {}, bool revertToChanges = true) const;
    // Play, and the first group is applied at progress 0 before the call returns.
    void PlayImmediately(std::function<void()> callback = {}, bool revertToChanges = true) const;
    // Stops advancing; the position is kept. Fails a pending Await with
    // Utils::VexAwaitAniPausedException.
    void Pause() const;
    // Cancels a pending Await, restores the members and rewinds, and stops.
    void Stop() const;
    // Restores members (each member once, by the first part in sequence order
    // that restores it) and rewinds to the first group.
    void Reset(AnimationResetMode mode = AnimationResetMode::ResetToOriginalState,
               bool revertToChanges = true) const;
    // True while queued with the driver.
    bool IsPlaying() const;
    // A task completed with true when the animator finishes (the first cycle
    // of a looping one). It neither plays nor queues the animator. Pause fails
    // it, Stop cancels it; an animator dropped by the driver (its bound object
    // or a target destroyed, its scene unloaded) leaves it pending.
    Engine::Task<bool> Await() const;
    // A task that completes in the first frame in which the animator is no
    // longer playing (needs the task scheduler).
    Engine::Task<> Wait() const;

    // The sequence.
    const std::vector<std::shared_ptr<Group>>& Collection() const;
    // Index of the current group and time elapsed in it, seconds.
    std::int32_t PlayIndex() const;
    float Time() const;
    AnimationResetMode DefaultResetMode() const;
    bool Loop() const;
    Core::TimeSource GetTimeSource() const;
    // Name of the scene that was active when Play queued the animator.
    const std::string& ActiveScene() const;

    // False only for the empty handle a handle function receives when the
    // part's animator no longer exists.
    bool IsValid() const { return state_ != nullptr; }
    friend bool operator==(const VexInstantAnimator& a, const VexInstantAnimator& b) {
        return a.state_ == b.state_;
    }

    // The shared animator; what the driver and the parts refer to.
    struct State;
    explicit VexInstantAnimator(std::shared_ptr<State> state) : state_(std::move(state)) {}
    const std::shared_ptr<State>& SharedState() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

// Sets the duration of every part of the first group; returns animator.
VexInstantAnimator operator/(float duration, const VexInstantAnimator& animator);
// Adds delay to every part of the last group (Delayed); returns animator.
VexInstantAnimator operator+(float delay, const VexInstantAnimator& animator);
// Sets the blending mode of every part of the first group; returns animator.
VexInstantAnimator operator-(const VexInstantAnimator& animator, BlendingMode blendingMode);

} // namespace Tweska::Core
