// Tweska::Core::VexStateAnimation: the states of a state animator and the member values they hold.
#pragma once

#include "src/Tweska/CodeGen/MemberAccessor.h"
#include "src/Tweska/CodeGen/MemberInfo.h"
#include "src/Tweska/CodeGen/RuntimeBridge.h"
#include "src/Tweska/Core/TargetRef.h"
#include "src/Tweska/Core/VexStateParameter.h"
#include "src/Tweska/Utils/Exceptions.h"
#include "src/Tweska/Utils/LogUtils.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Tweska::Core::VexStateAnimation {

// One numbered look: how long a transition into it takes and the members it sets.
struct AnimationState {
    std::int32_t StateID = 0;
    float Duration = 0;
    VexStateParameters Values;
};

// The value one member of one target has in a state. It moves from the value
// it reads (Prepare) to ToValue; it has no blending mode. Accessors come from
// the runtime bridge, with the member's description as the fallback. A
// target destroyed after construction is skipped silently: nothing is read or
// written, so one dead control never stops the other animators.
template <typename T, typename E> class AnimationValue final : public VexStateParameter {
public:
    // Throws Utils::VexTargetNotFoundException (logged) for an empty or destroyed target.
    AnimationValue(TargetRef<T> target, const CodeGen::MemberInfo<T, E>& member, E toValue)
        : Member(member.Name), ToValue(std::move(toValue)), BindMember(member) {
        if (target.Get() == nullptr)
            throw Utils::VexTargetNotFoundException();
        Target = std::move(target);
        MemberHash = Target.IdentityKey() + std::string(member.Name);
        calcFunc_ = CodeGen::RuntimeBridge::GetFunc<E>();
        deltaFunc_ = CodeGen::RuntimeBridge::GetDeltaFunc<E>();
        CodeGen::GeneratedAccessors::Getter<T, E> getter = nullptr;
        if (CodeGen::RuntimeBridge::TryGetGetter<T, E>(member.Name, getter)) {
            ValueGetter = getter;
        } else {
            ValueGetter = [this](T&) { return GetValueByReflection(); };
            Utils::LogUtils::Warning("no generated getter: the member is read through its description");
        }
        CodeGen::GeneratedAccessors::Setter<T, E> setter = nullptr;
        if (CodeGen::RuntimeBridge::TryGetSetter<T, E>(member.Name, setter))
            ValueSetter = setter;
        else
            ValueSetter = [this](T&, const E& value) { SetValueByReflection(value); };
    }
    AnimationValue(const AnimationValue&) = delete;
    AnimationValue& operator=(const AnimationValue&) = delete;

    TargetRef<T> Target;
    std::string Member;
    // The member's value in this state.
    E ToValue;
    // Read by the last Prepare, and the change from it to ToValue.
    E StartValue{};
    E DeltaValue{};
    CodeGen::MemberInfo<T, E> BindMember;
    CodeGen::MemberSetter<T, E> ValueSetter;
    CodeGen::MemberGetter<T, E> ValueGetter;

    void Prepare() override {
        T* target = Target.Get();
        if (target == nullptr)
            return;
        StartValue = ValueGetter(*target);
        DeltaValue = deltaFunc_(StartValue, ToValue);
    }

    void ApplyState(float progress) override {
        T* target = Target.Get();
        if (target == nullptr)
            return;
        ValueSetter(*target, calcFunc_(StartValue, DeltaValue, progress));
    }

private:
    // The fallback access through the member's description, always on Target.
    E GetValueByReflection() {
        if (BindMember.Kind == CodeGen::MemberKind::Other || BindMember.Read == nullptr)
            throw Utils::VexUnsupportedMemberTypeException(BindMember.Name);
        return BindMember.Read(*Target.Get());
    }
    void SetValueByReflection(const E& value) {
        if (BindMember.Write == nullptr)
            throw Utils::VexUnsupportedMemberTypeException(BindMember.Name);
        BindMember.Write(*Target.Get(), value);
    }

    CodeGen::CalculateFunction<E> calcFunc_ = nullptr;
    CodeGen::DeltaCalculateFunction<E> deltaFunc_ = nullptr;
};

} // namespace Tweska::Core::VexStateAnimation
