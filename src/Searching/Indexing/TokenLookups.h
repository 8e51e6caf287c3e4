// Searching::TokenLookups: what each index of the search holds for a query text — the text's
// posting list with the chart slots of its documents, or nothing — remembered, so that a word
// searched again costs one lookup per index instead of two repository reads.
#pragma once

#include "src/Findrel/Indexing/PostingLists.h"
#include "src/Searching/Indexing/ChartSlots.h"

#include <cstddef>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Searching {

// Valid while the repositories do not change: the search service fills its in-memory indexes
// when it is made and only reads its database. Safe to use from several threads.
class TokenLookups {
public:
    // What one index holds for one text.
    struct Entry {
        // False when the index does not hold the text (the rest is then empty).
        bool Held = false;
        Findrel::Indexing::PostingList List;
        const ChartSlots::ListSlots* Slots = nullptr;
        // Whether the text has 2 or fewer characters (UTF-16 units): such a token ends a phrase.
        bool Short = false;
    };

    // How many texts are remembered per index; later texts are looked up every time.
    static constexpr std::size_t Capacity = 4096;

    TokenLookups(std::size_t indexes, ChartSlots& slots);
    TokenLookups(const TokenLookups&) = delete;
    TokenLookups& operator=(const TokenLookups&) = delete;

    // What the index (by its position in the search) holds for the text; nothing when its
    // repository numbers no documents (search it through its IndexService then). Repository
    // failures propagate and are not remembered.
    std::optional<Entry> Find(std::size_t index, Findrel::Storage::IIndexRepository& repository,
                              std::string_view indexName, const std::string& text);

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };
    using Texts = std::unordered_map<std::string, Entry, TextHash, std::equal_to<>>;

    ChartSlots& slots_;
    std::shared_mutex mutex_;
    std::vector<Texts> byIndex_;
};

} // namespace Searching
