/*
 * Keeps one priority-ordered list of handlers per id and computes a quantity by passing a context
 * through it, where each handler may change the context or end the run. A second map leads from a
 * handler's address to its list node, so both containers must change together. The base handlers
 * count in CurrentMaxHP only after RegisterBaseBuffHandlers has put them into the shared manager.
 */
#include "src/Characters/BuffHandlers.h"

#include <stdexcept>

namespace Characters {

// Each call allocates a new object, so two handlers made from the same function have different
// identities and can both be registered.
BuffHandlerDelegate MakeBuffHandler(std::function<bool(IBuffHandlerContext&)> handler) {
    return std::make_shared<const std::function<bool(IBuffHandlerContext&)>>(std::move(handler));
}

BuffHandlerManager& BuffHandlerManager::Instance() {
    static BuffHandlerManager manager;
    return manager;
}

void BuffHandlerManager::Register(BuffHandlerID id, const BuffHandlerDelegate& handler, std::int32_t priority) {
    if (!handler)
        throw std::invalid_argument("handler");
    // The key is the address alone, so one handler cannot sit in two chains, even under different
    // ids.
    if (mappedNodes_.contains(handler.get()))
        throw std::invalid_argument("An item with the same key has already been added.");
    Chain& chain = handlers_[id];
    auto at = chain.begin();
    // Priority 0 added to a chain of 1, 0, 0 goes right after the 1; priority 1 goes to the front.
    if (!chain.empty() && chain.front().Priority > priority) {
        while (at != chain.end() && at->Priority > priority)
            ++at;
    }
    const auto node = chain.insert(at, BuffHandlerData{handler, priority});
    // The stored iterator stays valid while other nodes come and go, which std::list guarantees.
    mappedNodes_.emplace(handler.get(), std::make_pair(id, node));
}

void BuffHandlerManager::Unregister(BuffHandlerID id, const BuffHandlerDelegate& handler) {
    const auto chain = handlers_.find(id);
    if (chain == handlers_.end())
        throw std::out_of_range("The given key was not present in the dictionary.");
    const auto node = handler ? mappedNodes_.find(handler.get()) : mappedNodes_.end();
    // A handler registered under another id is refused as well, so its node is never erased from
    // the wrong list.
    if (node == mappedNodes_.end() || node->second.first != id)
        throw std::out_of_range("The given key was not present in the dictionary.");
    // The list node goes first, because its iterator is read from the map entry erased next. An
    // emptied chain stays in the map with length 0.
    chain->second.erase(node->second.second);
    mappedNodes_.erase(node);
}

void BuffHandlerManager::Invoke(BuffHandlerID id, IBuffHandlerContext& context) const {
    const auto chain = handlers_.find(id);
    if (chain == handlers_.end())
        return;
    // A handler may unregister others while the chain runs: walk a copy.
    const std::vector<BuffHandlerData> handlers(chain->second.begin(), chain->second.end());
    // The copy shares ownership of the handlers, so one unregistered during the run still exists
    // and is still called; one added during the run waits for the next Invoke.
    for (const auto& data : handlers) {
        if ((*data.Handler)(context))
            break;
    }
}

void BuffHandlerManager::Clear() {
    handlers_.clear();
    mappedNodes_.clear();
}

std::size_t BuffHandlerManager::ChainLength(BuffHandlerID id) const {
    const auto chain = handlers_.find(id);
    return chain == handlers_.end() ? 0 : chain->second.size();
}

BaseBuffHandlers& BaseBuffHandlers::Instance() {
    static BaseBuffHandlers handlers;
    return handlers;
}

BaseBuffHandlers::BaseBuffHandlers()
    : maxHP_(MakeBuffHandler([](IBuffHandlerContext& context) {
          // A context of another type is left alone. Returning false lets the rest of the chain
          // run.
          if (auto* value = dynamic_cast<FloatBuffHandlerContext*>(&context))
              value->Value += 100;
          return false;
      })),
      dropletBoost_(MakeBuffHandler([](IBuffHandlerContext&) { return false; })),
      dropletAdd_(MakeBuffHandler([](IBuffHandlerContext&) { return false; })) {}

// The same three pointers are registered each time, so a second call throws unless they were
// unregistered or the manager was cleared in between.
void BaseBuffHandlers::RegisterBaseBuffHandlers() {
    auto& manager = BuffHandlerManager::Instance();
    manager.Register(BuffHandlerID::MaxHP, maxHP_, BuffPriority::BASE);
    manager.Register(BuffHandlerID::DropletBoost, dropletBoost_, BuffPriority::BASE);
    manager.Register(BuffHandlerID::DropletAdd, dropletAdd_, BuffPriority::BASE);
}

// The context starts at 0, so the base handler alone gives 100 and an empty chain gives 0. A
// handler at OVERRIDE runs before the base one and, by returning true, keeps the 100 out.
float CurrentMaxHP() { return BuffHandlerManager::Instance().Invoke<FloatBuffHandlerContext>(BuffHandlerID::MaxHP).Value; }

} // namespace Characters
