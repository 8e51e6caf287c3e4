// libCorvik entry points of local channels between processes of the same user.
#pragma once

#include "native/corvik/api/CorvikBase.h"

// Called on the server's thread for each accepted connection; ctx is the address of the
// server's copy of the id given to OnAccept, client a connection borrowed for the call.
typedef uint64_t (*CorvikIPCServerOnAcceptCallback)(void* ctx, CorvikHandle ipcClient);

CORVIK_EXTERN_C CORVIK_API int64_t CorvikIPCServerCreate(CorvikHandle* slot, const char* name);
// Stops the server when it runs, then destroys it; called from an accept handler, it ends everything
// else at once and the server goes when that handler returns.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikIPCServerDestroy(CorvikHandle* slot);
// Binds the channel and starts accepting on a thread of the server.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikIPCServerStart(CorvikHandle server);
// Stops accepting and removes the channel; a stopped server may start again.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikIPCServerStop(CorvikHandle server);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikIPCServerOnAccept(CorvikHandle server, int64_t id,
                                                           CorvikIPCServerOnAcceptCallback callback);

// A client connected to the channel name.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikIPCClientCreate(CorvikHandle* slot, const char* name);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikIPCClientDestroy(CorvikHandle* slot);
// Connects again after a disconnect; 0 at once when connected.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikIPCClientConnect(CorvikHandle client);
// Sends one message of at most 8 MiB.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikIPCClientSend(CorvikHandle client, const uint8_t* data,
                                                       uint64_t size);
// The next message as a byte envelope; an empty envelope once the peer has closed.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikIPCClientReceive(CorvikHandle client, CorvikHandle* envelope);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikIPCClientDisconnect(CorvikHandle client);
