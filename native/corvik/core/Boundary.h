// The C boundary of libCorvik: failures as statuses, the thread's last error text, typed handles.
#pragma once

#include "native/common/CBoundary.h"
#include "native/corvik/api/CorvikBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Corvik::Native {

// A failure with the status the entry point returns for it.
using Error = NativeCommon::Error;

// Raises Error(status, message).
[[noreturn]] void Fail(int64_t status, const std::string& message);

// The last failure text of the calling thread; cleared when an entry point starts.
void SetLastError(std::string message);
std::string LastError();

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
using Object = NativeCommon::HandleObject<Kind, 0x4b56524fu>;

// The object behind a handle, which must be of T's kind.
template <typename T> T& Expect(CorvikHandle handle) {
    return NativeCommon::ExpectHandle<T, Object>(handle, T::kKind, CORVIK_E_INVALID_ARGUMENT);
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

// How entry points answer failures caught at the boundary.
inline constexpr NativeCommon::GuardStatuses kGuardStatuses{CORVIK_OK, CORVIK_E_FAILURE,
                                                            CORVIK_E_OUT_OF_MEMORY, &SetLastError, nullptr};

// Runs the body of an entry point: a body returning nothing answers CORVIK_OK; an Error
// answers its status, any other exception CORVIK_E_FAILURE (CORVIK_E_OUT_OF_MEMORY for an
// allocation failure); the failure text is kept as the thread's last error.
template <typename F> int64_t Guard(F&& body) noexcept {
    return NativeCommon::Guard(kGuardStatuses, std::forward<F>(body));
}

// Copies text into a caller buffer padded with 0 bytes; needed (when given) receives the size
// with the terminator. Fails with CORVIK_E_BUFFER_TOO_SMALL when it does not fit.
int64_t CopyToBuffer(std::string_view text, char* buffer, uint64_t bufferSize, uint64_t* needed);

} // namespace Corvik::Native
