// libCorvik entry points of desktop services: locale list, store region, URL scheme, directory pickers.
#pragma once

#include "native/corvik/api/CorvikBase.h"

// Answer of a store-region query: status, the caller's context, the region text (may be null).
typedef uint64_t (*CorvikStoreGetStoreRegionCallback)(int32_t status, void* ctx, const char* storeRegion);
// Answer of an asynchronous directory picker: status, the caller's context, the UTF-8 path.
typedef void (*CorvikFolderSelectorCallback)(int32_t status, void* extraPtr, const char* path);

// The user's locale list as BCP 47 tags joined by ':' into a caller buffer padded with 0 bytes;
// needed receives the size with the terminating 0. Answers the text length.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikGetLocale(char* buffer, uint64_t bufferSize, uint64_t* needed);
// Asks for the app-store region; on desktop the answer "und" comes at once, inside the call.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStoreGetStoreRegion(void* ctx,
                                                             CorvikStoreGetStoreRegionCallback callback);
// Registers the "orvane" URL scheme so that such URLs start execPath (0 registered, 1 the
// desktop entry was written but xdg-mime was not available or failed).
CORVIK_EXTERN_C CORVIK_API int64_t CorvikSchemeRegister(const char* execPath);

// Directory picker (zenity or kdialog); the chosen path goes into buffer padded with 0 bytes.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikFSSelectDirectorySync(char* buffer, uint64_t bufferSize);
// The same on a worker thread; when this answers 0 the callback comes exactly once, later.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikFSSelectDirectoryAsync(void* extraPtr,
                                                                CorvikFolderSelectorCallback callback);
// Opens path in the file manager (xdg-open); with selected 1 its parent folder is opened.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikFSOpenDirectoryAndSelect(const char* path, int32_t selected);
