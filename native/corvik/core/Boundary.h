// The C boundary of libCorvik: failures as statuses, the thread's last error text, typed handles.
#pragma once

#include "native/corvik/api/CorvikBase.h"

#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace Corvik::Native {

// A failure with the status the entry point returns for it.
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

// The kinds of native objects handed out as handles; each object carries its kind so that a
// handle of another kind (or a destroyed one, while its memory is still ours) is refused.
enum class Kind : uint32_t {
    BytesEnvelope = 1,
    NumberEnvelope,
    Normalizer,
    Segmenter,
    Transliterator,
    Comparator,
    IpcServer,
    IpcClient,
    StorageService,
    ScoreRecord,
    ScoreList,
    Beatmap,
    BeatmapTimestamp,
    Veximg,
    Av1Decoder,
    TokenRecord,
    DocumentTokenRecord,
    DocumentTokenList,
};

// Base of every object behind a handle.
class Object {
public:
    explicit Object(Kind kind) : kind_(kind) { Count(1); }
    virtual ~Object() {
        magic_ = 0;
        Count(-1);
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool Is(Kind kind) const { return magic_ == kMagic && kind_ == kind; }

    // The number of objects alive now.
    static int64_t LiveCount();

private:
    static void Count(int64_t change);
    static constexpr uint32_t kMagic = 0x4b56524fu;
    uint32_t magic_ = kMagic;
    Kind kind_;
};

// The object behind a handle, which must be of T's kind.
template <typename T> T& Expect(CorvikHandle handle) {
    auto* object = static_cast<Object*>(handle);
    if (object == nullptr) {
        Fail(CORVIK_E_INVALID_ARGUMENT, "null handle");
    }
    if (!object->Is(T::kKind)) {
        Fail(CORVIK_E_INVALID_ARGUMENT, "handle of another kind");
    }
    return *static_cast<T*>(object);
}

// A non-null out pointer.
template <typename T> T* Out(T* pointer, const char* what) {
    if (pointer == nullptr) {
        Fail(CORVIK_E_INVALID_ARGUMENT, std::string("null out pointer: ") + what);
    }
    return pointer;
}

// Text in: a null pointer is the empty text.
inline std::string_view TextIn(const char* text) {
    return text == nullptr ? std::string_view() : std::string_view(text);
}

// Stores a new object in the caller's slot.
template <typename T> void Emit(CorvikHandle* slot, std::unique_ptr<T> object) {
    *slot = static_cast<Object*>(object.release());
}

// Destroys the object in the slot (a zero slot is left alone) and zeroes the slot.
template <typename T> int64_t DestroyInSlot(CorvikHandle* slot) {
    Out(slot, "slot");
    if (*slot == nullptr) {
        return CORVIK_OK;
    }
    T& object = Expect<T>(*slot);
    *slot = nullptr;
    delete &object;
    return CORVIK_OK;
}

// Runs the body of an entry point: a body returning nothing answers CORVIK_OK; an Error
// answers its status, any other exception CORVIK_E_FAILURE (CORVIK_E_OUT_OF_MEMORY for an
// allocation failure); the failure text is kept as the thread's last error.
template <typename F> int64_t Guard(F&& body) noexcept {
    try {
        SetLastError({});
        if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
            body();
            return CORVIK_OK;
        } else {
            return static_cast<int64_t>(body());
        }
    } catch (const Error& e) {
        try {
            SetLastError(e.what());
        } catch (...) {
        }
        return e.Status() < 0 ? e.Status() : CORVIK_E_FAILURE;
    } catch (const std::bad_alloc&) {
        try {
            SetLastError("out of memory");
        } catch (...) {
        }
        return CORVIK_E_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        try {
            SetLastError(e.what());
        } catch (...) {
        }
        return CORVIK_E_FAILURE;
    } catch (...) {
        return CORVIK_E_FAILURE;
    }
}

// Copies text into a caller buffer padded with 0 bytes; needed (when given) receives the size
// with the terminator. Fails with CORVIK_E_BUFFER_TOO_SMALL when it does not fit.
int64_t CopyToBuffer(std::string_view text, char* buffer, uint64_t bufferSize, uint64_t* needed);

} // namespace Corvik::Native
