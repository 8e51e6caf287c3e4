// Findrel::Storage::IIndexRepository: where an index keeps its tokens and postings.
#pragma once

#include "src/Findrel/Storage/TokenEntity.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Findrel::Storage {

// A token's postings as a repository keeps them for searching: the rows, and beside each the
// number the repository gave its document (the same number for the same document id in every
// list of that repository, counting from 0 and below DocumentNumberCount()).
struct NumberedPostings {
    std::vector<DocumentTokenEntity> Rows;
    std::vector<std::uint32_t> DocumentNumbers;
};

// The storage of any number of named indexes side by side. A token that is not stored is
// "nothing", never an error; a store that cannot answer throws.
class IIndexRepository {
public:
    virtual ~IIndexRepository() = default;

    // The token of exactly that content in the index, or nothing.
    virtual std::optional<TokenEntity> FindTokenByContent(std::string_view indexName,
                                                          std::string_view tokenValue) = 0;
    // Stores the content as a token of the index and returns it with its id; a content already
    // stored returns the stored token.
    virtual TokenEntity AddToken(std::string_view indexName, std::string_view tokenValue) = 0;
    // Every posting of the token in the index, in the order they were added; empty for none.
    virtual std::vector<DocumentTokenEntity> FindDocumentTokenByTokenId(std::string_view indexName,
                                                                        std::int64_t tokenId) = 0;
    // Stores one posting and returns it with its id.
    virtual DocumentTokenEntity AddDocumentToken(std::string_view indexName, std::int64_t tokenId,
                                                 std::string_view documentId, std::int32_t startPosition,
                                                 std::int32_t endPosition) = 0;

    // The postings of the token with document numbers, shared and not to be changed; null when
    // the repository numbers no documents (the search then uses FindDocumentTokenByTokenId).
    virtual std::shared_ptr<const NumberedPostings> FindNumberedPostings(std::string_view /*indexName*/,
                                                                         std::int64_t /*tokenId*/) {
        return nullptr;
    }
    // How many document numbers the repository has given so far.
    virtual std::uint32_t DocumentNumberCount() { return 0; }

protected:
    IIndexRepository() = default;
    IIndexRepository(const IIndexRepository&) = default;
    IIndexRepository& operator=(const IIndexRepository&) = default;
};

} // namespace Findrel::Storage
