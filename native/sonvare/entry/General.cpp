// Entry points of the library as a whole: version, last error, diagnostics, native texts, contexts.
#include "native/sonvare/api/SonvareContext.h"
#include "native/sonvare/api/SonvareDevice.h"
#include "native/sonvare/core/AudioData.h"
#include "native/sonvare/core/Boundary.h"
#include "native/sonvare/core/Cancellation.h"
#include "native/sonvare/core/Text.h"

using namespace Sonvare::Native;

// Serves the library as a whole: its version, the last error as text, counters for sample memory
// and live objects, access to text objects, and cancellation contexts. Text handles emitted by
// other entry points, such as those of the device manager, are read and destroyed here.
// Cancellation contexts come in two kinds, one built around a caller's callback and one that is
// cancelled by a call; their handles are then given to the decode calls.
SONVARE_EXTERN_C int64_t SonvareGetVersion(int32_t* major, int32_t* minor, int32_t* patch) {
    return Guard([&] {
        *Out(major) = SONVARE_VERSION_MAJOR;
        *Out(minor) = SONVARE_VERSION_MINOR;
        *Out(patch) = SONVARE_VERSION_PATCH;
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareGetLastError(SonvareHandle* text) {
    // Read before Guard clears it for this call.
    std::string last = LastError();
    // The copy is moved into a text object the caller owns, so the error stays readable through
    // that handle after later calls.
    return Guard([&] { return Emit(Out(text), new TextObject(std::move(last))); });
}

SONVARE_EXTERN_C int64_t SonvareDiagnosticsGetSampleMemory(int64_t* bytes) {
    return Guard([&] {
        *Out(bytes) = AudioData::TotalBytes();
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareDiagnosticsGetLiveObjects(int64_t* count) {
    return Guard([&] {
        *Out(count) = Object::LiveCount();
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareGameModelBytesWrapperCStr(SonvareHandle text, const char** data,
                                                          uint64_t* size) {
    return Guard([&] {
        // No copy is made for the caller, who must be done with the pointer before destroying the
        // handle. The size leaves out the closing zero byte: "abc" gives 3.
        const std::string& value = Expect<TextObject>(text).Text();
        *Out(data) = value.c_str();
        *Out(size) = value.size();
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareGameModelBytesWrapperDestroy(SonvareHandle* text) {
    return Guard([&] { return DestroyIn<TextObject>(text); });
}

SONVARE_EXTERN_C int64_t SonvareContextManagedCancellationTokenContextCreate(
    SonvareHandle* context, SonvareManagedCancellationTokenContextCancelledCallback callback,
    void* callbackContext) {
    return Guard([&] {
        // A managed context learns of a cancellation through this callback, so null is refused at
        // creation and not left to fail at the first poll.
        if (callback == nullptr)
            Fail(SONVARE_E_INVALID_ARGUMENT, "null poll callback");
        return Emit(Out(context), new ManagedCancellationObject(callback, callbackContext));
    });
}

SONVARE_EXTERN_C int64_t SonvareContextManagedCancellationTokenContextDestroy(SonvareHandle* context) {
    return Guard([&] { return DestroyIn<ManagedCancellationObject>(context); });
}

SONVARE_EXTERN_C int64_t SonvareContextNativeCancellationTokenContextCreate(SonvareHandle* context) {
    return Guard([&] { return Emit(Out(context), new NativeCancellationObject()); });
}

SONVARE_EXTERN_C int64_t SonvareContextNativeCancellationTokenContextDestroy(SonvareHandle* context) {
    return Guard([&] { return DestroyIn<NativeCancellationObject>(context); });
}

SONVARE_EXTERN_C int64_t SonvareContextNativeCancellationTokenContextCancel(SonvareHandle context) {
    return Guard([&] {
        // Expect admits only a native context here; a managed one has no cancel call and relies on
        // its callback.
        Expect<NativeCancellationObject>(context).Cancel();
        return SONVARE_OK;
    });
}
