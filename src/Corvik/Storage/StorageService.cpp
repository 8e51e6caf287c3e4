// The handle of one libCorvik database.
#include "src/Corvik/Storage/StorageService.h"

#include "src/Common/Native/StringExtension.h"
#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Model/BytesWrapper.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

namespace Corvik::Storage {

using Binding::BindingC;
using Common::Native::StringExtension;
using Util::ExitCodeUtil;

namespace {

// Forwards key-value and score operations to libCorvik through the handle that the constructor
// fills in. Text arguments are turned into C strings held in locals, so their pointers stay valid
// during the native call. Statuses pass through ThrowIfFailed, so a negative one leaves the method
// as an exception before any result is read. Larger results arrive through an out pointer and are
// converted to C++ values before returning. KVInit and ScoresInit create the tables, so on a new
// database they must run before the operations that use those tables.
void DestroyStore(void** slot) {
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageStorageServiceDestroy(slot));
}

using QueryEntry = decltype(BindingC::StorageStorageServiceGetScoresByChartIDOrderByScoreDesc);

// Shared body of the three chart queries, which differ only in the entry they pass. QueryEntry is
// the type of one of those entries, so the others must keep the same signature.
std::vector<Model::ScoreModel> Query(const QueryEntry& entry, void* store, std::string_view chartId,
                                     std::int64_t skip, std::int64_t limit) {
    const auto id = StringExtension::CStr(chartId);
    void* list = nullptr;
    ExitCodeUtil::ThrowIfFailed(entry(store, &list, id.data(), skip, limit));
    auto wrapper = Model::Native::NativeScoreList::MakeScoreList(list);
    auto result = Model::ModelExtension::ToManagedList(*wrapper);
    // Must follow the conversion, which still reads the native list.
    wrapper->Dispose();
    return result;
}

} // namespace

// The base starts with a null handle, and the native create writes the real one through PtrSlot().
// DestroyStore is given to the base as the matching release function.
StorageService::StorageService(std::string_view path) : DisposableNativeObject(nullptr, true, &DestroyStore) {
    const auto bytes = StringExtension::CStr(path);
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageStorageServiceCreate(PtrSlot(), bytes.data()));
}

void StorageService::KVInit() {
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageStorageServiceKVInit(Ptr()));
}

void StorageService::ScoresInit() {
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageStorageServiceScoresInit(Ptr()));
}

std::string StorageService::KVGet(std::string_view key) {
    const auto keyBytes = StringExtension::CStr(key);
    void* envelope = nullptr;
    // A missing key comes back as status -10001 and throws here, before the envelope is touched.
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageStorageServiceKVGet(Ptr(), &envelope, keyBytes.data()));
    return Corvik::Model::BytesWrapper::TakeString(envelope);
}

void StorageService::KVSet(std::string_view key, std::string_view value) {
    const auto keyBytes = StringExtension::CStr(key);
    const auto valueBytes = StringExtension::CStr(value);
    ExitCodeUtil::ThrowIfFailed(
        BindingC::StorageStorageServiceKVSet(Ptr(), keyBytes.data(), valueBytes.data()));
}

void StorageService::KVDel(std::string_view key) {
    const auto keyBytes = StringExtension::CStr(key);
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageStorageServiceKVDel(Ptr(), keyBytes.data()));
}

std::int64_t StorageService::KVDelByKeyLike(std::string_view pattern) {
    const auto bytes = StringExtension::CStr(pattern);
    // One number serves as both count and status: 3 is returned as three removed keys, 0 means
    // nothing matched and does not throw, and a negative value throws.
    const std::int64_t removed = BindingC::StorageStorageServiceKVDelByKeyLike(Ptr(), bytes.data());
    ExitCodeUtil::ThrowIfFailed(removed);
    return removed;
}

// The insert runs on a temporary native record, and Read copies the stored row, with its new ID,
// back into s. If the insert fails, Read is not reached.
void StorageService::AddScore(Model::ScoreModel& s) {
    auto record = s.ToNativeScoreModel();
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageStorageServiceAddScore(Ptr(), record->NativePtr()));
    s.Read(*record);
    record->Dispose();
}

// Uses the caller's record directly, so there is no copy back, and disposing of the record stays
// with the caller.
void StorageService::AddScore(const Model::Native::NativeScoreModel& s) {
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageStorageServiceAddScore(Ptr(), s.NativePtr()));
}

// Same round trip as AddScore: convert, call, read back, then dispose. Read has to come before
// Dispose because it takes its values from the record.
void StorageService::UpdateScoreById(Model::ScoreModel& s) {
    auto record = s.ToNativeScoreModel();
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageStorageServiceUpdateScoreById(Ptr(), record->NativePtr()));
    s.Read(*record);
    record->Dispose();
}

void StorageService::UpdateScoreById(const Model::Native::NativeScoreModel& s) {
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageStorageServiceUpdateScoreById(Ptr(), s.NativePtr()));
}

Model::ScoreModel StorageService::GetScoreByID(std::int64_t id) {
    void* record = nullptr;
    ExitCodeUtil::ThrowIfFailed(BindingC::StorageStorageServiceGetScoreByID(Ptr(), &record, id));
    auto wrapper = Model::Native::NativeScoreModel::MakeNativeScoreModel(record);
    // Builds the model while the wrapper still holds the native record; the wrapper is disposed
    // only afterwards.
    Model::ScoreModel score(*wrapper);
    wrapper->Dispose();
    return score;
}

std::vector<Model::ScoreModel>
StorageService::GetScoresByChartIDOrderByCreatedAtDesc(std::string_view chartId, std::int64_t skip,
                                                       std::int64_t limit) {
    return Query(BindingC::StorageStorageServiceGetScoresByChartIDOrderByCreatedAtDesc, Ptr(), chartId, skip,
                 limit);
}

std::vector<Model::ScoreModel> StorageService::GetScoresByChartIDOrderByPlayedAtDesc(std::string_view chartId,
                                                                                     std::int64_t skip,
                                                                                     std::int64_t limit) {
    return Query(BindingC::StorageStorageServiceGetScoresByChartIDOrderByPlayedAtDesc, Ptr(), chartId, skip,
                 limit);
}

std::vector<Model::ScoreModel> StorageService::GetScoresByChartIDOrderByScoreDesc(std::string_view chartId,
                                                                                  std::int64_t skip,
                                                                                  std::int64_t limit) {
    return Query(BindingC::StorageStorageServiceGetScoresByChartIDOrderByScoreDesc, Ptr(), chartId, skip,
                 limit);
}

} // namespace Corvik::Storage
