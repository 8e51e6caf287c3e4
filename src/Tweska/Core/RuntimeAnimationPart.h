// Tweska::Core::RuntimeAnimationPart: one value of one target moving from a start to a target value.
#pragma once

#include "engine/core/Math.h"
#include "src/Tweska/CodeGen/MemberAccessor.h"
#include "src/Tweska/CodeGen/MemberInfo.h"
#include "src/Tweska/CodeGen/RuntimeBridge.h"
#include "src/Tweska/Core/IAnimationController.h"
#include "src/Tweska/Core/TargetRef.h"
#include "src/Tweska/Core/VexAnimation.h"
#include "src/Tweska/Core/VexInstantAnimator.h"
#include "src/Tweska/Utils/Exceptions.h"
#include "src/Tweska/Utils/LogUtils.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Tweska::Core {

template <typename T, typename E> class RuntimeAnimationPart;

// What a handle function receives.
template <typename T, typename E> struct VexHandleFunctionArgs {
    // The animated object; nullptr for a part without target.
    T* Target = nullptr;
    // The eased progress; 0 when called as a reset function.
    float Progress = 0;
    // The calling part.
    RuntimeAnimationPart<T, E>* Animation = nullptr;
    // The part's animator (an invalid handle when that animator no longer exists).
    VexInstantAnimator Animator{std::shared_ptr<VexInstantAnimator::State>()};
};

// A custom application of a part's progress, or a custom reset.
template <typename T, typename E>
using TweskaHandleFunction = std::function<void(const VexHandleFunctionArgs<T, E>&)>;

namespace Detail {

// A key for a handle function: its address when it is a plain function, so
// that one function on one target restores once; otherwise unique to the part.
template <typename T, typename E>
std::string HandleFunctionKey(const TweskaHandleFunction<T, E>& function, const TargetRef<T>& target) {
    using Plain = void (*)(const VexHandleFunctionArgs<T, E>&);
    static std::atomic<std::uint64_t> nextKey{1};
    std::string key;
    if (const Plain* plain = function.template target<Plain>())
        key = std::to_string(reinterpret_cast<std::uintptr_t>(*plain));
    else
        key = "f" + std::to_string(nextKey.fetch_add(1, std::memory_order_relaxed));
    if (target.IsSet())
        key += ":" + target.IdentityKey();
    return key;
}

} // namespace Detail

