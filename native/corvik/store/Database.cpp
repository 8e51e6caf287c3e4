// One SQLite connection of libCorvik.
#include "native/corvik/store/Database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace Corvik::Native {

namespace {

// Creates the missing folders above path with mode 0700; existing ones are left as they are.
void MakeParentFolders(const std::filesystem::path& path) {
    const auto parent = path.parent_path();
    if (parent.empty()) {
        return;
    }
    std::vector<std::filesystem::path> missing;
    for (auto folder = parent; !folder.empty(); folder = folder.parent_path()) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                Fail(CORVIK_E_IO, "not a folder: " + folder.string());
            }
            break;
        }
        missing.push_back(folder);
        if (folder == folder.parent_path()) {
            break;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            Fail(CORVIK_E_IO, "cannot create " + it->string() + ": " + std::strerror(errno));
        }
    }
}

// Creates the database file with mode 0600 before SQLite opens it (its journal files take the
// same mode), and takes group and other access away from an existing one.
void PrepareFile(const std::string& path) {
    MakeParentFolders(path);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Fail(CORVIK_E_IO, "cannot open " + path + ": " + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
        ::close(fd);
        Fail(CORVIK_E_IO, "not a regular file: " + path);
    }
    if ((info.st_mode & 077) != 0) {
        ::fchmod(fd, info.st_mode & 0700);
    }
    ::close(fd);
}

// One unit of a key or pattern: the bytes of a complete UTF-8 sequence packed left-aligned, or a
// lone byte that starts none (continuation bytes are never zero, so the two never collide).
using Unit = std::uint32_t;

std::vector<Unit> Units(const unsigned char* bytes, std::size_t size) {
    std::vector<Unit> units;
    units.reserve(size);
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 1;
        if (length > size - i) {
            length = 1;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        }
        Unit unit = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            unit = unit << 8 | (k < length ? bytes[i + k] : 0u);
        }
        units.push_back(unit);
        i += length;
    }
    return units;
}

// A run of a pattern between two '%': units that must appear in a row, '_' matching any one.
struct Segment {
    std::vector<Unit> units;
    std::vector<bool> any;
    bool hasAny = false;

    std::size_t Size() const { return units.size(); }
    bool FitsAt(const std::vector<Unit>& text, std::size_t at) const {
        if (at > text.size() || text.size() - at < units.size()) {
            return false;
        }
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (!any[i] && units[i] != text[at + i]) {
                return false;
            }
        }
        return true;
    }
    // The first place at or after from where the segment fits wholly before end, or npos.
    // A segment of plain units is found by Knuth-Morris-Pratt in linear time; one with '_' is tried
    // place by place.
    std::size_t Find(const std::vector<Unit>& text, std::size_t from, std::size_t end) const {
        const std::size_t n = units.size();
        if (n == 0) {
            return from;
        }
        if (end < from || end - from < n) {
            return std::string::npos;
        }
        if (hasAny) {
            for (std::size_t at = from; at + n <= end; ++at) {
                if (FitsAt(text, at)) {
                    return at;
                }
            }
            return std::string::npos;
        }
        std::vector<std::size_t> border(n, 0);
        for (std::size_t i = 1, k = 0; i < n; ++i) {
            while (k > 0 && units[i] != units[k]) {
                k = border[k - 1];
            }
            if (units[i] == units[k]) {
                ++k;
            }
            border[i] = k;
        }
        for (std::size_t i = from, k = 0; i < end; ++i) {
            while (k > 0 && text[i] != units[k]) {
                k = border[k - 1];
            }
            if (text[i] == units[k]) {
                ++k;
            }
            if (k == n) {
                return i + 1 - n;
            }
        }
        return std::string::npos;
    }
};

