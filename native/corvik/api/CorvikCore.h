// libCorvik entry points of the library itself: version, diagnostics, value envelopes, window, graphics API.
#pragma once

#include "native/corvik/api/CorvikBase.h"

// Receives a new window title; returns a status (0 or more when the title was applied).
typedef int64_t (*CorvikWindowTitleHandler)(void* ctx, const char* title);

// The library's own version.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikGetVersion(int32_t* major, int32_t* minor, int32_t* patch);
// The text of the last failure on the calling thread (empty after a successful call) into a
// caller buffer padded with 0 bytes; needed receives the size it takes with its terminating 0.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikGetLastError(char* buffer, uint64_t bufferSize, uint64_t* needed);
// The number of native objects (envelopes, records, lists, services...) alive now; for leak checks.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikGetLiveObjectCount(int64_t* count);

// Byte envelope: a copy of size bytes (data may be null when size is 0).
CORVIK_EXTERN_C CORVIK_API int64_t CorvikGameModelBytesWrapperCreate(CorvikHandle* slot, const uint8_t* data,
                                                                     uint64_t size);
// The envelope's bytes, owned by the envelope; data is followed by one 0 byte not counted in size.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikGameModelBytesWrapperCStr(CorvikHandle envelope, const char** data,
                                                                   uint64_t* size);
// Number envelope holding one double.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikGameModelNumberWrapperCreate(CorvikHandle* slot, double value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikGameModelNumberWrapperValue(CorvikHandle envelope, double* value);
// Destroys a byte or number envelope and zeroes the slot; a zero slot is left alone.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikGameModelDataEnvelopDestroy(CorvikHandle* slot);

// Changes the title of the game window through the handler the game registered; without a
// handler it answers CORVIK_E_NOT_SUPPORTED.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikChangeTitle(const char* title);
// Registers (or, with a null handler, removes) the game's window-title handler.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikWindowSetTitleHandler(CorvikWindowTitleHandler handler, void* ctx);
// The Vulkan version in use; this build renders through OpenGL and answers CORVIK_E_NOT_SUPPORTED.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikVulkanGetVulkanVersion(int32_t* variant, int32_t* major,
                                                                int32_t* minor, int32_t* patch);
