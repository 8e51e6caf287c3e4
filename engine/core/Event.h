// Engine::Event: a multicast callback list that is safe to change while it fires.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Identifies one subscription of an Event; 0 is never a valid id.
using SubscriptionId = std::uint64_t;

// A list of handlers called in subscription order by Invoke. Handlers added
// while the event fires are called from the next Invoke on; handlers removed
// while it fires are not called any more. Main-thread use only.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Adds a handler and returns the id that removes it.
    SubscriptionId Subscribe(Handler handler) {
        const SubscriptionId id = ++state_->nextId;
        state_->entries.push_back(Entry{id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }

    // Removes the handler with this id; unknown ids are ignored.
    void Unsubscribe(SubscriptionId id) {
        auto& entries = state_->entries;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->id == id) {
                it->handler.reset();
                entries.erase(it);
                return;
            }
        }
    }

    // Removes every handler.
    void Clear() {
        for (auto& e : state_->entries)
            e.handler.reset();
        state_->entries.clear();
    }

    bool Empty() const { return state_->entries.empty(); }
    std::size_t Count() const { return state_->entries.size(); }

    // Calls every handler present when the call starts and still subscribed.
    void Invoke(Args... args) const {
        if (state_->entries.empty())
            return;
        auto state = state_;
        std::vector<std::weak_ptr<Handler>> snapshot;
        snapshot.reserve(state->entries.size());
        for (auto& e : state->entries)
            snapshot.emplace_back(e.handler);
        for (auto& weak : snapshot) {
            if (auto h = weak.lock())
                (*h)(args...);
        }
    }

private:
    struct Entry {
        SubscriptionId id;
        std::shared_ptr<Handler> handler;
    };
    struct State {
        std::vector<Entry> entries;
        SubscriptionId nextId = 0;
    };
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
