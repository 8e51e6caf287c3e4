// Common::Infrastructures::CancellationTokenDaemon: one restartable cancellation source for a view.
#pragma once

#include "engine/tasks/CancellationToken.h"

#include <optional>

namespace Common::Infrastructures {

// Keeps at most one cancellation source for a view that restarts background work: every
// GetNewToken() cancels the work started with the previous token, and Cancel() (or destroying the
// daemon with its view) cancels the work still running. Main thread only.
class CancellationTokenDaemon {
public:
    CancellationTokenDaemon() = default;
    CancellationTokenDaemon(CancellationTokenDaemon&& other) noexcept;
    CancellationTokenDaemon& operator=(CancellationTokenDaemon&& other) noexcept;
    CancellationTokenDaemon(const CancellationTokenDaemon&) = delete;
    CancellationTokenDaemon& operator=(const CancellationTokenDaemon&) = delete;
    // Cancels the current source; an exception of its callbacks is logged.
    ~CancellationTokenDaemon();

    // Installs a new source, cancels and disposes the previous one, and returns the new token.
    Engine::CancellationToken GetNewToken();
    // Cancels and disposes the current source, if any, and keeps none. A callback's exception
    // reaches the caller after the source has been disposed.
    void Cancel();

private:
    // Stores next as the current source first, then cancels and disposes the previous one.
    void ReplaceTokenSource(std::optional<Engine::CancellationTokenSource> next);
    void CancelQuietly() noexcept;

    std::optional<Engine::CancellationTokenSource> cts_;
};

} // namespace Common::Infrastructures
