// The native objects of the local databases: the store handle, score records and score lists.
#pragma once

#include "native/corvik/api/CorvikStorage.h"
#include "native/corvik/store/Database.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvik::Native {

// One open database.
class StorageService : public Object {
public:
    static constexpr Kind kKind = Kind::StorageService;
    explicit StorageService(const std::string& path) : Object(kKind), database_(path) {}
    Database& Db() { return database_; }

private:
    Database database_;
};

#define CORVIK_SCORE_MEMBER_INT64(Name, column) int64_t Name = 0;
#define CORVIK_SCORE_MEMBER_INT32(Name, column) int32_t Name = 0;
#define CORVIK_SCORE_MEMBER_DOUBLE(Name, column) double Name = 0;
#define CORVIK_SCORE_MEMBER_TEXT(Name, column) std::string Name;

// The values of one score row.
struct ScoreValues {
    CORVIK_SCORE_FIELDS(CORVIK_SCORE_MEMBER_INT64, CORVIK_SCORE_MEMBER_TEXT, CORVIK_SCORE_MEMBER_INT32,
                        CORVIK_SCORE_MEMBER_DOUBLE, CORVIK_SCORE_MEMBER_TEXT)
};

// One score record; an element of a list is borrowed and cannot be destroyed on its own.
class ScoreRecord : public Object {
public:
    static constexpr Kind kKind = Kind::ScoreRecord;
    ScoreRecord() : Object(kKind) {}
    explicit ScoreRecord(ScoreValues values, bool inList = false)
        : Object(kKind), values(std::move(values)), inList(inList) {}

    ScoreValues values;
    const bool inList = false;
};

// The records returned by one chart query.
class ScoreList : public Object {
public:
    static constexpr Kind kKind = Kind::ScoreList;
    ScoreList() : Object(kKind) {}

    std::vector<std::unique_ptr<ScoreRecord>> records;
};

// True when text is a UTC time "yyyy-MM-dd HH:mm:ss", optionally with 1 to 6 fraction digits.
bool IsStoredTime(std::string_view text);
// The current UTC time "yyyy-MM-dd HH:mm:ss".
std::string NowUtc();

} // namespace Corvik::Native
