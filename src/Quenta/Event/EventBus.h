// Quenta::EventBus: typed notifications between services that do not know each other; the event
// argument type is the channel.
#pragma once

#include "src/Common/Infrastructures/Singleton.h"
#include "src/Quenta/Infra/TypeName.h"

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Quenta {

// Marks an event argument type.
struct IEventArgs {};

// One listener as the bus reports it: "{DeclaringType}.{MethodName} (target: {Target})".
struct SubscriberInfo {
    const void* Target = nullptr;
    std::string MethodName;
    std::optional<std::string> DeclaringType;
    std::string ToString() const;
};

// A callable taking a T, with an identity: two listeners are equal when they call the same method
// on the same receiver (or the same free function, or carry the same explicit key).
template <typename T> class EventListener {
public:
    // receiver->method(args).
    template <typename C>
    static EventListener Of(C* receiver, void (C::*method)(T), std::string methodName = "") {
        EventListener l;
        l.call_ = [receiver, method](T args) { (receiver->*method)(std::move(args)); };
        l.info_ = {receiver, std::move(methodName), FullTypeName<C>()};
        l.identity_.assign(reinterpret_cast<const char*>(&method), sizeof(method));
        return l;
    }
    // A free function.
    static EventListener Of(void (*function)(T), std::string functionName = "") {
        EventListener l;
        l.call_ = function;
        l.info_ = {nullptr, std::move(functionName), std::nullopt};
        l.identity_.assign(reinterpret_cast<const char*>(&function), sizeof(function));
        return l;
    }
    // Any callable, identified by (owner, name).
    static EventListener Keyed(const void* owner, std::string name, std::function<void(T)> call) {
        EventListener l;
        l.call_ = std::move(call);
        l.info_ = {owner, name, std::nullopt};
        l.identity_ = std::move(name);
        return l;
    }

    void operator()(T args) const { call_(std::move(args)); }
    const SubscriberInfo& Info() const { return info_; }
    friend bool operator==(const EventListener& a, const EventListener& b) {
        return a.info_.Target == b.info_.Target && a.identity_ == b.identity_;
    }

private:
    std::function<void(T)> call_;
    SubscriberInfo info_;
    std::string identity_;
};

class IEventContainer {
public:
    virtual ~IEventContainer() = default;
    virtual std::vector<SubscriberInfo> GetSubscribers() const = 0;
};

// The listeners of one event type, in subscription order.
template <typename T> class EventCollection {
public:
    void AddListener(EventListener<T> listener) {
        Mutable().push_back(std::move(listener));
    }
    // Removes the last-added equal listener; nothing when none is equal.
    void RemoveListener(const EventListener<T>& listener) {
        for (std::size_t i = listeners_->size(); i-- > 0;)
            if ((*listeners_)[i] == listener) {
                auto& list = Mutable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    // Calls the listeners of the moment the publication begins, each with its own copy of args.
    void Invoke(const T& args) const {
        const std::shared_ptr<const std::vector<EventListener<T>>> snapshot = listeners_;
        for (const EventListener<T>& listener : *snapshot)
            listener(args);
    }
    void RemoveAllListeners() { listeners_ = std::make_shared<std::vector<EventListener<T>>>(); }
    std::vector<EventListener<T>> GetInvocationList() const { return *listeners_; }
    std::vector<SubscriberInfo> GetSubscribers() const {
        std::vector<SubscriberInfo> out;
        for (const auto& l : *listeners_)
            out.push_back(l.Info());
        return out;
    }
    bool Empty() const { return listeners_->empty(); }

private:
    // Copy on write while a publication holds the current list.
    std::vector<EventListener<T>>& Mutable() {
        if (listeners_.use_count() > 1)
            listeners_ = std::make_shared<std::vector<EventListener<T>>>(*listeners_);
        return *listeners_;
    }
    std::shared_ptr<std::vector<EventListener<T>>> listeners_ = std::make_shared<std::vector<EventListener<T>>>();
};

template <typename T> class EventContainer final : public IEventContainer {
public:
    explicit EventContainer(std::shared_ptr<EventCollection<T>> evt) : evt_(std::move(evt)) {
        if (!evt_)
            throw std::invalid_argument("Value cannot be null. (Parameter 'evt')");
    }
    EventCollection<T>& Collection() const { return *evt_; }
    void Invoke(const T& args) const { evt_->Invoke(args); }
    std::vector<SubscriberInfo> GetSubscribers() const override { return evt_->GetSubscribers(); }

private:
    std::shared_ptr<EventCollection<T>> evt_;
};

// One per process (EventBus::Instance()). Main thread only; takes no lock.
class EventBus : public Common::Infrastructures::Singleton<EventBus> {
public:
    template <typename T> void Subscribe(EventListener<T> listener) {
        auto it = eventMap_.find(typeid(T));
        if (it == eventMap_.end())
            it = eventMap_
                     .emplace(typeid(T), std::make_shared<EventContainer<T>>(std::make_shared<EventCollection<T>>()))
                     .first;
        Container<T>(*it->second).Collection().AddListener(std::move(listener));
    }
    template <typename T> void UnSubscribe(const EventListener<T>& listener) {
        auto it = eventMap_.find(typeid(T));
        if (it == eventMap_.end())
            return;
        auto& collection = Container<T>(*it->second).Collection();
        collection.RemoveListener(listener);
        if (collection.Empty()) {
            eventMap_.erase(it);
            LogAutoUnregistered(ShortTypeName<T>());
        }
    }
    // Calls every listener of T before returning; an exception of a listener stops the publication
    // and reaches the caller. An unregistered T only logs a warning.
    template <typename T> void Publish(const T& args) {
        auto it = eventMap_.find(typeid(T));
        if (it == eventMap_.end()) {
            LogNotRegistered(ShortTypeName<T>());
            return;
        }
        // The container stays alive while its listeners run, even if they unregister the type.
        const std::shared_ptr<IEventContainer> keep = it->second;
        Container<T>(*keep).Invoke(args);
    }
    std::vector<SubscriberInfo> GetSubscribers(std::optional<std::type_index> eventArgType) const;
    bool IsRegistered(std::type_index type) const { return eventMap_.contains(type); }

private:
    template <typename T> static EventContainer<T>& Container(IEventContainer& c) {
        return static_cast<EventContainer<T>&>(c);
    }
    static void LogNotRegistered(const std::string& name);
    static void LogAutoUnregistered(const std::string& name);
    std::unordered_map<std::type_index, std::shared_ptr<IEventContainer>> eventMap_;
};

} // namespace Quenta
