// The search-token tables of a store: tokens per named index, their postings, and write batches.
#include "native/corvik/core/Envelope.h"
#include "native/corvik/findrel/TokenRecords.h"
#include "native/corvik/store/StorageService.h"

#include <optional>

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

// The UNIQUE constraints on index names and on (index_id, content) leave at most one matching row,
// so a single Step answers the lookup.
constexpr const char* kFindToken = "SELECT t.id, t.content FROM findrel_tokens t "
                                   "JOIN findrel_indexes i ON i.id = t.index_id "
                                   "WHERE i.name = ?1 AND t.content = ?2";
// A known name is skipped without an error, so this can run ahead of each new token without first
// checking for the index.
constexpr const char* kAddIndex =
    "INSERT INTO findrel_indexes (name) VALUES (?1) ON CONFLICT (name) DO NOTHING";
// The index id comes from the SELECT, so an unknown index name inserts nothing and raises no
// error. That is why kAddIndex has to run before it.
constexpr const char* kAddToken = "INSERT INTO findrel_tokens (index_id, content) "
                                  "SELECT id, ?2 FROM findrel_indexes WHERE name = ?1 "
                                  "ON CONFLICT (index_id, content) DO NOTHING";
// One statement per token: a token of another index has no postings here (the membership test
// does not depend on the row, so it is evaluated once).
constexpr const char* kFindPostings =
    "SELECT id, token_id, document_id, start_position, end_position FROM findrel_document_tokens "
    "WHERE token_id = ?2 AND EXISTS (SELECT 1 FROM findrel_tokens t JOIN findrel_indexes i "
    "ON i.id = t.index_id WHERE t.id = ?2 AND i.name = ?1) ORDER BY id";
// Inserts only when the token belongs to the named index.
constexpr const char* kAddPosting =
    "INSERT INTO findrel_document_tokens (token_id, document_id, start_position, end_position) "
    "SELECT t.id, ?3, ?4, ?5 FROM findrel_tokens t JOIN findrel_indexes i ON i.id = t.index_id "
    "WHERE t.id = ?2 AND i.name = ?1";

// The packed form a sealed index adds beside its rows (files without it, built before it or
// written since, are read from the rows): the documents numbered from 1 in the order of their first
// posting, and per token one blob of its postings in id order, each as unsigned LEB128 numbers:
// the id less the previous posting's (the first less 0), the document number, and the start and
// end positions zigzag-coded. A posting added to a token after sealing drops that token's blob.
constexpr const char* kPackedSchema = R"sql(
DROP TABLE IF EXISTS findrel_packed_postings;
DROP TABLE IF EXISTS findrel_documents;
CREATE TABLE findrel_documents (
    number INTEGER PRIMARY KEY,
    document_id TEXT NOT NULL UNIQUE
);
INSERT INTO findrel_documents (document_id)
    SELECT document_id FROM findrel_document_tokens GROUP BY document_id ORDER BY MIN(id);
CREATE TABLE findrel_packed_postings (
    token_id INTEGER PRIMARY KEY,
    postings BLOB NOT NULL
);
)sql";
// Pack relies on both sort keys: token_id keeps the postings of a token together, so each token
// gets one blob, and id makes the differences between neighbouring postings positive.
constexpr const char* kPostingsToPack =
    "SELECT p.token_id, p.id, d.number, p.start_position, p.end_position FROM findrel_document_tokens p "
    "JOIN findrel_documents d ON d.document_id = p.document_id ORDER BY p.token_id, p.id";
// A plain INSERT: token_id is the primary key, so writing a second blob for the same token would
// fail instead of replacing the first.
constexpr const char* kAddPacked = "INSERT INTO findrel_packed_postings (token_id, postings) VALUES (?1, ?2)";
// Tests for the table, not for its rows, so an index whose blobs have all been dropped still
// counts as packed.
constexpr const char* kHasPacked =
    "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'findrel_packed_postings'";
// Removes nothing, and reports no error, when the token has no blob.
constexpr const char* kDropPacked = "DELETE FROM findrel_packed_postings WHERE token_id = ?1";
// Applies the same membership test as kFindPostings. An empty result does not say whether the
// token is foreign to the index or merely has no blob; kTokenInIndex settles that.
constexpr const char* kFindPacked =
    "SELECT p.postings FROM findrel_packed_postings p WHERE p.token_id = ?2 AND EXISTS (SELECT 1 FROM "
    "findrel_tokens t JOIN findrel_indexes i ON i.id = t.index_id WHERE t.id = ?2 AND i.name = ?1)";
