// The C boundary of libSonvare: failures as statuses, the thread's last error text, typed handles.
#pragma once

#include "native/common/CBoundary.h"
#include "native/sonvare/api/SonvareBase.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Sonvare::Native {

// A failure with the status its entry point returns.
using Error = NativeCommon::Error;

// Raises Error(status, message).
[[noreturn]] void Fail(int64_t status, const std::string& message);

// The last failure text of the calling thread; cleared when an entry point starts.
void SetLastError(std::string message);
std::string LastError();

// The kinds of native objects handed out as handles; each object carries its kind so that a handle of
// another kind (or a destroyed one, while its memory is still ours) is refused.
enum class Kind : uint32_t {
    Text = 1,
    DeviceInfo,
    DeviceTypeInfoList,
    DeviceManager,
    SourcePlayer,
    KsoPlayer,
    SoundPlayer,
    Buffer,
    Reader,
    ManagedCancellation,
    NativeCancellation,
};

// Base of every object behind a handle.
using Object = NativeCommon::HandleObject<Kind, 0x53564f42u>;

// The object behind a handle, which must be of T's kind.
template <typename T> T& Expect(SonvareHandle handle) {
    return NativeCommon::ExpectHandle<T, Object>(handle, T::ObjectKind, SONVARE_E_INVALID_ARGUMENT);
}

// The object behind a handle of any kind, or null for a null handle.
Object* ExpectAny(SonvareHandle handle);

// Refuses a null out pointer.
template <typename T> T* Out(T* pointer) {
    if (pointer == nullptr)
        Fail(SONVARE_E_INVALID_ARGUMENT, "null out pointer");
    return pointer;
}

// Hands a new object out through the caller's slot.
template <typename T> int64_t Emit(SonvareHandle* slot, T* object) {
    *slot = static_cast<Object*>(object);
    return SONVARE_OK;
}

// Destroys the T in a handle slot and clears it; an empty slot is no error.
template <typename T> int64_t DestroyIn(SonvareHandle* slot) {
    if (slot == nullptr)
        Fail(SONVARE_E_INVALID_ARGUMENT, "null handle slot");
    if (*slot == nullptr)
        return SONVARE_OK;
    T& object = Expect<T>(*slot);
    *slot = nullptr;
    delete &object;
    return SONVARE_OK;
}

// How entry points answer failures caught at the boundary.
inline constexpr NativeCommon::GuardStatuses GuardStatuses{
    SONVARE_OK, SONVARE_E_FAILURE, SONVARE_E_OUT_OF_MEMORY, &SetLastError, "unknown failure"};

// Runs the body of an entry point: no C++ exception crosses the boundary.
template <typename Body> int64_t Guard(Body&& body) noexcept {
    return NativeCommon::Guard(GuardStatuses, std::forward<Body>(body));
}

} // namespace Sonvare::Native
