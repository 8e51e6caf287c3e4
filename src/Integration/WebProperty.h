// Integration::WebProperty<T>: a small server value fetched once and kept, shared by callers that
// arrive while it is being fetched, and forgotten on every sign-in or sign-out and whenever the
// client's authorisation object changes.
#pragma once

#include "src/Integration/Cirrova.h"
#include "src/Integration/CirrovaSignIn.h"

#include "engine/core/Log.h"
#include "src/Util/LogRedaction.h"
#include "engine/tasks/FrameAwaitables.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace Integration {

template <typename T> class WebProperty {
public:
    using Source = std::function<Engine::Task<T>(Engine::CancellationToken)>;
    // The client's current authorisation object (none while signed out), compared by identity.
    using Identifier = std::function<std::shared_ptr<const void>()>;
    static constexpr int DUP_FETCH_TIME_OUT = 3000;
    static constexpr int PollMilliseconds = 16;

    explicit WebProperty(Source source, Identifier identifier = {})
        : source_(std::move(source)), identifier_(std::move(identifier)) {
        subscription_ = CirrovaSignInEvents::Subscribe([state = state_](bool) {
            std::lock_guard lock(state->mutex);
            state->ready = false;
            ++state->generation;
        });
    }
    ~WebProperty() { Dispose(); }
    WebProperty(const WebProperty&) = delete;
    WebProperty& operator=(const WebProperty&) = delete;

    // No longer follows sign-in changes; idempotent.
    void Dispose() {
        if (subscription_ != 0) CirrovaSignInEvents::Unsubscribe(subscription_);
        subscription_ = 0;
    }

    bool IsReady() const {
        std::lock_guard lock(state_->mutex);
        return state_->ready;
    }
    void Invalidate() {
        std::lock_guard lock(state_->mutex);
        state_->ready = false;
    }
    T GetCached() const {
        std::lock_guard lock(state_->mutex);
        if (!state_->ready) throw std::logic_error("Target web property is not ready");
        return *state_->value;
    }

    // The kept value, fetched first when needed; failures reach the caller.
    Engine::Task<T> Get(Engine::CancellationToken token) {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->ready) co_return *state_->value;
        }
        try {
            T value = co_await FetchInternal(token);
            co_return value;
        } catch (const std::exception& e) {
            Invalidate();
            Engine::Log::Error("[Cirrova] Failed to get a server value: {}", Util::LogRedaction::Redact(e.what()));
            throw;
        }
    }

    // For screens: the value to onReady on the main thread, or the error to onError.
    Engine::Task<> Get(Engine::CancellationToken token, std::function<void(const T&)> onReady,
                       std::function<void(std::exception_ptr)> onError) {
        std::exception_ptr failure;
        try {
            if (identifier_) {
                const auto identifier = identifier_();
                std::lock_guard lock(state_->mutex);
                if (identifier != state_->identifier) {
                    state_->identifier = identifier;
                    state_->ready = false;
                }
            }
            std::optional<T> value;
            {
                std::lock_guard lock(state_->mutex);
                if (state_->ready) value = *state_->value;
            }
            if (!value) value = co_await FetchInternal(token);
            co_await Engine::SwitchToMainThread();
            if (onReady) onReady(*value);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            Invalidate();
            if (onError) onError(failure);
            try {
                std::rethrow_exception(failure);
            } catch (const CirrovaException& e) {
                if (e.Code() != CirrovaErrors::TokenExpireError) Engine::Log::Error("[Cirrova] {}", Util::LogRedaction::Redact(e.what()));
            } catch (...) {
            }
        }
    }

    Engine::Task<> Refresh(Engine::CancellationToken token) {
        Invalidate();
        co_await Get(token);
    }

private:
    // One fetch: its outcome, for every caller that waits on it.
    struct Fetch {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
    };
    struct State {
        std::mutex mutex;
        bool ready = false;
        std::optional<T> value;
        std::shared_ptr<const void> identifier;
        std::shared_ptr<Fetch> running;
        std::uint64_t generation = 0; // bumped by every sign-in change
    };

    // Shares a running fetch: a waiter gets that fetch's own outcome, its failure included; after
    // 3000 ms of waiting it fetches itself. The result is stored (and marked ready) in the same
    // step that ends the fetch, so a waiter never sees the fetch ended without its value.
    Engine::Task<T> FetchInternal(Engine::CancellationToken token) {
        std::shared_ptr<Fetch> other;
        {
            std::lock_guard lock(state_->mutex);
            other = state_->running;
        }
        if (other) {
            for (int remaining = DUP_FETCH_TIME_OUT; remaining >= 0; remaining -= PollMilliseconds) {
                {
                    std::lock_guard lock(state_->mutex);
                    if (other->done) {
                        if (other->error) std::rethrow_exception(other->error);
                        co_return *other->value;
                    }
                }
                co_await Engine::Delay(PollMilliseconds, Engine::DelayType::Realtime, token);
            }
        }
        auto mine = std::make_shared<Fetch>();
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(state_->mutex);
            state_->running = mine;
            generation = state_->generation;
        }
        std::exception_ptr error;
        std::optional<T> value;
        try {
            value = co_await source_(token);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(state_->mutex);
            mine->done = true;
            mine->error = error;
            if (!error) {
                mine->value = value;
                // A value fetched across a sign-in change is handed to its callers, not kept.
                if (generation == state_->generation) {
                    state_->value = value;
                    state_->ready = true;
                }
            }
            if (state_->running == mine) state_->running.reset();
        }
        if (error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Engine::Log::Error("[Cirrova] Failed to fetch a server value: {}", Util::LogRedaction::Redact(e.what()));
            } catch (...) {
            }
            std::rethrow_exception(error);
        }
        co_return *value;
    }

    Source source_;
    Identifier identifier_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    int subscription_ = 0;
};

} // namespace Integration
