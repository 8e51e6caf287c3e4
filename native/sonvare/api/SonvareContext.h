// libSonvare entry points of the cancellation contexts that blocking decodes poll.
#pragma once

#include "native/sonvare/api/SonvareBase.h"

// A context that asks the caller's callback whether to cancel.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareContextManagedCancellationTokenContextCreate(
    SonvareHandle* context, SonvareManagedCancellationTokenContextCancelledCallback callback,
    void* callbackContext);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareContextManagedCancellationTokenContextDestroy(SonvareHandle* context);
// A context cancelled by calling Cancel on it.
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareContextNativeCancellationTokenContextCreate(SonvareHandle* context);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareContextNativeCancellationTokenContextDestroy(SonvareHandle* context);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareContextNativeCancellationTokenContextCancel(SonvareHandle context);
