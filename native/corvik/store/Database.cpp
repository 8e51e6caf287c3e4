// One SQLite connection of libCorvik.
#include "native/corvik/store/Database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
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

// SQL LIKE that tells letter case apart: '%' any run, '_' one code point, '\' escapes.
bool Like(const unsigned char* pattern, const unsigned char* text) {
    auto length = [](const unsigned char* p) {
        if (*p < 0x80)
            return 1;
        if ((*p & 0xE0) == 0xC0)
            return 2;
        if ((*p & 0xF0) == 0xE0)
            return 3;
        if ((*p & 0xF8) == 0xF0)
            return 4;
        return 1;
    };
    while (*pattern != 0) {
        if (*pattern == '%') {
            while (*pattern == '%') {
                ++pattern;
            }
            if (*pattern == 0) {
                return true;
            }
            for (const unsigned char* t = text;; t += length(t)) {
                if (Like(pattern, t)) {
                    return true;
                }
                if (*t == 0) {
                    return false;
                }
            }
        }
        if (*text == 0) {
            return false;
        }
        if (*pattern == '_') {
            pattern += length(pattern);
            text += length(text);
            continue;
        }
        if (*pattern == '\\' && pattern[1] != 0) {
            ++pattern;
        }
        const int n = length(pattern);
        if (std::memcmp(pattern, text, n) != 0) {
            return false;
        }
        pattern += n;
        text += n;
    }
    return *text == 0;
}

void LikeFunction(sqlite3_context* context, int, sqlite3_value** values) {
    const auto* text = sqlite3_value_text(values[0]);
    const auto* pattern = sqlite3_value_text(values[1]);
    if (text == nullptr || pattern == nullptr) {
        sqlite3_result_int(context, 0);
        return;
    }
    sqlite3_result_int(context, Like(pattern, text) ? 1 : 0);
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
