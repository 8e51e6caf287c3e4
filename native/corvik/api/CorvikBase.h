// Shared vocabulary of every libCorvik entry point: export macro, status codes and handle type.
#pragma once

#include <stdint.h>

#if defined(CORVIK_BUILDING_LIBRARY)
#define CORVIK_API __attribute__((visibility("default")))
#else
#define CORVIK_API
#endif

#ifdef __cplusplus
#define CORVIK_EXTERN_C extern "C"
#else
#define CORVIK_EXTERN_C
#endif

// Opaque handle of a native object; created into a caller's slot, destroyed through it.
typedef void* CorvikHandle;

// Every entry point returns a signed 64-bit status: 0 or more is success (some entry points
// return a count or a size there), negative is failure. The codes below are the only negative
// values libCorvik returns.
#define CORVIK_OK 0
// An unexpected failure inside the library (an internal error that is not one of the below).
#define CORVIK_E_FAILURE (-1)
// A null handle, a null out pointer, a handle of the wrong kind, or an argument out of its domain.
#define CORVIK_E_INVALID_ARGUMENT (-2)
// The caller's buffer is too small for the answer.
#define CORVIK_E_BUFFER_TOO_SMALL (-3)
// An index or a text range outside the object it addresses.
#define CORVIK_E_OUT_OF_RANGE (-4)
// A file, process or socket operation of the operating system failed.
#define CORVIK_E_IO (-5)
// The database refused or failed the operation.
#define CORVIK_E_DATABASE (-6)
// ICU refused or failed the operation (unknown normaliser, transform, locale data...).
#define CORVIK_E_ICU (-7)
// Compressed data that is not a valid frame, or a compressor failure.
#define CORVIK_E_COMPRESSION (-8)
// Input above a size limit (IPC frames above 8 MiB, decompressed sizes above 256 MiB) or a
// compressed frame that does not state its content size.
#define CORVIK_E_LIMIT_EXCEEDED (-9)
// The peer of a local channel runs as another user.
#define CORVIK_E_PEER_REJECTED (-10)
// Memory could not be allocated.
#define CORVIK_E_OUT_OF_MEMORY (-11)
// The object is not in a state that allows the operation (a disconnected client, a running
// server started again, a server destroyed from its own accept handler).
#define CORVIK_E_WRONG_STATE (-12)
// The user cancelled a dialog.
#define CORVIK_E_CANCELLED (-13)
// The channel name is already served by a live server.
#define CORVIK_E_ADDRESS_IN_USE (-14)
// An image container or payload is malformed or cannot be decoded.
#define CORVIK_E_IMAGE (-15)
// The entity asked for does not exist (missing key, unknown id, path that does not exist).
#define CORVIK_E_NOT_FOUND (-10001)
// This platform has nothing behind the entry point (Vulkan on an OpenGL build, no dialog tool).
#define CORVIK_E_NOT_SUPPORTED (-10002)
