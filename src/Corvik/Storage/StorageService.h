// Corvik::Storage::StorageService: the handle of one libCorvik database (key-value and score tables).
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"
#include "src/Corvik/Storage/Model/ScoreModel.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Corvik::Storage {

// One open database file (SQLite in WAL mode, mode 0600). Every operation goes straight to the
// native store, which takes its own lock, so a store may be used from several threads. After
// Dispose every operation reaches the native side with a null handle and throws CorvikException.
class StorageService : public Common::Native::DisposableNativeObject {
public:
    // Opens or creates the database at path; CorvikException when it cannot.
    explicit StorageService(std::string_view path);

    // Create the key-value table, respectively the score table, when missing.
    void KVInit();
    void ScoresInit();

    // The value of key; EntityNotFoundException when there is none.
    std::string KVGet(std::string_view key);
    // Stores value under key, replacing an existing value.
    void KVSet(std::string_view key, std::string_view value);
    // Removes key (nothing happens for a missing key).
    void KVDel(std::string_view key);
    // Removes every key matching the SQL LIKE pattern ('%', '_', '\' escapes), letter case
    // significant; returns how many were removed.
    std::int64_t KVDelByKeyLike(std::string_view pattern);

    // Inserts a new row; s receives the stored row (its ID first of all).
    void AddScore(Model::ScoreModel& s);
    void AddScore(const Model::Native::NativeScoreModel& s);
    // Replaces the row of s.ID (EntityNotFoundException when there is none); s receives the stored row.
    void UpdateScoreById(Model::ScoreModel& s);
    void UpdateScoreById(const Model::Native::NativeScoreModel& s);
    // The row of id; EntityNotFoundException when there is none.
    Model::ScoreModel GetScoreByID(std::int64_t id);
    // The rows of one chart, newest created / newest played / highest score first (equal scores:
    // the earlier record first), skip rows passed over and at most limit returned.
    std::vector<Model::ScoreModel>
    GetScoresByChartIDOrderByCreatedAtDesc(std::string_view chartId, std::int64_t skip, std::int64_t limit);
    std::vector<Model::ScoreModel>
    GetScoresByChartIDOrderByPlayedAtDesc(std::string_view chartId, std::int64_t skip, std::int64_t limit);
    std::vector<Model::ScoreModel> GetScoresByChartIDOrderByScoreDesc(std::string_view chartId,
                                                                      std::int64_t skip, std::int64_t limit);
};

} // namespace Corvik::Storage
