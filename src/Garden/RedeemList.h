// Garden::RedeemList: the service's redeemable packs (the garden shop), loaded by the first call
// that finds none and kept for the rest of the run (sign-out and sign-in keep them too).
#pragma once

#include "src/Integration/CirrovaGardenModels.h"

#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Garden {

class RedeemList {
public:
    using Source = std::function<Engine::Task<Integration::GameGardenShopListResp>()>;

    // Every pack, in the service's order.
    static Engine::Task<std::vector<Integration::GameGardenShopListRespItem>> Fetch();
    // The pack with that id; an id the service did not list throws std::out_of_range.
    static Engine::Task<Integration::GameGardenShopListRespItem> Get(std::uint32_t id);

    // Where the packs come from: the installed client's garden shop unless replaced. Replacing
    // it drops the cache.
    static void SetSource(Source source);

private:
    static Engine::Task<> EnsureLoaded();
    static inline std::optional<std::vector<Integration::GameGardenShopListRespItem>> cachedList_;
    static inline Source source_;
};

} // namespace Garden
