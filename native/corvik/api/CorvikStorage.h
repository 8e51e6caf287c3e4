// libCorvik entry points of the local databases: the store handle, key-value table, score table and score
// records.
#pragma once

#include "native/corvik/api/CorvikBase.h"

// Opens or creates the database file at path (created with mode 0600, missing folders 0700).
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceCreate(CorvikHandle* slot, const char* path);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceDestroy(CorvikHandle* slot);

// Key-value table.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceKVInit(CorvikHandle store);
// The value as a new byte envelope owned by the caller; CORVIK_E_NOT_FOUND for a missing key.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceKVGet(CorvikHandle store,
                                                                    CorvikHandle* envelope, const char* key);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceKVSet(CorvikHandle store, const char* key,
                                                                    const char* value);
// Answers the number of keys removed (0 for a missing key).
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceKVDel(CorvikHandle store, const char* key);
// Removes the keys matching an SQL LIKE pattern ('%' any run, '_' one character, '\' escapes the
// next character), compared case-sensitively; answers the number removed.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceKVDelByKeyLike(CorvikHandle store,
                                                                             const char* pattern);

// Score table.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceScoresInit(CorvikHandle store);
// Inserts the record as a new row; the record receives the row's id and time stamps.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceAddScore(CorvikHandle store,
                                                                       CorvikHandle record);
// Replaces the row of the record's id (CORVIK_E_NOT_FOUND when there is none); the record
// receives the stored row.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceUpdateScoreById(CorvikHandle store,
                                                                              CorvikHandle record);
// A new record owned by the caller; CORVIK_E_NOT_FOUND for an unknown id.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceGetScoreByID(CorvikHandle store,
                                                                           CorvikHandle* record, int64_t id);
// The rows of one chart as a new list owned by the caller, skip rows passed over, at most limit.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceGetScoresByChartIDOrderByCreatedAtDesc(
    CorvikHandle store, CorvikHandle* list, const char* chartId, int64_t skip, int64_t limit);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceGetScoresByChartIDOrderByPlayedAtDesc(
    CorvikHandle store, CorvikHandle* list, const char* chartId, int64_t skip, int64_t limit);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageStorageServiceGetScoresByChartIDOrderByScoreDesc(
    CorvikHandle store, CorvikHandle* list, const char* chartId, int64_t skip, int64_t limit);

// Score records.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelScoreCreate(CorvikHandle* slot);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelScoreDestroy(CorvikHandle* slot);

// The fields of a score record in declaration order: each kind macro receives the field name
// and its column in the score table. Times are UTC texts "yyyy-MM-dd HH:mm:ss".
#define CORVIK_SCORE_FIELDS(INT64, TEXT, INT32, DOUBLE, TIME)                                                \
    INT64(ID, id)                                                                                            \
    TEXT(Username, username)                                                                                 \
    TEXT(UserID, user_id)                                                                                    \
    TEXT(ChartID, chart_id)                                                                                  \
    TEXT(ChartHash, chart_hash)                                                                              \
    TEXT(ChartEnv, chart_env)                                                                                \
    TEXT(GameVersion, game_version)                                                                          \
    TEXT(Modifiers, modifiers)                                                                               \
    TEXT(Grade, grade)                                                                                       \
    INT32(Score, score)                                                                                      \
    DOUBLE(ScoreAccuracy, score_accuracy)                                                                    \
    INT32(ScoreExactCount, score_exact_count)                                                                \
    INT32(ScorePerfectCount, score_perfect_count)                                                            \
    INT32(ScoreGreatCount, score_great_count)                                                                \
    INT32(ScoreGoodCount, score_good_count)                                                                  \
    INT32(ScoreBadCount, score_bad_count)                                                                    \
    INT32(ScoreMissCount, score_miss_count)                                                                  \
    INT32(ScoreFractureExactCount, score_fracture_exact_count)                                               \
    INT32(ScoreFractureMissCount, score_fracture_miss_count)                                                 \
    TIME(PlayedAt, played_at)                                                                                \
    TIME(CreatedAt, created_at)                                                                              \
    TIME(UpdatedAt, updated_at)                                                                              \
    TEXT(InputData, input_data)                                                                              \
    TEXT(ExtraInfo, extra_info)                                                                              \
    TEXT(OnlineID, online_id)

// Get and Set of one field. Text getters hand out the record's own NUL-terminated copy and its
// size in bytes; it stays valid until the field is set again or the record is destroyed.
#define CORVIK_DECLARE_SCORE_VALUE_FIELD(Name, type)                                                         \
    CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelScoreGet##Name(CorvikHandle record, type* value);   \
    CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelScoreSet##Name(CorvikHandle record, type value);
#define CORVIK_DECLARE_SCORE_INT64_FIELD(Name, column) CORVIK_DECLARE_SCORE_VALUE_FIELD(Name, int64_t)
#define CORVIK_DECLARE_SCORE_INT32_FIELD(Name, column) CORVIK_DECLARE_SCORE_VALUE_FIELD(Name, int32_t)
#define CORVIK_DECLARE_SCORE_DOUBLE_FIELD(Name, column) CORVIK_DECLARE_SCORE_VALUE_FIELD(Name, double)
#define CORVIK_DECLARE_SCORE_TEXT_FIELD(Name, column)                                                        \
    CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelScoreGet##Name(CorvikHandle record,                 \
                                                                        const char** value, uint64_t* size); \
    CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelScoreSet##Name(CorvikHandle record,                 \
                                                                        const char* value);

CORVIK_SCORE_FIELDS(CORVIK_DECLARE_SCORE_INT64_FIELD, CORVIK_DECLARE_SCORE_TEXT_FIELD,
                    CORVIK_DECLARE_SCORE_INT32_FIELD, CORVIK_DECLARE_SCORE_DOUBLE_FIELD,
                    CORVIK_DECLARE_SCORE_TEXT_FIELD)

// Lists of score records returned by the chart queries.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelScoreListDestroy(CorvikHandle* slot);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelScoreListGetSize(CorvikHandle list, uint64_t* size);
// A new copy of the element, owned by the caller.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelScoreListGetElementAt(CorvikHandle list,
                                                                           CorvikHandle* record,
                                                                           uint64_t index);
// The element itself, borrowed from the list (valid while the list lives).
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStorageModelScoreListRefElementAt(CorvikHandle list,
                                                                           CorvikHandle* record,
                                                                           uint64_t index);
