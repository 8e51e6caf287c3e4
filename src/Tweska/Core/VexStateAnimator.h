// Tweska::Core::VexStateAnimator: switches a control between numbered looks, at once or eased.
#pragma once

#include "src/Tweska/CodeGen/MemberInfo.h"
#include "src/Tweska/Core/TargetRef.h"
#include "src/Tweska/Core/VexStateAnimation.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Tweska::Core {

// What may name a state: any enumeration or integer, used as its 32-bit value.
template <typename Id>
concept StateId = std::is_enum_v<Id> || std::is_integral_v<Id>;

// A control's set of numbered looks (states). Each state has a duration and,
// for any number of (target, member) pairs, the value the member has in it.
// SetState jumps to a state; Transition eases every member of the state from
// where it stands to the state's value over the state's duration, advanced
// by the state-animator driver, with which SetDefaultState registers the
// animator. States are found by id: the first one added with that id.
//
// A shared handle: copies name the same animator; the control that builds it
// owns it and the driver holds it while registered. Main thread only.
class VexStateAnimator {
public:
    using AnimationState = VexStateAnimation::AnimationState;

    VexStateAnimator();

    // Appends a state with the parameters in order. Throws
    // std::invalid_argument for a null parameter.
    template <StateId Id> VexStateAnimator AddState(Id id, float duration, VexStateParameters values) const {
        return AddStateById(ToId(id), duration, std::move(values));
    }
    // Jumps: every member of the state takes its value at once.
    template <StateId Id> void SetState(Id id) const { SetStateById(ToId(id)); }
    // SetState, then registers the animator with the driver (once).
    template <StateId Id> VexStateAnimator SetDefaultState(Id id) const {
        return SetDefaultStateById(ToId(id));
    }
    // Starts an eased change into the state from the members' current values;
    // replaces a running transition.
    template <StateId Id> void Transition(Id id) const { TransitionById(ToId(id)); }
    // True when the state has no parameters (or no state has the id).
    template <StateId Id> bool IsStateEmpty(Id id) const { return IsStateEmptyById(ToId(id)); }
    // True while a transition is running.
    bool IsWorking() const;

    // Replaces the state value of one member; a running transition keeps its
    // values, the new one shows from the next SetState or Transition into the
    // state. A missing state or member changes nothing; a parameter of that
    // member built for another target or value type throws std::bad_cast.
    template <StateId Id, typename T, typename E>
    VexStateAnimator ModifyState(Id id, std::type_identity_t<TargetRef<T>> target,
                                 const CodeGen::MemberInfo<T, E>& member,
                                 std::type_identity_t<E> value) const {
        VexStateParameter* parameter =
            FindParameter(ToId(id), target.IdentityKey() + std::string(member.Name));
        if (parameter == nullptr)
            return *this;
        auto* typed = dynamic_cast<VexStateAnimation::AnimationValue<T, E>*>(parameter);
        if (typed == nullptr)
            throw std::bad_cast();
        typed->ToValue = std::move(value);
        return *this;
    }
    // Replaces the state's parameters that have the same MemberHash (in
    // place) and appends the others.
    template <StateId Id> VexStateAnimator ModifyState(Id id, const VexStateParameters& values) const {
        return ModifyStateById(ToId(id), values);
    }

    // Unregisters the animator from the driver; the members keep their values.
    void Stop() const;
    // Keeps the animator registered when the scene it was registered in unloads.
    VexStateAnimator DontStopOnLoad() const;
    VexStateAnimator SetTimeSource(Core::TimeSource timeSource) const;

    // Id of the state selected last (0 before any).
    std::int32_t CurrentState() const;
    // The state selected last, or nullptr.
    const AnimationState* CurrentAnimationState() const;
    const std::vector<std::shared_ptr<AnimationState>>& StateList() const;
    Core::TimeSource GetTimeSource() const;
    // Seconds since the running transition began.
    float Time() const;
    // Name of the scene that was active when the animator was registered.
    const std::string& ActiveScene() const;
    bool IsRegistered() const;

    friend bool operator==(const VexStateAnimator& a, const VexStateAnimator& b) {
        return a.state_ == b.state_;
    }

    // The shared animator; what the driver refers to.
    struct State;
    const std::shared_ptr<State>& SharedState() const { return state_; }

private:
    template <StateId Id> static std::int32_t ToId(Id id) { return static_cast<std::int32_t>(id); }
    VexStateAnimator AddStateById(std::int32_t id, float duration, VexStateParameters values) const;
    void SetStateById(std::int32_t id) const;
    VexStateAnimator SetDefaultStateById(std::int32_t id) const;
    void TransitionById(std::int32_t id) const;
    bool IsStateEmptyById(std::int32_t id) const;
    VexStateAnimator ModifyStateById(std::int32_t id, const VexStateParameters& values) const;
    VexStateParameter* FindParameter(std::int32_t id, std::string_view memberHash) const;

    std::shared_ptr<State> state_;
};

// The shared state behind a VexStateAnimator handle.
struct VexStateAnimator::State {
    std::vector<std::shared_ptr<AnimationState>> StateList;
    AnimationState* CurrentAnimationState = nullptr;
    std::int32_t CurrentState = 0;
    Core::TimeSource TimeSource = Core::TimeSource::UnScaledTime;
    float Time = 0;
    std::string ActiveScene;
    bool DontStopOnLoad = false;
    // Position in the driver's list, or -1 when not registered.
    std::int64_t RegistrationSlot = -1;
};

} // namespace Tweska::Core
