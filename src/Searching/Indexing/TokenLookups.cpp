// Remembered lookups of query texts in the search's indexes.
#include "src/Searching/Indexing/TokenLookups.h"

#include "src/Searching/Indexing/ChartIndexes.h"

#include <cstdint>
#include <mutex>
#include <stdexcept>

namespace Searching {

// Remembers, for each query text, one row with an entry per index, so that a repeated text needs
// no repository read. Rows picks up the known rows once under the shared lock; FindAll then takes
// one index's entries from them, reads the missing ones from the repository with no lock held, and
// stores them under the exclusive lock. Each row sits behind its own unique_ptr and its vectors
// are sized once, so entry pointers stay valid while the map grows.
struct TokenLookups::Row {
    explicit Row(std::size_t indexes) : Entries(indexes), Known(indexes, 0) {}
    std::vector<Entry> Entries;
    // Whether each index's entry is filled; written once, under the lookups' write lock.
    std::vector<std::uint8_t> Known;
};

TokenLookups::TokenLookups(std::size_t indexes, ChartSlots& slots) : indexes_(indexes), slots_(slots) {}

// Defaulted here because destroying the unique_ptrs in texts_ needs Row complete, and the header
// only declares it.
TokenLookups::~TokenLookups() = default;

void TokenLookups::Rows(std::span<const std::string> texts, std::vector<Row*>& rows) {
    rows.assign(texts.size(), nullptr);
    std::shared_lock lock(mutex_);
    for (std::size_t t = 0; t < texts.size(); ++t) {
        if (const auto it = texts_.find(std::string_view(texts[t])); it != texts_.end()) {
            rows[t] = it->second.get();
        }
    }
}

bool TokenLookups::FindAll(std::size_t index, Findrel::Storage::IIndexRepository& repository,
                           std::string_view indexName, std::span<const std::string> texts,
                           std::span<Row*> rows, std::vector<const Entry*>& found,
                           std::vector<std::unique_ptr<Entry>>& spare) {
    if (index >= indexes_ || rows.size() != texts.size()) {
        throw std::out_of_range("no such index or rows of other texts");
    }
    found.assign(texts.size(), nullptr);
    bool missing = false;
    {
        // Rows and entries are never removed or moved, so they outlive the lock.
        std::shared_lock lock(mutex_);
        for (std::size_t t = 0; t < texts.size(); ++t) {
            if (rows[t] != nullptr && rows[t]->Known[index] != 0) {
                found[t] = &rows[t]->Entries[index];
            } else {
                missing = true;
            }
        }
    }
    if (!missing) {
        return true;
    }
    for (std::size_t t = 0; t < texts.size(); ++t) {
        if (found[t] != nullptr) {
            continue;
        }
        const auto lists = Findrel::Indexing::FindPostingLists(repository, indexName, texts.subspan(t, 1));
        if (!lists) {
            // found may still hold nulls for this and later texts, so it must not be used after
            // false.
            return false;
        }
        Entry entry;
        if (!lists->empty()) {
            entry.Held = true;
            entry.List = lists->front();
            entry.Slots = &slots_.SlotsOf(entry.List.Postings);
            entry.Short = ChartIndexes::EndsPhrase(entry.List.Token.Content);
        }
        std::unique_lock lock(mutex_);
        // The row may have appeared since Rows ran, added by another thread or by an earlier equal
        // text: for "a", "a" the second pass finds the row made by the first.
        if (rows[t] == nullptr) {
            if (const auto it = texts_.find(std::string_view(texts[t])); it != texts_.end()) {
                rows[t] = it->second.get();
            } else if (texts_.size() < Capacity) {
                rows[t] = texts_.emplace(texts[t], std::make_unique<Row>(indexes_)).first->second.get();
            }
        }
        // The map is full and lacks this text, so the entry goes to the caller; spare holds
        // pointers, so its growth moves no entry.
        if (rows[t] == nullptr) {
            found[t] = spare.emplace_back(std::make_unique<Entry>(std::move(entry))).get();
            continue;
        }
        // If another thread filled the entry first, that one is kept, since readers may already be
        // using it without the lock.
        if (rows[t]->Known[index] == 0) {
            rows[t]->Entries[index] = std::move(entry);
            rows[t]->Known[index] = 1;
        }
        found[t] = &rows[t]->Entries[index];
    }
    return true;
}

} // namespace Searching
