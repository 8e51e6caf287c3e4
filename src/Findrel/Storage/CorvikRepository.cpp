// Indexes kept in a libCorvik index database file.
#include "src/Findrel/Storage/CorvikRepository.h"

#include "engine/core/Log.h"
#include "native/corvik/api/CorvikBase.h"
#include "src/Corvik/Exceptions/CorvikException.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

#include <fmt/format.h>

namespace Findrel::Storage {

namespace {

std::unique_ptr<Corvik::Storage::StorageService> OpenIndex(std::string_view path) {
    try {
        return std::make_unique<Corvik::Storage::StorageService>(path);
    } catch (const Corvik::Exceptions::CorvikException& e) {
        throw IndexDamagedException(e.ErrorCode(), fmt::format("Search index '{}' cannot be opened: {}", path,
                                                               Corvik::Util::ExitCodeUtil::LastNativeError()));
    }
}

// True when the index tables answer a lookup.
bool Answers(TokenStorage& tokens) {
    try {
        tokens.FindTokenByContent("", "");
        return true;
    } catch (const Corvik::Exceptions::EntityNotFoundException&) {
        return true;
    } catch (const Corvik::Exceptions::CorvikException&) {
        return false;
    }
}

} // namespace

CorvikRepository::CorvikRepository(std::string_view path) : store_(OpenIndex(path)), tokens_(*store_) {
    if (Answers(tokens_)) {
        return;
    }
    // A file without the index tables (missing, or never filled) is an empty index; one whose
    // tables cannot be made to answer is damaged.
    std::string reason;
    try {
        tokens_.TokensInit();
    } catch (const Corvik::Exceptions::CorvikException&) {
        reason = Corvik::Util::ExitCodeUtil::LastNativeError();
    }
    if (reason.empty() && Answers(tokens_)) {
        Engine::Log::Warning("Search index '{}' is missing or uninitialised; searching an empty index", path);
        return;
    }
    if (reason.empty()) {
        reason = Corvik::Util::ExitCodeUtil::LastNativeError();
    }
    store_->Dispose();
    throw IndexDamagedException(CORVIK_E_DATABASE, fmt::format("Search index '{}' is damaged: {}", path, reason));
}

CorvikRepository::CorvikRepository(std::string_view path, Building)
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