// SQL LIKE that tells letter case apart: '%' any run, '_' one code point, '\' makes the next unit
// literal. Runs in time linear in key and pattern for patterns without '_' (and no worse than their
// product with it), without recursion, and never reads past either end whatever the bytes.
bool Like(const unsigned char* patternBytes, std::size_t patternSize, const unsigned char* textBytes,
          std::size_t textSize) {
    static constexpr Unit kPercent = Unit{'%'} << 24, kUnderscore = Unit{'_'} << 24,
                          kBackslash = Unit{'\\'} << 24;
    const auto pattern = Units(patternBytes, patternSize);
    const auto text = Units(textBytes, textSize);
    std::vector<Segment> segments(1);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        Unit unit = pattern[i];
        if (unit == kPercent) {
            segments.emplace_back();
            continue;
        }
        const bool any = unit == kUnderscore;
        if (unit == kBackslash && i + 1 < pattern.size()) {
            unit = pattern[++i];
        }
        segments.back().units.push_back(unit);
        segments.back().any.push_back(any);
        segments.back().hasAny = segments.back().hasAny || any;
    }
    const Segment& first = segments.front();
    if (segments.size() == 1) {
        return text.size() == first.Size() && first.FitsAt(text, 0);
    }
    const Segment& last = segments.back();
    if (text.size() < first.Size() + last.Size() || !first.FitsAt(text, 0) ||
        !last.FitsAt(text, text.size() - last.Size())) {
        return false;
    }
    // The middle runs in order, each at its first place: a later place never helps the rest.
    const std::size_t end = text.size() - last.Size();
    std::size_t at = first.Size();
    for (std::size_t s = 1; s + 1 < segments.size(); ++s) {
        const std::size_t found = segments[s].Find(text, at, end);
        if (found == std::string::npos) {
            return false;
        }
        at = found + segments[s].Size();
    }
    return true;
}

void LikeFunction(sqlite3_context* context, int, sqlite3_value** values) {
    const auto* text = sqlite3_value_text(values[0]);
    const auto* pattern = sqlite3_value_text(values[1]);
    if (text == nullptr || pattern == nullptr) {
        sqlite3_result_int(context, 0);
        return;
    }
    const auto textSize = static_cast<std::size_t>(sqlite3_value_bytes(values[0]));
    const auto patternSize = static_cast<std::size_t>(sqlite3_value_bytes(values[1]));
    try {
        sqlite3_result_int(context, Like(pattern, patternSize, text, textSize) ? 1 : 0);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    }
}

} // namespace

Statement::~Statement() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

void Statement::Bind(int index, std::string_view text) {
    const int code =
        sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK) {
        database_.FailWith(code, "binding a text");
    }
}

void Statement::Bind(int index, int64_t value) {
    const int code = sqlite3_bind_int64(statement_, index, value);
    if (code != SQLITE_OK) {
        database_.FailWith(code, "binding a number");
    }
}

void Statement::Bind(int index, double value) {
    const int code = sqlite3_bind_double(statement_, index, value);
    if (code != SQLITE_OK) {
        database_.FailWith(code, "binding a number");
    }
}

void Statement::BindNull(int index) {
    const int code = sqlite3_bind_null(statement_, index);
    if (code != SQLITE_OK) {
        database_.FailWith(code, "binding null");
    }
}

bool Statement::Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    database_.FailWith(code, "running a statement");
}

void Statement::Run() {
    while (Step()) {
    }
}

std::string_view Statement::Bytes(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    if (data == nullptr) {
        return {};
    }
    return std::string_view(data, static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

void Statement::BindBlob(int index, std::string_view bytes) {
    const int code = sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    if (code != SQLITE_OK) {
        database_.FailWith(code, "binding a parameter");
    }
}

std::string Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (text == nullptr) {
        return {};
    }
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

Database::Database(const std::string& path) {
    if (path.empty()) {
        Fail(CORVIK_E_INVALID_ARGUMENT, "empty database path");
    }
    PrepareFile(path);
    const int code = sqlite3_open_v2(
        path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        Fail(CORVIK_E_DATABASE, "cannot open " + path + ": " + message);
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        sqlite3_extended_result_codes(db_, 1);
        // WAL lets readers (the sqlite3 tool, a second connection) work beside the writer;
        // NORMAL synchronisation in WAL mode never corrupts, at worst loses the last commits
        // on power loss.
        Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
        const int created = sqlite3_create_function_v2(db_, "corvik_like", 2,
                                                       SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                                       nullptr, &LikeFunction, nullptr, nullptr, nullptr);
        if (created != SQLITE_OK) {
            FailWith(created, "registering corvik_like");
        }
    } catch (...) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

Database::~Database() {
    for (auto& [sql, statement] : statements_) {
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db_);
}

void Database::Execute(const char* sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        const std::string text = message != nullptr ? message : sqlite3_errstr(code);
        sqlite3_free(message);
        Fail(CORVIK_E_DATABASE, text);
    }
}

Statement Database::Prepare(const char* sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (code != SQLITE_OK) {
            FailWith(code, "preparing a statement");
        }
        found = statements_.emplace(sql, statement).first;
    }
    return Statement(*this, found->second);
}

void Database::FailWith(int code, std::string_view what) const {
    Fail(CORVIK_E_DATABASE,
         std::string(what) + ": " + sqlite3_errmsg(db_) + " (" + std::to_string(code) + ")");
}

} // namespace Corvik::Native
