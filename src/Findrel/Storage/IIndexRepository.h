// Findrel::Storage::IIndexRepository: where an index keeps its tokens and postings.
#pragma once

#include "src/Findrel/Storage/TokenEntity.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Findrel::Storage {

// One posting as a repository keeps it for searching: its id, its document's id (kept alive by
// the list it is in) and the number the repository gave that document (the same number for the
// same document id in every list of that repository, counting from 0 and below
// DocumentNumberCount()), and its positions.
struct NumberedPosting {
    std::int64_t ID = 0;
    const std::string* DocumentID = nullptr;
    std::uint32_t DocumentNumber = 0;
    std::int32_t StartPosition = 0;
    std::int32_t EndPosition = 0;
};

// A token's postings as a repository keeps them for searching, in the order they were added.
struct NumberedPostings {
    std::int64_t TokenID = 0;
    std::vector<NumberedPosting> Rows;
    // Owns the document ids the rows point at.
    std::shared_ptr<const void> DocumentIds;

    // The rows as stored postings.
    std::vector<DocumentTokenEntity> Entities() const;
};

// Document ids numbered from 0 in the order they are first met. An id stays at its address while
// the numbering lives, so postings point at it instead of copying it. Not locked: its owner
// locks around Number.
class DocumentNumbering {
public:
    // The number and the kept id of the document, numbering it when new.
    std::pair<std::uint32_t, const std::string*> Number(std::string_view documentId);
    std::uint32_t Count() const { return static_cast<std::uint32_t>(numbers_.size()); }

private:
    // The ids by number, side by side in memory in the order they were numbered (a list reads
    // them in about that order), and the number of each.
    std::deque<std::string> ids_;
    std::unordered_map<std::string_view, std::uint32_t> numbers_;
};

// The storage of any number of named indexes side by side. A token that is not stored is
// "nothing", never an error; a store that cannot answer throws.
class IIndexRepository {
public:
    virtual ~IIndexRepository() = default;

    // The token of exactly that content in the index, or nothing.
    virtual std::optional<TokenEntity> FindTokenByContent(std::string_view indexName,
                                                          std::string_view tokenValue) = 0;
    // FindTokenByContent of each content, in order (a repository may read them together).
    virtual std::vector<std::optional<TokenEntity>>
    FindTokensByContent(std::string_view indexName, std::span<const std::string> tokenValues) {
        std::vector<std::optional<TokenEntity>> found;
        found.reserve(tokenValues.size());
        for (const auto& value : tokenValues) {
            found.push_back(FindTokenByContent(indexName, value));
        }
        return found;
    }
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
