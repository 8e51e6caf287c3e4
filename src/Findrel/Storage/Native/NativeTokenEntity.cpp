// The native twins of a token, of a posting and of a list of postings.
#include "src/Findrel/Storage/Native/NativeTokenEntity.h"

#include "src/Corvik/Util/ExitCodeUtil.h"
#include "src/Corvik/Util/NativeFieldUtil.h"
#include "src/Findrel/Storage/Native/FindrelBinding.h"

namespace Findrel::Storage::Native {

using Corvik::Util::ExitCodeUtil;
using Corvik::Util::NativeFieldUtil;
using B = FindrelBinding;

namespace {

// Wraps raw native pointers in C++ objects that know whether they own the record and which
// function destroys it. The factories choose ownership, the accessors pass the wrapped pointer to
// the bound entry points, and the calls made directly here turn a failing exit code into an
// exception. Each kind of record has its own destroy function, which its constructor hands to the
// base class.
void DestroyToken(void** slot) {
    ExitCodeUtil::ThrowIfFailed(B::StorageModelTokenEntityDestroy(slot));
}
void DestroyPosting(void** slot) {
    ExitCodeUtil::ThrowIfFailed(B::StorageModelDocumentTokenEntityDestroy(slot));
}
void DestroyList(void** slot) {
    ExitCodeUtil::ThrowIfFailed(B::StorageModelDocumentTokenEntityListDestroy(slot));
}

} // namespace

NativeTokenEntity::NativeTokenEntity(void* pointer, bool isEnabledDispose)
    : DisposableNativeObject(pointer, isEnabledDispose, &DestroyToken) {}

// The record is wrapped only after the create call has succeeded, so a failure throws before any
// wrapper exists.
std::unique_ptr<NativeTokenEntity> NativeTokenEntity::MakeNativeTokenEntity() {
    void* slot = nullptr;
    ExitCodeUtil::ThrowIfFailed(B::StorageModelTokenEntityCreate(&slot));
    return std::make_unique<NativeTokenEntity>(slot, true);
}

// Ownership moves to the wrapper, so a pointer may be passed here only once; two owning wrappers
// would destroy the same record twice.
std::unique_ptr<NativeTokenEntity> NativeTokenEntity::MakeNativeTokenEntity(void* pointer) {
    return std::make_unique<NativeTokenEntity>(pointer, true);
}

// The wrapper does not destroy the record, so the real owner must keep it alive for as long as the
// wrapper is used.
std::unique_ptr<NativeTokenEntity> NativeTokenEntity::RefNativeTokenEntity(void* pointer) {
    return std::make_unique<NativeTokenEntity>(pointer, false);
}

// Values are not cached: each call reads the native record again. The setters can be const because
// they change that record and not the wrapper.
std::int64_t NativeTokenEntity::ID() const {
    return NativeFieldUtil::GetValue<std::int64_t>(B::StorageModelTokenEntityGetID, NativePtr());
}
void NativeTokenEntity::SetID(std::int64_t value) const {
    NativeFieldUtil::SetValue(B::StorageModelTokenEntitySetID, NativePtr(), value);
}
std::string NativeTokenEntity::Content() const {
    return NativeFieldUtil::GetText(B::StorageModelTokenEntityGetContent, NativePtr());
}
void NativeTokenEntity::SetContent(std::string_view value) const {
    NativeFieldUtil::SetText(B::StorageModelTokenEntitySetContent, NativePtr(), value);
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

// Defines a getter and a setter from one field name. ID, for example, yields ID() and SetID(),
// which call StorageModelDocumentTokenEntityGetID and StorageModelDocumentTokenEntitySetID.
#define FINDREL_DEFINE_VALUE(Name, type)                                                                     \
    type NativeDocumentTokenEntity::Name() const {                                                           \
        return NativeFieldUtil::GetValue<type>(B::StorageModelDocumentTokenEntityGet##Name, NativePtr());    \
    }                                                                                                        \
    void NativeDocumentTokenEntity::Set##Name(type value) const {                                            \
        NativeFieldUtil::SetValue(B::StorageModelDocumentTokenEntitySet##Name, NativePtr(), value);          \
    }
// The type must match the one declared in the header. DocumentID is written out below because text
// goes through GetText and SetText.
FINDREL_DEFINE_VALUE(ID, std::int64_t)
FINDREL_DEFINE_VALUE(TokenID, std::int64_t)
FINDREL_DEFINE_VALUE(StartPosition, std::int32_t)
FINDREL_DEFINE_VALUE(EndPosition, std::int32_t)
#undef FINDREL_DEFINE_VALUE

std::string NativeDocumentTokenEntity::DocumentID() const {
    return NativeFieldUtil::GetText(B::StorageModelDocumentTokenEntityGetDocumentID, NativePtr());
}
void NativeDocumentTokenEntity::SetDocumentID(std::string_view value) const {
    NativeFieldUtil::SetText(B::StorageModelDocumentTokenEntitySetDocumentID, NativePtr(), value);
}

std::unique_ptr<NativeDocumentTokenList> NativeDocumentTokenList::MakeDocumentTokenEntityList(void* pointer) {
    return std::make_unique<NativeDocumentTokenList>(pointer);
}

// A list is always owned; there is no borrowing form as there is for single records.
NativeDocumentTokenList::NativeDocumentTokenList(void* pointer)
    : DisposableNativeObject(pointer, true, &DestroyList) {}

// A separate flag marks the size as known, so the 0 of an empty list is kept too. The flag is set
// only after GetSize returns, so a failed call is asked again next time. No lock guards the two
// fields.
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

// The index is passed on without being compared with Count(). The returned wrapper does not keep
// the list alive, so it must not be used once the list is disposed.
std::unique_ptr<NativeDocumentTokenEntity> NativeDocumentTokenList::RefElementAt(std::uint64_t index) const {
    void* record = nullptr;
    ExitCodeUtil::ThrowIfFailed(
        B::StorageModelDocumentTokenEntityListRefElementAt(NativePtr(), &record, index));
    return NativeDocumentTokenEntity::RefNativeDocumentTokenEntity(record);
}

} // namespace Findrel::Storage::Native