// Takes ?1 as the index name and ?2 as the token id, the same numbering as kFindPacked, so both
// are bound alike.
constexpr const char* kTokenInIndex =
    "SELECT 1 FROM findrel_tokens t JOIN findrel_indexes i ON i.id = t.index_id "
    "WHERE t.id = ?2 AND i.name = ?1";
// The LEFT JOIN keeps a token that has no blob and gives NULL in the third column, so a missing
// token (no row) and a missing blob (NULL) stay distinct.
constexpr const char* kFindTokenPacked =
    "SELECT t.id, t.content, p.postings FROM findrel_tokens t JOIN findrel_indexes i ON i.id = t.index_id "
    "LEFT JOIN findrel_packed_postings p ON p.token_id = t.id WHERE i.name = ?1 AND t.content = ?2";
// The order by number lets the reader leave the numbers out of its output and check that none is
// skipped.
constexpr const char* kDocuments = "SELECT number, document_id FROM findrel_documents ORDER BY number";

// Appends seven bits per byte, lowest first, with the top bit set while more bytes follow. 300
// becomes AC 02: the low seven bits 2C with 80 added, then 300 >> 7 = 2. Zero skips the loop and
// still takes one byte, so each number leaves something to read.
void PutNumber(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Interleaves the signs so that small negative numbers stay short: 0, -1, 1, -2 become 0, 1, 2, 3.
// The right shift gives all ones for a negative value and zero otherwise. The left shift is done
// unsigned, so that the sign bit can drop out without signed overflow.
uint64_t Zigzag(int64_t value) {
    return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
}

// Callers hold the database lock and ask this before preparing a statement on the packed tables,
// because SQLite cannot prepare a statement that names a missing table.
bool HasPacked(Database& db) {
    return db.Prepare(kHasPacked).Step();
}

// Writes the packed form of every token's postings (inside the caller's transaction).
void Pack(Database& db) {
    // Must come before the SELECT below is prepared, which joins the documents numbered here.
    // Dropping both tables first lets an index be sealed again from its current rows.
    db.Execute(kPackedSchema);
    auto select = db.Prepare(kPostingsToPack);
    int64_t token = 0;
    int64_t previous = 0;
    std::string blob;
    // Writes the blob gathered so far under the current token and empties it for the next one.
    auto flush = [&] {
        // Nothing has been gathered when the first row arrives or when there are no postings at
        // all. A token with a posting has at least five bytes here, one for each number.
        if (blob.empty()) {
            return;
        }
        auto insert = db.Prepare(kAddPacked);
        insert.Bind(1, token);
        insert.BindBlob(2, blob);
        insert.Run();
        blob.clear();
    };
    while (select.Step()) {
        const int64_t rowToken = select.Int64(0);
        if (rowToken != token) {
            // The finished blob has to go out before token changes, as flush reads the id from
            // that variable.
            flush();
            token = rowToken;
            // Starting again from 0 writes the first id of each token in full, so a blob can be
            // decoded without any other.
            previous = 0;
        }
        const int64_t id = select.Int64(1);
        // For example, posting 5 in document 1 at 3 to 7 gives 05 01 06 0E, and posting 9 of the
        // same token in document 2 at 0 to 4 follows as 04 02 00 08.
        PutNumber(blob, static_cast<uint64_t>(id - previous));
        previous = id;
        PutNumber(blob, static_cast<uint64_t>(select.Int64(2)));
        PutNumber(blob, Zigzag(select.Int64(3)));
        PutNumber(blob, Zigzag(select.Int64(4)));
    }
    // The last token has no following row to trigger its flush.
    flush();
}

// Used for error messages; values reach SQL through bindings instead.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The stored token; false when the index does not hold it.
bool FindToken(Database& db, std::string_view indexName, std::string_view content, TokenRecord& out) {
    // The caller holds the lock and owns the record, which is left untouched when nothing is
    // found.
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

// Can be called on a store that already has the tables, since each statement is conditional and
// existing rows stay. The packed tables are not created here but by sealing.
int64_t CorvikFindrelTokensInit(CorvikHandle store) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        auto lock = db.Lock();
        db.Execute(kSchema);
    });
}

// Opens a transaction that outlives this call and stays open until CorvikFindrelEndBatch.
// IMMEDIATE claims SQLite's write lock now, so a competing writer shows up here and not halfway
// through the batch. SQLite does not nest transactions, so a second begin fails.
int64_t CorvikFindrelBeginBatch(CorvikHandle store) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        auto lock = db.Lock();
        db.Execute("BEGIN IMMEDIATE");
    });
}

