// Engine::Event: a multicast callback list that is safe to change while it fires.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Identifies one subscription of an Event; 0 is never a valid id.
using SubscriptionId = std::uint64_t;

namespace Detail {
// Logs an exception that escaped an event handler (Log.cpp).
void ReportHandlerException(std::exception_ptr error) noexcept;
} // namespace Detail

// A list of handlers called in subscription order by Invoke. Handlers added
// while the event fires are called from the next Invoke on; handlers removed
// while it fires are not called any more. An exception escaping a handler is
// logged and the remaining handlers are still called. Main-thread use only.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Adds a handler and returns the id that removes it.
    SubscriptionId Subscribe(Handler handler) {
        const SubscriptionId id = ++state_->nextId;
        state_->entries.push_back(Entry{id, std::make_unique<Handler>(std::move(handler))});
        return id;
    }

    // Removes the handler with this id; unknown ids are ignored.
    void Unsubscribe(SubscriptionId id) {
        State& s = *state_;
        for (std::size_t i = 0; i < s.entries.size(); ++i) {
            if (s.entries[i].id == id) {
                Remove(s, i);
                return;
            }
        }
    }

    // Removes every handler.
    void Clear() {
        State& s = *state_;
        for (std::size_t i = s.entries.size(); i-- > 0;)
            if (s.entries[i].id != 0)
                Remove(s, i);
    }

    bool Empty() const { return Count() == 0; }
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : state_->entries)
            n += e.id != 0;
        return n;
    }

    // Calls every handler present when the call starts and still subscribed,
    // each even if an earlier one threw. Allocates nothing (but to log).
    void Invoke(Args... args) const {
        if (state_->entries.empty())
            return;
        // Holding the state keeps it alive should a handler destroy the event.
        std::shared_ptr<State> state = state_;
        ++state->firing;
        const std::size_t n = state->entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (state->entries[i].id == 0)
                continue;
            // The handler lives on the heap: it stays put if a handler
            // subscribes (and the list grows) while it runs.
            Handler* h = state->entries[i].handler.get();
            try {
                (*h)(args...);
            } catch (...) {
                Detail::ReportHandlerException(std::current_exception());
            }
        }
        EndFiring(*state);
    }

private:
    struct Entry {
        SubscriptionId id; // 0 once removed while firing
        std::unique_ptr<Handler> handler;
    };
    struct State {
        std::vector<Entry> entries;
        SubscriptionId nextId = 0;
        int firing = 0;
        bool dirty = false;
    };

    static void Remove(State& s, std::size_t i) {
        if (s.firing > 0) {
            // Keep the handler object until the outermost Invoke ends: it may
            // be the one running now.
            s.entries[i].id = 0;
            s.dirty = true;
        } else {
            s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    static void EndFiring(State& s) {
        if (--s.firing == 0 && s.dirty) {
            s.dirty = false;
            std::erase_if(s.entries, [](const Entry& e) { return e.id == 0; });
        }
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Removes its subscription when destroyed; movable, not copyable.
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    template <typename... Args>
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : unsubscribe_([&event, id = event.Subscribe(std::move(handler))] { event.Unsubscribe(id); }) {}
    ScopedSubscription(ScopedSubscription&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, {})) {}
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            unsubscribe_ = std::exchange(other.unsubscribe_, {});
        }
        return *this;
    }
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;
    ~ScopedSubscription() { Reset(); }

    // Removes the subscription now; later calls do nothing.
    void Reset() {
        if (unsubscribe_) {
            auto f = std::exchange(unsubscribe_, {});
            f();
        }
    }

private:
    std::function<void()> unsubscribe_;
};

} // namespace Engine
