// The stored postings of query texts, read in place.
#include "src/Findrel/Indexing/PostingLists.h"

#include <utility>

namespace Findrel::Indexing {

// Looks up each text as a stored token and pairs it with its shared postings, keeping the text's
// own position because absent texts leave gaps: if only the second of three texts is not stored,
// the lists carry Text 0 and 2.
std::optional<std::vector<PostingList>> FindPostingLists(Storage::IIndexRepository& repository,
                                                         std::string_view indexName,
                                                         std::span<const std::string> texts) {
    std::vector<PostingList> lists;
    lists.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto token = repository.FindTokenByContent(indexName, texts[i]);
        if (!token) {
            continue;
        }
        auto postings = repository.FindNumberedPostings(indexName, token->ID);
        if (!postings) {
            // Lists already collected are dropped, so the caller gets all of them or nothing; an
            // empty vector means instead that no text was found.
            return std::nullopt;
        }
        lists.push_back(PostingList{i, std::move(*token), std::move(postings)});
    }
    return lists;
}

} // namespace Findrel::Indexing