// Groups several reads into one transaction. If one is already open, the reads join it and began
// stays 0; a caller that gets 1 opened the transaction and has to end it, while one that gets 0
// must leave it to its owner.
int64_t CorvikFindrelBeginRead(CorvikHandle store, int32_t* began) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        Out(began, "began");
        *began = 0;
        auto lock = db.Lock();
        if (!db.InTransaction()) {
            // DEFERRED takes no database lock until the first read, so beginning does not hold up
            // a writer.
            db.Execute("BEGIN DEFERRED");
            *began = 1;
        }
    });
}

// Ends whatever transaction is open on the store, whether it came from a batch or a read. Any
// nonzero commit keeps the changes; SQLite reports an error when no transaction is open.
int64_t CorvikFindrelEndBatch(CorvikHandle store, int32_t commit) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        auto lock = db.Lock();
        db.Execute(commit != 0 ? "COMMIT" : "ROLLBACK");
    });
}

// Builds the packed form in a transaction of its own, so it cannot run while a batch or read is
// open on the same store.
int64_t CorvikFindrelSeal(CorvikHandle store) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        auto lock = db.Lock();
        db.Execute("BEGIN IMMEDIATE");
        // Table changes are transactional in SQLite, so the rollback also brings back an earlier
        // packed form that Pack had already dropped. The error then travels on to the caller.
        try {
            Pack(db);
        } catch (...) {
            db.Execute("ROLLBACK");
            throw;
        }
        db.Execute("COMMIT");
        // These steps have to follow the commit, because SQLite refuses VACUUM inside a
        // transaction. The checkpoint moves the write-ahead log into the main file, DELETE mode
        // leaves that log behind, and VACUUM rebuilds the file without the pages freed by dropped
        // tables. If one of them fails, the packed form is already committed.
        db.Execute("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE; VACUUM;");
    });
}

int64_t CorvikStorageStorageServiceFindTokenByContent(CorvikHandle store, CorvikHandle* token,
                                                      const char* indexName, const char* content) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        Out(token, "token");
        // Filled under the lock but handed out after it is released. A miss leaves through Fail,
        // so no handle is emitted for it.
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

// Returns the stored token if the index already holds the content, and otherwise creates the token
// and, if needed, its index. Adding the same content twice therefore gives the same id.
int64_t CorvikStorageStorageServiceAddToken(CorvikHandle store, CorvikHandle* token, const char* indexName,
                                            const char* content) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        Out(token, "token");
        const auto name = TextIn(indexName);
        const auto text = TextIn(content);
        auto record = std::make_unique<TokenRecord>();
        {
            // One hold of the lock covers the lookup, the inserts and LastInsertId, so another
            // caller of this store cannot slip an insert in between.
            auto lock = db.Lock();
            if (!FindToken(db, name, text, *record)) {
                auto addIndex = db.Prepare(kAddIndex);
                addIndex.Bind(1, name);
                addIndex.Run();
                auto addToken = db.Prepare(kAddToken);
                addToken.Bind(1, name);
                addToken.Bind(2, text);
                addToken.Run();
                // The id column is the rowid, so this is the new token's id as long as no other
                // insert runs after addToken.
                record->id = db.LastInsertId();
                record->content = std::string(text);
            }
        }
        Emit(token, std::move(record));
    });
}

// Reads the rows, not the packed form, so it also works for an unsealed index. An unknown token or
// one of another index gives an empty list, not an error.
int64_t CorvikStorageStorageServiceFindDocumentTokenByTokenId(CorvikHandle store, CorvikHandle* list,
                                                              const char* indexName, int64_t tokenId) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        Out(list, "list");
        auto result = std::make_unique<DocumentTokenList>();
        {
            auto lock = db.Lock();
            auto select = db.Prepare(kFindPostings);
            select.Bind(1, TextIn(indexName));
            select.Bind(2, tokenId);
            while (select.Step()) {
                DocumentTokenValues v;
                v.id = select.Int64(0);
                v.tokenId = select.Int64(1);
                v.documentId = select.Text(2);
                // Positions come in as 32-bit values in AddDocumentToken, so narrowing them back
                // loses nothing for rows written there.
                v.startPosition = static_cast<int32_t>(select.Int64(3));
                v.endPosition = static_cast<int32_t>(select.Int64(4));
                // The true marks the record as a list element. Adding at the end of a deque leaves
                // the earlier elements at their addresses.
                result->records.emplace_back(std::move(v), true);
            }
        }
        Emit(list, std::move(result));
    });
}

