// BenchSupport::Fts5TitleIndex and Latencies: an SQLite FTS5 table over document titles queried
// the fair way (rowids only, mapped to ids in memory), and per-query latency percentiles — the
// yardstick the search benchmarks compare against.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace BenchSupport {

// One searchable title.
struct TitleDocument {
    std::string id;
    std::string title;
};

// An FTS5 table over the titles, queried for any of the given words. The query reads only the
// rowid, mapped to the document id in memory (reading an UNINDEXED column would cost a
// content-table lookup per hit). The documents must outlive the index.
class Fts5TitleIndex {
public:
    Fts5TitleIndex(const std::filesystem::path& path, const std::vector<TitleDocument>& documents) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
            throw std::runtime_error("cannot open the FTS5 database");
        }
        Exec("CREATE VIRTUAL TABLE titles USING fts5(document_id UNINDEXED, title, tokenize = 'unicode61')");
        Exec("BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db_, "INSERT INTO titles (document_id, title, rowid) VALUES (?1, ?2, ?3)", -1,
                           &insert, nullptr);
        for (const auto& document : documents) {
            ids_.push_back(&document.id);
            sqlite3_bind_int64(insert, 3, static_cast<sqlite3_int64>(ids_.size()));
            sqlite3_bind_text(insert, 1, document.id.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, document.title.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Exec("COMMIT");
        sqlite3_prepare_v2(db_, "SELECT rowid FROM titles WHERE titles MATCH ?1", -1, &select_, nullptr);
    }
    ~Fts5TitleIndex() {
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }
    Fts5TitleIndex(const Fts5TitleIndex&) = delete;
    Fts5TitleIndex& operator=(const Fts5TitleIndex&) = delete;

    // The documents holding any of the words.
    std::size_t Search(const std::vector<std::string>& words) {
        std::string match;
        for (const auto& word : words) {
            match += (match.empty() ? "\"" : " OR \"") + word + "\"";
        }
        if (match.empty()) {
            return 0;
        }
        sqlite3_bind_text(select_, 1, match.c_str(), -1, SQLITE_TRANSIENT);
        found_.clear();
        while (sqlite3_step(select_) == SQLITE_ROW) {
            const auto rowid = static_cast<std::size_t>(sqlite3_column_int64(select_, 0));
            found_.push_back(ids_[rowid - 1]);
        }
        sqlite3_reset(select_);
        benchmark::DoNotOptimize(found_.data());
        return found_.size();
    }

private:
    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error != nullptr ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message);
        }
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    // Document ids by rowid - 1.
    std::vector<const std::string*> ids_;
    std::vector<const std::string*> found_;
};

// Per-query latencies in microseconds, for percentiles.
struct Latencies {
    std::vector<double> micros;
    template <typename F> void Time(F&& query) {
        const auto start = std::chrono::steady_clock::now();
        query();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    double Percentile(double p) {
        std::sort(micros.begin(), micros.end());
        return micros.empty()
                   ? 0
                   : micros[std::min(micros.size() - 1, static_cast<std::size_t>(p * micros.size()))];
    }
};

} // namespace BenchSupport
