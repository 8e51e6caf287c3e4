// The native twins of a token, of a posting and of a list of postings.
#include "src/Findrel/Storage/Native/NativeTokenEntity.h"

#include "src/Common/Native/StringExtension.h"
#include "src/Corvik/Util/ExitCodeUtil.h"
#include "src/Findrel/Storage/Native/FindrelBinding.h"

namespace Findrel::Storage::Native {

using Common::Native::StringExtension;
using Corvik::Util::ExitCodeUtil;
using B = FindrelBinding;

namespace {

void DestroyToken(void** slot) {
    ExitCodeUtil::ThrowIfFailed(B::StorageModelTokenEntityDestroy(slot));
}
void DestroyPosting(void** slot) {
    ExitCodeUtil::ThrowIfFailed(B::StorageModelDocumentTokenEntityDestroy(slot));
}
void DestroyList(void** slot) {
    ExitCodeUtil::ThrowIfFailed(B::StorageModelDocumentTokenEntityListDestroy(slot));
}

template <typename Entry> std::string GetText(const Entry& entry, void* record) {
    const char* data = nullptr;
    std::uint64_t size = 0;
    ExitCodeUtil::ThrowIfFailed(entry(record, &data, &size));
    return size == 0 || data == nullptr ? std::string() : std::string(data, size);
}

template <typename Entry> void SetText(const Entry& entry, void* record, std::string_view value) {
    const auto bytes = StringExtension::CStr(value);
    ExitCodeUtil::ThrowIfFailed(entry(record, bytes.data()));
}

template <typename T, typename Entry> T GetValue(const Entry& entry, void* record) {
    T value{};
    ExitCodeUtil::ThrowIfFailed(entry(record, &value));
    return value;
}

} // namespace

NativeTokenEntity::NativeTokenEntity(void* pointer, bool isEnabledDispose)
    : DisposableNativeObject(pointer, isEnabledDispose, &DestroyToken) {}

std::unique_ptr<NativeTokenEntity> NativeTokenEntity::MakeNativeTokenEntity() {
    void* slot = nullptr;
    ExitCodeUtil::ThrowIfFailed(B::StorageModelTokenEntityCreate(&slot));
    return std::make_unique<NativeTokenEntity>(slot, true);
}

std::unique_ptr<NativeTokenEntity> NativeTokenEntity::MakeNativeTokenEntity(void* pointer) {
    return std::make_unique<NativeTokenEntity>(pointer, true);
}

std::unique_ptr<NativeTokenEntity> NativeTokenEntity::RefNativeTokenEntity(void* pointer) {
    return std::make_unique<NativeTokenEntity>(pointer, false);
}

std::int64_t NativeTokenEntity::ID() const {
    return GetValue<std::int64_t>(B::StorageModelTokenEntityGetID, NativePtr());
}
void NativeTokenEntity::SetID(std::int64_t value) const {
    ExitCodeUtil::ThrowIfFailed(B::StorageModelTokenEntitySetID(NativePtr(), value));
}
std::string NativeTokenEntity::Content() const {
    return GetText(B::StorageModelTokenEntityGetContent, NativePtr());
}
void NativeTokenEntity::SetContent(std::string_view value) const {
    SetText(B::StorageModelTokenEntitySetContent, NativePtr(), value);
}

NativeDocumentTokenEntity::NativeDocumentTokenEntity(void* pointer, bool isEnabledDispose)
    : DisposableNativeObject(pointer, isEnabledDispose, &DestroyPosting) {}

std::unique_ptr<NativeDocumentTokenEntity> NativeDocumentTokenEntity::MakeNativeDocumentTokenEntity() {
    void* slot = nullptr;
    ExitCodeUtil::ThrowIfFailed(B::StorageModelDocumentTokenEntityCreate(&slot));
    return std::make_unique<NativeDocumentTokenEntity>(slot, true);
}

std::unique_ptr<NativeDocumentTokenEntity>
NativeDocumentTokenEntity::MakeNativeDocumentTokenEntity(void* pointer) {
    return std::make_unique<NativeDocumentTokenEntity>(pointer, true);
}

std::unique_ptr<NativeDocumentTokenEntity>
NativeDocumentTokenEntity::RefNativeDocumentTokenEntity(void* pointer) {
    return std::make_unique<NativeDocumentTokenEntity>(pointer, false);
}

#define FINDREL_DEFINE_VALUE(Name, type)                                                                     \
    type NativeDocumentTokenEntity::Name() const {                                                           \
        return GetValue<type>(B::StorageModelDocumentTokenEntityGet##Name, NativePtr());                     \
    }                                                                                                        \
    void NativeDocumentTokenEntity::Set##Name(type value) const {                                            \
        ExitCodeUtil::ThrowIfFailed(B::StorageModelDocumentTokenEntitySet##Name(NativePtr(), value));        \
    }
FINDREL_DEFINE_VALUE(ID, std::int64_t)
FINDREL_DEFINE_VALUE(TokenID, std::int64_t)
FINDREL_DEFINE_VALUE(StartPosition, std::int32_t)
FINDREL_DEFINE_VALUE(EndPosition, std::int32_t)
#undef FINDREL_DEFINE_VALUE

std::string NativeDocumentTokenEntity::DocumentID() const {
    return GetText(B::StorageModelDocumentTokenEntityGetDocumentID, NativePtr());
}
void NativeDocumentTokenEntity::SetDocumentID(std::string_view value) const {
    SetText(B::StorageModelDocumentTokenEntitySetDocumentID, NativePtr(), value);
}

std::unique_ptr<NativeDocumentTokenList> NativeDocumentTokenList::MakeDocumentTokenEntityList(void* pointer) {
    return std::make_unique<NativeDocumentTokenList>(pointer);
}

NativeDocumentTokenList::NativeDocumentTokenList(void* pointer)
    : DisposableNativeObject(pointer, true, &DestroyList) {}

std::uint64_t NativeDocumentTokenList::Count() const {
    if (!lengthGot_) {
        length_ = GetSize();
        lengthGot_ = true;
    }
    return length_;
}

std::uint64_t NativeDocumentTokenList::GetSize() const {
    std::uint64_t size = 0;
    ExitCodeUtil::ThrowIfFailed(B::StorageModelDocumentTokenEntityListGetSize(NativePtr(), &size));
    return size;
}

std::unique_ptr<NativeDocumentTokenEntity> NativeDocumentTokenList::RefElementAt(std::uint64_t index) const {
    void* record = nullptr;
    ExitCodeUtil::ThrowIfFailed(
        B::StorageModelDocumentTokenEntityListRefElementAt(NativePtr(), &record, index));
    return NativeDocumentTokenEntity::RefNativeDocumentTokenEntity(record);
}

} // namespace Findrel::Storage::Native
