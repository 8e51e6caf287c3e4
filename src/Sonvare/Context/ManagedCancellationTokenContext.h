// Sonvare::Context::ManagedCancellationTokenContext: a native cancellation context over a caller's token.
#pragma once

namespace Sonvare::Context {

// One native context handle whose polls reach a token through ContextBridge.
struct ManagedCancellationTokenContext {
    void* Handle = nullptr;

    // A native context that polls the token behind tokenContext (a ContextBridge::TokenHandle's
    // context); raises "Sonvare Error: {0}" on failure.
    static ManagedCancellationTokenContext CreateFromCancellationToken(void* tokenContext);
    // Destroys the native context, keeping the handle the native side wrote back (null); raises
    // "Sonvare Error: {0}" on failure.
    void Dispose();
};

} // namespace Sonvare::Context
