// Findrel::Indexing::FindPostingLists: the stored postings of query texts, shared in place, for
// callers that score documents themselves instead of collecting a SearchResult per document.
#pragma once

#include "src/Findrel/Storage/IIndexRepository.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Findrel::Indexing {

// The postings of one query text that the index holds.
struct PostingList {
    // The position of the text in the query list.
    std::size_t Text = 0;
    // The stored token the text found.
    Storage::TokenEntity Token;
    // Its postings with their document numbers, shared with the repository and not to be changed.
    std::shared_ptr<const Storage::NumberedPostings> Postings;
};

// The posting lists of the texts, in the order of the texts (a text given twice stands twice, a
// text the index does not hold is left out): the postings IndexService::Search gathers, in the
// same order, without copying them. Nothing when the repository numbers no documents (search
// through IndexService::Search then). Repository failures propagate.
std::optional<std::vector<PostingList>> FindPostingLists(Storage::IIndexRepository& repository,
                                                         std::string_view indexName,
                                                         std::span<const std::string> texts);

} // namespace Findrel::Indexing
