// Characters: handler chains that compute shared quantities (maximum HP, the garden droplet boost
// and addition, the characters a false awakening may not summon) from every driver of a play.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Characters {

enum class BuffHandlerID : std::int32_t { MaxHP = 1, DropletBoost = 100, DropletAdd = 101, BanDazivGardenCharacters = 200 };

struct BuffPriority {
    static constexpr std::int32_t BASE = 0;
    static constexpr std::int32_t OVERRIDE = 1;
};

class IBuffHandlerContext {
public:
    virtual ~IBuffHandlerContext() = default;
};

class FloatBuffHandlerContext : public IBuffHandlerContext {
public:
    float Value = 0;
};

template <typename T> class HashSetBuffHandlerContext : public IBuffHandlerContext {
public:
    std::set<T> Set;
};

// A handler: true stops the chain. Handlers are compared by identity (the object the pointer
// holds), so the owner keeps the pointer it registered to unregister it.
using BuffHandlerDelegate = std::shared_ptr<const std::function<bool(IBuffHandlerContext&)>>;
BuffHandlerDelegate MakeBuffHandler(std::function<bool(IBuffHandlerContext&)> handler);

class BuffHandlerManager {
public:
    static BuffHandlerManager& Instance();

    struct BuffHandlerData {
        BuffHandlerDelegate Handler;
        std::int32_t Priority = 0;
    };

    // Inserted after every handler of higher priority and before those of equal or lower
    // priority (the newest of equal priority runs first). A handler registered twice throws.
    void Register(BuffHandlerID id, const BuffHandlerDelegate& handler, std::int32_t priority);
    // Throws when id has no chain or the handler is not registered.
    void Unregister(BuffHandlerID id, const BuffHandlerDelegate& handler);
    // Runs the chain of id on context until a handler answers true; no chain: unchanged.
    void Invoke(BuffHandlerID id, IBuffHandlerContext& context) const;
    template <typename T> T Invoke(BuffHandlerID id) const {
        T context;
        Invoke(id, context);
        return context;
    }
    void Clear();
    // The priorities of the chain of id in call order (for views and checks).
    std::size_t ChainLength(BuffHandlerID id) const;

private:
    using Chain = std::list<BuffHandlerData>;
    std::map<BuffHandlerID, Chain> handlers_;
    std::map<const void*, std::pair<BuffHandlerID, Chain::iterator>> mappedNodes_;
};

// The three default handlers: + 100 maximum HP, no droplet boost, no droplet addition.
class BaseBuffHandlers {
public:
    static BaseBuffHandlers& Instance();
    void RegisterBaseBuffHandlers();

private:
    BaseBuffHandlers();
    BuffHandlerDelegate maxHP_, dropletBoost_, dropletAdd_;
};

// The maximum HP of the current drivers (MaxHP chain on a fresh context).
float CurrentMaxHP();

} // namespace Characters
