// The local databases of libCorvik: key-value table, score table, file modes and concurrent use.
#include "tests/native/corvik/TestSupport.h"

#include <thread>
#include <vector>

using namespace CorvikTest;

namespace {

// One store opened in a temporary folder, both tables ready.
class CorvikStore : public ::testing::Test {
protected:
    // Both tables are made here because the helpers and tests use store_ with no setup of their
    // own. A fatal failure in SetUp makes GoogleTest skip the test body.
    void SetUp() override {
        path_ = folder_ / "data.db";
        ASSERT_EQ(CorvikStorageStorageServiceCreate(&store_, path_.c_str()), 0) << LastError();
        ASSERT_EQ(CorvikStorageStorageServiceKVInit(store_), 0);
        ASSERT_EQ(CorvikStorageStorageServiceScoresInit(store_), 0);
    }
    // The store is closed here, before the members are destroyed, so the database is no longer
    // open when folder_ removes its files.
    void TearDown() override { EXPECT_EQ(CorvikStorageStorageServiceDestroy(&store_), 0); }

    // Keeps a missing key (nullopt) apart from a key stored with an empty value (""). Take
    // destroys the envelope, so callers have nothing to release.
    std::optional<std::string> Get(const std::string& key) {
        CorvikHandle envelope = nullptr;
        const int64_t status = CorvikStorageStorageServiceKVGet(store_, &envelope, key.c_str());
        if (status == CORVIK_E_NOT_FOUND) {
            return std::nullopt;
        }
        EXPECT_EQ(status, 0) << LastError();
        return Take(envelope);
    }
    // ASSERT_EQ returns from this helper only; after a failed write the calling test carries on.
    void Set(const std::string& key, const std::string& value) {
        ASSERT_EQ(CorvikStorageStorageServiceKVSet(store_, key.c_str(), value.c_str()), 0) << LastError();
    }

    // Inserts a score of chart with the given score and played time; returns its id.
    int64_t AddScore(const std::string& chart, int32_t score,
                     const std::string& playedAt = "2024-05-01 10:00:00") {
        CorvikHandle record = nullptr;
        EXPECT_EQ(CorvikStorageModelScoreCreate(&record), 0);
        CorvikStorageModelScoreSetChartID(record, chart.c_str());
        CorvikStorageModelScoreSetScore(record, score);
        CorvikStorageModelScoreSetPlayedAt(record, playedAt.c_str());
        EXPECT_EQ(CorvikStorageStorageServiceAddScore(store_, record), 0) << LastError();
        int64_t id = 0;
        // The insert writes the new id back into the caller's record, so it can be read here
        // without a query.
        CorvikStorageModelScoreGetID(record, &id);
        CorvikStorageModelScoreDestroy(&record);
        return id;
    }

    // The ids of a chart query, in order.
    template <typename Query>
    std::vector<int64_t> Ids(Query query, const std::string& chart, int64_t skip, int64_t limit) {
        // The three chart queries share one signature, so a pointer to one of them can be passed
        // as query. The list filled here is owned by this function and released below.
        CorvikHandle list = nullptr;
        EXPECT_EQ(query(store_, &list, chart.c_str(), skip, limit), 0) << LastError();
        uint64_t size = 0;
        CorvikStorageModelScoreListGetSize(list, &size);
        std::vector<int64_t> ids;
        for (uint64_t i = 0; i < size; ++i) {
            CorvikHandle element = nullptr;
            // Elements are references into the list, so they are not destroyed one by one; the ids
            // are copied out before the list goes.
            EXPECT_EQ(CorvikStorageModelScoreListRefElementAt(list, &element, i), 0);
            int64_t id = 0;
            CorvikStorageModelScoreGetID(element, &id);
            ids.push_back(id);
        }
        EXPECT_EQ(CorvikStorageModelScoreListDestroy(&list), 0);
        return ids;
    }

