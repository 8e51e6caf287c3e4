// Findrel::Storage::CorvikRepository: indexes kept in a libCorvik index database file.
#pragma once

#include "src/Corvik/Exceptions/CorvikException.h"
#include "src/Corvik/Storage/StorageService.h"
#include "src/Findrel/Storage/IIndexRepository.h"
#include "src/Findrel/Storage/TokenStorage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Findrel::Storage {

// A search index file that cannot be read as one; thrown once, when the repository opens.
class IndexDamagedException : public Corvik::Exceptions::CorvikException {
public:
    IndexDamagedException(std::int64_t errorCode, std::string message)
        : CorvikException(errorCode), message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// The repository over an index database (a prebuilt one shipped with the game, or one being
// built). Only a token that is not stored is "nothing". A missing or uninitialised index opens
// as an empty one, with a logged warning; a file that cannot serve as an index throws
// IndexDamagedException when opened, and a closed repository throws on use, so a broken index
// is never taken for an empty search result. An opened index keeps the tokens and postings it
// has read in memory (what this repository adds replaces what it kept), so repeated searches of
// the shipped index read each token's rows once, from the packed form a sealed index keeps when
// it has one (one read per token, documents by number), else from its rows; a repository being
// built keeps nothing. Safe to search from several threads.
class CorvikRepository : public IIndexRepository {
public:
    // Tag of the constructor for a file that is being built (its tables are created by the builder).
    struct Building {};

    // Opens (or creates) the index at path, creating its tables when the file has none.
    explicit CorvikRepository(std::string_view path);
    // Opens (or creates) the database at path, without creating any table.
    CorvikRepository(std::string_view path, Building);
    ~CorvikRepository() override;

    std::optional<TokenEntity> FindTokenByContent(std::string_view indexName,
                                                  std::string_view tokenValue) override;
    // The tokens not read yet are read in one read transaction.
    std::vector<std::optional<TokenEntity>>
    FindTokensByContent(std::string_view indexName, std::span<const std::string> tokenValues) override;
    TokenEntity AddToken(std::string_view indexName, std::string_view tokenValue) override;
    std::vector<DocumentTokenEntity> FindDocumentTokenByTokenId(std::string_view indexName,
                                                                std::int64_t tokenId) override;
    DocumentTokenEntity AddDocumentToken(std::string_view indexName, std::int64_t tokenId,
                                         std::string_view documentId, std::int32_t startPosition,
                                         std::int32_t endPosition) override;
    // Numbered while the repository keeps what it reads (not while building).
    std::shared_ptr<const NumberedPostings> FindNumberedPostings(std::string_view indexName,
                                                                 std::int64_t tokenId) override;
    std::uint32_t DocumentNumberCount() override;

    // The storage itself (batches, sealing); what the repository had read is forgotten, as
    // writes through it (or a rolled-back batch) bypass the repository.
    TokenStorage& Tokens();
    // Closes the database; later operations throw ObjectDisposedException.
    void Dispose();

private:
    // What the repository has read, by index name, a zero byte and the token's content or id.
    struct ReadCache {
        std::shared_mutex mutex;
        std::unordered_map<std::string, std::optional<TokenEntity>> tokens;
        std::unordered_map<std::string, std::shared_ptr<const NumberedPostings>> postings;
        // Never forgotten, so that numbers stay with their documents; shared with the numbered
        // postings handed out, whose rows point at its ids.
        std::shared_ptr<DocumentNumbering> documentNumbers = std::make_shared<DocumentNumbering>();
        // The ids of the documents of the packed postings by number - 1, and beside each its
        // number and kept id in documentNumbers once looked up (kUnnumbered before); read once
        // per sealing.
        std::vector<std::string> packedIds;
        std::vector<std::pair<std::uint32_t, const std::string*>> packedNumbers;
        std::optional<std::uint64_t> packedAtSeal;
    };
    static constexpr std::uint32_t kUnnumbered = 0xffffffffu;

    // The stored token, or nothing (not cached).
    std::optional<TokenEntity> ReadToken(std::string_view indexName, std::string_view tokenValue);
    // The token from the cache, else read (with its packed postings when the index has them) and
    // kept under key; the cache is locked by the caller.
    std::optional<TokenEntity> LoadToken(std::string_view indexName, std::string_view tokenValue,
                                         std::string key);
    // The token's postings, read and numbered on first use; the cache is locked by the caller.
    std::shared_ptr<const NumberedPostings> LoadPostings(std::string_view indexName, std::int64_t tokenId);
    // Reads the packed documents when the file was sealed since they were read; locked by the caller.
    void EnsurePackedDocuments();
    // Packed postings numbered; locked by the caller.
    std::shared_ptr<NumberedPostings> NumberPacked(std::int64_t tokenId, std::string_view packed);

    std::unique_ptr<Corvik::Storage::StorageService> store_;
    TokenStorage tokens_;
    // Null while building.
    std::unique_ptr<ReadCache> cache_;
};

} // namespace Findrel::Storage
