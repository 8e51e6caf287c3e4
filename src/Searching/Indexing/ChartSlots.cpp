// Chart ids numbered once, and the slots of posting lists.
#include "src/Searching/Indexing/ChartSlots.h"

#include <algorithm>
#include <mutex>
#include <numeric>

namespace Searching {

ChartSlots::ChartSlots(std::span<const std::string> ids) {
    slots_.reserve(ids.size());
    for (const auto& id : ids) {
        Add(id);
    }
}

std::uint32_t ChartSlots::Add(std::string_view id) {
    const auto [it, added] = slots_.try_emplace(std::string(id), static_cast<std::uint32_t>(ids_.size()));
    if (added) {
        ids_.emplace_back(id);
    }
    return it->second;
}

std::uint32_t ChartSlots::SlotOf(std::string_view id) {
    {
        std::shared_lock lock(mutex_);
        if (const auto it = slots_.find(id); it != slots_.end()) {
            return it->second;
        }
    }
    std::unique_lock lock(mutex_);
    return Add(id);
}

const std::vector<std::uint32_t>&
ChartSlots::SlotsOf(const std::shared_ptr<const Findrel::Storage::NumberedPostings>& list) {
    {
        std::shared_lock lock(mutex_);
        if (const auto it = lists_.find(list.get()); it != lists_.end()) {
            return it->second.second;
        }
    }
    std::unique_lock lock(mutex_);
    if (const auto it = lists_.find(list.get()); it != lists_.end()) {
        return it->second.second;
    }
    std::vector<std::uint32_t> slots;
    slots.reserve(list->Rows.size());
    // The repository's document numbers repeat for a document; its first row gives the id.
    std::unordered_map<std::uint32_t, std::uint32_t> byNumber;
    for (std::size_t i = 0; i < list->Rows.size(); ++i) {
        const auto [it, added] = byNumber.try_emplace(list->DocumentNumbers[i], 0);
        if (added) {
            it->second = Add(list->Rows[i].DocumentID);
        }
        slots.push_back(it->second);
    }
    return lists_.emplace(list.get(), std::pair{list, std::move(slots)}).first->second.second;
}

std::uint32_t ChartSlots::Count() const {
    std::shared_lock lock(mutex_);
    return static_cast<std::uint32_t>(ids_.size());
}

std::vector<SearchAggregate> ChartSlots::Sorted(std::vector<std::pair<std::uint32_t, double>>& scored) {
    std::shared_lock lock(mutex_);
    if (ranks_.size() != ids_.size()) {
        lock.unlock();
        {
            std::unique_lock write(mutex_);
            std::vector<std::uint32_t> order(ids_.size());
            std::iota(order.begin(), order.end(), 0u);
            std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return ids_[a] < ids_[b]; });
            ranks_.assign(ids_.size(), 0);
            for (std::uint32_t place = 0; place < order.size(); ++place) {
                ranks_[order[place]] = place;
            }
        }
        lock.lock();
    }
    // Every scored slot was numbered before the ranks were brought up to date; slots numbered by
    // another thread meanwhile play no part here.
    std::sort(scored.begin(), scored.end(), [&](const auto& a, const auto& b) {
        if (a.second != b.second) {
            return a.second > b.second;
        }
        return ranks_[a.first] < ranks_[b.first];
    });
    std::vector<SearchAggregate> out;
    out.reserve(scored.size());
    for (const auto& [slot, score] : scored) {
        out.push_back(SearchAggregate{ids_[slot], score});
    }
    return out;
}

} // namespace Searching
