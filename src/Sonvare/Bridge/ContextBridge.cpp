// The table of tokens behind poll contexts.
#include "src/Sonvare/Bridge/ContextBridge.h"

#include "engine/core/Log.h"

#include <mutex>
#include <unordered_map>

namespace Sonvare::Bridge {

namespace {

// Maps number ids to cancellation tokens so that a native poll can carry an id inside its
// pointer-sized context. A TokenHandle puts its token in the table under a fresh id and erases it
// on release; the poll callback looks the id up and asks the token. One mutex guards both the map
// and the counter.
struct TokenTable {
    std::mutex mutex;
    std::unordered_map<uint64_t, Engine::CancellationToken> tokens;
    // Starts at 1 and only counts up, so a null context (id 0) names no token.
    uint64_t next = 1;
};

// Never destroyed: a native poll may still arrive while the process ends.
TokenTable& Table() {
    static TokenTable* table = new TokenTable();
    return *table;
}

} // namespace

ContextBridge::TokenHandle::TokenHandle(Engine::CancellationToken token) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    id_ = table.next++;
    table.tokens.emplace(id_, std::move(token));
}

void ContextBridge::TokenHandle::Release() {
    if (released_)
        return;
    released_ = true;
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    table.tokens.erase(id_);
}

int32_t ContextBridge::ChangeListenerCallback(void* context) {
    // Filled under the lock but asked after it is let go, so the table is not held during the
    // token's own check.
    Engine::CancellationToken token;
    {
        auto& table = Table();
        std::lock_guard lock(table.mutex);
        const auto it = table.tokens.find(static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(context)));
        if (it == table.tokens.end()) {
            Engine::Log::Error("ChangeListenerCallback Error");
            return 1;
        }
        token = it->second;
    }
    return token.IsCancellationRequested() ? 1 : 0;
}

} // namespace Sonvare::Bridge
