// Replacing and cancelling a view's cancellation source.
#include "src/Common/Infrastructures/CancellationTokenDaemon.h"

#include "engine/core/Log.h"

#include <utility>

namespace Common::Infrastructures {

// Holds at most one cancellation source and routes each replacement through ReplaceTokenSource().
// Move assignment and destruction are noexcept, so they go through CancelQuietly(), which logs
// what a callback throws. Moves use exchange because moving from an optional alone would leave the
// source daemon's optional engaged.
CancellationTokenDaemon::CancellationTokenDaemon(CancellationTokenDaemon&& other) noexcept
    : cts_(std::exchange(other.cts_, std::nullopt)) {}

CancellationTokenDaemon& CancellationTokenDaemon::operator=(CancellationTokenDaemon&& other) noexcept {
    if (this != &other) {
        CancelQuietly();
        cts_ = std::exchange(other.cts_, std::nullopt);
    }
    return *this;
}

CancellationTokenDaemon::~CancellationTokenDaemon() {
    CancelQuietly();
}

Engine::CancellationToken CancellationTokenDaemon::GetNewToken() {
    Engine::CancellationTokenSource next;
    // The token is taken before the source is moved away.
    Engine::CancellationToken token = next.Token();
    ReplaceTokenSource(std::move(next));
    return token;
}

void CancellationTokenDaemon::Cancel() {
    ReplaceTokenSource(std::nullopt);
}

void CancellationTokenDaemon::ReplaceTokenSource(std::optional<Engine::CancellationTokenSource> next) {
    // The swap comes before the cancel, so a callback that calls GetNewToken() or Cancel() here
    // meets the new source and cannot cancel the previous one a second time.
    std::optional<Engine::CancellationTokenSource> previous = std::exchange(cts_, std::move(next));
    if (!previous)
        return;
    try {
        previous->Cancel();
    } catch (...) {
        previous->Dispose();
        throw;
    }
    previous->Dispose();
}

void CancellationTokenDaemon::CancelQuietly() noexcept {
    try {
        Cancel();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    } catch (...) {
        Engine::Log::Exception(std::current_exception());
    }
}

} // namespace Common::Infrastructures
