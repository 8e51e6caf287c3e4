// The parts our native libraries' C boundaries share: a failure carrying its status, objects behind
// typed handles, and the guard that keeps C++ exceptions from crossing an entry point.
#pragma once

#include <cstdint>
#include <mutex>
#include <new>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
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

// Base of every object behind a handle of one library. Every live object is entered in its
// library's registry of handles (keyed by the pointer value) while it exists, so that a handle is
// checked against the registry before any memory behind it is read: a garbage, foreign or
// destroyed handle is refused without touching it. Each library instantiates it with its own
// kinds and mark, and so keeps its own registry and count.
template <typename KindType, uint32_t Mark> class HandleObject {
public:
    explicit HandleObject(KindType kind) : kind_(kind) {
        Registry& registry = TheRegistry();
        std::unique_lock lock(registry.mutex);
        registry.live.emplace(static_cast<const void*>(this), kind);
    }
    virtual ~HandleObject() {
        Registry& registry = TheRegistry();
        std::unique_lock lock(registry.mutex);
        registry.live.erase(static_cast<const void*>(this));
    }
    HandleObject(const HandleObject&) = delete;
    HandleObject& operator=(const HandleObject&) = delete;

    // Of a live object only (one that KindOf or Find accepted).
    bool Is(KindType kind) const { return kind_ == kind; }
    KindType GetKind() const { return kind_; }

    // The kind of the live object whose handle this is, or nothing when no live object of this
    // library has this address. Reads no memory at handle.
    static std::optional<KindType> KindOf(const void* handle) {
        Registry& registry = TheRegistry();
        std::shared_lock lock(registry.mutex);
        const auto found = registry.live.find(handle);
        if (found == registry.live.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    // The live object whose handle this is, or null (also for a null handle).
    static HandleObject* Find(void* handle) {
        return handle != nullptr && KindOf(handle) ? static_cast<HandleObject*>(handle) : nullptr;
    }

    // Objects behind live handles.
    static int64_t LiveCount() {
        Registry& registry = TheRegistry();
        std::shared_lock lock(registry.mutex);
        return static_cast<int64_t>(registry.live.size());
    }

private:
    struct Registry {
        std::shared_mutex mutex;
        std::unordered_map<const void*, KindType> live;
    };
    // Never destroyed, so that objects destroyed during process exit still find it.
    static Registry& TheRegistry() {
        static Registry* registry = new Registry();
        return *registry;
    }

    KindType kind_;
};

// The T behind a handle, which must be a live Object of the given kind; anything else fails with the
// status invalidArgument, without reading memory at the handle.
template <typename T, typename Object, typename KindType>
T& ExpectHandle(void* handle, KindType kind, int64_t invalidArgument) {
    if (handle == nullptr) {
        throw Error(invalidArgument, "null handle");
    }
    const std::optional<KindType> found = Object::KindOf(handle);
    if (!found) {
        throw Error(invalidArgument, "not a live handle");
    }
    if (*found != kind) {
        throw Error(invalidArgument, "handle of another kind");
    }
    return *static_cast<T*>(static_cast<Object*>(handle));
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
