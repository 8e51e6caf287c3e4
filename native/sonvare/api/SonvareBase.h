// Shared vocabulary of every libSonvare entry point: export macro, status codes, handles and callbacks.
#pragma once

#include <stdint.h>

#if defined(SONVARE_BUILDING_LIBRARY)
#define SONVARE_API __attribute__((visibility("default")))
#else
#define SONVARE_API
#endif

#ifdef __cplusplus
#define SONVARE_EXTERN_C extern "C"
#else
#define SONVARE_EXTERN_C
#endif

// Opaque handle of a native object. Create entries write it into the caller's slot; Destroy entries
// take the slot's address, destroy the object and leave the slot null (a null slot content is a no-op).
typedef void* SonvareHandle;

// Every entry point returns a signed 64-bit status: 0 or more is success, negative is failure.
// The codes below are the only negative values libSonvare returns.
#define SONVARE_OK 0
// An unexpected failure inside the library.
#define SONVARE_E_FAILURE (-1)
// A null handle or out pointer, a handle of another kind, or an argument outside its domain.
#define SONVARE_E_INVALID_ARGUMENT (-2)
// The object is not in a state that allows the operation (nothing decoded yet, no source, a buffer
// shared with a player written to, the Null render entry on another device).
#define SONVARE_E_WRONG_STATE (-3)
// Audio bytes that cannot be read: unknown container, damaged stream, bad KSO header.
#define SONVARE_E_DECODE (-4)
// The output device could not be opened or failed (the device's last-error text says why).
#define SONVARE_E_DEVICE (-5)
// Memory could not be allocated.
#define SONVARE_E_OUT_OF_MEMORY (-6)
// An unknown device type or device name.
#define SONVARE_E_NOT_FOUND (-7)
// A size limit: more than 2^31 - 1 samples per channel, more overlapping voices than a sound player
// holds, a buffer size outside 16..16384 frames.
#define SONVARE_E_LIMIT_EXCEEDED (-8)
// A decode that ended because its cancellation context asked it to.
#define SONVARE_E_CANCELLED (-100)

// Called on a native thread when the output device set changes (hot-plug, system default switch, a
// lost device reopened, a new setup applied). The context is the one given with the callback.
typedef void (*SonvareJuceAudioDeviceManagerChangeListenerCallback)(void* context);

// Polled by blocking decodes on the decoding thread; answering 1 cancels the decode, 0 lets it go on.
typedef int32_t (*SonvareManagedCancellationTokenContextCancelledCallback)(void* context);
