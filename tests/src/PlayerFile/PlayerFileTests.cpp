// The save file over the real save store: first start, takeover of the older key, replacement,
// refusals that keep the stored save, marks, flags and progress.
#include "src/PlayerFile/PlayerFile.h"

#include "src/GameLock/GameLockSources.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/Storage/VexStore.h"

#include "tests/src/Ranking/TestCatalogue.h"
#include "tests/support/SignedInClient.h"
#include "tests/support/TestSupport.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "src/Integration/Cirrova.h"
#include "tests/engine/content/FramePump.h"

#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>

namespace {

namespace fs = std::filesystem;
using PlayerFile::PlayerFile;
using Storage::VexStore;
using L = Model::SummaryLevel;

// Drives the save file's static functions against a store in a temporary folder and compares the
// model in memory with the text the store holds. Tests of loading plant a document under a key,
// call Initialize, then read Instance and Stored; a refused document must leave the stored text as
// it was. Save, store and preferences are process-wide, so SetUp points them at the folder and
// TearDown clears them again. The catalogue holds the one chart "a". The last test completes an
// account request from a worker thread and runs frames by hand, to show on which thread the save
// changes.
class SaveFile : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.Path() / "private");
        fs::create_directories(folder.Path() / "data");
        Engine::PlayerPrefs::SetPathForTesting(folder.Path() / "prefs.json");
        VexStore::SetFoldersForTesting({folder / "private", folder / "data"});
        PlayerFile::ResetForTesting();
        RankingTests::InstallCatalogue({{"a", "10"}});
    }
    // The folder is a member of the fixture and is deleted after TearDown returns, so the store is
    // disposed while its files still exist. The unlock conditions' view of the save is taken out
    // too, because Initialize leaves one installed and the next test would otherwise find it.
    void TearDown() override {
        PlayerFile::ResetForTesting();
        GameLock::InstallSave(nullptr);
        VexStore::Dispose();
        Engine::PlayerPrefs::SetPathForTesting({});
    }
    // The fallback text marks a key the store does not have, so a failed comparison shows that
    // nothing was written.
    std::string Stored(const char* key = PlayerFile::PLAYER_FILE_KEY_V2) {
        return VexStore::SaveStore().GetString(key, "<absent>");
    }
    // The fallback of Stored is no JSON, so a missing save throws a parse error here instead of
    // passing as an empty document.
    nlohmann::json StoredJson() { return nlohmann::json::parse(Stored()); }
    TestSupport::TempFolder folder{"playerfile"};
};

// No Save call is made: Initialize itself writes the new save, and the document read back must
// carry the same UUID as the model in memory.
TEST_F(SaveFile, FirstStartWritesAFreshSave) {
    PlayerFile::Initialize();
    const auto save = PlayerFile::Instance();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->SaveVersionCode, 7);
    EXPECT_EQ(save->Username, "Guest");
    EXPECT_EQ(save->Nickname, "Guest");
    EXPECT_EQ(save->UserID, "PGUESTUSR");
    // The text form of a UUID: 32 hex digits and 4 hyphens make 36 characters.
    EXPECT_EQ(save->UserUUID.size(), 36u);
    const auto doc = StoredJson();
    EXPECT_EQ(doc["SaveVersionCode"], 7);
    EXPECT_EQ(doc["UserUUID"], save->UserUUID);
    EXPECT_TRUE(doc["UpdateAt"].is_string());
    // Members in their order, the first record list under its old name.
    std::vector<std::string> names;
    // The plain json type sorts its members by name, so the order check needs ordered_json, which
    // keeps them as written.
    const auto ordered = nlohmann::ordered_json::parse(Stored());
    for (auto it = ordered.begin(); it != ordered.end(); ++it) names.push_back(it.key());
    const std::vector<std::string> expected = {
        "UserUUID", "UpdateAt", "SaveVersionCode", "Username", "Nickname", "UserID", "SongRecords", "SongRecordsV3",
        "MarkRecords", "ImmerseProgresses", "Agreements", "LastSelectChapterID", "LastReadChapterID",
        "ChapterSelectPreferences", "CurrentCharacter", "CharacterFormPreferences", "StoryFlags"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(Stored().find('\n'), std::string::npos);
}

