// Typed key-value stores over libCorvik databases, and the three local databases of the game.
#include "tests/src/Corvik/CorvikTestSupport.h"

#include "src/Corvik/Exceptions/CorvikException.h"
#include "src/Corvik/Storage/KVStoreService.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace CorvikBindingTest;
using Corvik::Exceptions::CorvikException;
using Corvik::Exceptions::EntityNotFoundException;
using Corvik::Storage::KVStoreService;
using Corvik::Storage::StorageService;

namespace {

// A key-value store in a temporary folder.
class KVStore : public ::testing::Test {
protected:
    // KVInit runs before any test body touches store_, so the tests start from an initialised and
    // empty store.
    KVStore() : service_(folder_ / "saves.db"), store_(service_) { service_.KVInit(); }

    // Members are built in this order: the service needs the folder for its path, and the store
    // works through the service. Reordering them would use members before their construction.
    TempFolder folder_;
    StorageService service_;
    KVStoreService store_;
};

// Stores each text as it is and reads it back as four types. Text a reader cannot convert yields
// the caller's default, not an error. The readers differ in strictness: "1,000", "1e3" and "(5)"
// give 1000, 1000 and -5 as long, but GetInt falls back to -1.
TEST_F(KVStore, TypedReadsOfStoredTexts) {
    struct Case {
        std::string stored;
        // Takes "true" and "false" in any case with spaces around them, and otherwise numbers,
        // where non-zero is true. It accepts "1,000" although GetInt refuses it, while the largest
        // 64-bit value falls back to the default.
        bool asBool;         // with default false
        std::int32_t asInt;  // with default -1
        std::int64_t asLong; // with default -1
        double asDouble;     // with default -1
    };
    const Case cases[] = {
        {"True", true, -1, -1, -1},
        {"true", true, -1, -1, -1},
        {"  FALSE ", false, -1, -1, -1},
        {"2", true, 2, 2, 2},
        {"0", false, 0, 0, 0},
        {"12", true, 12, 12, 12},
        {" -7 ", true, -7, -7, -7},
        {"1,000", true, -1, 1000, 1000},
        {"1e3", true, -1, 1000, 1000},
        {"(5)", true, -1, -5, -5},
        {"2.5", false, -1, -1, 2.5},
        {"", false, -1, -1, -1},
        {"yes", false, -1, -1, -1},
        {"9223372036854775807", false, -1, std::numeric_limits<std::int64_t>::max(), 9223372036854775807.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stored \"" + c.stored + "\"");
        // The same key is overwritten in every round, so this also relies on SetString replacing
        // an earlier value.
        store_.SetString("k", c.stored);
        EXPECT_EQ(store_.GetBool("k", false), c.asBool);
        EXPECT_EQ(store_.GetInt("k", -1), c.asInt);
        EXPECT_EQ(store_.GetLong("k", -1), c.asLong);
        EXPECT_EQ(store_.GetDouble("k", -1), c.asDouble);
    }
    // Uses defaults other than those in the table, which shows that a missing key returns the
    // caller's value and not a fixed one.
    EXPECT_TRUE(store_.GetBool("missing", true));
    EXPECT_EQ(store_.GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store_.GetInt("missing", 42), 42);
}

TEST_F(KVStore, TypedWritesReadBack) {
    store_.SetBool("flag", true);
    // Booleans are written with a capital letter. Other readers of the same stored text see "True"
    // and "False", not the JSON spelling.
    EXPECT_EQ(store_.GetString("flag", ""), "True");
    store_.SetBool("flag", false);
    EXPECT_EQ(store_.GetString("flag", ""), "False");
    EXPECT_FALSE(store_.GetBool("flag", true));
    store_.SetInt("int", std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store_.GetString("int", ""), "-2147483648");
    EXPECT_EQ(store_.GetInt("int", 0), std::numeric_limits<std::int32_t>::min());
    store_.SetLong("long", std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(store_.GetLong("long", 0), std::numeric_limits<std::int64_t>::min());
    // These values strain the text form: 0.1 has no exact binary form, 5e-324 is the smallest
    // positive double, and 1e300 needs an exponent. Each must come back exactly equal, so the text
    // has to carry enough digits.
    for (double value : {0.1, 1e300, -0.0, 5e-324, 123456.789}) {
        SCOPED_TRACE(value);
        store_.SetDouble("double", value);
        const double back = store_.GetDouble("double", 99);
        EXPECT_EQ(back, value);
        // -0.0 == 0.0 holds, so the equality above would miss a lost sign.
        EXPECT_EQ(std::signbit(back), std::signbit(value));
    }
}

TEST_F(KVStore, JsonValuesAndNull) {
    store_.Set("list", std::vector<int>{3, 1, 2});
    EXPECT_EQ(store_.GetString("list", ""), "[3,1,2]");
    EXPECT_EQ(store_.Get<std::vector<int>>("list"), (std::vector<int>{3, 1, 2}));
    store_.Set("text", std::string("a \"quoted\" text"));
    // Set stores JSON, so a string gains quotes and escapes, unlike SetString, which stores the
    // text itself. A value written with one must be read with the matching getter.
    EXPECT_EQ(store_.GetString("text", ""), "\"a \\\"quoted\\\" text\"");
    EXPECT_EQ(store_.Get<std::string>("text"), "a \"quoted\" text");
    // Null is stored as the text "null" and the key exists afterwards. Read back as an optional it
    // becomes nullopt.
    store_.Set("none", nullptr);
    EXPECT_EQ(store_.GetString("none", ""), "null");
    EXPECT_EQ(store_.Get<std::optional<std::string>>("none"), std::nullopt);
    // A missing key gives the type's empty value, here 0, so Get alone cannot tell a stored 0 from
    // no entry. Malformed JSON, by contrast, throws.
    EXPECT_EQ(store_.Get<int>("missing"), 0);
    store_.SetString("broken", "{not json");
    EXPECT_THROW(store_.Get<std::vector<int>>("broken"), nlohmann::json::parse_error);
}

TEST_F(KVStore, DeleteHasKeyAndDefaults) {
    store_.SetString("token", "abc");
    EXPECT_TRUE(store_.HasKey("token"));
    store_.Delete("token");
    EXPECT_FALSE(store_.HasKey("token"));
    EXPECT_EQ(store_.GetString("token", "gone"), "gone");
    EXPECT_NO_THROW(store_.Delete("token")) << "deleting a missing key is no error";
    // The service reports a missing key by exception, where the typed store above it returns the
    // default.
    EXPECT_THROW(service_.KVGet("token"), EntityNotFoundException);
}

TEST_F(KVStore, KeysWithQuotesAndSqlAreKeptVerbatim) {
    // The keys mix quotes, statement ends and the LIKE wildcards % and _. All are written before
    // the first is read, so a key that ran as SQL or overwrote another would show up as a lost
    // value.
    const std::string keys[] = {"it's", "\"; DELETE FROM kv; --", "a%b_c\\", "Robert'); DROP TABLE kv;--"};
    for (const auto& key : keys) {
        store_.SetString(key, "v:" + key);
    }
    for (const auto& key : keys) {
        EXPECT_EQ(store_.GetString(key, ""), "v:" + key);
    }
    EXPECT_FALSE(store_.HasKey("it"));
}

TEST_F(KVStore, DeleteByKeyPattern) {
    for (const char* key : {"notify.water.1", "notify.water.2", "notify.harvest", "Notify.water.3"}) {
        store_.SetString(key, "1");
    }
    // The pattern is case sensitive: "Notify.water.3" survives, so two rows go and not three. The
    // result is the number of deleted rows, and "%" later removes the two that remain.
    EXPECT_EQ(service_.KVDelByKeyLike("notify.water.%"), 2);
    EXPECT_TRUE(store_.HasKey("notify.harvest"));
    EXPECT_TRUE(store_.HasKey("Notify.water.3"));
    EXPECT_EQ(service_.KVDelByKeyLike("%"), 2);
}

TEST_F(KVStore, AClosedStoreRefusesWithCorvikException) {
    service_.Dispose();
    try {
        store_.SetString("k", "v");
        FAIL() << "no exception";
    } catch (const CorvikException& e) {
        EXPECT_EQ(e.ErrorCode(), -2);
    }
    // The same closed store makes SetString throw, but DeleteNoExcept swallows the failure.
    EXPECT_NO_THROW(store_.DeleteNoExcept("k"));
}

TEST(LocalDatabases, TheThreeStoresOpenWithPrivateFiles) {
    TempFolder folder;
    // Neither folder is created by the test, so opening the stores has to create them. The mode
    // checks below depend on that, with 0700 for the private folder and 0600 for the files.
    const std::string privateDir = folder / "private";
    const std::string dataDir = folder / "data";
    StorageService secrets(privateDir + "/secrets.db");
    secrets.KVInit();
    StorageService saves(dataDir + "/saves.db");
    saves.KVInit();
    StorageService data(dataDir + "/data.db");
    data.ScoresInit();
    KVStoreService(secrets).SetBool("ReadWarnings", true);
    KVStoreService(saves).SetString("PlayerFileV2", "{\"version\":7}");
    EXPECT_EQ(Mode(privateDir + "/secrets.db"), 0600u);
    EXPECT_EQ(Mode(privateDir), 0700u);
    EXPECT_EQ(Mode(dataDir + "/data.db"), 0600u);
    EXPECT_TRUE(KVStoreService(secrets).GetBool("ReadWarnings", false));
    // Reads the files with the command line tool where it is installed, and otherwise skips this
    // part without failing.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") == 0) {
        const std::string out = folder / "out";
        // The first command truncates the output file and the second appends, so line one holds
        // the value and line two the row count. Joined with &&, a failure of either gives a
        // non-zero result. The stores are still open here, so their writes must already be visible
        // to another process.
        ASSERT_EQ(
            std::system(("sqlite3 " + dataDir +
                         "/saves.db \"SELECT value FROM kv WHERE key='PlayerFileV2'\" > " + out +
                         " && sqlite3 " + dataDir + "/data.db \"SELECT count(*) FROM scores\" >> " + out)
                            .c_str()),
            0);
        std::ifstream file(out);
        std::string first, second;
        std::getline(file, first);
        std::getline(file, second);
        EXPECT_EQ(first, "{\"version\":7}");
        EXPECT_EQ(second, "0");
    }
}

} // namespace
