// The three local stores: opening, modes, first-run save migration, closing, and the typed keys
// of the secret store (InstallationID across a restart among them).
#include "src/Storage/StorageItems.h"
#include "src/Storage/VexStore.h"

#include "engine/platform/PlayerPrefs.h"
#include "src/Corvik/Exceptions/CorvikException.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;
using Storage::StorageItems;
using Storage::VexStore;

// Gives each test its own folder and points the process-wide preferences and stores at it. The
// stores open on first use, so a test can prepare preferences or files before touching them.
class LocalStores : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.Path() / "private");
        fs::create_directories(folder.Path() / "data");
        // A new save store copies old text from the preferences, so these must be redirected
        // before any store opens.
        Engine::PlayerPrefs::SetPathForTesting(folder.Path() / "prefs.json");
        // The first folder receives secrets.db, the second saves.db and data.db.
        VexStore::SetFoldersForTesting({folder / "private", folder / "data"});
    }
    void TearDown() override {
        // Runs while the folder member still exists, so the database handles are closed before the
        // folder object is destroyed.
        VexStore::Dispose();
        Engine::PlayerPrefs::SetPathForTesting({});
    }
    // Closes the stores and opens them again, as the next run of the game does.
    void Restart() { VexStore::Dispose(); }

    TestSupport::TempFolder folder{"orvane-stores"};
};

// Calling an accessor is enough to create its file, which is why DataStore is called with its
// result dropped. The secret file must be readable and writable by its owner alone, and its value
// must survive a reopening.
TEST_F(LocalStores, OpenTheThreeDatabasesWithPrivateModes) {
    VexStore::SecretStore().SetString("k", "v");
    VexStore::SaveStore().SetString("k", "v");
    (void)VexStore::DataStore();
    EXPECT_TRUE(fs::exists(folder.Path() / "private" / "secrets.db"));
    EXPECT_TRUE(fs::exists(folder.Path() / "data" / "saves.db"));
    EXPECT_TRUE(fs::exists(folder.Path() / "data" / "data.db"));
    EXPECT_EQ(TestSupport::Mode(folder / "private/secrets.db"), 0600u);
    Restart();
    EXPECT_EQ(VexStore::SecretStore().GetString("k", ""), "v");
}

TEST_F(LocalStores, InstallationIdKeepsOneFormAcrossARestart) {
    const std::string first = StorageItems::InstallationID();
    // This is the text form of a random (version 4) UUID in lower case: the third group starts
    // with 4 and the fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(first, std::regex("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")))
        << first;
    // The value is stored as a JSON string, quotes included, although the getter returns it
    // without them.
    EXPECT_EQ(VexStore::SecretStore().GetString("general.installation_id", ""), "\"" + first + "\"");
    EXPECT_EQ(StorageItems::InstallationID(), first);
    Restart();
    EXPECT_EQ(StorageItems::InstallationID(), first);
    EXPECT_NE(StorageItems::NewGuid(), StorageItems::NewGuid());
}

// An id stored without quotes is accepted as it stands. One made only of spaces counts as missing:
// a new id is generated and saved, so the next call returns the same one.
TEST_F(LocalStores, InstallationIdStoredBareOrBlank) {
    VexStore::SecretStore().SetString("general.installation_id", "0123abcd-0000-4000-8000-000000000000");
    EXPECT_EQ(StorageItems::InstallationID(), "0123abcd-0000-4000-8000-000000000000");
    VexStore::SecretStore().SetString("general.installation_id", "  ");
    const std::string made = StorageItems::InstallationID();
    EXPECT_EQ(made.size(), 36u);
    EXPECT_EQ(StorageItems::InstallationID(), made);
}