TEST_F(SaveFile, OlderKeyIsTakenOverOnceAndUpgraded) {
    // The document has no SaveVersionCode and so counts as version 0, which sends it through all
    // the upgrade steps. Its "SongRecords" member is the list the model calls SongRecordsV2.
    VexStore::SaveStore().SetString(PlayerFile::PLAYER_FILE_KEY_DEPRECATED,
                                    R"({"Nickname":"Old","SongRecords":[{"BeatmapID":"a","BestScore":1006000,"BestLevel":2}]})");
    PlayerFile::Initialize();
    EXPECT_EQ(Stored(PlayerFile::PLAYER_FILE_KEY_DEPRECATED), "");
    const auto doc = StoredJson();
    EXPECT_EQ(doc["Nickname"], "Old");
    EXPECT_EQ(doc["SaveVersionCode"], 7);
    EXPECT_EQ(doc["SongRecords"][0]["BestLevel"], 1); // FC → FCM → M → M
}

// The index constructor throws on a chart listed twice in one list, so loading has to drop the
// duplicate before the index is built. The first entry wins even with the lower score: 5 stays and
// 9 goes. A null list is accepted, and an unknown member is gone once the save is written back.
TEST_F(SaveFile, DocumentsLoadWithUnknownMembersAndDuplicatesDropped) {
    VexStore::SaveStore().SetString(
        PlayerFile::PLAYER_FILE_KEY_V2,
        R"({"SaveVersionCode":7,"Future":{"x":1},"UserUUID":"u-1","SongRecordsV3":[{"BeatmapID":"a","BestScore":5},{"BeatmapID":"a","BestScore":9}],"MarkRecords":null})");
    PlayerFile::Initialize();
    const auto save = PlayerFile::Instance();
    EXPECT_EQ(save->UserUUID, "u-1");
    ASSERT_EQ(save->SongRecordsV3->size(), 1u);
    EXPECT_EQ(save->SongRecordsV3->front()->BestScore, 5);
    const auto doc = StoredJson();
    EXPECT_FALSE(doc.contains("Future"));
    EXPECT_EQ(doc["SongRecordsV3"].size(), 1u);
    // The leading colons are needed: the using declaration above makes the plain name PlayerFile
    // mean the class, not the namespace.
    EXPECT_EQ(::PlayerFile::PlayerFileScoreManager::Instance()->GetRecord("a")->BestScore, 5);
    // Unlock conditions read the same record.
    EXPECT_EQ(GameLock::Save()->GetRecord("a")->BestScore, 5);
}

// Numbers past their type once wrapped (1e300 became INT64_MIN and INT32_MIN, a level below every
// grade that passed every unlock check) and were written back: integers are clamped into their
// type, a negative score is 0, and a grade that is none of the current numbering's refuses the
// document like the upgrade steps' own checks.
TEST_F(SaveFile, OutOfRangeRecordValuesAreClampedOrRefusedAndNeverWrapped) {
    // Record a has a score far above the 64-bit range and a fractional grade, b a score far below
    // zero, and c the largest unsigned 64-bit number, which is about twice the signed maximum.
    // Records b and c have no grade, which is accepted.
    VexStore::SaveStore().SetString(
        PlayerFile::PLAYER_FILE_KEY_V2,
        R"({"SaveVersionCode":7,"SongRecordsV3":[{"BeatmapID":"a","BestScore":1e300,"BestLevel":3.7},)"
        R"({"BeatmapID":"b","BestScore":-1e300},{"BeatmapID":"c","BestScore":18446744073709551615}]})");
    PlayerFile::Initialize();
    const auto& records = *PlayerFile::Instance()->SongRecordsV3;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->BestScore, std::numeric_limits<std::int64_t>::max());
    // The fraction is cut off, not rounded: 3.7 becomes 3, which is S, while rounding would give
    // the next grade, 4.
    EXPECT_EQ(records[0]->BestLevel, L::S);
    EXPECT_EQ(records[1]->BestScore, 0);
    EXPECT_EQ(records[2]->BestScore, std::numeric_limits<std::int64_t>::max());
    // The document written back is checked as well, since a wrapped number in the store would be
    // loaded again at the next start.
    const auto doc = StoredJson();
    for (const auto& record : doc["SongRecordsV3"])
        EXPECT_GE(record["BestScore"].get<std::int64_t>(), 0) << record;

    // The save loaded above is dropped first, so each refusal below starts from no save at all.
    PlayerFile::ResetForTesting();
    // Clamping alone does not make a grade valid: 1e300 cut to the largest integer is still no
    // grade. Such values are refused instead of being moved to the nearest grade, which would hand
    // out a best or worst result nobody played.
    for (const char* level : {"1e300", "-1e300", "-2147483648", "12"}) {
        const std::string text = std::string(R"({"SaveVersionCode":7,"SongRecordsV3":[{"BeatmapID":"a","BestLevel":)") +
                                 level + "}]}";
        VexStore::SaveStore().SetString(PlayerFile::PLAYER_FILE_KEY_V2, text);
        EXPECT_THROW(PlayerFile::Initialize(), std::out_of_range) << level;
        EXPECT_EQ(Stored(), text) << "the stored document is kept";
    }
}

