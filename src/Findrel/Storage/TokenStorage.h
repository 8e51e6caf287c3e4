// Findrel::Storage::TokenStorage: the search-token operations of a libCorvik database, records converted.
#pragma once

#include "src/Corvik/Storage/StorageService.h"
#include "src/Findrel/Storage/Native/NativeTokenEntity.h"
#include "src/Findrel/Storage/TokenEntity.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Findrel::Storage {

// One posting as a sealed index packs it: its id, its document's number (from 1) and positions.
struct PackedPosting {
    std::int64_t ID = 0;
    std::uint64_t Document = 0;
    std::int32_t StartPosition = 0;
    std::int32_t EndPosition = 0;
};

// Reads the postings of one token's packed bytes in order, without copying them; a cut or
// overlong number throws CorvikException (CORVIK_E_DATABASE).
class PackedPostingReader {
public:
    explicit PackedPostingReader(std::string_view bytes) : bytes_(bytes) {}
    // At most this many postings are left (each takes four bytes or more).
    std::size_t MaxLeft() const { return (bytes_.size() - at_) / 4; }
    // The next posting into out; false at the end.
    bool Next(PackedPosting& out);

    // One unsigned LEB128 number; and a byte string of the given size.
    std::uint64_t Number();
    std::string_view Bytes(std::uint64_t size);
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::int64_t id_ = 0;
};

// The tokens and postings of named indexes in one open database (not owned). Negative statuses
// throw: EntityNotFoundException for a token that is not stored (and for a posting of a token
// that is not in the index), CorvikException for everything else, a database without the
// search-token tables included.
class TokenStorage {
public:
    explicit TokenStorage(Corvik::Storage::StorageService& store) : store_(store) {}

    // Creates the search-token tables when missing.
    void TokensInit();
    // One transaction around many writes; EndBatch(false) drops them.
    void BeginBatch();
    void EndBatch(bool commit);
    // One read transaction around many reads (they then take the file's locks once), ended by
    // EndBatch; for reads only. False, beginning nothing, inside an open batch (whose reads share
    // it already): then there is nothing to end.
    bool BeginRead();
    // Packs the postings of every token, compacts a finished index database and leaves it one
    // self-contained file once closed.
    void Seal();
    // How often Seal ran through this storage (packed document numbers may change each time).
    std::uint64_t SealCount() const { return seals_; }
    // The token's postings in id order as the sealed index packed them (read them with
    // PackedPostingReader); nothing when they are to be read as rows (a file sealed without
    // packing, or postings added since); empty for a token that is not in the index.
    std::optional<std::string> FindPackedPostings(std::string_view indexName, std::int64_t tokenId);
    // FindTokenByContent and FindPackedPostings of the token in one read (for a packed index).
    std::pair<TokenEntity, std::optional<std::string>> FindTokenWithPackedPostings(std::string_view indexName,
                                                                                   std::string_view content);
    // The document ids of the packed postings, by number - 1; empty when nothing is packed.
    std::vector<std::string> PackedDocuments();

    TokenEntity FindTokenByContent(std::string_view indexName, std::string_view content);
    TokenEntity AddToken(std::string_view indexName, std::string_view content);
    std::vector<DocumentTokenEntity> FindDocumentTokenByTokenId(std::string_view indexName,
                                                                std::int64_t tokenId);
    DocumentTokenEntity AddDocumentToken(std::string_view indexName, std::int64_t tokenId,
                                         std::string_view documentId, std::int32_t startPosition,
                                         std::int32_t endPosition);

    Corvik::Storage::StorageService& Store() const { return store_; }

private:
    Corvik::Storage::StorageService& store_;
    std::uint64_t seals_ = 0;
};

// Conversions between a token and its native twin.
struct TokenEntityExtension {
    // Copies ID, then Content.
    static void Read(TokenEntity& entity, const Native::NativeTokenEntity& native);
    static std::unique_ptr<Native::NativeTokenEntity> ToNativeTokenEntity(const TokenEntity& entity);
};

// Conversions between a posting and its native twin.
struct DocumentTokenEntityExtension {
    // Copies ID, TokenID, DocumentID, StartPosition, EndPosition.
    static void Read(DocumentTokenEntity& entity, const Native::NativeDocumentTokenEntity& native);
    static std::unique_ptr<Native::NativeDocumentTokenEntity>
    ToNativeTokenEntity(const DocumentTokenEntity& entity);
};

// Conversions of native lists.
struct ModelExtension {
    static std::vector<DocumentTokenEntity> ToManagedList(const Native::NativeDocumentTokenList& list);
};

} // namespace Findrel::Storage
