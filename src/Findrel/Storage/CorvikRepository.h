// Findrel::Storage::CorvikRepository: indexes kept in a libCorvik index database file.
#pragma once

#include "src/Corvik/Storage/StorageService.h"
#include "src/Findrel/Storage/IIndexRepository.h"
#include "src/Findrel/Storage/TokenStorage.h"

#include <memory>
#include <string_view>

namespace Findrel::Storage {

// The repository over an index database (a prebuilt one shipped with the game, or one being
// built). Only a token that is not stored is "nothing"; a database that cannot answer (a file
// that is not an index database, a broken one, a closed one) throws CorvikException, so a
// broken index is never taken for an empty search result.
class CorvikRepository : public IIndexRepository {
public:
    // Opens (or creates) the database at path, without creating any table.
    explicit CorvikRepository(std::string_view path);
    ~CorvikRepository() override;

    std::optional<TokenEntity> FindTokenByContent(std::string_view indexName,
                                                  std::string_view tokenValue) override;
    TokenEntity AddToken(std::string_view indexName, std::string_view tokenValue) override;
    std::vector<DocumentTokenEntity> FindDocumentTokenByTokenId(std::string_view indexName,
                                                                std::int64_t tokenId) override;
    DocumentTokenEntity AddDocumentToken(std::string_view indexName, std::int64_t tokenId,
                                         std::string_view documentId, std::int32_t startPosition,
                                         std::int32_t endPosition) override;

    TokenStorage& Tokens() { return tokens_; }
    // Closes the database; later operations throw ObjectDisposedException.
    void Dispose();

private:
    std::unique_ptr<Corvik::Storage::StorageService> store_;
    TokenStorage tokens_;
};

} // namespace Findrel::Storage
