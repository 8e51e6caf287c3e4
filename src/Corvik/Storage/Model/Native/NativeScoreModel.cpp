// The native twins of a score record and of a list of them.
#include "src/Corvik/Storage/Model/Native/NativeScoreModel.h"

#include "src/Common/Util/DatetimeUtil.h"
#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Util/ExitCodeUtil.h"
#include "src/Corvik/Util/NativeFieldUtil.h"

namespace Corvik::Storage::Model::Native {

using Binding::BindingC;
using Common::Util::DatetimeUtil;
using Util::ExitCodeUtil;
using Util::NativeFieldUtil;

namespace {

// Gives C++ access to native score records and lists through status-checked binding calls. The
// record accessors are generated from the field list CORVIK_SCORE_FIELDS, so the method names and
// the binding functions they call come from the same entries. Lists own their handle and hand out
// borrowed record wrappers, while separately made or adopted records are owned. The two destroy
// functions here are passed to the base class, which takes them along with the ownership flag.
void DestroyRecord(void** slot) {
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageModelScoreDestroy(slot));
}
void DestroyList(void** slot) {
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageModelScoreListDestroy(slot));
}

} // namespace

NativeScoreModel::NativeScoreModel(void* pointer, bool isEnabledDispose)
    : DisposableNativeObject(pointer, isEnabledDispose, &DestroyRecord) {}

std::unique_ptr<NativeScoreModel> NativeScoreModel::MakeNativeScoreModel() {
    void* slot = nullptr;
    // The status is checked before the wrapper is made, so a failed create never yields a record
    // object.
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageModelScoreCreate(&slot));
    return std::make_unique<NativeScoreModel>(slot, true);
}

std::unique_ptr<NativeScoreModel> NativeScoreModel::MakeNativeScoreModel(void* pointer) {
    return std::make_unique<NativeScoreModel>(pointer, true);
}

std::unique_ptr<NativeScoreModel> NativeScoreModel::RefNativeScoreModel(void* pointer) {
    // The false flag marks the record as not owned; the destroy function is still passed by the
    // constructor but isn't meant to run for it.
    return std::make_unique<NativeScoreModel>(pointer, false);
}

// Name is pasted into both the method and the binding function: ID produces ID() calling
// StorageModelScoreGetID and SetID() calling StorageModelScoreSetID. A field therefore needs a
// binding pair with exactly matching names.
#define CORVIK_DEFINE_VALUE(Name, type)                                                                      \
    type NativeScoreModel::Name() const {                                                                    \
        return NativeFieldUtil::GetValue<type>(BindingC::StorageModelScoreGet##Name, NativePtr());           \
    }                                                                                                        \
    void NativeScoreModel::Set##Name(const type& value) const {                                              \
        NativeFieldUtil::SetValue(BindingC::StorageModelScoreSet##Name, NativePtr(), value);                 \
    }
// The column argument is unused here; it is accepted because the field list passes a name and a
// column for each entry.
#define CORVIK_DEFINE_INT64(Name, column) CORVIK_DEFINE_VALUE(Name, std::int64_t)
#define CORVIK_DEFINE_INT32(Name, column) CORVIK_DEFINE_VALUE(Name, std::int32_t)
#define CORVIK_DEFINE_DOUBLE(Name, column) CORVIK_DEFINE_VALUE(Name, double)
// Texts need their own macro because they go through GetText and SetText instead of the plain
// value helpers.
#define CORVIK_DEFINE_TEXT(Name, column)                                                                     \
    std::string NativeScoreModel::Name() const {                                                             \
        return NativeFieldUtil::GetText(BindingC::StorageModelScoreGet##Name, NativePtr());                  \
    }                                                                                                        \
    void NativeScoreModel::Set##Name(const std::string& value) const {                                       \
        NativeFieldUtil::SetText(BindingC::StorageModelScoreSet##Name, NativePtr(), value);                  \
    }
// Times cross the native boundary as SQL-format text. The getter parses that text and then passes
// the result through ToLocalDatetime; the setter formats the value before storing it.
#define CORVIK_DEFINE_TIME(Name, column)                                                                     \
    Common::Util::DateTimeOffset NativeScoreModel::Name() const {                                            \
        return DatetimeUtil::ToLocalDatetime(DatetimeUtil::ParseSQLFormatToDateTime(                         \
            NativeFieldUtil::GetText(BindingC::StorageModelScoreGet##Name, NativePtr())));                   \
    }                                                                                                        \
    void NativeScoreModel::Set##Name(const Common::Util::DateTimeOffset& value) const {                      \
        NativeFieldUtil::SetText(BindingC::StorageModelScoreSet##Name, NativePtr(),                          \
                                 DatetimeUtil::ToSQLFormat(value));                                          \
    }

// The argument position selects the kind: int64, text, int32, double, time. The order must match
// the header's expansion, or definitions and declarations would differ in type.
CORVIK_SCORE_FIELDS(CORVIK_DEFINE_INT64, CORVIK_DEFINE_TEXT, CORVIK_DEFINE_INT32, CORVIK_DEFINE_DOUBLE,
                    CORVIK_DEFINE_TIME)

std::unique_ptr<NativeScoreList> NativeScoreList::MakeScoreList(void* pointer) {
    return std::make_unique<NativeScoreList>(pointer);
}

NativeScoreList::NativeScoreList(void* pointer) : DisposableNativeObject(pointer, true, &DestroyList) {}

std::uint64_t NativeScoreList::Count() const {
    // The flag, not a zero length, marks the count as known, so an empty list is also asked just
    // once. If GetSize throws, the flag stays false and the next call asks again.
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
    // The index isn't checked here; a failing native status is what raises the error. The returned
    // wrapper borrows its record, so the list has to outlive it.
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageModelScoreListRefElementAt(NativePtr(), &record, index));
    return NativeScoreModel::RefNativeScoreModel(record);
}

} // namespace Corvik::Storage::Model::Native