    TempFolder folder_;
    std::string path_;
    CorvikHandle store_ = nullptr;
};

TEST_F(CorvikStore, KeyValuesReplaceAndDelete) {
    EXPECT_EQ(Get("missing"), std::nullopt);
    Set("PlayerFileV2", "{\"version\":7}");
    Set("PlayerFileV2", "{\"version\":8}");
    EXPECT_EQ(Get("PlayerFileV2"), "{\"version\":8}");
    // An empty key and an empty value are ordinary data: the lookup must give "" and not nullopt.
    Set("", "");
    EXPECT_EQ(Get(""), "");
    // The result is the number of rows removed, so deleting the same key twice gives 1 and then 0.
    EXPECT_EQ(CorvikStorageStorageServiceKVDel(store_, "PlayerFileV2"), 1);
    EXPECT_EQ(CorvikStorageStorageServiceKVDel(store_, "PlayerFileV2"), 0) << "a missing key is no error";
    EXPECT_EQ(Get("PlayerFileV2"), std::nullopt);
}

TEST_F(CorvikStore, KeysAndValuesFromOutsideAreStoredVerbatim) {
    // These hold SQL quotes and comment marks, LIKE wildcards, a trailing backslash and multi-byte
    // UTF-8. Each must come back byte for byte, which fails if a key is pasted into the SQL text
    // or treated as a pattern.
    const std::string hostile[] = {
        "'; DROP TABLE kv; --",
        "key\" OR \"1\"=\"1",
        "100%_done\\",
        "\xe6\x9b\xb2 \xf0\x9f\x8e\xb5",
    };
    for (const auto& key : hostile) {
        SCOPED_TRACE(key);
        Set(key, key + " value");
        EXPECT_EQ(Get(key), key + " value");
    }
    // One more write and read after the keys above shows that the table still exists and works.
    Set("other", "kept");
    EXPECT_EQ(Get("other"), "kept");
}

TEST_F(CorvikStore, DeleteByPatternIsCaseSensitiveLikeWithEscapes) {
    struct Case {
        const char* pattern;
        std::vector<std::string> removed;
    };
    const std::vector<std::string> keys = {"cache.song.1", "cache.song.22", "Cache.song.3", "cache_x",
                                           "cacheAx",      "100%",          "1000",         "\xe6\x9b\xb2"};
    // '_' stands for one character and '%' for a run of them, possibly empty. "cache.song._"
    // therefore takes cache.song.1 but not cache.song.22, and a backslash makes the next sign
    // literal: "cache\_x" leaves cacheAx alone. The lone "_" matches the three-byte key because it
    // counts characters, not bytes. Cache.song.3 survives the patterns in lower case.
    const Case cases[] = {
        {"cache.%", {"cache.song.1", "cache.song.22"}},
        {"cache.song._", {"cache.song.1"}},
        {"cache\\_x", {"cache_x"}},
        {"cache_x", {"cache_x", "cacheAx"}},
        {"100\\%", {"100%"}},
        {"_", {"\xe6\x9b\xb2"}},
        {"%", keys},
        {"nothing%", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // The previous row has deleted some keys, so the full set is written again; keys still
        // present are replaced and not added twice, which keeps the counts exact.
        for (const auto& key : keys) {
            Set(key, "v");
        }
        EXPECT_EQ(CorvikStorageStorageServiceKVDelByKeyLike(store_, c.pattern),
                  static_cast<int64_t>(c.removed.size()));
        // The count alone could be right with the wrong keys gone, so the presence of each key is
        // compared as well.
        for (const auto& key : keys) {
            const bool removed = std::find(c.removed.begin(), c.removed.end(), key) != c.removed.end();
            EXPECT_EQ(Get(key).has_value(), !removed) << key;
        }
    }
}

// Patterns that a backtracking matcher takes exponential time or deep recursion over, and bytes
// that end inside a UTF-8 sequence (the matcher must stop at the end of its input).
TEST_F(CorvikStore, DeleteByPatternCopesWithLongKeysManyWildcardsAndBrokenUtf8) {
    struct Case {
        std::string key;
        std::string pattern;
        bool removed;
    };
    // Repeating "%a" 200000 times gives a pattern of 400000 bytes, which the key of 400000 letters
    // satisfies. With a "b" added at the end it cannot match, and a matcher that tries all the
    // ways to share out the letters would not finish.
    std::string manyWildcards;
    for (int i = 0; i < 200000; ++i) {
        manyWildcards += "%a";
    }
    const std::string as400(400, 'a');
    // Several patterns come in pairs, with and without the final "b" in the key, so both the match
    // and the failure are covered. For "%" with 50000 letters and "b", the literal part fits only
    // at offset 50000 of the 100001-byte key; comparing it afresh from each earlier offset costs
    // about 2.5 billion steps. In the broken UTF-8 rows, E6 announces three bytes but two are
    // there, so they count as two units: "x_" fails and "x__" matches. A backslash at the very end
    // of a pattern stands for itself.
    const Case cases[] = {
        {std::string(400000, 'a'), manyWildcards, true},
        {std::string(400000, 'a'), manyWildcards + "b", false},
        {as400, "%a%a%a%a%b", false},
        {as400 + "b", "%a%a%a%a%b", true},
        {std::string(3000, 'a'), "%a%a%a%a%a%a%a%a%b%", false},
        {std::string(3000, 'a'), "%a_a%a__a%a%b", false},
        {std::string(3000, 'a') + "b", "%a_a%a__a%a%b", true},
        {std::string(100000, 'a') + "b", "%" + std::string(50000, 'a') + "b", true},
        {std::string(100000, 'a'), "%" + std::string(50000, 'a') + "b%", false},
        // Truncated and stray sequences match only themselves, or '_' as one unit each.
        {"\xF0", "%x", false},
        {"\xF0", "\xF0", true},
        {"\xF0", "_", true},
        {"x\xE6\x9B", "x%", true},
        {"x\xE6\x9B", "x_", false},
        {"x\xE6\x9B", "x__", true},
        {"key", "%\xF0", false},
        {"key\xF0", "%\xF0", true},
        {"a\\", "a\\", true},
    };
    for (const auto& c : cases) {
        // Patterns reach 400001 bytes, so the trace shows the first 40 and the key's length.
        SCOPED_TRACE(c.pattern.substr(0, 40) + " against " + std::to_string(c.key.size()) + " bytes");
        Set(c.key, "v");
        EXPECT_EQ(CorvikStorageStorageServiceKVDelByKeyLike(store_, c.pattern.c_str()), c.removed ? 1 : 0)
            << LastError();
        EXPECT_EQ(Get(c.key).has_value(), !c.removed);
        // Rows that expect no match leave their key behind. Clearing the table means the next
        // pattern meets a single key, and its count can only be 1 or 0.
        CorvikStorageStorageServiceKVDelByKeyLike(store_, "%");
    }
}

TEST_F(CorvikStore, ManyThreadsShareOneStore) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // An ASSERT in here ends this thread's function only; the other threads and the test go
        // on.
        threads.emplace_back([this, t] {
            for (int i = 0; i < 100; ++i) {
                // Keys run from t0.0 to t3.99 and no two threads share one, so each read must
                // return what the same thread has just written.
                const std::string key = "t" + std::to_string(t) + "." + std::to_string(i);
                EXPECT_EQ(CorvikStorageStorageServiceKVSet(store_, key.c_str(), key.c_str()), 0);
                CorvikHandle envelope = nullptr;
                ASSERT_EQ(CorvikStorageStorageServiceKVGet(store_, &envelope, key.c_str()), 0);
                EXPECT_EQ(Take(envelope), key);
            }
        });
    }
    // Joining comes before the count so that the writes are finished, and because destroying a
    // joinable std::thread ends the program.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(CorvikStorageStorageServiceKVDelByKeyLike(store_, "t%"), 400);
}

