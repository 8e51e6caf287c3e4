// The search-token operations of a libCorvik database, and the conversions of their records.
#include "src/Findrel/Storage/TokenStorage.h"

#include "native/corvik/api/CorvikBase.h"
#include "src/Common/Native/StringExtension.h"
#include "src/Corvik/Exceptions/CorvikException.h"
#include "src/Corvik/Model/BytesWrapper.h"
#include "src/Corvik/Util/ExitCodeUtil.h"
#include "src/Findrel/Storage/Native/FindrelBinding.h"

#include <algorithm>

namespace Findrel::Storage {

using Common::Native::StringExtension;
using Corvik::Util::ExitCodeUtil;
using B = Native::FindrelBinding;

namespace {

// Wraps a token record that a store call handed over, reads it and destroys it (also when reading fails).
TokenEntity TakeToken(void* record) {
    // The wrapper takes the record over, so callers must not use the pointer afterwards. The
    // fields are copied out before the record is disposed.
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

// Whether a read began is reported apart from failure: false is an ordinary answer, while a
// failing exit code throws.
bool TokenStorage::BeginRead() {
    std::int32_t began = 0;
    ExitCodeUtil::ThrowIfFailed(B::FindrelBeginRead(store_.NativePtr(), &began));
    return began != 0;
}

void TokenStorage::EndBatch(bool commit) {
    ExitCodeUtil::ThrowIfFailed(B::FindrelEndBatch(store_.NativePtr(), commit ? 1 : 0));
}

void TokenStorage::Seal() {
    // Counted before the native call, so the counter moves even when sealing throws.
    ++seals_;
    ExitCodeUtil::ThrowIfFailed(B::FindrelSeal(store_.NativePtr()));
}

// Reads a variable-length number, seven bits per byte with the lowest group first; a set high bit
// means another byte follows. The bytes AC 02 give 0x2C + (2 << 7) = 300. Input that ends inside a
// number, or a tenth byte that still asks for more, throws.
std::uint64_t PackedPostingReader::Number() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at_ == bytes_.size())
            break;
        const auto byte = static_cast<unsigned char>(bytes_[at_++]);
        value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0)
            return value;
    }
    throw Corvik::Exceptions::CorvikException(CORVIK_E_DATABASE);
}

std::string_view PackedPostingReader::Bytes(std::uint64_t size) {
    // Compared with what is left rather than with at_ + size, because a huge size read from the
    // data could wrap that sum around and pass.
    if (size > bytes_.size() - at_)
        throw Corvik::Exceptions::CorvikException(CORVIK_E_DATABASE);
    // This is a view and not a copy, so it is valid only while the underlying buffer lives.
    const std::string_view out = bytes_.substr(at_, size);
    at_ += size;
    return out;
}

// Returns false only when the data ends between two postings; data that ends within one throws
// from Number(). Each posting needs the id of the one before it, so a list has to be read from its
// start.
bool PackedPostingReader::Next(PackedPosting& out) {
    if (AtEnd())
        return false;
    // Undoes the zigzag form, which keeps small negative numbers short: even values are z / 2, odd
    // ones are negative. So 6 becomes 3, 1 becomes -1 and 9 becomes -5.
    const auto zigzag = [](std::uint64_t z) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(z >> 1) ^
                                         -static_cast<std::int64_t>(z & 1));
    };
    // Ids are stored as differences: with id_ at 5, a stored 2 gives 7. The four reads below
    // follow the order of the fields in the data and must not be swapped.
    id_ += static_cast<std::int64_t>(Number());
    out.ID = id_;
    out.Document = Number();
    out.StartPosition = zigzag(Number());
    out.EndPosition = zigzag(Number());
    return true;
}

std::optional<std::string> TokenStorage::FindPackedPostings(std::string_view indexName,
                                                            std::int64_t tokenId) {
    // Held in a local so that the pointer from data() stays valid during the native call.
    const auto name = StringExtension::CStr(indexName);
    void* envelope = nullptr;
    std::int32_t packed = 0;
    ExitCodeUtil::ThrowIfFailed(
        B::FindrelFindPackedPostings(store_.NativePtr(), &envelope, name.data(), tokenId, &packed));
    // No packed form is reported as nullopt, which callers can tell apart from a packed form that
    // is an empty string. The envelope is not touched in that case.
    if (packed == 0)
        return std::nullopt;
    return Corvik::Model::BytesWrapper::TakeString(envelope);
}

