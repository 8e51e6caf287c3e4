// The score table: insert, update by id, lookup by id and the per-chart paged queries.
#include "native/corvik/store/StorageService.h"

#include <ctime>

using namespace Corvik::Native;

namespace {

// Moves score records between memory and the scores table. The column names, the INSERT and UPDATE
// texts, the binding and the row reading all expand CORVIK_SCORE_FIELDS, so they share one order,
// and a new field has to be added both there and in kSchema. Add and update work on a copy of the
// record's values, write it under the lock, then read the stored row back into the record. The
// three chart queries share one paging routine that fills a list. ScoresInit must have created the
// table before the other calls are used.
#define CORVIK_SCORE_COLUMN_NAME(Name, column) #column,
// Objects at namespace scope are initialised from top to bottom, so this must stay above the SQL
// strings that Join builds from it.
const std::vector<std::string> kColumns = {
    CORVIK_SCORE_FIELDS(CORVIK_SCORE_COLUMN_NAME, CORVIK_SCORE_COLUMN_NAME, CORVIK_SCORE_COLUMN_NAME,
                        CORVIK_SCORE_COLUMN_NAME, CORVIK_SCORE_COLUMN_NAME)};
#undef CORVIK_SCORE_COLUMN_NAME

// The separator goes before each item except the first, giving "a, b, c" for three columns. item
// is a plain function pointer, so a lambda passed here cannot capture anything.
std::string Join(const std::string& separator, std::string (*item)(size_t)) {
    std::string out;
    for (size_t i = 0; i < kColumns.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += item(i);
    }
    return out;
}

// Database caches statements by the address of their SQL text. These strings are constant and live
// until exit, so their c_str() is a stable cache key; a temporary string would not be.
const std::string kColumnList = Join(", ", [](size_t i) { return kColumns[i]; });
// Placeholders count from 1 while i counts from 0, so three columns would give "?1, ?2, ?3".
const std::string kInsert =
    "INSERT INTO scores (" + kColumnList + ") VALUES (" +
    Join(", ", [](size_t i) { return std::string("?").append(std::to_string(i + 1)); }) + ")";
// Parameter 1 is the id, so "id = ?1" leaves it as it is.
const std::string kUpdate =
    "UPDATE scores SET " + Join(", ", [](size_t i) { return kColumns[i] + " = ?" + std::to_string(i + 1); }) +
    " WHERE id = ?1";
const std::string kSelectById = "SELECT " + kColumnList + " FROM scores WHERE id = ?1";
const std::string kCreatedAtById = "SELECT created_at FROM scores WHERE id = ?1";
// The id settles the order of rows created in the same second, so pages of an unchanged table
// neither repeat nor miss a row. Parameter 2 is the offset and 3 the limit: 20 and 10 return the
// 21st to 30th rows.
const std::string kByCreatedAt = "SELECT " + kColumnList +
                                 " FROM scores WHERE chart_id = ?1 ORDER BY created_at DESC, id DESC "
                                 "LIMIT ?3 OFFSET ?2";
const std::string kByPlayedAt = "SELECT " + kColumnList +
                                " FROM scores WHERE chart_id = ?1 ORDER BY played_at DESC, id DESC "
                                "LIMIT ?3 OFFSET ?2";
// Equal scores rank the earlier record first.
const std::string kByScore =
    "SELECT " + kColumnList +
    " FROM scores WHERE chart_id = ?1 ORDER BY score DESC, id ASC LIMIT ?3 OFFSET ?2";

// Times are year-first text, so comparing them as text also orders them by time, which the queries
// rely on. Each index matches the filter and order of one chart query, so SQLite can read a page
// without sorting. IF NOT EXISTS leaves an existing table as it is; a column added here does not
// appear in files that already have the table.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS scores (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    username TEXT NOT NULL DEFAULT '',
    user_id TEXT NOT NULL DEFAULT '',
    chart_id TEXT NOT NULL DEFAULT '',
    chart_hash TEXT NOT NULL DEFAULT '',
    chart_env TEXT NOT NULL DEFAULT '',
    game_version TEXT NOT NULL DEFAULT '',
    modifiers TEXT NOT NULL DEFAULT '',
    grade TEXT NOT NULL DEFAULT '',
    score INTEGER NOT NULL DEFAULT 0,
    score_accuracy REAL NOT NULL DEFAULT 0,
    score_exact_count INTEGER NOT NULL DEFAULT 0,
    score_perfect_count INTEGER NOT NULL DEFAULT 0,
    score_great_count INTEGER NOT NULL DEFAULT 0,
    score_good_count INTEGER NOT NULL DEFAULT 0,
    score_bad_count INTEGER NOT NULL DEFAULT 0,
    score_miss_count INTEGER NOT NULL DEFAULT 0,
    score_fracture_exact_count INTEGER NOT NULL DEFAULT 0,
    score_fracture_miss_count INTEGER NOT NULL DEFAULT 0,
    played_at TEXT NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    input_data TEXT NOT NULL DEFAULT '',
    extra_info TEXT NOT NULL DEFAULT '',
    online_id TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS scores_by_chart_score ON scores (chart_id, score DESC, id);
CREATE INDEX IF NOT EXISTS scores_by_chart_created ON scores (chart_id, created_at DESC, id DESC);
CREATE INDEX IF NOT EXISTS scores_by_chart_played ON scores (chart_id, played_at DESC, id DESC);
)sql";

