// Garden::RedeemList: one request on an empty cache; a failed or ambiguous answer leaves it empty.
#include "src/Garden/RedeemList.h"

#include "src/Garden/GardenProperty.h"

#include <fmt/format.h>

#include <set>
#include <stdexcept>

namespace Garden {

void RedeemList::SetSource(Source source) {
    source_ = std::move(source);
    cachedList_.reset();
}

Engine::Task<> RedeemList::EnsureLoaded() {
    if (cachedList_) co_return;
    Integration::GameGardenShopListResp resp;
    if (source_)
        resp = co_await source_();
    else
        resp = co_await GardenClient().GetRedeemList();
    std::set<std::uint32_t> ids;
    for (const auto& item : resp.Items)
        if (!ids.insert(item.Id).second)
            throw std::invalid_argument(fmt::format("An item with the same key has already been added. Key: {}", item.Id));
    // Two loads in flight: the one that ends last stays.
    cachedList_ = std::move(resp.Items);
}

Engine::Task<std::vector<Integration::GameGardenShopListRespItem>> RedeemList::Fetch() {
    co_await EnsureLoaded();
    co_return *cachedList_;
}

Engine::Task<Integration::GameGardenShopListRespItem> RedeemList::Get(std::uint32_t id) {
    co_await EnsureLoaded();
    for (const auto& item : *cachedList_)
        if (item.Id == id) co_return item;
    throw std::out_of_range(fmt::format("The given key '{}' was not present in the dictionary.", id));
}

} // namespace Garden