// Gets the token and its packed postings in one native call, where separate lookups would take
// two. The second part is empty when the call reports no packed form; the token is read either
// way.
std::pair<TokenEntity, std::optional<std::string>>
TokenStorage::FindTokenWithPackedPostings(std::string_view indexName, std::string_view content) {
    const auto name = StringExtension::CStr(indexName);
    const auto text = StringExtension::CStr(content);
    void* record = nullptr;
    void* envelope = nullptr;
    std::int32_t packed = 0;
    ExitCodeUtil::ThrowIfFailed(B::FindrelFindTokenWithPackedPostings(store_.NativePtr(), &record, &envelope,
                                                                      name.data(), text.data(), &packed));
    std::optional<std::string> bytes;
    if (packed != 0)
        bytes = Corvik::Model::BytesWrapper::TakeString(envelope);
    return {TakeToken(record), std::move(bytes)};
}

// Unpacks the document ids from one block in which each id is preceded by its length. The bytes 02
// 'd' '1' 02 'd' '2' with a count of 2 give "d1" and "d2", in that order.
std::vector<std::string> TokenStorage::PackedDocuments() {
    void* envelope = nullptr;
    std::int64_t count = 0;
    ExitCodeUtil::ThrowIfFailed(B::FindrelReadDocuments(store_.NativePtr(), &envelope, &count));
    std::vector<std::string> ids;
    // With nothing to read, the envelope is left alone.
    if (count == 0)
        return ids;
    const std::string bytes = Corvik::Model::BytesWrapper::TakeString(envelope);
    PackedPostingReader reader(bytes);
    ids.reserve(static_cast<std::size_t>(count));
    while (!reader.AtEnd())
        ids.emplace_back(reader.Bytes(reader.Number()));
    // The block and the reported count must agree; otherwise the list is refused instead of being
    // returned short or long.
    if (ids.size() != static_cast<std::size_t>(count))
        throw Corvik::Exceptions::CorvikException(CORVIK_E_DATABASE);
    return ids;
}

// The result is a plain token and not an optional, so this call has no "nothing" answer of its
// own; a failing exit code throws.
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
    // The rows are copied out before the list is disposed, as its elements live only as long as it
    // does.
    auto result = ModelExtension::ToManagedList(*native);
    native->Dispose();
    return result;
}

// The returned posting is read back from the record the store hands over, so its id is the store's
// and not one made here.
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

// The opposite of Read: the caller gets a new native record of its own, and the entity can change
// or go away afterwards.
std::unique_ptr<Native::NativeTokenEntity>
TokenEntityExtension::ToNativeTokenEntity(const TokenEntity& entity) {
    auto native = Native::NativeTokenEntity::MakeNativeTokenEntity();
    native->SetID(entity.ID);
    native->SetContent(entity.Content);
    return native;
}

// Makes a native call for each field, which suits a single record; whole lists go through
// ModelExtension::ToManagedList.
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
    // Read in blocks of views, one call each: a posting list of a common token has thousands of
    // elements, and a call per field of each would cost more than the read.
    const std::uint64_t count = list.Count();
    // Sized in advance so that each block can fill its elements in place. An empty list skips the
    // loop and makes no range call.
    std::vector<DocumentTokenEntity> result(count);
    constexpr std::uint64_t Block = 256;
    CorvikDocumentTokenView views[Block];
    for (std::uint64_t first = 0; first < count; first += Block) {
        // The last block may be shorter: 600 postings are read as 256, 256 and 88.
        const std::uint64_t n = std::min(Block, count - first);
        ExitCodeUtil::ThrowIfFailed(
            B::StorageModelDocumentTokenEntityListReadRange(list.NativePtr(), first, n, views));
        for (std::uint64_t i = 0; i < n; ++i) {
            const CorvikDocumentTokenView& view = views[i];
            auto& entity = result[first + i];
            entity.ID = view.id;
            entity.TokenID = view.tokenId;
            // A null document id becomes an empty string. The text is copied with its given size,
            // so it needs no terminator, and it must be copied now because the next block
            // overwrites the views.
            entity.DocumentID.assign(view.documentId != nullptr ? view.documentId : "",
                                     view.documentId != nullptr ? view.documentIdSize : 0);
            entity.StartPosition = view.startPosition;
            entity.EndPosition = view.endPosition;
        }
    }
    return result;
}

} // namespace Findrel::Storage