// Binds every field in column order as parameters 1..n; the id as null when the store assigns it.
void BindAll(Statement& statement, const ScoreValues& v, bool withId) {
    // One counter runs through all the fields, which ties parameter n to the nth entry of
    // kColumns.
    int i = 1;
// This group is treated as the id. A null for an INTEGER PRIMARY KEY makes SQLite assign the next
// id; any other 64-bit field placed in this group would also be bound as null on insert.
#define CORVIK_BIND_INT64(Name, column)                                                                      \
    if (withId) {                                                                                            \
        statement.Bind(i++, v.Name);                                                                         \
    } else {                                                                                                 \
        statement.BindNull(i++);                                                                             \
    }
// The cast picks the overload: an int32_t converts equally well to int64_t and double, so the call
// would be ambiguous without it.
#define CORVIK_BIND_INT32(Name, column) statement.Bind(i++, static_cast<int64_t>(v.Name));
#define CORVIK_BIND_VALUE(Name, column) statement.Bind(i++, v.Name);
    CORVIK_SCORE_FIELDS(CORVIK_BIND_INT64, CORVIK_BIND_VALUE, CORVIK_BIND_INT32, CORVIK_BIND_VALUE,
                        CORVIK_BIND_VALUE)
#undef CORVIK_BIND_INT64
#undef CORVIK_BIND_INT32
#undef CORVIK_BIND_VALUE
}

ScoreValues ReadRow(const Statement& statement) {
    ScoreValues v;
    // Result columns count from 0, unlike parameters. The statement must select kColumnList, since
    // values are taken by position and not by name.
    int i = 0;
#define CORVIK_READ_INT64(Name, column) v.Name = statement.Int64(i++);
#define CORVIK_READ_INT32(Name, column) v.Name = static_cast<int32_t>(statement.Int64(i++));
#define CORVIK_READ_DOUBLE(Name, column) v.Name = statement.Double(i++);
#define CORVIK_READ_TEXT(Name, column) v.Name = statement.Text(i++);
    CORVIK_SCORE_FIELDS(CORVIK_READ_INT64, CORVIK_READ_TEXT, CORVIK_READ_INT32, CORVIK_READ_DOUBLE,
                        CORVIK_READ_TEXT)
#undef CORVIK_READ_INT64
#undef CORVIK_READ_INT32
#undef CORVIK_READ_DOUBLE
#undef CORVIK_READ_TEXT
    return v;
}

// The stored row of id; false when there is none.
bool ReadById(Database& db, int64_t id, ScoreValues& out) {
    // The caller must already hold the lock; taking it here would deadlock add and update, which
    // call this while holding it.
    auto select = db.Prepare(kSelectById.c_str());
    select.Bind(1, id);
    if (!select.Step()) {
        return false;
    }
    // Written only when a row was found, so a failed lookup leaves out unchanged.
    out = ReadRow(select);
    return true;
}

// An empty played time becomes the current UTC time. Other layouts are refused because the
// played-time query sorts the column as text.
void CheckPlayedAt(ScoreValues& v) {
    if (v.PlayedAt.empty()) {
        v.PlayedAt = NowUtc();
    } else if (!IsStoredTime(v.PlayedAt)) {
        Fail(CORVIK_E_INVALID_ARGUMENT, "played time \"" + v.PlayedAt + "\" is not \"yyyy-MM-dd HH:mm:ss\"");
    }
}

// sql must be one of the constants above: its address becomes the cache key, and its parameters
// must be chart, offset and limit in that order.
int64_t Query(CorvikHandle store, CorvikHandle* list, const char* chartId, int64_t skip, int64_t limit,
              const std::string& sql) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        Out(list, "list");
        // SQLite would read a negative LIMIT as no limit and a negative OFFSET as 0, so both are
        // refused. A limit of 0 is accepted and gives an empty list.
        if (skip < 0 || limit < 0) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "negative skip or limit");
        }
        auto result = std::make_unique<ScoreList>();
        {
            // The block resets the statement and then releases the lock before the list is handed
            // out.
            auto lock = db.Lock();
            auto select = db.Prepare(sql.c_str());
            select.Bind(1, TextIn(chartId));
            select.Bind(2, skip);
            select.Bind(3, limit);
            while (select.Step()) {
                // The true sets inList, which stops a borrowed element from being destroyed apart
                // from its list.
                result->records.push_back(std::make_unique<ScoreRecord>(ReadRow(select), true));
            }
        }
        // A chart without scores gives an empty list, not an error.
        Emit(list, std::move(result));
    });
}

} // namespace