TEST_F(CorvikStore, ScoreInsertAssignsIdsAndTimes) {
    CorvikHandle record = nullptr;
    ASSERT_EQ(CorvikStorageModelScoreCreate(&record), 0);
    // A preset id shows that the insert does not take over the caller's value.
    CorvikStorageModelScoreSetID(record, 777);
    CorvikStorageModelScoreSetChartID(record, "chart.a");
    // An empty played time asks the store to fill one in, which the length check below confirms.
    CorvikStorageModelScoreSetPlayedAt(record, "");
    CorvikStorageModelScoreSetScoreAccuracy(record, 0.9875);
    ASSERT_EQ(CorvikStorageStorageServiceAddScore(store_, record), 0) << LastError();
    int64_t id = 0;
    CorvikStorageModelScoreGetID(record, &id);
    EXPECT_GT(id, 0);
    EXPECT_NE(id, 777) << "the store assigns the id";
    const char* text = nullptr;
    uint64_t size = 0;
    for (auto get : {&CorvikStorageModelScoreGetPlayedAt, &CorvikStorageModelScoreGetCreatedAt,
                     &CorvikStorageModelScoreGetUpdatedAt}) {
        ASSERT_EQ(get(record, &text, &size), 0);
        // 19 is the length of a time such as "2024-05-01 10:00:00", without a fraction or zone.
        EXPECT_EQ(size, 19u) << text;
    }
    double accuracy = 0;
    CorvikStorageModelScoreGetScoreAccuracy(record, &accuracy);
    // Exact comparison is intended: the same double must come back, with no rounding through text.
    EXPECT_EQ(accuracy, 0.9875);
    EXPECT_EQ(AddScore("chart.a", 1), id + 1);
    CorvikStorageModelScoreDestroy(&record);
}

