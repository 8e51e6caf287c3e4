// States, jumps, transitions and state edits of state animators.
#include "src/Tweska/Core/VexStateAnimator.h"

#include "engine/core/Scene.h"
#include "src/Tweska/Core/VexStateAnimatorManager.h"
#include "src/Tweska/Utils/LogUtils.h"

#include <stdexcept>

namespace Tweska::Core {

namespace {

// Keeps the looks of a control and moves its members between them. Looks are added first; a jump
// or a transition then finds one by id, makes it current and has each of its parameters read its
// start value. A jump also writes the end values at once, while a transition only rewinds the
// clock and leaves the easing to the driver, with which choosing a default state registers the
// animator. Handles are copies around one shared State, so const methods change it for all of
// them. With duplicate ids, the state added first is found.
VexStateAnimation::AnimationState* FindState(VexStateAnimator::State& state, std::int32_t id) {
    for (const auto& s : state.StateList)
        if (s->StateID == id)
            return s.get();
    return nullptr;
}

} // namespace

VexStateAnimator::VexStateAnimator() : state_(std::make_shared<State>()) {}

VexStateAnimator VexStateAnimator::AddStateById(std::int32_t id, float duration,
                                                VexStateParameters values) const {
    // Checking every parameter before anything is stored means a throw leaves the state list as it
    // was, and lets the other methods use the parameters without a null test.
    for (const auto& value : values)
        if (!value)
            throw std::invalid_argument("a state parameter is null");
    auto added = std::make_shared<AnimationState>();
    added->StateID = id;
    added->Duration = duration;
    added->Values = std::move(values);
    state_->StateList.push_back(std::move(added));
    return *this;
}

void VexStateAnimator::SetStateById(std::int32_t id) const {
    State& state = *state_;
    state.CurrentState = id;
    // An unknown id still becomes CurrentState, but the pointer turns null, so no member is
    // written and IsWorking reports false.
    state.CurrentAnimationState = FindState(state, id);
    AnimationState* selected = state.CurrentAnimationState;
    if (selected == nullptr)
        return;
    // The size is read again on each pass and the shared pointer is copied, so a parameter stays
    // alive even if a setter it calls edits this state's list.
    for (std::size_t i = 0; i < selected->Values.size(); ++i) {
        const std::shared_ptr<VexStateParameter> value = selected->Values[i];
        // ApplyState computes from the start and delta that Prepare reads, so the order matters
        // even for a jump straight to progress 1.
        value->Prepare();
        value->ApplyState(1.0f);
    }
    // Marks the change as finished: with a duration of 0.25, Time is 0.25 and IsWorking's test
    // 0.25 < 0.25 fails.
    state.Time = selected->Duration;
}

VexStateAnimator VexStateAnimator::SetDefaultStateById(std::int32_t id) const {
    SetStateById(id);
    VexStateAnimatorManager::EnsureInitialized();
    // A repeated call jumps again, but a registered animator is not registered twice and keeps the
    // scene name it first recorded.
    if (state_->RegistrationSlot < 0) {
        VexStateAnimatorManager::Register(*this);
        state_->ActiveScene = Engine::SceneManager::GetActiveScene().Name();
    }
    return *this;
}

void VexStateAnimator::TransitionById(std::int32_t id) const {
    State& state = *state_;
    state.CurrentState = id;
    state.CurrentAnimationState = FindState(state, id);
    AnimationState* selected = state.CurrentAnimationState;
    if (selected == nullptr)
        return;
    // Only start values are read here, from wherever the members stand now, so a transition begun
    // halfway through another continues from that point without a jump.
    for (std::size_t i = 0; i < selected->Values.size(); ++i) {
        const std::shared_ptr<VexStateParameter> value = selected->Values[i];
        value->Prepare();
    }
    state.Time = 0;
}

bool VexStateAnimator::IsStateEmptyById(std::int32_t id) const {
    const AnimationState* found = FindState(*state_, id);
    return found == nullptr || found->Values.empty();
}

bool VexStateAnimator::IsWorking() const {
    const State& state = *state_;
    return state.CurrentAnimationState != nullptr && state.Time < state.CurrentAnimationState->Duration;
}

VexStateParameter* VexStateAnimator::FindParameter(std::int32_t id, std::string_view memberHash) const {
    AnimationState* found = FindState(*state_, id);
    if (found == nullptr) {
        Utils::LogUtils::Warning("ModifyState: no state " + std::to_string(id));
        return nullptr;
    }
    // The hash joins the target's identity key and the member name, so the same member on two
    // targets gives two entries. The state keeps ownership of the pointer returned.
    for (const auto& value : found->Values)
        if (value->MemberHash == memberHash)
            return value.get();
    Utils::LogUtils::Warning("ModifyState: the state sets no member " + std::string(memberHash));
    return nullptr;
}

VexStateAnimator VexStateAnimator::ModifyStateById(std::int32_t id, const VexStateParameters& values) const {
    AnimationState* found = FindState(*state_, id);
    if (found == nullptr) {
        Utils::LogUtils::Warning("ModifyState: no state " + std::to_string(id));
        return *this;
    }
    for (const auto& value : values) {
        if (!value)
            throw std::invalid_argument("a state parameter is null");
        bool replaced = false;
        for (auto& existing : found->Values) {
            if (existing->MemberHash == value->MemberHash) {
                // Replacing in place keeps the order in which parameters are applied: a state
                // holding A and B, given a new B and a C, ends as A, new B, C.
                existing = value;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            found->Values.push_back(value);
    }
    return *this;
}

void VexStateAnimator::Stop() const {
    VexStateAnimatorManager::Unregister(*this);
}

VexStateAnimator VexStateAnimator::DontStopOnLoad() const {
    state_->DontStopOnLoad = true;
    return *this;
}

VexStateAnimator VexStateAnimator::SetTimeSource(Core::TimeSource timeSource) const {
    state_->TimeSource = timeSource;
    return *this;
}

std::int32_t VexStateAnimator::CurrentState() const {
    return state_->CurrentState;
}
const VexStateAnimator::AnimationState* VexStateAnimator::CurrentAnimationState() const {
    return state_->CurrentAnimationState;
}
const std::vector<std::shared_ptr<VexStateAnimator::AnimationState>>& VexStateAnimator::StateList() const {
    return state_->StateList;
}
Core::TimeSource VexStateAnimator::GetTimeSource() const {
    return state_->TimeSource;
}
float VexStateAnimator::Time() const {
    return state_->Time;
}
const std::string& VexStateAnimator::ActiveScene() const {
    return state_->ActiveScene;
}
bool VexStateAnimator::IsRegistered() const {
    return state_->RegistrationSlot >= 0;
}

} // namespace Tweska::Core
