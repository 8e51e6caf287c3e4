// Searching::ChartSlots: every chart id the search meets numbered once (its slot), with its place
// in id order, and the slots of the documents of each posting list read — so that a search adds
// up scores in flat arrays and orders charts by numbers instead of keying maps and comparing ids.
#pragma once

#include "src/Findrel/Storage/IIndexRepository.h"
#include "src/Searching/Model/SearchingContext.h"

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Searching {

// Safe to use from several threads. What it hands out stays valid while it lives.
class ChartSlots {
public:
    // The documents of one posting list as slots.
    struct ListSlots {
        // The slot of each row, in row order.
        std::vector<std::uint32_t> Rows;
        // Consecutive rows of one document folded: (slot, rows), in row order.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> Runs;
        // The start and end positions of each row, in row order.
        std::vector<std::pair<std::int32_t, std::int32_t>> Positions;
    };

    // With the given ids numbered first, in their order (a repeated id keeps its first slot).
    explicit ChartSlots(std::span<const std::string> ids = {});
    ChartSlots(const ChartSlots&) = delete;
    ChartSlots& operator=(const ChartSlots&) = delete;

    // The slot of the id, numbering it when new.
    std::uint32_t SlotOf(std::string_view id);
    // The slots of the list's documents; made on first use and kept with the list.
    const ListSlots& SlotsOf(const std::shared_ptr<const Findrel::Storage::NumberedPostings>& list);
    // How many slots there are (every slot handed out is below it).
    std::uint32_t Count() const;

    // The charts of the scored slots (distinct) with their scores, best first, ties by chart id
    // (ordinal).
    std::vector<std::pair<std::string, double>> Sorted(std::span<const std::pair<std::uint32_t, double>> scored);

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };

    // Numbers the id; the lock is held by the caller.
    std::uint32_t Add(std::string_view id);
    // Brings ranks_ and byRank_ up to date; the lock is held by the caller.
    void Rank();

    mutable std::shared_mutex mutex_;
    std::vector<std::string> ids_;
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> slots_;
    // The place of each slot's id in id order, and the slot at each place; behind ids_ until the
    // next Sorted brings them up to date.
    std::vector<std::uint32_t> ranks_;
    std::vector<std::uint32_t> byRank_;
    // By list; the list is kept alive so that its address names it alone.
    std::unordered_map<const Findrel::Storage::NumberedPostings*,
                       std::pair<std::shared_ptr<const Findrel::Storage::NumberedPostings>, ListSlots>>
        lists_;
};

} // namespace Searching