// A missing version is read as 0, not as the current one. Grade 1 is AP in that numbering but M in
// the current one, so skipping the steps would turn this S into an M.
TEST_F(SaveFile, MissingVersionUpgradesFromZero) {
    VexStore::SaveStore().SetString(PlayerFile::PLAYER_FILE_KEY_V2,
                                    R"({"SongRecords":[{"BeatmapID":"a","BestScore":990000,"BestLevel":1}]})");
    PlayerFile::Initialize();
    EXPECT_EQ(PlayerFile::Instance()->SongRecordsV2->front()->BestLevel, L::S); // AP → AP → S → S
    // This reset belongs to the step from version 0, so it shows that the upgrade began there.
    // 0.25 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("FlowSpeed"), 0.25f);
}

TEST_F(SaveFile, RefusedDocumentsFailLoudly) {
    const struct {
        const char* text;
        const char* message; // empty: the JSON reader's own message
    } cases[] = {
        {"null", "PlayerFileModel could not be deserialized"},
        {R"({"SaveVersionCode":8})",
         "The current game save is from <color=red>a newer version</color> and cannot be loaded; doing so may result "
         "in data corruption."},
        {"{not json", ""},
        {R"({"SongRecords":"x"})", ""},
    };
    // No reset is needed between the cases: a refused Initialize leaves no instance behind, and
    // the next round simply tries again with the new text.
    for (const auto& c : cases) {
        VexStore::SaveStore().SetString(PlayerFile::PLAYER_FILE_KEY_V2, c.text);
        // The exceptions of nlohmann::json derive from std::exception but not from
        // std::runtime_error. A reader error that came through unconverted would pass the catch
        // below and fail the test.
        try {
            PlayerFile::Initialize();
            ADD_FAILURE() << c.text << " loaded";
        } catch (const std::runtime_error& e) {
            if (*c.message) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
        }
        EXPECT_EQ(Stored(), c.text) << "the stored document is kept";
        // A half-read save must not be installed, because a later save would write it over the
        // document that was just kept.
        EXPECT_EQ(PlayerFile::Instance(), nullptr);
    }
}

// SetInstance has to finish every check that can fail before it touches the current save, the
// index or the store. Two refusals are tried, a version above 7 and a bad grade, and then the old
// save must still be in use and writable.
TEST_F(SaveFile, FailedReplacementKeepsTheCurrentSave) {
    PlayerFile::Initialize();
    PlayerFile::SetMark("kept", true);
    const auto before = PlayerFile::Instance();
    const std::string stored = Stored();

    Model::PlayerFileModel newer;
    newer.SaveVersionCode = 8;
    EXPECT_THROW(PlayerFile::SetInstance(newer), ::PlayerFile::NewerSaveVersionException);

    Model::PlayerFileModel badGrade;
    badGrade.SaveVersionCode = 2;
    // The valid record stands before the bad one, so a refusal can come when part of the list has
    // already been worked on. Grade 11 is past the end of the version 2 numbering.
    badGrade.SongRecordsV2->push_back(RankingTests::Record("a", 1, L::R));
    badGrade.SongRecordsV2->push_back(RankingTests::Record("b", 1, static_cast<L>(11)));
    EXPECT_THROW(PlayerFile::SetInstance(badGrade), std::out_of_range);
    // Records are held through shared pointers, so a member-wise copy of the model would still
    // share them with the caller. The upgrade must work on records of its own.
    EXPECT_EQ(badGrade.SongRecordsV2->front()->BestLevel, L::R) << "the handed-over model is not changed";

    // This compares pointers: it must be the same object as before, not an equal copy.
    EXPECT_EQ(PlayerFile::Instance(), before);
    EXPECT_TRUE(PlayerFile::HasMark("kept"));
    EXPECT_EQ(Stored(), stored);
    // Saving after the refusals shows that the kept model is still the one that gets written, with
    // its mark.
    PlayerFile::Save();
    EXPECT_TRUE(StoredJson()["MarkRecords"][0]["Mark"]);
}

