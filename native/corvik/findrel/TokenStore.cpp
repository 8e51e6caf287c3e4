// The search-token tables of a store: tokens per named index, their postings, and write batches.
#include "native/corvik/findrel/TokenRecords.h"
#include "native/corvik/store/StorageService.h"

using namespace Corvik::Native;

namespace {

// Index names live in their own table so that tokens and postings carry a small integer; token
// content is compared byte for byte (BINARY), as the index asks for exact tokens.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS findrel_indexes (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS findrel_tokens (
    id INTEGER PRIMARY KEY,
    index_id INTEGER NOT NULL REFERENCES findrel_indexes (id),
    content TEXT NOT NULL,
    UNIQUE (index_id, content)
);
CREATE TABLE IF NOT EXISTS findrel_document_tokens (
    id INTEGER PRIMARY KEY,
    token_id INTEGER NOT NULL REFERENCES findrel_tokens (id),
    document_id TEXT NOT NULL,
    start_position INTEGER NOT NULL,
    end_position INTEGER NOT NULL
);
-- Covers the posting lookup, so that the postings of a token are read from one run of index pages.
CREATE INDEX IF NOT EXISTS findrel_document_tokens_by_token
    ON findrel_document_tokens (token_id, id, document_id, start_position, end_position);
)sql";

constexpr const char* kFindToken = "SELECT t.id, t.content FROM findrel_tokens t "
                                   "JOIN findrel_indexes i ON i.id = t.index_id "
                                   "WHERE i.name = ?1 AND t.content = ?2";
constexpr const char* kAddIndex =
    "INSERT INTO findrel_indexes (name) VALUES (?1) ON CONFLICT (name) DO NOTHING";
constexpr const char* kAddToken = "INSERT INTO findrel_tokens (index_id, content) "
                                  "SELECT id, ?2 FROM findrel_indexes WHERE name = ?1 "
                                  "ON CONFLICT (index_id, content) DO NOTHING";
constexpr const char* kTokenInIndex =
    "SELECT 1 FROM findrel_tokens t JOIN findrel_indexes i ON i.id = t.index_id "
    "WHERE t.id = ?2 AND i.name = ?1";
constexpr const char* kFindPostings = "SELECT id, token_id, document_id, start_position, end_position "
                                      "FROM findrel_document_tokens WHERE token_id = ?1 ORDER BY id";
// Inserts only when the token belongs to the named index.
constexpr const char* kAddPosting =
    "INSERT INTO findrel_document_tokens (token_id, document_id, start_position, end_position) "
    "SELECT t.id, ?3, ?4, ?5 FROM findrel_tokens t JOIN findrel_indexes i ON i.id = t.index_id "
    "WHERE t.id = ?2 AND i.name = ?1";

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The stored token; false when the index does not hold it.
bool FindToken(Database& db, std::string_view indexName, std::string_view content, TokenRecord& out) {
    auto select = db.Prepare(kFindToken);
    select.Bind(1, indexName);
    select.Bind(2, content);
    if (!select.Step()) {
        return false;
    }
    out.id = select.Int64(0);
    out.content = select.Text(1);
    return true;
}

} // namespace

int64_t CorvikFindrelTokensInit(CorvikHandle store) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        auto lock = db.Lock();
        db.Execute(kSchema);
    });
}

int64_t CorvikFindrelBeginBatch(CorvikHandle store) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        auto lock = db.Lock();
        db.Execute("BEGIN IMMEDIATE");
    });
}

int64_t CorvikFindrelEndBatch(CorvikHandle store, int32_t commit) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        auto lock = db.Lock();
        db.Execute(commit != 0 ? "COMMIT" : "ROLLBACK");
    });
}

int64_t CorvikFindrelSeal(CorvikHandle store) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        auto lock = db.Lock();
        db.Execute("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE; VACUUM;");
    });
}

int64_t CorvikStorageStorageServiceFindTokenByContent(CorvikHandle store, CorvikHandle* token,
                                                      const char* indexName, const char* content) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        Out(token, "token");
        auto record = std::make_unique<TokenRecord>();
        {
            auto lock = db.Lock();
            if (!FindToken(db, TextIn(indexName), TextIn(content), *record)) {
                Fail(CORVIK_E_NOT_FOUND,
                     "no token " + Quoted(TextIn(content)) + " in index " + Quoted(TextIn(indexName)));
            }
        }
        Emit(token, std::move(record));
    });
}

int64_t CorvikStorageStorageServiceAddToken(CorvikHandle store, CorvikHandle* token, const char* indexName,
                                            const char* content) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        Out(token, "token");
        const auto name = TextIn(indexName);
        const auto text = TextIn(content);
        auto record = std::make_unique<TokenRecord>();
        {
            auto lock = db.Lock();
            if (!FindToken(db, name, text, *record)) {
                auto addIndex = db.Prepare(kAddIndex);
                addIndex.Bind(1, name);
                addIndex.Run();
                auto addToken = db.Prepare(kAddToken);
                addToken.Bind(1, name);
                addToken.Bind(2, text);
                addToken.Run();
                record->id = db.LastInsertId();
                record->content = std::string(text);
            }
        }
        Emit(token, std::move(record));
    });
}

int64_t CorvikStorageStorageServiceFindDocumentTokenByTokenId(CorvikHandle store, CorvikHandle* list,
                                                              const char* indexName, int64_t tokenId) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        Out(list, "list");
        auto result = std::make_unique<DocumentTokenList>();
        {
            auto lock = db.Lock();
            auto member = db.Prepare(kTokenInIndex);
            member.Bind(1, TextIn(indexName));
            member.Bind(2, tokenId);
            // A token of another index has no postings here.
            if (member.Step()) {
                auto select = db.Prepare(kFindPostings);
                select.Bind(1, tokenId);
                while (select.Step()) {
                    DocumentTokenValues v;
                    v.id = select.Int64(0);
                    v.tokenId = select.Int64(1);
                    v.documentId = select.Text(2);
                    v.startPosition = static_cast<int32_t>(select.Int64(3));
                    v.endPosition = static_cast<int32_t>(select.Int64(4));
                    result->records.emplace_back(std::move(v), true);
                }
            }
        }
        Emit(list, std::move(result));
    });
}

int64_t CorvikStorageStorageServiceAddDocumentToken(CorvikHandle store, CorvikHandle* documentToken,
                                                    const char* indexName, int64_t tokenId,
                                                    const char* documentId, int32_t startPosition,
                                                    int32_t endPosition) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        Out(documentToken, "documentToken");
        DocumentTokenValues v;
        v.tokenId = tokenId;
        v.documentId = std::string(TextIn(documentId));
        v.startPosition = startPosition;
        v.endPosition = endPosition;
        {
            auto lock = db.Lock();
            auto insert = db.Prepare(kAddPosting);
            insert.Bind(1, TextIn(indexName));
            insert.Bind(2, tokenId);
            insert.Bind(3, std::string_view(v.documentId));
            insert.Bind(4, static_cast<int64_t>(startPosition));
            insert.Bind(5, static_cast<int64_t>(endPosition));
            insert.Run();
            if (db.Changes() == 0) {
                Fail(CORVIK_E_NOT_FOUND,
                     "token " + std::to_string(tokenId) + " is not in index " + Quoted(TextIn(indexName)));
            }
            v.id = db.LastInsertId();
        }
        Emit(documentToken, std::make_unique<DocumentTokenRecord>(std::move(v)));
    });
}