TEST_F(LocalStores, TypedKeysReadTheirDefaultsAndStoredValues) {
    // Before anything is stored, the getter answers -1 rather than 0.
    EXPECT_EQ(StorageItems::RealityCache(), -1);
    StorageItems::SetRealityCache(12.5);
    EXPECT_EQ(StorageItems::RealityCache(), 12.5);

    EXPECT_EQ(StorageItems::LeaderboardModePreference(), 0);
    // Writing the raw text bypasses the typed setter and checks the parsing alone.
    VexStore::SecretStore().SetString("preference.leaderboard.mode", "2");
    EXPECT_EQ(StorageItems::LeaderboardModePreference(), 2);

    EXPECT_FALSE(StorageItems::EnableExperimentSettings());
    StorageItems::SetEnableExperimentSettings(true);
    // Booleans are stored with a capital letter and no quotes; changing the spelling would affect
    // values already on disk.
    EXPECT_EQ(VexStore::SecretStore().GetString("settings.experiments.enabled", ""), "True");

    // A missing hash is nullopt, which keeps it distinct from an empty one.
    EXPECT_EQ(StorageItems::LastResolvedCloudSaveHash(), std::nullopt);
    StorageItems::SetLastResolvedCloudSaveHash("abc");
    EXPECT_EQ(VexStore::SecretStore().GetString("last_resolved_cloud_save_hash", ""), "\"abc\"");
    EXPECT_EQ(StorageItems::LastResolvedCloudSaveHash(), "abc");

    StorageItems::SetCharacterOffFieldBuff(std::vector<std::string>{"a", "b"});
    EXPECT_EQ(StorageItems::CharacterOffFieldBuff(), (std::vector<std::string>{"a", "b"}));
    StorageItems::SetStoreFrontCountryCode("JP");
    EXPECT_EQ(StorageItems::StoreFrontCountryCode(), "JP");
}

TEST_F(LocalStores, LastSaveSyncTimeRoundTripsWithItsOffset) {
    const auto never = StorageItems::LastSaveSyncTime();
    // A time that was never stored reads as the first instant of year 1 at offset zero.
    EXPECT_EQ(never, Common::Util::DateTimeOffset::Make(1, 1, 1, 0, 0, 0, 0, std::chrono::minutes(0)));
    // -330 minutes is the offset -05:30, and 250000 microseconds are written as .250000, always
    // keeping the local clock time.
    const auto when = Common::Util::DateTimeOffset::Make(2026, 12, 28, 9, 30, 15, 250000, std::chrono::minutes(-330));
    StorageItems::SetLastSaveSyncTime(when);
    EXPECT_EQ(VexStore::SecretStore().GetString("last_save_sync_time", ""), "\"2026-12-28T09:30:15.250000-05:30\"");
    EXPECT_EQ(StorageItems::LastSaveSyncTime(), when);
    // Valid JSON holding an unreadable date falls back to the default instead of throwing.
    VexStore::SecretStore().SetString("last_save_sync_time", "\"not a date\"");
    EXPECT_EQ(StorageItems::LastSaveSyncTime(), never);
}