TEST_F(SaveFile, ReplacementRaisesTheEventAndRebuildsTheIndex) {
    PlayerFile::Initialize();
    int raised = 0;
    // The event is static and outlives the test, while the handler refers to a local counter. The
    // subscription is declared after the counter and therefore ends before it.
    Engine::ScopedSubscription sub(PlayerFile::OnPlayerFileReplaced(), [&] { ++raised; });
    Model::PlayerFileModel other;
    other.SaveVersionCode = 7;
    other.SongRecordsV3->push_back(RankingTests::Record("a", 777));
    PlayerFile::SetInstance(other);
    EXPECT_EQ(raised, 1);
    // The manager is fetched again after the replacement. An index still built over the old lists
    // would have no record for "a".
    EXPECT_EQ(::PlayerFile::PlayerFileScoreManager::Instance()->GetRecord("a")->BestScore, 777);
    EXPECT_EQ(StoredJson()["SongRecordsV3"][0]["BestScore"], 777);
}

TEST_F(SaveFile, MarksFlagsAndProgress) {
    PlayerFile::Initialize();
    // Asking for an unknown name gives a default and adds nothing. The sizes checked further down
    // (3 progresses, 1 mark, 1 flag) would be higher if a query created an entry.
    EXPECT_FALSE(PlayerFile::HasMark("unknown"));
    EXPECT_EQ(PlayerFile::GetStoryFlag("unknown"), std::nullopt);
    EXPECT_EQ(PlayerFile::GetImmerseProgress("unknown"), 0.0);

    // The result is kept within 0 to 1 and returned as stored: 2.5 gives 1.0 and -0.3 gives 0.0. A
    // second push for "u" updates its entry, so four pushes leave three entries.
    EXPECT_EQ(PlayerFile::PushImmerseProgress("t", 2.5), 1.0);
    EXPECT_EQ(PlayerFile::PushImmerseProgress("u", 0.2), 0.2);
    EXPECT_EQ(PlayerFile::PushImmerseProgress("u", -0.3), 0.0);
    EXPECT_EQ(PlayerFile::PushImmerseProgress("z", -1), 0.0);
    EXPECT_EQ(PlayerFile::Instance()->ImmerseProgresses.size(), 3u);

    // Passing false still writes a mark, with the value false, so a mark's presence does not mean
    // that the episode was read. The later true changes the same entry, and the count stays 1.
    PlayerFile::ReadEpisode("ep1", false);
    EXPECT_FALSE(PlayerFile::HasReadEpisode("ep1"));
    EXPECT_EQ(PlayerFile::Instance()->MarkRecords.back().MarkName, "episode_ep1_read");
    PlayerFile::ReadEpisode("ep1", true);
    EXPECT_TRUE(PlayerFile::HasReadEpisode("ep1"));
    EXPECT_EQ(PlayerFile::Instance()->MarkRecords.size(), 1u);
    EXPECT_TRUE(PlayerFile::HasUnlockTip("never"));
    PlayerFile::ReadTip("t1");
    EXPECT_TRUE(PlayerFile::HasReadTip("t1"));
    // The revealed state of a song is an ordinary mark named after the song with "-Reveal" added,
    // so setting the mark by hand is enough for both readers.
    PlayerFile::SetMark("song-Reveal", true);
    EXPECT_TRUE(PlayerFile::IsSongRevealed("song"));
    EXPECT_TRUE(GameLock::Save()->HasMark("song-Reveal"));

    PlayerFile::SetStoryFlag("f", "v1");
    PlayerFile::SetStoryFlag("f", "v2");
    EXPECT_EQ(PlayerFile::GetStoryFlag("f"), "v2");
    EXPECT_EQ(PlayerFile::Instance()->StoryFlags.size(), 1u);

    // Everything reached the store.
    VexStore::Dispose();
    // The store is closed before the save is dropped, and no Save call was made in this test. What
    // Initialize reads back was therefore handed over by the setters themselves.
    PlayerFile::ResetForTesting();
    PlayerFile::Initialize();
    EXPECT_EQ(PlayerFile::GetStoryFlag("f"), "v2");
    EXPECT_EQ(PlayerFile::GetImmerseProgress("t"), 1.0);
    EXPECT_TRUE(PlayerFile::HasReadTip("t1"));
}

