// Sonvare::Native cancellation contexts: what blocking decodes poll to learn they should stop.
#pragma once

#include "native/sonvare/api/SonvareBase.h"
#include "native/sonvare/core/Boundary.h"

#include <atomic>
#include <functional>

namespace Sonvare::Native {

// A context that asks the caller: its callback answers 1 to cancel.
class ManagedCancellationObject : public Object {
public:
    static constexpr Kind ObjectKind = Kind::ManagedCancellation;
    ManagedCancellationObject(SonvareManagedCancellationTokenContextCancelledCallback callback, void* context)
        : Object(ObjectKind), callback_(callback), context_(context) {}
    bool IsCancelled() const { return callback_ != nullptr && callback_(context_) == 1; }

private:
    SonvareManagedCancellationTokenContextCancelledCallback callback_;
    void* context_;
};

// A context cancelled from the native side.
class NativeCancellationObject : public Object {
public:
    static constexpr Kind ObjectKind = Kind::NativeCancellation;
    NativeCancellationObject() : Object(ObjectKind) {}
    void Cancel() { cancelled_.store(true, std::memory_order_release); }
    bool IsCancelled() const { return cancelled_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> cancelled_{false};
};

// The poll of a decode over a context handle of either kind; null never cancels.
inline std::function<bool()> PollOf(SonvareHandle context) {
    Object* object = ExpectAny(context);
    if (object == nullptr)
        return {};
    if (object->Is(Kind::ManagedCancellation)) {
        auto* managed = static_cast<ManagedCancellationObject*>(object);
        return [managed] { return managed->IsCancelled(); };
    }
    if (object->Is(Kind::NativeCancellation)) {
        auto* native = static_cast<NativeCancellationObject*>(object);
        return [native] { return native->IsCancelled(); };
    }
    Fail(SONVARE_E_INVALID_ARGUMENT, "not a cancellation context");
}

} // namespace Sonvare::Native
