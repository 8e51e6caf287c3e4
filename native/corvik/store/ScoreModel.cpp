// Score records and score lists: creation, destruction, field access and list elements.
#include "native/corvik/store/StorageService.h"

using namespace Corvik::Native;

// Gives callers access by handle to score records and to the lists that chart queries fill. The
// field getters and setters are generated from CORVIK_SCORE_FIELDS and work on the record in
// memory, without the database or its lock; a change reaches the table only when the record is
// passed to the store's add or update call. A list owns its elements, and callers can take either
// an independent copy of one or a borrowed handle that ends with the list.
int64_t CorvikStorageModelScoreCreate(CorvikHandle* slot) {
    return Guard([&] {
        Out(slot, "slot");
        Emit(slot, std::make_unique<ScoreRecord>());
    });
}

int64_t CorvikStorageModelScoreDestroy(CorvikHandle* slot) {
    return Guard([&] {
        Out(slot, "slot");
        // The null test comes first, so an empty slot goes straight to DestroyInSlot. An element
        // is held by its list's unique_ptr; deleting it here would make the list delete it a
        // second time.
        if (*slot != nullptr && Expect<ScoreRecord>(*slot).inList) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "a list element belongs to its list");
        }
        return DestroyInSlot<ScoreRecord>(slot);
    });
}

// Name is both the ScoreValues member and the end of the exported function names, so renaming a
// field in the list also renames its accessors.
#define CORVIK_DEFINE_SCORE_VALUE_FIELD(Name, type)                                                          \
    int64_t CorvikStorageModelScoreGet##Name(CorvikHandle record, type* value) {                             \
        return Guard([&] { *Out(value, "value") = Expect<ScoreRecord>(record).values.Name; });               \
    }                                                                                                        \
    int64_t CorvikStorageModelScoreSet##Name(CorvikHandle record, type value) {                              \
        return Guard([&] { Expect<ScoreRecord>(record).values.Name = value; });                              \
    }
// The field list supplies a name and a column; these adapters drop the column, which matters to
// the SQL, and add the C type.
#define CORVIK_DEFINE_SCORE_INT64_FIELD(Name, column) CORVIK_DEFINE_SCORE_VALUE_FIELD(Name, int64_t)
#define CORVIK_DEFINE_SCORE_INT32_FIELD(Name, column) CORVIK_DEFINE_SCORE_VALUE_FIELD(Name, int32_t)
#define CORVIK_DEFINE_SCORE_DOUBLE_FIELD(Name, column) CORVIK_DEFINE_SCORE_VALUE_FIELD(Name, double)
// The getter lends a pointer into the record's own string. It stops being valid when the field is
// set, when an add or update rewrites the record, or when the record is destroyed. The size leaves
// out the terminating null.
#define CORVIK_DEFINE_SCORE_TEXT_FIELD(Name, column)                                                         \
    int64_t CorvikStorageModelScoreGet##Name(CorvikHandle record, const char** value, uint64_t* size) {      \
        return Guard([&] {                                                                                   \
            const std::string& text = Expect<ScoreRecord>(record).values.Name;                               \
            *Out(value, "value") = text.c_str();                                                             \
            *Out(size, "size") = text.size();                                                                \
        });                                                                                                  \
    }                                                                                                        \
    int64_t CorvikStorageModelScoreSet##Name(CorvikHandle record, const char* value) {                       \
        return Guard([&] { Expect<ScoreRecord>(record).values.Name = std::string(TextIn(value)); });         \
    }

CORVIK_SCORE_FIELDS(CORVIK_DEFINE_SCORE_INT64_FIELD, CORVIK_DEFINE_SCORE_TEXT_FIELD,
                    CORVIK_DEFINE_SCORE_INT32_FIELD, CORVIK_DEFINE_SCORE_DOUBLE_FIELD,
                    CORVIK_DEFINE_SCORE_TEXT_FIELD)

namespace {

ScoreRecord& ElementAt(CorvikHandle list, uint64_t index) {
    auto& self = Expect<ScoreList>(list);
    // Valid indexes run from 0 to size - 1: index 3 of a list of 3 fails, and an empty list
    // rejects every index.
    if (index >= self.records.size()) {
        Fail(CORVIK_E_OUT_OF_RANGE,
             "index " + std::to_string(index) + " of a list of " + std::to_string(self.records.size()));
    }
    return *self.records[index];
}

} // namespace

int64_t CorvikStorageModelScoreListDestroy(CorvikHandle* slot) {
    return Guard([&] { return DestroyInSlot<ScoreList>(slot); });
}

int64_t CorvikStorageModelScoreListGetSize(CorvikHandle list, uint64_t* size) {
    return Guard([&] { *Out(size, "size") = Expect<ScoreList>(list).records.size(); });
}

int64_t CorvikStorageModelScoreListGetElementAt(CorvikHandle list, CorvikHandle* record, uint64_t index) {
    return Guard([&] {
        Out(record, "record");
        // Only the values are copied and inList stays false, so the caller owns this record and
        // can destroy it after the list is gone.
        Emit(record, std::make_unique<ScoreRecord>(ElementAt(list, index).values));
    });
}

// Lends the list's own element: a setter used on this handle changes the list, and ScoreDestroy
// refuses it.
int64_t CorvikStorageModelScoreListRefElementAt(CorvikHandle list, CorvikHandle* record, uint64_t index) {
    return Guard([&] {
        Out(record, "record");
        *record = static_cast<Object*>(&ElementAt(list, index));
    });
}