TEST_F(CorvikStore, ScoreUpdateKeepsCreationAndRefusesUnknownIdsAndBadTimes) {
    const int64_t id = AddScore("chart.b", 500);
    CorvikHandle record = nullptr;
    ASSERT_EQ(CorvikStorageStorageServiceGetScoreByID(store_, &record, id), 0);
    const char* created = nullptr;
    uint64_t size = 0;
    CorvikStorageModelScoreGetCreatedAt(record, &created, &size);
    // The text is copied because created is just a pointer and is filled again after the update.
    const std::string createdAt = created;
    // A forged creation time must not reach the table. The update puts the stored time back into
    // the record, where the next read finds it.
    CorvikStorageModelScoreSetCreatedAt(record, "1999-01-01 00:00:00");
    CorvikStorageModelScoreSetOnlineID(record, "online-42");
    ASSERT_EQ(CorvikStorageStorageServiceUpdateScoreById(store_, record), 0) << LastError();
    CorvikStorageModelScoreGetCreatedAt(record, &created, &size);
    EXPECT_EQ(std::string(created), createdAt);
    const char* online = nullptr;
    CorvikStorageModelScoreGetOnlineID(record, &online, &size);
    EXPECT_EQ(std::string(online), "online-42");

    CorvikStorageModelScoreSetPlayedAt(record, "2024-05-01T10:00:00Z");
    EXPECT_EQ(CorvikStorageStorageServiceUpdateScoreById(store_, record), CORVIK_E_INVALID_ARGUMENT);
    // A fraction of a second is accepted, unlike the 'T' and 'Z' form above. The time has to be
    // valid again here, so that the refusal below is due to the unknown id.
    CorvikStorageModelScoreSetPlayedAt(record, "2024-05-01 10:00:00.125");
    CorvikStorageModelScoreSetID(record, id + 100);
    EXPECT_EQ(CorvikStorageStorageServiceUpdateScoreById(store_, record), CORVIK_E_NOT_FOUND);
    CorvikStorageModelScoreDestroy(&record);
    EXPECT_EQ(CorvikStorageStorageServiceGetScoreByID(store_, &record, id + 100), CORVIK_E_NOT_FOUND);
    // A failed lookup leaves the handle null, so there is nothing to destroy.
    EXPECT_EQ(record, nullptr);
}

TEST_F(CorvikStore, ChartQueriesOrderAndPage) {
    // Insertion order, score order and played order all differ here, so a query that sorts by the
    // wrong column gives a visibly wrong list.
    const int64_t a = AddScore("song", 900, "2024-05-01 10:00:03");
    const int64_t b = AddScore("song", 950, "2024-05-01 10:00:01");
    const int64_t c = AddScore("song", 800, "2024-05-01 10:00:02");
    const int64_t d = AddScore("song", 950, "2024-05-01 10:00:00");
    // This score is higher than the others and would come first if the filter by chart did not
    // work.
    AddScore("other", 999);
    struct Case {
        const char* name;
        decltype(&CorvikStorageStorageServiceGetScoresByChartIDOrderByScoreDesc) query;
        int64_t skip, limit;
        std::vector<int64_t> ids;
    };
    // b and d tie at 950. b comes first because it was inserted earlier, although d has the
    // earlier played time. The full order is b, d, a, c, so skipping 1 with a limit of 2 gives d,
    // a. Creation times hold whole seconds and these inserts can fall within the same one; the
    // newest-first order must still be d, c, b.
    const Case cases[] = {
        {"by score, ties earlier first",
         &CorvikStorageStorageServiceGetScoresByChartIDOrderByScoreDesc,
         0,
         10,
         {b, d, a, c}},
        {"by score, paged", &CorvikStorageStorageServiceGetScoresByChartIDOrderByScoreDesc, 1, 2, {d, a}},
        {"by played time",
         &CorvikStorageStorageServiceGetScoresByChartIDOrderByPlayedAtDesc,
         0,
         10,
         {a, c, b, d}},
        {"by creation, newest first",
         &CorvikStorageStorageServiceGetScoresByChartIDOrderByCreatedAtDesc,
         0,
         3,
         {d, c, b}},
        {"past the end", &CorvikStorageStorageServiceGetScoresByChartIDOrderByScoreDesc, 4, 10, {}},
        {"limit zero", &CorvikStorageStorageServiceGetScoresByChartIDOrderByScoreDesc, 0, 0, {}},
    };
    for (const auto& q : cases) {
        SCOPED_TRACE(q.name);
        EXPECT_EQ(Ids(q.query, "song", q.skip, q.limit), q.ids);
    }
    // Text that looks like SQL is compared as a chart id, so it finds nothing instead of listing
    // the whole table.
    EXPECT_TRUE(
        Ids(&CorvikStorageStorageServiceGetScoresByChartIDOrderByScoreDesc, "' OR 1=1 --", 0, 10).empty());
    CorvikHandle list = nullptr;
    EXPECT_EQ(CorvikStorageStorageServiceGetScoresByChartIDOrderByScoreDesc(store_, &list, "song", -1, 10),
              CORVIK_E_INVALID_ARGUMENT);
}

