// Corvik::Binding::CorvikCTypes: the C function types libCorvik calls back through.
#pragma once

#include "native/corvik/Corvik.h"

namespace Corvik::Binding {

// Holder of the callback function types of libCorvik.
struct CorvikCTypes {
    // (status, extraPtr, path): the answer of an asynchronous directory picker.
    using FolderSelectorCallback = CorvikFolderSelectorCallback;
    // (ctx, ipcClient) -> uint64: an accepted connection of an IPC server.
    using IPCServerOnAcceptCallback = CorvikIPCServerOnAcceptCallback;
    // (status, ctx, storeRegion) -> uint64: the answer of a store-region query.
    using StoreGetStoreRegionCallback = CorvikStoreGetStoreRegionCallback;
    // (ctx, title) -> status: the game's window-title handler.
    using WindowTitleHandler = CorvikWindowTitleHandler;
};

} // namespace Corvik::Binding