TEST(SaveFileTime, LocalTimeWithOffsetAndTrimmedFraction) {
    TestSupport::ScopedEnv tz("TZ", "Europe/Paris");
    // Changing TZ in the environment is not enough: the C library takes up the new zone when tzset
    // is called.
    tzset();
    using namespace std::chrono;
    // 01:02:03.250 UTC is 02:02:03.25 in Paris, one hour ahead in winter, with the last zero of
    // the fraction dropped. The July date is in summer time, so midnight UTC becomes 02:00 with
    // +02:00, and a zero fraction is left out together with its point.
    const auto t = sys_days{year{2026} / 12 / 28} + hours{1} + minutes{2} + seconds{3} + milliseconds{250};
    EXPECT_EQ(PlayerFile::FormatLocalTime(t), "2026-12-28T02:02:03.25+01:00");
    EXPECT_EQ(PlayerFile::FormatLocalTime(sys_days{year{2026} / 7 / 1}), "2026-07-01T02:00:00+02:00");
}

// A signed-in client whose account answer is completed by the test, from any thread.
class AccountClient final : public TestSupport::SignedInClient {
public:
    // The token is ignored, so the request stays pending until the test sets an answer.
    Engine::Task<Integration::UserResponse> GetCurrentUser(Engine::CancellationToken) override { return answer->Task(); }
    // Shared ownership lets the test and its worker thread keep the answer after the client itself
    // has been moved into Cirrova.
    std::shared_ptr<Engine::TaskCompletionSource<Integration::UserResponse>> answer =
        std::make_shared<Engine::TaskCompletionSource<Integration::UserResponse>>();
};

TEST_F(SaveFile, OnlineProfileIsCopiedOnTheMainThread) {
    Engine::Testing::FramePump pump;
    PlayerFile::Initialize();
    auto client = std::make_unique<AccountClient>();
    // Taken before the move below, after which the local client pointer is empty.
    auto answer = client->answer;
    Integration::Cirrova::SetClient(std::move(client), true);
    const auto mainThread = std::this_thread::get_id();
    std::thread::id raisedOn;
    std::string nameWhenRaised;
    Engine::ScopedSubscription subscription(PlayerFile::OnNickNameUpdated(), [&] {
        raisedOn = std::this_thread::get_id();
        nameWhenRaised = PlayerFile::Instance()->Nickname;
    });

    auto task = PlayerFile::UpdateProfileFromOnlineAsync();
    // The answer arrives on a worker: nothing of the save changes there.
    std::thread([answer] { answer->SetResult({"10086", "CN", "Aster", "aster@mail"}); }).join();
    // The worker has been joined, so the answer is there, but no frame has run since. An unchanged
    // name shows that the copy waits for the main thread.
    EXPECT_EQ(PlayerFile::Instance()->Nickname, "Guest");
    ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
    std::move(task).GetResult();
    const auto save = PlayerFile::Instance();
    EXPECT_EQ(save->Nickname, "Aster");
    EXPECT_EQ(save->Username, "Aster");
    // The user ID is the region code followed by the account number: "CN" and "10086".
    EXPECT_EQ(save->UserID, "CN10086");
    EXPECT_EQ(raisedOn, mainThread);
    // The handler saw the new name, so the fields are set before the event is raised.
    EXPECT_EQ(nameWhenRaised, "Aster");
    EXPECT_EQ(StoredJson()["Nickname"], "Guest") << "not saved";

    // A failed request leaves the save as it was.
    auto failing = std::make_unique<AccountClient>();
    // The failure is set before the client is installed, so the request finds it already complete.
    failing->answer->SetException(std::make_exception_ptr(Integration::CirrovaException("Down", "no service")));
    Integration::Cirrova::SetClient(std::move(failing), true);
    auto failed = PlayerFile::UpdateProfileFromOnlineAsync();
    ASSERT_TRUE(pump.RunUntil([&] { return failed.IsCompleted(); }));
    EXPECT_EQ(failed.Status(), Engine::TaskStatus::Faulted);
    EXPECT_EQ(PlayerFile::Instance()->UserID, "CN10086");
    // The client is process-wide and TearDown does not remove it, so it is taken out here.
    Integration::Cirrova::ResetForTesting();
}

} // namespace