namespace Corvik::Native {

// Tests the layout position by position; it does not check that the digits form a real date.
bool IsStoredTime(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss
    static constexpr std::string_view shape = "dddd-dd-dd dd:dd:dd";
    // Makes the loop's indexing valid, as it reads text[0] to text[18].
    if (text.size() < shape.size()) {
        return false;
    }
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A 'd' in the shape asks for a digit; any other character must match exactly.
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) {
            return false;
        }
    }
    const auto fraction = text.substr(shape.size());
    if (fraction.empty()) {
        return true;
    }
    // The point plus 1 to 6 digits is 2 to 7 characters: ".5" and ".123456" fit, "." and
    // ".1234567" do not.
    if (fraction[0] != '.' || fraction.size() < 2 || fraction.size() > 7) {
        return false;
    }
    for (char c : fraction.substr(1)) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::string NowUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the local struct instead of a buffer shared by threads.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

} // namespace Corvik::Native

int64_t CorvikStorageStorageServiceScoresInit(CorvikHandle store) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        auto lock = db.Lock();
        db.Execute(kSchema);
    });
}

int64_t CorvikStorageStorageServiceAddScore(CorvikHandle store, CorvikHandle record) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        auto& target = Expect<ScoreRecord>(record);
        ScoreValues v = target.values;
        CheckPlayedAt(v);
        // One reading of the clock sets both times, so they are equal on a new row, whatever the
        // caller had put in them.
        v.CreatedAt = v.UpdatedAt = NowUtc();
        auto lock = db.Lock();
        {
            auto insert = db.Prepare(kInsert.c_str());
            // The record's own id is ignored, so adding the same record twice makes two rows.
            BindAll(insert, v, false);
            insert.Run();
        }
        // The last insert id belongs to the connection, so the lock must be held from the insert
        // to this point. Reading the row back gives the record its new id and times.
        if (!ReadById(db, db.LastInsertId(), target.values)) {
            Fail(CORVIK_E_DATABASE, "the inserted score row is missing");
        }
    });
}

int64_t CorvikStorageStorageServiceUpdateScoreById(CorvikHandle store, CorvikHandle record) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        auto& target = Expect<ScoreRecord>(record);
        ScoreValues v = target.values;
        CheckPlayedAt(v);
        auto lock = db.Lock();
        {
            auto created = db.Prepare(kCreatedAtById.c_str());
            created.Bind(1, v.ID);
            // An UPDATE that matches no row still succeeds in SQLite, so an unknown id has to be
            // caught here. The block then ends the select before the update starts.
            if (!created.Step()) {
                Fail(CORVIK_E_NOT_FOUND, "no score with id " + std::to_string(v.ID));
            }
            // The creation time belongs to the row, not to the caller.
            v.CreatedAt = created.Text(0);
        }
        v.UpdatedAt = NowUtc();
        {
            auto update = db.Prepare(kUpdate.c_str());
            // Parameter 1 now carries the id, which the WHERE clause uses to find the row.
            BindAll(update, v, true);
            update.Run();
        }
        if (!ReadById(db, v.ID, target.values)) {
            Fail(CORVIK_E_DATABASE, "the updated score row is missing");
        }
    });
}

int64_t CorvikStorageStorageServiceGetScoreByID(CorvikHandle store, CorvikHandle* record, int64_t id) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        Out(record, "record");
        // The row is read into a record owned here, so nothing is handed out when the id is
        // missing.
        auto result = std::make_unique<ScoreRecord>();
        {
            auto lock = db.Lock();
            if (!ReadById(db, id, result->values)) {
                Fail(CORVIK_E_NOT_FOUND, "no score with id " + std::to_string(id));
            }
        }
        Emit(record, std::move(result));
    });
}

int64_t CorvikStorageStorageServiceGetScoresByChartIDOrderByCreatedAtDesc(CorvikHandle store,
                                                                          CorvikHandle* list,
                                                                          const char* chartId, int64_t skip,
                                                                          int64_t limit) {
    return Query(store, list, chartId, skip, limit, kByCreatedAt);
}

int64_t CorvikStorageStorageServiceGetScoresByChartIDOrderByPlayedAtDesc(CorvikHandle store,
                                                                         CorvikHandle* list,
                                                                         const char* chartId, int64_t skip,
                                                                         int64_t limit) {
    return Query(store, list, chartId, skip, limit, kByPlayedAt);
}

// With skip 0 and limit 1 this gives the chart's best score, or the one with the lower id when two
// are equal.
int64_t CorvikStorageStorageServiceGetScoresByChartIDOrderByScoreDesc(CorvikHandle store, CorvikHandle* list,
                                                                      const char* chartId, int64_t skip,
                                                                      int64_t limit) {
    return Query(store, list, chartId, skip, limit, kByScore);
}
