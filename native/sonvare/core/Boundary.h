// The C boundary of libSonvare: failures as statuses, the thread's last error text, typed handles.
#pragma once

#include "native/sonvare/api/SonvareBase.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace Sonvare::Native {

// A failure with the status its entry point returns.
class Error : public std::runtime_error {
public:
    Error(int64_t status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int64_t Status() const { return status_; }

private:
    int64_t status_;
};

// Raises Error(status, message).
[[noreturn]] void Fail(int64_t status, const std::string& message);

// The last failure text of the calling thread; cleared when an entry point starts.
void SetLastError(std::string message);
const std::string& LastError();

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
class Object {
public:
    explicit Object(Kind kind) : kind_(kind) { liveObjects_.fetch_add(1, std::memory_order_relaxed); }
    virtual ~Object() {
        magic_ = 0;
        liveObjects_.fetch_sub(1, std::memory_order_relaxed);
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool Is(Kind kind) const { return magic_ == Magic && kind_ == kind; }
    bool IsObject() const { return magic_ == Magic; }
    Kind GetKind() const { return kind_; }

    // Objects behind live handles.
    static int64_t LiveCount() { return liveObjects_.load(std::memory_order_relaxed); }

private:
    static constexpr uint32_t Magic = 0x53564f42u;
    static inline std::atomic<int64_t> liveObjects_{0};
    uint32_t magic_ = Magic;
    Kind kind_;
};

// The object behind a handle, which must be of T's kind.
template <typename T> T& Expect(SonvareHandle handle) {
    auto* object = static_cast<Object*>(handle);
    if (object == nullptr)
        Fail(SONVARE_E_INVALID_ARGUMENT, "null handle");
    if (!object->Is(T::ObjectKind))
        Fail(SONVARE_E_INVALID_ARGUMENT, "handle of another kind");
    return *static_cast<T*>(object);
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

// Runs the body of an entry point: no C++ exception crosses the boundary.
template <typename Body> int64_t Guard(Body&& body) noexcept {
    try {
        SetLastError({});
        return std::forward<Body>(body)();
    } catch (const Error& e) {
        SetLastError(e.what());
        return e.Status();
    } catch (const std::bad_alloc&) {
        SetLastError("out of memory");
        return SONVARE_E_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        SetLastError(e.what());
        return SONVARE_E_FAILURE;
    } catch (...) {
        SetLastError("unknown failure");
        return SONVARE_E_FAILURE;
    }
}

} // namespace Sonvare::Native
