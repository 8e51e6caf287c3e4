// The search-token operations of a libCorvik database, and the conversions of their records.
#include "src/Findrel/Storage/TokenStorage.h"

#include "src/Common/Native/StringExtension.h"
#include "src/Corvik/Util/ExitCodeUtil.h"
#include "src/Findrel/Storage/Native/FindrelBinding.h"

namespace Findrel::Storage {

using Common::Native::StringExtension;
using Corvik::Util::ExitCodeUtil;
using B = Native::FindrelBinding;

namespace {

// Wraps a token record that a store call handed over, reads it and destroys it (also when reading fails).
TokenEntity TakeToken(void* record) {
    auto native = Native::NativeTokenEntity::MakeNativeTokenEntity(record);
    TokenEntity entity;
    TokenEntityExtension::Read(entity, *native);
    native->Dispose();
    return entity;
}

} // namespace

void TokenStorage::TokensInit() {
    ExitCodeUtil::ThrowIfFailed(B::FindrelTokensInit(store_.NativePtr()));
}

void TokenStorage::BeginBatch() {
    ExitCodeUtil::ThrowIfFailed(B::FindrelBeginBatch(store_.NativePtr()));
}

void TokenStorage::EndBatch(bool commit) {
    ExitCodeUtil::ThrowIfFailed(B::FindrelEndBatch(store_.NativePtr(), commit ? 1 : 0));
}

void TokenStorage::Seal() {
    ExitCodeUtil::ThrowIfFailed(B::FindrelSeal(store_.NativePtr()));
}

TokenEntity TokenStorage::FindTokenByContent(std::string_view indexName, std::string_view content) {
    const auto name = StringExtension::CStr(indexName);
    const auto text = StringExtension::CStr(content);
    void* record = nullptr;
    ExitCodeUtil::ThrowIfFailed(
        B::StorageStorageServiceFindTokenByContent(store_.NativePtr(), &record, name.data(), text.data()));
    return TakeToken(record);
}

TokenEntity TokenStorage::AddToken(std::string_view indexName, std::string_view content) {
    const auto name = StringExtension::CStr(indexName);
    const auto text = StringExtension::CStr(content);
    void* record = nullptr;
    ExitCodeUtil::ThrowIfFailed(
        B::StorageStorageServiceAddToken(store_.NativePtr(), &record, name.data(), text.data()));
    return TakeToken(record);
}

std::vector<DocumentTokenEntity> TokenStorage::FindDocumentTokenByTokenId(std::string_view indexName,
                                                                          std::int64_t tokenId) {
    const auto name = StringExtension::CStr(indexName);
    void* list = nullptr;
    ExitCodeUtil::ThrowIfFailed(
        B::StorageStorageServiceFindDocumentTokenByTokenId(store_.NativePtr(), &list, name.data(), tokenId));
    auto native = Native::NativeDocumentTokenList::MakeDocumentTokenEntityList(list);
    auto result = ModelExtension::ToManagedList(*native);
    native->Dispose();
    return result;
}

DocumentTokenEntity TokenStorage::AddDocumentToken(std::string_view indexName, std::int64_t tokenId,
                                                   std::string_view documentId, std::int32_t startPosition,
                                                   std::int32_t endPosition) {
    const auto name = StringExtension::CStr(indexName);
    const auto document = StringExtension::CStr(documentId);
    void* record = nullptr;
    ExitCodeUtil::ThrowIfFailed(B::StorageStorageServiceAddDocumentToken(
        store_.NativePtr(), &record, name.data(), tokenId, document.data(), startPosition, endPosition));
    auto native = Native::NativeDocumentTokenEntity::MakeNativeDocumentTokenEntity(record);
    DocumentTokenEntity entity;
    DocumentTokenEntityExtension::Read(entity, *native);
    native->Dispose();
    return entity;
}

void TokenEntityExtension::Read(TokenEntity& entity, const Native::NativeTokenEntity& native) {
    entity.ID = native.ID();
    entity.Content = native.Content();
}

std::unique_ptr<Native::NativeTokenEntity>
TokenEntityExtension::ToNativeTokenEntity(const TokenEntity& entity) {
    auto native = Native::NativeTokenEntity::MakeNativeTokenEntity();
    native->SetID(entity.ID);
    native->SetContent(entity.Content);
    return native;
}

void DocumentTokenEntityExtension::Read(DocumentTokenEntity& entity,
                                        const Native::NativeDocumentTokenEntity& native) {
    entity.ID = native.ID();
    entity.TokenID = native.TokenID();
    entity.DocumentID = native.DocumentID();
    entity.StartPosition = native.StartPosition();
    entity.EndPosition = native.EndPosition();
}

std::unique_ptr<Native::NativeDocumentTokenEntity>
DocumentTokenEntityExtension::ToNativeTokenEntity(const DocumentTokenEntity& entity) {
    auto native = Native::NativeDocumentTokenEntity::MakeNativeDocumentTokenEntity();
    native->SetID(entity.ID);
    native->SetTokenID(entity.TokenID);
    native->SetDocumentID(entity.DocumentID);
    native->SetStartPosition(entity.StartPosition);
    native->SetEndPosition(entity.EndPosition);
    return native;
}

std::vector<DocumentTokenEntity> ModelExtension::ToManagedList(const Native::NativeDocumentTokenList& list) {
    // The elements are read straight through their borrowed handles: a posting list of a common
    // token has thousands of them, and a wrapper object per element would cost more than the read.
    const std::uint64_t count = list.Count();
    void* const handle = list.NativePtr();
    std::vector<DocumentTokenEntity> result(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        void* element = nullptr;
        ExitCodeUtil::ThrowIfFailed(B::StorageModelDocumentTokenEntityListRefElementAt(handle, &element, i));
        auto& entity = result[i];
        const char* text = nullptr;
        std::uint64_t size = 0;
        ExitCodeUtil::ThrowIfFailed(B::StorageModelDocumentTokenEntityGetID(element, &entity.ID));
        ExitCodeUtil::ThrowIfFailed(B::StorageModelDocumentTokenEntityGetTokenID(element, &entity.TokenID));
        ExitCodeUtil::ThrowIfFailed(B::StorageModelDocumentTokenEntityGetDocumentID(element, &text, &size));
        entity.DocumentID.assign(text != nullptr ? text : "", text != nullptr ? size : 0);
        ExitCodeUtil::ThrowIfFailed(
            B::StorageModelDocumentTokenEntityGetStartPosition(element, &entity.StartPosition));
        ExitCodeUtil::ThrowIfFailed(
            B::StorageModelDocumentTokenEntityGetEndPosition(element, &entity.EndPosition));
    }
    return result;
}

} // namespace Findrel::Storage
