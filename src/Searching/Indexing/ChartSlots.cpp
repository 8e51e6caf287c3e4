// Chart ids numbered once, and the slots of posting lists.
#include "src/Searching/Indexing/ChartSlots.h"

#include <algorithm>
#include <array>
#include <bit>
#include <mutex>
#include <numeric>

namespace Searching {

ChartSlots::ChartSlots(std::span<const std::string> ids) {
    slots_.reserve(ids.size());
    ids_.reserve(ids.size());
    for (const auto& id : ids) {
        Add(id);
    }
    Rank();
}

std::uint32_t ChartSlots::Add(std::string_view id) {
    const auto [it, added] = slots_.try_emplace(std::string(id), static_cast<std::uint32_t>(ids_.size()));
    if (added) {
        ids_.emplace_back(id);
    }
    return it->second;
}

void ChartSlots::Rank() {
    byRank_.resize(ids_.size());
    std::iota(byRank_.begin(), byRank_.end(), 0u);
    std::sort(byRank_.begin(), byRank_.end(),
              [&](std::uint32_t a, std::uint32_t b) { return ids_[a] < ids_[b]; });
    ranks_.assign(ids_.size(), 0);
    for (std::uint32_t place = 0; place < byRank_.size(); ++place) {
        ranks_[byRank_[place]] = place;
    }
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

const ChartSlots::ListSlots&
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
    ListSlots slots;
    slots.Rows.reserve(list->Rows.size());
    slots.Positions.reserve(list->Rows.size());
    // The repository's number of a document is the same in every row; its first row gives the id.
    std::unordered_map<std::uint32_t, std::uint32_t> byNumber;
    for (const Findrel::Storage::NumberedPosting& row : list->Rows) {
        const auto [it, added] = byNumber.try_emplace(row.DocumentNumber, 0);
        if (added) {
            it->second = Add(*row.DocumentID);
        }
        const std::uint32_t slot = it->second;
        slots.Rows.push_back(slot);
        slots.Positions.emplace_back(row.StartPosition, row.EndPosition);
        if (!slots.Runs.empty() && slots.Runs.back().first == slot) {
            ++slots.Runs.back().second;
        } else {
            slots.Runs.emplace_back(slot, 1);
        }
    }
    return lists_.emplace(list.get(), std::pair{list, std::move(slots)}).first->second.second;
}

std::uint32_t ChartSlots::Count() const {
    std::shared_lock lock(mutex_);
    return static_cast<std::uint32_t>(ids_.size());
}

namespace {

// Orders the entries by score, best first, keeping their order among equal scores, when they have
// at most 64 distinct scores (as sums of a few whole weights have): a counting sort over the
// distinct scores. False, leaving the entries as they were, for more.
bool SortByFewScores(std::vector<std::pair<double, std::uint32_t>>& entries) {
    constexpr std::size_t kMost = 64;
    // The distinct scores in a small open-addressed table by bit pattern (+0 for zero).
    struct Cell {
        std::uint64_t bits;
        std::uint32_t group;
        bool used;
    };
    std::array<Cell, 2 * kMost> table{};
    thread_local std::vector<std::uint8_t> groupOf;
    groupOf.resize(entries.size());
    std::array<double, kMost> scores{};
    std::size_t groups = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double score = entries[i].first == 0 ? 0.0 : entries[i].first;
        const auto bits = std::bit_cast<std::uint64_t>(score);
        std::size_t at = (bits * 0x9e3779b97f4a7c15ull) >> 57;
        while (table[at].used && table[at].bits != bits) {
            at = (at + 1) % table.size();
        }
        if (!table[at].used) {
            if (groups == kMost) {
                return false;
            }
            table[at] = Cell{bits, static_cast<std::uint32_t>(groups), true};
            scores[groups++] = score;
        }
        groupOf[i] = static_cast<std::uint8_t>(table[at].group);
    }
    // Groups best first, then each entry to its group's next place.
    std::array<std::uint32_t, kMost> byRank{};
    for (std::uint32_t g = 0; g < groups; ++g) {
        byRank[g] = g;
    }
    std::sort(byRank.begin(), byRank.begin() + static_cast<std::ptrdiff_t>(groups),
              [&](std::uint32_t a, std::uint32_t b) { return scores[a] > scores[b]; });
    std::array<std::uint32_t, kMost> start{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ++start[groupOf[i]];
    }
    std::uint32_t next = 0;
    for (std::uint32_t r = 0; r < groups; ++r) {
        const std::uint32_t g = byRank[r];
        const std::uint32_t n = start[g];
        start[g] = next;
        next += n;
    }
    thread_local std::vector<std::pair<double, std::uint32_t>> out;
    out.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out[start[groupOf[i]]++] = entries[i];
    }
    entries.swap(out);
    return true;
}

} // namespace

std::vector<std::pair<std::string, double>>
ChartSlots::Sorted(std::span<const std::pair<std::uint32_t, double>> scored) {
    std::shared_lock lock(mutex_);
    if (ranks_.size() != ids_.size()) {
        lock.unlock();
        {
            std::unique_lock write(mutex_);
            if (ranks_.size() != ids_.size()) {
                Rank();
            }
        }
        lock.lock();
    }
    // Every scored slot was numbered before the ranks were brought up to date; slots numbered by
    // another thread meanwhile play no part here. The scored slots in id order first, from a bit
    // per place (cheaper than comparing), then ordered by score, keeping id order among equals.
    thread_local std::vector<std::uint64_t> places;
    thread_local std::vector<double> scoreOf;
    const std::size_t count = byRank_.size();
    places.assign((count + 63) / 64, 0);
    if (scoreOf.size() < ids_.size()) {
        scoreOf.resize(ids_.size());
    }
    for (const auto& [slot, score] : scored) {
        const std::uint32_t place = ranks_[slot];
        places[place / 64] |= std::uint64_t{1} << (place % 64);
        scoreOf[slot] = score;
    }
    thread_local std::vector<std::pair<double, std::uint32_t>> ordered;
    ordered.clear();
    ordered.reserve(scored.size());
    for (std::size_t word = 0; word < places.size(); ++word) {
        for (std::uint64_t bits = places[word]; bits != 0; bits &= bits - 1) {
            const std::uint32_t slot = byRank_[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
            ordered.emplace_back(scoreOf[slot], slot);
        }
    }
    const auto better = [](const auto& a, const auto& b) { return a.first > b.first; };
    if (!std::is_sorted(ordered.begin(), ordered.end(), better) && !SortByFewScores(ordered)) {
        std::stable_sort(ordered.begin(), ordered.end(), better);
    }
    std::vector<std::pair<std::string, double>> out;
    out.reserve(ordered.size());
    for (const auto& [score, slot] : ordered) {
        out.emplace_back(ids_[slot], score);
    }
    return out;
}

} // namespace Searching
