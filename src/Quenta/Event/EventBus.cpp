// Event bus messages and subscriber listings.
#include "src/Quenta/Event/EventBus.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace Quenta {

// Turns subscriber records into text, looks up the listeners of an event type, and writes the log
// messages that Publish and UnSubscribe need.
std::string SubscriberInfo::ToString() const {
    return fmt::format("{}.{} (target: {})", DeclaringType.value_or(""), MethodName, fmt::ptr(Target));
}

// An absent type and a type without an entry both give an empty list. The result is a copy, so
// changing it does not affect the subscriptions.
std::vector<SubscriberInfo> EventBus::GetSubscribers(std::optional<std::type_index> eventArgType) const {
    if (!eventArgType)
        return {};
    auto it = eventMap_.find(*eventArgType);
    return it == eventMap_.end() ? std::vector<SubscriberInfo>{} : it->second->GetSubscribers();
}

void EventBus::LogNotRegistered(const std::string& name) {
    Engine::Log::Warning("EventBus: Event " + name + " not registered");
}

void EventBus::LogAutoUnregistered(const std::string& name) {
    Engine::Log::Info("EventBus: Event " + name + " auto-unregistered (no subscribers remain)");
}

} // namespace Quenta