// Postings are not deduplicated: the same token, document and positions given twice make two rows
// with different ids.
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
            // The INSERT takes its row from the membership join, so a foreign token shows up as
            // zero changes and not as an SQL error. This has to be read before the DELETE below,
            // which sets the count anew.
            if (db.Changes() == 0) {
                Fail(CORVIK_E_NOT_FOUND,
                     "token " + std::to_string(tokenId) + " is not in index " + Quoted(TextIn(indexName)));
            }
            // Read after the check above, since an INSERT that adds no row leaves the id of some
            // earlier one in place.
            v.id = db.LastInsertId();
            // The token's blob lacks the new posting, so it goes and readers fall back to the
            // rows; the blobs of other tokens remain valid. A document first seen here gets no
            // number until the next sealing.
            if (HasPacked(db)) {
                auto drop = db.Prepare(kDropPacked);
                drop.Bind(1, tokenId);
                drop.Run();
            }
        }
        Emit(documentToken, std::make_unique<DocumentTokenRecord>(std::move(v)));
    });
}

// With packed at 0 the call succeeds without emitting postings, and the caller has to read the
// rows through FindDocumentTokenByTokenId. With packed at 1 the bytes are the full answer, even
// when they are empty.
int64_t CorvikFindrelFindPackedPostings(CorvikHandle store, CorvikHandle* postings, const char* indexName,
                                        int64_t tokenId, int32_t* packed) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        Out(postings, "postings");
        Out(packed, "packed");
        *packed = 0;
        std::string bytes;
        {
            auto lock = db.Lock();
            if (!HasPacked(db)) {
                return;
            }
            auto select = db.Prepare(kFindPacked);
            select.Bind(1, TextIn(indexName));
            select.Bind(2, tokenId);
            if (select.Step()) {
                // Copied while the statement and the lock are still held, as the bytes are emitted
                // after both are gone.
                bytes = std::string(select.Bytes(0));
            } else {
                // Not packed: a token of another index, one without postings, or one whose
                // postings changed since sealing (read from the rows).
                auto member = db.Prepare(kTokenInIndex);
                member.Bind(1, TextIn(indexName));
                member.Bind(2, tokenId);
                // A token of this index may have postings in the rows, so packed stays 0. A
                // foreign token falls through to packed 1 with empty bytes, which spares the
                // caller a pointless row lookup.
                if (member.Step()) {
                    return;
                }
            }
        }
        *packed = 1;
        EmitBytes(postings, std::move(bytes));
    });
}

// Returns the document names as one run of bytes, each name preceded by its length in bytes. The
// numbers are implied by the order: "ab" and "c" give 02 61 62 01 63 with a count of 2, and are
// documents 1 and 2.
int64_t CorvikFindrelReadDocuments(CorvikHandle store, CorvikHandle* documents, int64_t* count) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        Out(documents, "documents");
        Out(count, "count");
        *count = 0;
        std::string names;
        {
            auto lock = db.Lock();
            if (!HasPacked(db)) {
                return;
            }
            auto select = db.Prepare(kDocuments);
            int64_t expected = 1;
            while (select.Step()) {
                // A gap would shift each later name to a wrong number without any sign of it, so
                // the read fails instead.
                if (select.Int64(0) != expected) {
                    Fail(CORVIK_E_DATABASE, "the packed documents of the index are not numbered in a row");
                }
                ++expected;
                // The view is used up before the next Step, which may replace the memory behind
                // it.
                const std::string_view name = select.Bytes(1);
                PutNumber(names, name.size());
                names.append(name);
            }
            *count = expected - 1;
        }
        EmitBytes(documents, std::move(names));
    });
}

// Fetches a token and its blob in one query instead of two calls. A token without a blob is still
// returned, with packed at 0, and its postings then have to come from the rows.
int64_t CorvikFindrelFindTokenWithPackedPostings(CorvikHandle store, CorvikHandle* token,
                                                 CorvikHandle* postings, const char* indexName,
                                                 const char* content, int32_t* packed) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        Out(token, "token");
        Out(postings, "postings");
        Out(packed, "packed");
        *packed = 0;
        const auto name = TextIn(indexName);
        const auto text = TextIn(content);
        auto record = std::make_unique<TokenRecord>();
        // Stays unset when the token has no blob, which decides below whether postings are
        // emitted.
        std::optional<std::string> bytes;
        {
            auto lock = db.Lock();
            // A store without the packed form fails here, as it fails to prepare the statement.
            auto select = db.Prepare(kFindTokenPacked);
            select.Bind(1, name);
            select.Bind(2, text);
            if (!select.Step()) {
                Fail(CORVIK_E_NOT_FOUND, "no token " + Quoted(text) + " in index " + Quoted(name));
            }
            record->id = select.Int64(0);
            record->content = select.Text(1);
            // The postings column is declared NOT NULL, so NULL can only come from the LEFT JOIN
            // finding no blob.
            if (!select.IsNull(2)) {
                bytes = std::string(select.Bytes(2));
            }
        }
        Emit(token, std::move(record));
        if (bytes) {
            EmitBytes(postings, std::move(*bytes));
            *packed = 1;
        }
    });
}
