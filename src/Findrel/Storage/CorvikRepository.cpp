// Indexes kept in a libCorvik index database file.
#include "src/Findrel/Storage/CorvikRepository.h"

#include "src/Corvik/Exceptions/CorvikException.h"

namespace Findrel::Storage {

CorvikRepository::CorvikRepository(std::string_view path)
    : store_(std::make_unique<Corvik::Storage::StorageService>(path)), tokens_(*store_) {}

CorvikRepository::~CorvikRepository() = default;

std::optional<TokenEntity> CorvikRepository::FindTokenByContent(std::string_view indexName,
                                                                std::string_view tokenValue) {
    try {
        return tokens_.FindTokenByContent(indexName, tokenValue);
    } catch (const Corvik::Exceptions::EntityNotFoundException&) {
        return std::nullopt;
    }
}

TokenEntity CorvikRepository::AddToken(std::string_view indexName, std::string_view tokenValue) {
    return tokens_.AddToken(indexName, tokenValue);
}

std::vector<DocumentTokenEntity> CorvikRepository::FindDocumentTokenByTokenId(std::string_view indexName,
                                                                              std::int64_t tokenId) {
    return tokens_.FindDocumentTokenByTokenId(indexName, tokenId);
}

DocumentTokenEntity CorvikRepository::AddDocumentToken(std::string_view indexName, std::int64_t tokenId,
                                                       std::string_view documentId,
                                                       std::int32_t startPosition, std::int32_t endPosition) {
    return tokens_.AddDocumentToken(indexName, tokenId, documentId, startPosition, endPosition);
}

void CorvikRepository::Dispose() {
    store_->Dispose();
}

} // namespace Findrel::Storage
