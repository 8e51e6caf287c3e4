// Tweska::Core::TargetRef: the weak reference through which tweens and state values reach their target.
#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace Tweska::Core {

// True for the engine's objects, which are owned by the engine and referenced weakly by Engine::Ref.
template <typename T> inline constexpr bool IsEngineObject = std::is_base_of_v<Engine::Object, T>;

// A weak reference to the object an animation writes to: an Engine::Ref for
// engine objects, a std::weak_ptr for objects owned through std::shared_ptr.
// It never keeps the target alive and reads a destroyed target as gone, so an
// animation on a dead object is dropped instead of writing freed memory.
template <typename T> class TargetRef {
public:
    // No target.
    TargetRef() = default;
    TargetRef(std::nullptr_t) {}
    TargetRef(T* object) requires IsEngineObject<T> : ref_(object),
                                                      identity_(object ? object->InstanceId() : 0) {}
    TargetRef(const std::shared_ptr<T>& object) requires(!IsEngineObject<T>)
        : ref_(object), identity_(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(object.get()))) {
    }

    // The target, or nullptr when none was given or it is gone.
    T* Get() const {
        if constexpr (IsEngineObject<T>)
            return ref_.Get();
        else
            return ref_.lock().get();
    }
    // True when a target was given, alive or not.
    bool IsSet() const { return identity_ != 0; }
    // True when a target was given and is gone.
    bool IsLost() const { return IsSet() && Get() == nullptr; }
    // The target's identity as decimal text: equal for one object, different
    // for different objects (engine instance ids are never reused).
    std::string IdentityKey() const { return std::to_string(identity_); }
    std::int64_t Identity() const { return identity_; }

private:
    std::conditional_t<IsEngineObject<T>, Engine::Ref<T>, std::weak_ptr<T>> ref_;
    std::int64_t identity_ = 0;
};

} // namespace Tweska::Core
