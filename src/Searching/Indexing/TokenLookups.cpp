// Remembered lookups of query texts in the search's indexes.
#include "src/Searching/Indexing/TokenLookups.h"

#include "src/Searching/Indexing/ChartIndexes.h"

#include <mutex>
#include <span>

namespace Searching {

TokenLookups::TokenLookups(std::size_t indexes, ChartSlots& slots) : slots_(slots), byIndex_(indexes) {}

std::optional<TokenLookups::Entry> TokenLookups::Find(std::size_t index,
                                                      Findrel::Storage::IIndexRepository& repository,
                                                      std::string_view indexName, const std::string& text) {
    {
        std::shared_lock lock(mutex_);
        const Texts& texts = byIndex_.at(index);
        if (const auto it = texts.find(std::string_view(text)); it != texts.end()) {
            return it->second;
        }
    }
    const auto lists = Findrel::Indexing::FindPostingLists(repository, indexName, std::span(&text, 1));
    if (!lists) {
        return std::nullopt;
    }
    Entry entry;
    if (!lists->empty()) {
        entry.Held = true;
        entry.List = lists->front();
        entry.Slots = &slots_.SlotsOf(entry.List.Postings);
        entry.Short = ChartIndexes::EndsPhrase(entry.List.Token.Content);
    }
    std::unique_lock lock(mutex_);
    Texts& texts = byIndex_[index];
    if (texts.size() < Capacity) {
        texts.try_emplace(text, entry);
    }
    return entry;
}

} // namespace Searching
