// The parts our native libraries' C boundaries share: a failure carrying its status, objects behind
// typed handles, and the guard that keeps C++ exceptions from crossing an entry point.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace NativeCommon {

// A failure with the status the entry point returns for it.
class Error : public std::runtime_error {
public:
    Error(int64_t status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int64_t Status() const { return status_; }

private:
    int64_t status_;
};

// Base of every object behind a handle of one library: each object carries the library's mark and
// its kind, so that a handle of another kind (or a destroyed one, while its memory is still ours) is
// refused. Each library instantiates it with its own kinds and mark, and so keeps its own count.
template <typename KindType, uint32_t Mark> class HandleObject {
public:
    explicit HandleObject(KindType kind) : kind_(kind) {
        liveObjects_.fetch_add(1, std::memory_order_relaxed);
    }
    virtual ~HandleObject() {
        magic_ = 0;
        liveObjects_.fetch_sub(1, std::memory_order_relaxed);
    }
    HandleObject(const HandleObject&) = delete;
    HandleObject& operator=(const HandleObject&) = delete;

    bool Is(KindType kind) const { return magic_ == Mark && kind_ == kind; }
    bool IsObject() const { return magic_ == Mark; }
    KindType GetKind() const { return kind_; }

    // Objects behind live handles.
    static int64_t LiveCount() { return liveObjects_.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<int64_t> liveObjects_{0};
    uint32_t magic_ = Mark;
    KindType kind_;
};

// The T behind a handle, which must be a live Object of the given kind; anything else fails with the
// status invalidArgument.
template <typename T, typename Object, typename KindType>
T& ExpectHandle(void* handle, KindType kind, int64_t invalidArgument) {
    auto* object = static_cast<Object*>(handle);
    if (object == nullptr) {
        throw Error(invalidArgument, "null handle");
    }
    if (!object->Is(kind)) {
        throw Error(invalidArgument, "handle of another kind");
    }
    return *static_cast<T*>(object);
}

// How one library answers failures at its boundary: its statuses, where the thread's last failure
// text goes, and the text for an exception that is no std::exception (null: none).
struct GuardStatuses {
    int64_t Ok;
    int64_t Failure;
    int64_t OutOfMemory;
    void (*SetLastError)(std::string message);
    const char* UnknownFailureText;
};

// Runs the body of an entry point: a body returning nothing answers Ok; an Error answers its status
// (Failure for a status that is no failure), std::bad_alloc OutOfMemory, any other exception Failure.
// The failure text is kept as the thread's last error, which is cleared first; failing to keep it
// does not change the answer.
template <typename F> int64_t Guard(const GuardStatuses& statuses, F&& body) noexcept {
    auto keep = [&](const char* text) noexcept {
        try {
            statuses.SetLastError(text);
        } catch (...) {
        }
    };
    try {
        statuses.SetLastError({});
        if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
            std::forward<F>(body)();
            return statuses.Ok;
        } else {
            return static_cast<int64_t>(std::forward<F>(body)());
        }
    } catch (const Error& e) {
        keep(e.what());
        return e.Status() < 0 ? e.Status() : statuses.Failure;
    } catch (const std::bad_alloc&) {
        keep("out of memory");
        return statuses.OutOfMemory;
    } catch (const std::exception& e) {
        keep(e.what());
        return statuses.Failure;
    } catch (...) {
        if (statuses.UnknownFailureText != nullptr) {
            keep(statuses.UnknownFailureText);
        }
        return statuses.Failure;
    }
}

} // namespace NativeCommon
