// Findrel::Storage::InMemoryRepository and NopRepository: indexes in memory, and a store of nothing.
#pragma once

#include "src/Findrel/Storage/IIndexRepository.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace Findrel::Storage {

// Indexes built at run time. Token ids and posting ids come from one counter: the first id
// handed out is 2, and adding a token already stored draws none. Safe to use from several
// threads; postings of a token stay in the order they were added.
class InMemoryRepository : public IIndexRepository {
public:
    InMemoryRepository() = default;

    std::optional<TokenEntity> FindTokenByContent(std::string_view indexName,
                                                  std::string_view tokenValue) override;
    TokenEntity AddToken(std::string_view indexName, std::string_view tokenValue) override;
    std::vector<DocumentTokenEntity> FindDocumentTokenByTokenId(std::string_view indexName,
                                                                std::int64_t tokenId) override;
    DocumentTokenEntity AddDocumentToken(std::string_view indexName, std::int64_t tokenId,
                                         std::string_view documentId, std::int32_t startPosition,
                                         std::int32_t endPosition) override;
    std::shared_ptr<const NumberedPostings> FindNumberedPostings(std::string_view indexName,
                                                                 std::int64_t tokenId) override;
    std::uint32_t DocumentNumberCount() override;

private:
    // Looks texts up without building a std::string.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };
    using TextMap = std::unordered_map<std::string, std::int64_t, TextHash, std::equal_to<>>;

    // The postings of one token, appended under their own lock.
    struct Postings {
        std::mutex mutex;
        std::vector<DocumentTokenEntity> rows;
        // The rows numbered for searching, made on first use after each add.
        std::shared_ptr<const NumberedPostings> numbered;
    };

    // One named index.
    struct Index {
        std::shared_mutex mutex;
        TextMap tokenIds;
        std::unordered_map<std::int64_t, std::unique_ptr<Postings>> postings;
    };

    Index* FindIndex(std::string_view indexName);
    Index& GetOrAddIndex(std::string_view indexName);

    std::shared_mutex mutex_;
    std::unordered_map<std::string, std::unique_ptr<Index>, TextHash, std::equal_to<>> indexes_;
    std::atomic<std::int64_t> nextId_{1};
    std::mutex numbersMutex_;
    // Shared with the numbered postings handed out, whose rows point at its ids.
    std::shared_ptr<DocumentNumbering> documentNumbers_ = std::make_shared<DocumentNumbering>();
};

// Stands in for an index database that is not there: finds nothing, even right after an add,
// and answers every add with id 1.
class NopRepository : public IIndexRepository {
public:
    std::optional<TokenEntity> FindTokenByContent(std::string_view, std::string_view) override { return {}; }
    TokenEntity AddToken(std::string_view, std::string_view tokenValue) override {
        return TokenEntity{1, std::string(tokenValue)};
    }
    std::vector<DocumentTokenEntity> FindDocumentTokenByTokenId(std::string_view, std::int64_t) override {
        return {};
    }
    DocumentTokenEntity AddDocumentToken(std::string_view, std::int64_t tokenId, std::string_view documentId,
                                         std::int32_t startPosition, std::int32_t endPosition) override {
        return DocumentTokenEntity{1, tokenId, std::string(documentId), startPosition, endPosition};
    }
};

} // namespace Findrel::Storage
