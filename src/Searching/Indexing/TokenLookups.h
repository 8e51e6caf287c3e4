// Searching::TokenLookups: what each index of the search holds for a query text — the text's
// posting list with the chart slots of its documents, or nothing — remembered, so that a word
// searched again costs one lookup per index instead of two repository reads.
#pragma once

#include "src/Findrel/Indexing/PostingLists.h"
#include "src/Searching/Indexing/ChartSlots.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <span>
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

    // What every index holds for one text; an index's entry is filled when first asked for.
    struct Row;

    // How many texts are remembered; later texts are looked up every time.
    static constexpr std::size_t Capacity = 16384;

    TokenLookups(std::size_t indexes, ChartSlots& slots);
    TokenLookups(const TokenLookups&) = delete;
    TokenLookups& operator=(const TokenLookups&) = delete;
    ~TokenLookups();

    // The remembered rows of the texts, in text order (null for a text not met yet): one lookup
    // per text, to be shared by every index that reads the same texts.
    void Rows(std::span<const std::string> texts, std::vector<Row*>& rows);

    // What the index (by its position in the search) holds for each text, in text order, into
    // found (cleared first), given the texts' rows from Rows (a null row is filled in once the
    // text is remembered); false when its repository numbers no documents (search it through
    // its IndexService then). The entries stay valid while the lookups live; one that is not
    // remembered (past Capacity) is kept in spare, which must outlive its use. Repository
    // failures propagate and are not remembered.
    bool FindAll(std::size_t index, Findrel::Storage::IIndexRepository& repository,
                 std::string_view indexName, std::span<const std::string> texts, std::span<Row*> rows,
                 std::vector<const Entry*>& found, std::vector<std::unique_ptr<Entry>>& spare);

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };
    using Texts = std::unordered_map<std::string, std::unique_ptr<Row>, TextHash, std::equal_to<>>;

    std::size_t indexes_;
    ChartSlots& slots_;
    std::shared_mutex mutex_;
    Texts texts_;
};

} // namespace Searching
