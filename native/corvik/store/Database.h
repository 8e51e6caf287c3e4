// One SQLite connection of libCorvik: opening with safe file modes, a lock, cached statements.
#pragma once

#include "native/corvik/core/Boundary.h"

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Corvik::Native {

class Database;

// A cached prepared statement in use: bind parameters (1-based), step, read columns; the
// statement is reset and its bindings cleared when this goes out of scope.
class Statement {
public:
    Statement(Database& database, sqlite3_stmt* statement) : database_(database), statement_(statement) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, std::string_view text);
    void Bind(int index, int64_t value);
    void Bind(int index, double value);
    void BindNull(int index);
    void BindBlob(int index, std::string_view bytes);
    // Steps once: true while a row is available, false when done.
    bool Step();
    // Steps to the end of a statement that returns no rows.
    void Run();

    int64_t Int64(int column) const { return sqlite3_column_int64(statement_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    double Double(int column) const { return sqlite3_column_double(statement_, column); }
    std::string Text(int column) const;
    // The column's bytes (text or blob), valid until the next Step or the end of the statement.
    std::string_view Bytes(int column) const;

private:
    Database& database_;
    sqlite3_stmt* statement_;
};

// An open database file; every use holds Lock().
class Database {
public:
    // Opens or creates the file (mode 0600, missing parent folders 0700), in WAL mode.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }

    // Runs statements without parameters.
    void Execute(const char* sql);
    // The cached statement of sql (sql must be a string that lives as long as the program).
    Statement Prepare(const char* sql);
    int64_t Changes() const { return sqlite3_changes64(db_); }
    int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    // Whether a transaction begun by a statement is open.
    bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

    // Fails with CORVIK_E_DATABASE naming what was attempted and SQLite's message.
    [[noreturn]] void FailWith(int code, std::string_view what) const;

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

} // namespace Corvik::Native