// The oversized inputs run in a child process that exits with 0 only if both are refused, so a
// crash there fails this test instead of ending the whole run.
TEST(StorageItemsDeathTest, SyncTimesOfEveryShapeAreReadOrRefusedWithoutCrashing) {
    using Common::Util::DateTimeOffset;
    const auto read = [](const std::string& text) { return StorageItems::DateTimeOffsetFromJson("\"" + text + "\""); };
    EXPECT_EQ(read("2026-01-02T03:04:05Z"), DateTimeOffset::Make(2026, 1, 2, 3, 4, 5, 0, std::chrono::minutes(0)));
    // Seven fraction digits are accepted but cut to microseconds, not rounded: .1234567 becomes
    // 123456.
    EXPECT_EQ(read("2026-01-02T03:04:05.1234567+01:30"),
              DateTimeOffset::Make(2026, 1, 2, 3, 4, 5, 123456, std::chrono::minutes(90)));
    // In order: no offset, a dot without digits, eight fraction digits, a one-digit month, a space
    // for the T, an offset without its colon, trailing text, month 13 and a bad first character.
    for (const char* refused : {"2026-01-02T03:04:05", "2026-01-02T03:04:05.Z", "2026-01-02T03:04:05.12345678Z",
                                "2026-1-02T03:04:05Z", "2026-01-02 03:04:05Z", "2026-01-02T03:04:05+0100",
                                "2026-01-02T03:04:05Zx", "2026-13-02T03:04:05Z", "x026-01-02T03:04:05Z"})
        EXPECT_EQ(read(refused), std::nullopt) << refused;
    // A stored value of a megabyte once overflowed the recursive matcher's stack.
    EXPECT_EXIT(
        {
            const bool refused = !read("2026-01-02T03:04:05." + std::string(1 << 20, '1') + "Z") &&
                                 !read(std::string(1 << 20, '2'));
            std::exit(refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(LocalStores, OldSaveTextIsCopiedOnlyIntoANewSaveStore) {
    // Has to come before the first SaveStore call, because the copy happens when a new store is
    // opened.
    Engine::PlayerPrefs::SetString("PlayerFile", "{\"old\":true}");
    EXPECT_EQ(VexStore::SaveStore().GetString("PlayerFile", ""), "{\"old\":true}");
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey("PlayerFile")) << "the preference stays";
    // The preference still holds the text, so a second copy after the restart would bring the
    // deleted key back.
    VexStore::SaveStore().Delete("PlayerFile");
    Restart();
    // saves.db exists now: nothing is copied again.
    EXPECT_FALSE(VexStore::SaveStore().HasKey("PlayerFile"));
}

TEST(VexStorage, DisposeClosesTheHandles) {
    TestSupport::TempFolder folder{"orvane-storage-dispose"};
    Storage::VexStorage storage({folder.Path().string(), folder.Path().string()});
    storage.SecretKVStore().SetString("k", "v");
    storage.Dispose();
    // Disposing twice must do no harm; using the secret store afterwards must throw rather than
    // reach a closed handle.
    storage.Dispose();
    EXPECT_THROW(storage.SecretKVStore().GetString("k"), Corvik::Exceptions::CorvikException);
}

TEST(VexStorage, OpeningWhereNoDatabaseCanBeFails) {
    TestSupport::TempFolder folder{"orvane-storage-blocked"};
    // A plain file stands where the first folder should be, so no database can be created below it
    // and the constructor itself throws.
    TestSupport::WriteFile(folder.Path() / "blocker", "a file, not a folder");
    EXPECT_THROW(Storage::VexStorage({(folder.Path() / "blocker").string(), folder.Path().string()}),
                 Corvik::Exceptions::CorvikException);
}

// A damaged store once showed only "error code: -6"; SQLite's own text now travels in the
// exception (and so in the boot notice built from it), and the file is left as it was.
TEST(VexStorage, ADamagedStoreNamesSQLitesReason) {
    TestSupport::TempFolder folder{"orvane-storage-damaged"};
    // These bytes lack the SQLite file header, so SQLite rejects the file as not being a database.
    const std::string garbage(4096, 'g');
    TestSupport::WriteFile(folder.Path() / "secrets.db", garbage);
    try {
        Storage::VexStorage storage({folder.Path().string(), folder.Path().string()});
        // Unlike FAIL, this lets the test go on to the file comparison at the end.
        ADD_FAILURE() << "a damaged store opened";
    } catch (const Corvik::Exceptions::CorvikException& e) {
        EXPECT_NE(std::string(e.what()).find("file is not a database"), std::string::npos) << e.what();
        // Searching backwards from position 0 can match only there, so this checks that the
        // message begins with the code.
        EXPECT_EQ(std::string(e.what()).rfind("error code: ", 0), 0u) << e.what();
        EXPECT_FALSE(e.Detail().empty());
    }
    // A failed opening must not truncate, repair or replace the player's file.
    EXPECT_EQ(TestSupport::ReadFile(folder.Path() / "secrets.db"), garbage);
}

} // namespace
