// Engine::CancellationToken and CancellationTokenSource: cooperative cancellation of asynchronous work.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Engine {

namespace Detail {
class CancellationState;
} // namespace Detail

class CancellationTokenRegistration;

// A value that asynchronous work polls or listens to in order to stop early.
// Cheap to copy; copies observe the same source. A default-made token (the
// same as None()) can never be cancelled. Thread-safe.
class CancellationToken {
public:
    CancellationToken() = default;

    // The token that is never cancelled.
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    // False for None() and for tokens whose source cannot cancel any more.
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Throws OperationCanceledException carrying this token when cancelled.
    void ThrowIfCancellationRequested() const;

    // Calls callback once when the token is cancelled, on the thread that
    // cancels it; at once (on this thread) when it already is. Callbacks run in
    // registration order. The returned registration unregisters the callback
    // when destroyed or disposed; after that returns, the callback does not run
    // and is not running on another thread.
    [[nodiscard]] CancellationTokenRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) {
        return a.state_ == b.state_;
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<Detail::CancellationState> state_;
};

// Thrown by awaits and by ThrowIfCancellationRequested when work is cancelled;
// a task that ends with it is Canceled, not Faulted.
class OperationCanceledException : public std::runtime_error {
public:
    explicit OperationCanceledException(CancellationToken token = {})
        : std::runtime_error("The operation was canceled."), token_(std::move(token)) {}
    // The token whose cancellation ended the work (None() when unknown).
    const CancellationToken& Token() const { return token_; }

private:
    CancellationToken token_;
};

// Keeps a callback registered with a token; unregisters it on destruction or
// Dispose. Movable, not copyable.
class CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration& operator=(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration(const CancellationTokenRegistration&) = delete;
    CancellationTokenRegistration& operator=(const CancellationTokenRegistration&) = delete;
    ~CancellationTokenRegistration() { Dispose(); }

    // Unregisters the callback; when it is running on another thread, waits
    // until it has returned. Later calls do nothing.
    void Dispose();

private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::weak_ptr<Detail::CancellationState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    std::weak_ptr<Detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

// The side that cancels. A handle: copies refer to the same source, like a
// reference; tokens keep working after every source handle is gone (a pending
// CancelAfter still fires, linked parents still cancel it) until Dispose.
class CancellationTokenSource {
public:
    CancellationTokenSource();

    // A source cancelled when any of the given tokens is (or at once when one
    // already is), besides its own Cancel.
    static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);
    static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);
    template <typename... Tokens>
    requires(sizeof...(Tokens) > 0 &&
             (std::is_convertible_v<Tokens, CancellationToken> && ...)) static CancellationTokenSource
        CreateLinkedTokenSource(const Tokens&... tokens) {
        return CreateLinkedTokenSource({CancellationToken(tokens)...});
    }

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const;

    // Cancels the token and runs its callbacks on this thread. Later calls do
    // nothing. A callback's exception does not stop the others; the first one
    // is rethrown once all have run. Cancelling after Dispose still cancels.
    void Cancel();
    // Cancels the token once the engine clock has moved milliseconds forward,
    // replacing an earlier CancelAfter. The frame loop's task scheduler checks
    // due sources at the start of every frame (Initialization), so the token is
    // cancelled on the main thread in the first frame at or after the due time;
    // 0 cancels at once. Callable from any thread.
    void CancelAfter(int milliseconds);

    // Stops a pending CancelAfter and unlinks the source from linked parents;
    // the token keeps its current state. Idempotent.
    void Dispose();
    bool IsDisposed() const;

    friend bool operator==(const CancellationTokenSource& a, const CancellationTokenSource& b) {
        return a.state_ == b.state_;
    }

private:
    std::shared_ptr<Detail::CancellationState> state_;
};

} // namespace Engine