TEST_F(CorvikStore, ListElementsAreBorrowedAndCopiesOwned) {
    AddScore("song", 1);
    CorvikHandle list = nullptr;
    ASSERT_EQ(CorvikStorageStorageServiceGetScoresByChartIDOrderByScoreDesc(store_, &list, "song", 0, 10), 0);
    CorvikHandle borrowed = nullptr, copy = nullptr;
    ASSERT_EQ(CorvikStorageModelScoreListRefElementAt(list, &borrowed, 0), 0);
    // The list owns its elements, so destroying a borrowed one is refused.
    EXPECT_EQ(CorvikStorageModelScoreDestroy(&borrowed), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikStorageModelScoreListRefElementAt(list, &borrowed, 1), CORVIK_E_OUT_OF_RANGE);
    // GetElementAt makes a record of the caller's own. The list is destroyed before the copy is
    // read, to show that the two share no memory, and the copy needs its own Destroy.
    ASSERT_EQ(CorvikStorageModelScoreListGetElementAt(list, &copy, 0), 0);
    ASSERT_EQ(CorvikStorageModelScoreListDestroy(&list), 0);
    int32_t score = 0;
    EXPECT_EQ(CorvikStorageModelScoreGetScore(copy, &score), 0) << "the copy outlives its list";
    EXPECT_EQ(score, 1);
    EXPECT_EQ(CorvikStorageModelScoreDestroy(&copy), 0);
}

TEST(CorvikStoreFiles, DatabaseFilesArePrivateAndReadableBySqlite3) {
    TempFolder folder;
    // Neither folder exists yet; opening the store has to create both, with access for the owner
    // alone.
    const std::string dir = folder / "private/nested";
    const std::string path = dir + "/secrets.db";
    CorvikHandle store = nullptr;
    ASSERT_EQ(CorvikStorageStorageServiceCreate(&store, path.c_str()), 0) << LastError();
    ASSERT_EQ(CorvikStorageStorageServiceKVInit(store), 0);
    ASSERT_EQ(CorvikStorageStorageServiceKVSet(store, "ReadWarnings", "True"), 0);
    EXPECT_EQ(Mode(path), 0600u);
    // SQLite keeps recent writes in the -wal file and normally removes it when the last connection
    // closes, so this is checked after a write and before Destroy.
    EXPECT_EQ(Mode(path + "-wal"), 0600u);
    EXPECT_EQ(Mode(dir), 0700u);
    EXPECT_EQ(Mode(folder / "private"), 0700u);
    // The command line tool is optional, so this part is left out without failing where it is not
    // installed. It reads while the store is still open.
    if (HasProgram("sqlite3")) {
        const std::string out = folder / "out.txt";
        ASSERT_EQ(
            std::system(("sqlite3 " + path + " \"SELECT key || '=' || value FROM kv\" > " + out).c_str()), 0);
        EXPECT_EQ(ReadFile(out), "ReadWarnings=True\n");
    }
    EXPECT_EQ(CorvikStorageStorageServiceDestroy(&store), 0);
    EXPECT_EQ(store, nullptr);
    // Operations on a closed store are refused.
    EXPECT_EQ(CorvikStorageStorageServiceKVSet(store, "a", "b"), CORVIK_E_INVALID_ARGUMENT);
}

TEST(CorvikStoreFiles, UnopenablePathsFail) {
    TempFolder folder;
    CorvikHandle store = nullptr;
    EXPECT_EQ(CorvikStorageStorageServiceCreate(&store, ""), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikStorageStorageServiceCreate(&store, folder.Path().c_str()), CORVIK_E_IO);
    // A regular file in the place of a parent folder means that no folder can be created for the
    // database.
    std::ofstream(folder / "file") << "x";
    EXPECT_EQ(CorvikStorageStorageServiceCreate(&store, (folder / "file/inside.db").c_str()), CORVIK_E_IO);
    // 4096 letters make a file that can be opened but has no SQLite header. It therefore gives the
    // database error, not the I/O error, and no handle is left behind.
    std::ofstream(folder / "junk.db") << std::string(4096, 'j');
    ASSERT_EQ(CorvikStorageStorageServiceCreate(&store, (folder / "junk.db").c_str()), CORVIK_E_DATABASE);
    EXPECT_EQ(store, nullptr);
}

} // namespace