// One part: reads and writes one member of its target through the accessors
// of the runtime bridge, or hands the progress to a handle function. Parts are
// shared by the animators that hold them; a part refers to its target and to
// the animator that built it weakly and owns nothing else. Its target, setter
// and handle function are fixed at construction.
template <typename T, typename E> class alignas(64) RuntimeAnimationPart final : public RuntimeAnimationBase {
public:
    using Args = VexHandleFunctionArgs<T, E>;
    // Value types whose parts the instant driver can hold (see RuntimeAnimationBase).
    static constexpr bool IsPlainValue = std::is_same_v<E, float> || std::is_same_v<E, Engine::Vector2>;
    using HandleFunctionType = TweskaHandleFunction<T, E>;

    // Handle-function form: the part never writes a value itself. The target
    // may be empty; the handle function is required (std::invalid_argument).
    RuntimeAnimationPart(TargetRef<T> target, const VexInstantAnimator& animator,
                         const AnimationPart<E>& animation, HandleFunctionType handleFunction,
                         HandleFunctionType resetFunction = {})
        : Target(std::move(target)), HandleFunction(std::move(handleFunction)),
          valueType_(ValueTypeEnum::SelfHandle), ResetFunction(std::move(resetFunction)),
          parentAnimator_(animator.SharedState()) {
        if (!HandleFunction)
            throw std::invalid_argument("a handle-function part needs a handle function");
        ControlInfo = animation.ControlInfo;
        memberPath_ = Detail::HandleFunctionKey(HandleFunction, Target);
        WatchTarget();
    }

    // Member form: binds member of target. Throws Utils::VexTargetNotFoundException
    // (logged) for an empty or destroyed target. handleFunction, when given,
    // applies each progress in place of the part's own write.
    RuntimeAnimationPart(TargetRef<T> target, const VexInstantAnimator& animator,
                         const AnimationPart<E>& animation, std::optional<CodeGen::MemberInfo<T, E>> member,
                         HandleFunctionType handleFunction = {})
        : ValueSetter(MakeSetter(target, member)), Target(std::move(target)),
          HandleFunction(std::move(handleFunction)), parentAnimator_(animator.SharedState()) {
        ControlInfo = animation.ControlInfo;
        if (member && !member->IsEmpty()) {
            BindMember = *member;
            memberPath_ = std::string(member->Name) + Target.IdentityKey();
            offsetCalcFunc_ = CodeGen::RuntimeBridge::GetOffsetFunc<E>();
            calcFunc_ = CodeGen::RuntimeBridge::GetFunc<E>();
            deltaFunc_ = CodeGen::RuntimeBridge::GetDeltaFunc<E>();
            CodeGen::GeneratedAccessors::Getter<T, E> getter = nullptr;
            if (CodeGen::RuntimeBridge::TryGetGetter<T, E>(member->Name, getter)) {
                ValueGetter = getter;
            } else {
                ValueGetter = [descriptor = *member](T& object) {
                    return ReadByDescriptor(descriptor, object);
                };
                Utils::LogUtils::Warning("no generated getter: the member is read through its description");
            }
        } else {
            memberPath_ = Target.IdentityKey();
        }
        if (!ControlInfo.PendingTo)
            StartValue = animation.StartValue;
        ToValue = animation.ToValue;
        // The float and two-component vector calculations are built in and
        // never replaced: the step (or the driver holding the part) computes
        // them inline when the setter is a plain function.
        plainValue_ = IsPlainValue && calcFunc_ != nullptr && !HandleFunction &&
                      ValueSetter.DirectFunction() != nullptr;
        if constexpr (IsPlainValue && IsEngineObject<T>) {
            if (plainValue_ && BindMember) {
                if (const auto* dense = CodeGen::GeneratedAccessors::FindDense<T, E>(BindMember->Name)) {
                    denseTarget_ =
                        reinterpret_cast<CodeGen::GeneratedAccessors::DenseTarget<T>>(dense->Target);
                    denseSetter_ = reinterpret_cast<FloatStep::ErasedSetter>(dense->Setter);
                }
            }
        }
        WatchTarget();
    }

    RuntimeAnimationPart(const RuntimeAnimationPart&) = delete;
    RuntimeAnimationPart& operator=(const RuntimeAnimationPart&) = delete;

    ~RuntimeAnimationPart() override {
        LeaveDriver();
        if constexpr (IsEngineObject<T>)
            if (T* target = Target.Get(); target != nullptr && destroyListener_ != 0)
                target->RemoveDestroyListener(destroyListener_);
    }

    const std::string& MemberPath() const override { return memberPath_; }
    ValueTypeEnum ValueType() const { return valueType_; }
    // The member has been read since the last ResetAnimation.
    bool IsPrepared() const { return isPrepared_; }
    // The animator that built the part (invalid when it no longer exists).
    VexInstantAnimator ParentAnimator() const { return VexInstantAnimator(parentAnimator_.lock()); }

    bool Apply(float progress) override {
        LeaveDriver();
        if (progress == lastProgress_)
            return true;
        T* target = LiveTarget();
        if (target == nullptr && Target.IsSet())
            return false;
        lastProgress_ = progress;
        if (!isPrepared_)
            Prepare(target);
        if constexpr (std::is_same_v<E, float>) {
            if (plainValue_ && ControlInfo.BlendingMode != BlendingMode::Additive) {
                ValueSetter.DirectFunction()(*target, delta_ * progress + StartValue);
                return true;
            }
        }
        if (valueType_ == ValueTypeEnum::SelfHandle || HandleFunction) {
            HandleFunction(Args{target, progress, this, ParentAnimator()});
            return true;
        }
        if (calcFunc_) {
            if (ControlInfo.BlendingMode == BlendingMode::Additive)
                ValueSetter(*target, offsetCalcFunc_(StartValue, delta_, progress, OriginalValue));
            else
                ValueSetter(*target, calcFunc_(StartValue, delta_, progress));
        }
        return true;
    }

    bool Reset(AnimationResetMode resetMode, bool revertToChanges) override {
        if (!revertToChanges && ControlInfo.PendingTo)
            return false;
        if (resetMode == AnimationResetMode::ResetToOriginalState && !isPrepared_)
            return false;
        T* target = LiveTarget();
        if (target == nullptr && Target.IsSet())
            return false;
        if (ResetFunction) {
            ResetFunction(Args{target, 0.0f, this, ParentAnimator()});
            return true;
        }
        if (valueType_ == ValueTypeEnum::SelfHandle)
            return true;
        const E* value = nullptr;
        if (ControlInfo.PendingTo || ControlInfo.BlendingMode == BlendingMode::Additive) {
            if (!isPrepared_)
                return true;
            value = &OriginalValue;
        } else if (resetMode == AnimationResetMode::ResetToInitialState) {
            value = &StartValue;
        } else if (resetMode == AnimationResetMode::ResetToOriginalState) {
            value = &OriginalValue;
        } else {
            throw std::out_of_range(
                "Specified argument was out of the range of valid values. (Parameter 'resetMode') "
                "Actual value was " +
                std::to_string(static_cast<std::int32_t>(resetMode)) + ".");
        }
        if (ValueSetter)
            ValueSetter(*target, *value);
        return true;
    }

    void ResetAnimation() override {
        LeaveDriver();
        if (isPrepared_) {
            isPrepared_ = false;
            lastProgress_ = -1;
        }
    }

protected:
    void LeaveDriver() override {
        if (held_)
            Detail::ReleaseHeld(holder_);
    }

private:
    // The data, hottest first: a float part's per-frame write reads only the
    // first cache line (the timing in the base, then the fields below up to
    // the setter's plain function). Handle functions and colour blends read
    // and write the public ones.
    // The engine target while it lives (cleared by its destroy listener).
    T* liveTarget_ = nullptr;
    float lastProgress_ = -1;
    bool isPrepared_ = false;
    bool plainValue_ = false;
    // Held by the instant driver (holder_ names the holding animator).
    bool held_ = false;

public:
    E StartValue{};

private:
    E delta_{};

public:
    const CodeGen::MemberSetter<T, E> ValueSetter;
    const TargetRef<T> Target;
    const HandleFunctionType HandleFunction;

private:
    CodeGen::CalculateFunction<E> calcFunc_ = nullptr;
    CodeGen::OffsetCalculateFunction<E> offsetCalcFunc_ = nullptr;
    ValueTypeEnum valueType_ = ValueTypeEnum::PrimitiveType;

public:
    E ToValue{};
    // The member's value when the part first applied.
    E OriginalValue{};
    CodeGen::MemberGetter<T, E> ValueGetter;
    const HandleFunctionType ResetFunction;
    std::optional<CodeGen::MemberInfo<T, E>> BindMember;

private:
    bool HoldFloatStep(FloatStep& step, const void* owner) override {
        if constexpr (IsPlainValue && IsEngineObject<T>) {
            if (held_ || !plainValue_ || liveTarget_ == nullptr ||
                ControlInfo.BlendingMode == BlendingMode::Additive)
                return false;
            if (denseSetter_ != nullptr) {
                // Written where the target keeps what its setter touches (one line).
                step.Target = denseTarget_(*liveTarget_);
                step.WriteAddress = step.Target;
                step.Setter = denseSetter_;
                step.Write = &WriteDense;
            } else {
                step.Target = static_cast<void*>(liveTarget_);
                step.WriteAddress = liveTarget_;
                step.Setter = reinterpret_cast<FloatStep::ErasedSetter>(ValueSetter.DirectFunction());
                step.Write = &WriteHeld;
                if constexpr (requires(const T& t) { t.ChangeStateAddress(); })
                    step.WriteAddress = liveTarget_->ChangeStateAddress();
            }
            if constexpr (std::is_same_v<E, float>) {
                step.StartValue = StartValue;
                step.Delta = delta_;
            } else {
                step.StartValue = StartValue.x;
                step.Delta = delta_.x;
                step.StartValueY = StartValue.y;
                step.DeltaY = delta_.y;
                step.TwoComponents = true;
            }
            step.LastProgress = lastProgress_;
            step.Prepared = isPrepared_;
            holder_ = owner;
            held_ = true;
            return true;
        } else {
            return false;
        }
    }

    void EndFloatStep(float lastProgress) override {
        lastProgress_ = lastProgress;
        holder_ = nullptr;
        held_ = false;
    }

    // The driver's writer of a held part (FloatStep::Write).
    static void WriteHeld(void* target, FloatStep::ErasedSetter setter, float x, [[maybe_unused]] float y) {
        const auto direct = reinterpret_cast<typename CodeGen::MemberSetter<T, E>::Direct>(setter);
        if constexpr (std::is_same_v<E, float>)
            direct(*static_cast<T*>(target), x);
        else
            direct(*static_cast<T*>(target), E{x, y});
    }

    // The driver's writer of a held part with a dense setter.
    static void WriteDense(void* state, FloatStep::ErasedSetter setter, float x, [[maybe_unused]] float y) {
        const auto dense = reinterpret_cast<CodeGen::GeneratedAccessors::DenseSetter<E>>(setter);
        if constexpr (std::is_same_v<E, float>)
            dense(state, x);
        else
            dense(state, E{x, y});
    }

    // Checks the member form's target and picks its setter.
    static CodeGen::MemberSetter<T, E> MakeSetter(const TargetRef<T>& target,
                                                  const std::optional<CodeGen::MemberInfo<T, E>>& member) {
        if (target.Get() == nullptr)
            throw Utils::VexTargetNotFoundException();
        if (!member || member->IsEmpty())
            return {};
        CodeGen::GeneratedAccessors::Setter<T, E> setter = nullptr;
        if (CodeGen::RuntimeBridge::TryGetSetter<T, E>(member->Name, setter))
            return setter;
        return [descriptor = *member](T& object, const E& value) {
            WriteByDescriptor(descriptor, object, value);
        };
    }

    // An engine target tells the part when it is destroyed, so that the step
    // need not read its liveness record.
    void WatchTarget() {
        if constexpr (IsEngineObject<T>) {
            if (T* target = Target.Get()) {
                liveTarget_ = target;
                destroyListener_ = target->AddDestroyListener([this] {
                    liveTarget_ = nullptr;
                    LeaveDriver();
                });
            }
        }
    }

    T* LiveTarget() const {
        if constexpr (IsEngineObject<T>)
            return liveTarget_;
        else
            return Target.Get();
    }

    // The first application reads the member (a part without getter has no target to read).
    void Prepare(T* target) {
        isPrepared_ = true;
        if (ValueGetter) {
            OriginalValue = ValueGetter(*target);
            if (ControlInfo.PendingTo)
                StartValue = OriginalValue;
            delta_ = deltaFunc_(StartValue, ToValue);
        }
    }

    static E ReadByDescriptor(const CodeGen::MemberInfo<T, E>& member, T& target) {
        if (member.Kind == CodeGen::MemberKind::Other || member.Read == nullptr)
            throw Utils::VexUnsupportedMemberTypeException(member.Name);
        return member.Read(target);
    }
    static void WriteByDescriptor(const CodeGen::MemberInfo<T, E>& member, T& target, const E& value) {
        if (member.Write == nullptr)
            throw Utils::VexUnsupportedMemberTypeException(member.Name);
        member.Write(target, value);
    }

    CodeGen::DeltaCalculateFunction<E> deltaFunc_ = nullptr;
    std::uint64_t destroyListener_ = 0;
    std::string memberPath_;
    std::weak_ptr<VexInstantAnimator::State> parentAnimator_;
    // The dense form of the generated setter, when the target's type has one (see
    // GeneratedAccessors::RegisterDense).
    CodeGen::GeneratedAccessors::DenseTarget<T> denseTarget_ = nullptr;
    FloatStep::ErasedSetter denseSetter_ = nullptr;
    // The animator whose driver step holds the part (see RuntimeAnimationBase), or null.
    const void* holder_ = nullptr;
};

} // namespace Tweska::Core
