// Sonvare::Bridge::ContextBridge: cancellation tokens reachable from native polls through a context.
#pragma once

#include "engine/tasks/CancellationToken.h"

#include <cstdint>

namespace Sonvare::Bridge {

// Makes a caller's cancellation token reachable from native threads through a pointer-sized
// context, and answers libSonvare's polls for it.
class ContextBridge {
public:
    // Keeps token reachable through Context() until released (or destroyed).
    class TokenHandle {
    public:
        explicit TokenHandle(Engine::CancellationToken token);
        ~TokenHandle() { Release(); }
        TokenHandle(const TokenHandle&) = delete;
        TokenHandle& operator=(const TokenHandle&) = delete;

        void* Context() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id_)); }
        // Makes the context unreachable; later calls do nothing.
        void Release();

    private:
        uint64_t id_;
        bool released_ = false;
    };

    // The poll callback given to libSonvare: 1 when the context's token asks for cancellation, 0
    // otherwise; a context that names no token logs "ChangeListenerCallback Error" and answers 1.
    static int32_t ChangeListenerCallback(void* context);
};

} // namespace Sonvare::Bridge
