// The native twins of a score record and of a list of them.
#include "src/Corvik/Storage/Model/Native/NativeScoreModel.h"

#include "src/Common/Native/StringExtension.h"
#include "src/Common/Util/DatetimeUtil.h"
#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

namespace Corvik::Storage::Model::Native {

using Binding::BindingC;
using Common::Native::StringExtension;
using Common::Util::DatetimeUtil;
using Util::ExitCodeUtil;

namespace {

void DestroyRecord(void** slot) {
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageModelScoreDestroy(slot));
}
void DestroyList(void** slot) {
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageModelScoreListDestroy(slot));
}

// A text field: empty for size 0, else the text up to its terminating 0.
template <typename Entry> std::string GetText(const Entry& entry, void* record) {
    const char* data = nullptr;
    std::uint64_t size = 0;
    ExitCodeUtil::ThrowIfFailed(entry(record, &data, &size));
    return size == 0 || data == nullptr ? std::string() : std::string(data);
}

template <typename Entry> void SetText(const Entry& entry, void* record, const std::string& value) {
    const auto bytes = StringExtension::CStr(value);
    ExitCodeUtil::ThrowIfFailed(entry(record, bytes.data()));
}

template <typename T, typename Entry> T GetValue(const Entry& entry, void* record) {
    T value{};
    ExitCodeUtil::ThrowIfFailed(entry(record, &value));
    return value;
}

} // namespace

NativeScoreModel::NativeScoreModel(void* pointer, bool isEnabledDispose)
    : DisposableNativeObject(pointer, isEnabledDispose, &DestroyRecord) {}

std::unique_ptr<NativeScoreModel> NativeScoreModel::MakeNativeScoreModel() {
    void* slot = nullptr;
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageModelScoreCreate(&slot));
    return std::make_unique<NativeScoreModel>(slot, true);
}

std::unique_ptr<NativeScoreModel> NativeScoreModel::MakeNativeScoreModel(void* pointer) {
    return std::make_unique<NativeScoreModel>(pointer, true);
}

std::unique_ptr<NativeScoreModel> NativeScoreModel::RefNativeScoreModel(void* pointer) {
    return std::make_unique<NativeScoreModel>(pointer, false);
}

#define CORVIK_DEFINE_VALUE(Name, type)                                                                      \
    type NativeScoreModel::Name() const {                                                                    \
        return GetValue<type>(BindingC::StorageModelScoreGet##Name, NativePtr());                            \
    }                                                                                                        \
    void NativeScoreModel::Set##Name(const type& value) const {                                              \
        ExitCodeUtil::ThrowIfFailed(BindingC::StorageModelScoreSet##Name(NativePtr(), value));               \
    }
#define CORVIK_DEFINE_INT64(Name, column) CORVIK_DEFINE_VALUE(Name, std::int64_t)
#define CORVIK_DEFINE_INT32(Name, column) CORVIK_DEFINE_VALUE(Name, std::int32_t)
#define CORVIK_DEFINE_DOUBLE(Name, column) CORVIK_DEFINE_VALUE(Name, double)
#define CORVIK_DEFINE_TEXT(Name, column)                                                                     \
    std::string NativeScoreModel::Name() const {                                                             \
        return GetText(BindingC::StorageModelScoreGet##Name, NativePtr());                                   \
    }                                                                                                        \
    void NativeScoreModel::Set##Name(const std::string& value) const {                                       \
        SetText(BindingC::StorageModelScoreSet##Name, NativePtr(), value);                                   \
    }
#define CORVIK_DEFINE_TIME(Name, column)                                                                     \
    Common::Util::DateTimeOffset NativeScoreModel::Name() const {                                            \
        return DatetimeUtil::ToLocalDatetime(DatetimeUtil::ParseSQLFormatToDateTime(                         \
            GetText(BindingC::StorageModelScoreGet##Name, NativePtr())));                                    \
    }                                                                                                        \
    void NativeScoreModel::Set##Name(const Common::Util::DateTimeOffset& value) const {                      \
        SetText(BindingC::StorageModelScoreSet##Name, NativePtr(), DatetimeUtil::ToSQLFormat(value));        \
    }

CORVIK_SCORE_FIELDS(CORVIK_DEFINE_INT64, CORVIK_DEFINE_TEXT, CORVIK_DEFINE_INT32, CORVIK_DEFINE_DOUBLE,
                    CORVIK_DEFINE_TIME)

std::unique_ptr<NativeScoreList> NativeScoreList::MakeScoreList(void* pointer) {
    return std::make_unique<NativeScoreList>(pointer);
}

NativeScoreList::NativeScoreList(void* pointer) : DisposableNativeObject(pointer, true, &DestroyList) {}

std::uint64_t NativeScoreList::Count() const {
    if (!lengthGot_) {
        length_ = GetSize();
        lengthGot_ = true;
    }
    return length_;
}

std::uint64_t NativeScoreList::GetSize() const {
    std::uint64_t size = 0;
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageModelScoreListGetSize(NativePtr(), &size));
    return size;
}

std::unique_ptr<NativeScoreModel> NativeScoreList::RefElementAt(std::uint64_t index) const {
    void* record = nullptr;
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageModelScoreListRefElementAt(NativePtr(), &record, index));
    return NativeScoreModel::RefNativeScoreModel(record);
}

} // namespace Corvik::Storage::Model::Native
