// The three stores behind an index: in memory, nothing at all, and libCorvik's index database.
#include "FindrelTestSupport.h"

#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Exceptions/CorvikException.h"
#include "src/Findrel/Storage/CorvikRepository.h"
#include "src/Findrel/Storage/InMemoryRepository.h"
#include "src/Findrel/Storage/Native/FindrelBinding.h"
#include "tests/support/LogSupport.h"

#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace {

using namespace Findrel::Storage;
using Corvik::Exceptions::CorvikException;
using Corvik::Exceptions::EntityNotFoundException;

// A return value of 0 means the binding filled in the count. The check is an EXPECT because a
// fatal ASSERT returns without a value, which does not compile in a function that returns a
// number.
std::int64_t LiveNativeObjects() {
    std::int64_t count = 0;
    EXPECT_EQ(Corvik::Binding::BindingC::GetLiveObjectCount(&count), 0);
    return count;
}

TEST(InMemoryRepository, IdsComeFromOneCounterStartingAtTwo) {
    InMemoryRepository repository;
    // Tokens, postings and all indexes draw on the same counter: this token takes 2, the posting
    // below takes 3, and the token of the other index takes 4.
    EXPECT_EQ(repository.AddToken("titles", "hello"), (TokenEntity{2, "hello"}));
    EXPECT_EQ(repository.AddDocumentToken("titles", 2, "song.a", 0, 4).ID, 3);
    // A token stored already keeps its id and draws none.
    EXPECT_EQ(repository.AddToken("titles", "hello").ID, 2);
    // The same text under another index is a token of its own. It gets 4, not 5, which also shows
    // that the repeated add above used up no id.
    EXPECT_EQ(repository.AddToken("artists", "hello").ID, 4);
}

TEST(InMemoryRepository, UnknownIndexFindsNothing) {
    InMemoryRepository repository;
    repository.AddToken("titles", "hello");
    EXPECT_FALSE(repository.FindTokenByContent("artists", "hello"));
    // Id 2 exists, but under "titles". The lookup needs both index and id to match, and answers a
    // mismatch with an empty list, not an exception.
    EXPECT_TRUE(repository.FindDocumentTokenByTokenId("artists", 2).empty());
    EXPECT_TRUE(repository.FindDocumentTokenByTokenId("titles", 99).empty());
}

TEST(InMemoryRepository, ConcurrentAddsOfOneTokenShareOneId) {
    InMemoryRepository repository;
    // Each thread writes only its own element and the vector never grows meanwhile, so the slots
    // need no lock.
    std::vector<std::int64_t> ids(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < ids.size(); ++t) {
        // The thread number is captured by value because the loop changes it while threads run.
        // The rest is captured by reference and lives until the joins below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const auto token = repository.AddToken("titles", "word" + std::to_string(i));
                repository.AddDocumentToken("titles", token.ID, "doc" + std::to_string(t), i, i);
                if (i == 0) {
                    ids[t] = token.ID;
                }
            }
        });
    }
    for (auto& thread : threads) {
        // Joining makes the ids written by the threads visible here, and a thread that is still
        // joinable when destroyed would end the process.
        thread.join();
    }
    for (auto id : ids) {
        EXPECT_EQ(id, ids[0]);
    }
    // Each of the eight threads added one posting for "word0", each for a document of its own, so
    // eight must come back. A lost add or a second id for the word would leave fewer.
    EXPECT_EQ(repository.FindDocumentTokenByTokenId("titles", ids[0]).size(), ids.size());
}

TEST(NopRepository, FindsNothingEvenAfterAnAdd) {
    NopRepository repository;
    // The add echoes its arguments with id 1, so callers get a usable entity although nothing is
    // stored.
    EXPECT_EQ(repository.AddToken("titles", "hello"), (TokenEntity{1, "hello"}));
    EXPECT_FALSE(repository.FindTokenByContent("titles", "hello"));
    // Token 7 was never added, yet the posting is accepted. CorvikRepository throws for the same
    // call.
    EXPECT_EQ(repository.AddDocumentToken("titles", 7, "song.a", 1, 2),
              (DocumentTokenEntity{1, 7, "song.a", 1, 2}));
    EXPECT_TRUE(repository.FindDocumentTokenByTokenId("titles", 7).empty());
}

// A fresh index database in a private folder.
class CorvikRepositoryTest : public ::testing::Test {
protected:
    // TokensInit runs before every test body, so each test starts with a repository that is ready
    // for adds.
    CorvikRepositoryTest() : repository(folder / "index.db") { repository.Tokens().TokensInit(); }

    // The order of these two members matters. The repository's path is built from the folder, so
    // the folder has to be constructed first, and since members are destroyed in reverse, the
    // repository goes before the folder it works in.
    FindrelTest::TempFolder folder;
    CorvikRepository repository;
};

TEST_F(CorvikRepositoryTest, TokensAreUniquePerIndexAndContent) {
    const auto added = repository.AddToken("titles", "hello");
    EXPECT_EQ(repository.FindTokenByContent("titles", "hello"), added);
    // Adding a stored text again gives back the stored entity, id included, so callers can add
    // without looking first.
    EXPECT_EQ(repository.AddToken("titles", "hello"), added);
    EXPECT_FALSE(repository.FindTokenByContent("artists", "hello"));
    // Content is matched exactly, so a different case is a different token. Folding case is left
    // to whoever supplies the text.
    EXPECT_FALSE(repository.FindTokenByContent("titles", "Hello"));
    EXPECT_NE(repository.AddToken("artists", "hello").ID, added.ID);
}

TEST_F(CorvikRepositoryTest, PostingsComeBackInTheOrderAdded) {
    const auto token = repository.AddToken("titles", "hello");
    // Reading before the first add matters: if this empty answer were kept past the adds below,
    // the last lookups would miss the new rows.
    EXPECT_TRUE(repository.FindDocumentTokenByTokenId("titles", token.ID).empty());
    const auto first = repository.AddDocumentToken("titles", token.ID, "song.b", 0, 4);
    // An empty document id is a legal value and must come back as an empty string.
    const auto second = repository.AddDocumentToken("titles", token.ID, "", 6, 10);
    const auto third = repository.AddDocumentToken("titles", token.ID, "song.a", 0, 4);
    EXPECT_EQ(second, (DocumentTokenEntity{second.ID, token.ID, "", 6, 10}));
    // The documents were added as "song.b", "" and "song.a". Sorting by document id would put the
    // empty one first, so this order can come only from the order of the adds.
    EXPECT_EQ(repository.FindDocumentTokenByTokenId("titles", token.ID), (std::vector{first, second, third}));
    // The token belongs to "titles" only.
    EXPECT_TRUE(repository.FindDocumentTokenByTokenId("artists", token.ID).empty());
}

TEST_F(CorvikRepositoryTest, PostingOfATokenOfAnotherIndexIsRefused) {
    const auto token = repository.AddToken("titles", "hello");
    // The token exists, but not in "artists". Index and token id are checked as a pair, so a
    // posting cannot tie a token to a foreign index.
    EXPECT_THROW(repository.AddDocumentToken("artists", token.ID, "song.a", 0, 4), EntityNotFoundException);
    // Only one token was added, so an id 100 higher belongs to none.
    EXPECT_THROW(repository.AddDocumentToken("titles", token.ID + 100, "song.a", 0, 4),
                 EntityNotFoundException);
}

// What was read is kept, and what is added (or dropped with a batch) is read anew.
TEST_F(CorvikRepositoryTest, ReadsAreKeptUntilTheRepositoryWritesThem) {
    // The miss is asked for on purpose before the add: a remembered "not found" must give way once
    // the token is written.
    EXPECT_FALSE(repository.FindTokenByContent("titles", "later"));
    const auto token = repository.AddToken("titles", "later");
    EXPECT_EQ(repository.FindTokenByContent("titles", "later"), token);
    EXPECT_TRUE(repository.FindDocumentTokenByTokenId("titles", token.ID).empty());
    const auto posting = repository.AddDocumentToken("titles", token.ID, "song.a", 0, 5);
    EXPECT_EQ(repository.FindDocumentTokenByTokenId("titles", token.ID), std::vector{posting});
    // From here to EndBatch, the writes are pending, but reads through the same repository must
    // already show them: the new token, and two postings instead of one.
    repository.Tokens().BeginBatch();
    const auto dropped = repository.AddToken("titles", "dropped");
    repository.AddDocumentToken("titles", token.ID, "song.b", 0, 5);
    EXPECT_EQ(repository.FindTokenByContent("titles", "dropped"), dropped);
    EXPECT_EQ(repository.FindDocumentTokenByTokenId("titles", token.ID).size(), 2u);
    // False rolls the batch back. The lookups above have just read the pending rows, so whatever
    // was kept from them has to go too, or the next two checks would still find the dropped token
    // and the second posting.
    repository.Tokens().EndBatch(false);
    EXPECT_FALSE(repository.FindTokenByContent("titles", "dropped"));
    EXPECT_EQ(repository.FindDocumentTokenByTokenId("titles", token.ID), std::vector{posting});
    // Searches from several threads at once see the same rows.
    std::vector<std::thread> threads;
    // Atomic because four threads count into it. Mismatches are simply not counted, so one
    // comparison after the joins covers them all.
    std::atomic<int> matches{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                if (repository.FindDocumentTokenByTokenId("titles", token.ID) == std::vector{posting} &&
                    repository.FindTokenByContent("titles", "later") == token)
                    ++matches;
        });
    for (auto& thread : threads)
        thread.join();
    // Four threads times 50 rounds gives 200, reached only if both lookups were right in each
    // round.
    EXPECT_EQ(matches, 200);
}

// Several tokens read at once share one read transaction, also inside an open batch (whose
// writes they see, and which stays open).
TEST_F(CorvikRepositoryTest, TokensReadTogetherInsideAndOutsideABatch) {
    const auto kept = repository.AddToken("titles", "kept");
    // "kept" is listed twice and "missing" is never stored. The answer has one entry per text
    // asked for, in the same order, with repeats repeated and nullopt for a miss.
    const std::vector<std::string> texts{"kept", "added", "missing", "kept"};
    repository.Tokens().BeginBatch();
    const auto added = repository.AddToken("titles", "added");
    EXPECT_EQ(repository.FindTokensByContent("titles", texts),
              (std::vector<std::optional<TokenEntity>>{kept, added, std::nullopt, kept}));
    // The rollback still removes "added", which shows that the group read above did not end the
    // batch early.
    repository.Tokens().EndBatch(false);
    EXPECT_EQ(repository.FindTokensByContent("titles", texts),
              (std::vector<std::optional<TokenEntity>>{kept, std::nullopt, std::nullopt, kept}));
    // Ending a batch when none is open throws, so the group read just before has left no batch
    // behind.
    EXPECT_THROW(repository.Tokens().EndBatch(true), CorvikException);
}

TEST_F(CorvikRepositoryTest, MultilingualContentRoundTrips) {
    // The samples cover several scripts, a character outside the BMP, SQL quotes and comment
    // marks, and the LIKE wildcards. Each must be stored as data and found again unchanged.
    for (const char* content : {"東京", "привет", "café", "\U0001F600", "a'b\"c;--", "%_"}) {
        const auto token = repository.AddToken("titles", content);
        EXPECT_EQ(repository.FindTokenByContent("titles", content), token) << content;
    }
    // LIKE-style characters are plain text, not patterns.
    EXPECT_FALSE(repository.FindTokenByContent("titles", "%"));
}

TEST_F(CorvikRepositoryTest, BatchRollbackDropsItsWrites) {
    // Stored before the batch begins, so the rollback must not reach it.
    repository.AddToken("titles", "kept");
    repository.Tokens().BeginBatch();
    repository.AddToken("titles", "dropped");
    repository.Tokens().EndBatch(false);
    EXPECT_TRUE(repository.FindTokenByContent("titles", "kept"));
    EXPECT_FALSE(repository.FindTokenByContent("titles", "dropped"));
    // A rollback closes the batch just as a commit does, so there is nothing left to commit.
    EXPECT_THROW(repository.Tokens().EndBatch(true), CorvikException);
}

TEST_F(CorvikRepositoryTest, NativeRecordsAreAllReleased) {
    // The baseline is taken after the fixture has opened the repository, so native objects that
    // live as long as the repository are in both counts and only leftovers of the calls below can
    // make a difference.
    const auto before = LiveNativeObjects();
    const auto token = repository.AddToken("titles", "hello");
    repository.AddDocumentToken("titles", token.ID, "song.a", 0, 4);
    repository.FindTokenByContent("titles", "hello");
    // A lookup without a result must not leave a native object behind either.
    repository.FindTokenByContent("titles", "missing");
    repository.FindDocumentTokenByTokenId("titles", token.ID);
    EXPECT_EQ(LiveNativeObjects(), before);
}

// A missing or never filled index file is an empty index, with a warning; a file that cannot
// serve as an index is an error once, when opened, so it never passes for an empty result.
TEST(CorvikRepositoryFailures, MissingOrUninitialisedIndexIsEmptyWithAWarning) {
    FindrelTest::TempFolder folder;
    // Opening the stream creates the file and writes nothing, which leaves it zero bytes long.
    // "absent.db" is never created here.
    std::ofstream(folder / "zero.db").flush();
    for (const char* name : {"absent.db", "zero.db"}) {
        SCOPED_TRACE(name);
        // The capture has to exist before the repository, because the warning is logged while the
        // constructor runs.
        TestSupport::LogCapture log;
        CorvikRepository repository(folder / name);
        EXPECT_NE(log.Messages().find("missing or uninitialised"), std::string::npos) << log.Messages();
        EXPECT_FALSE(repository.FindTokenByContent("titles", "hello"));
        EXPECT_TRUE(repository.FindDocumentTokenByTokenId("titles", 2).empty());
        // The first repository lets go of the file before the second one opens it.
        repository.Dispose();
        // A second capture sees only the messages of the reopening. The first opening created the
        // tables although nothing was added, so this one has nothing to warn about.
        TestSupport::LogCapture again;
        CorvikRepository reopened(folder / name);
        EXPECT_EQ(again.Messages(), "") << "tables created once";
    }
}

TEST(CorvikRepositoryFailures, DamagedIndexIsAnErrorWhenOpened) {
    FindrelTest::TempFolder folder;
    // The temporary stream closes at the end of the statement, so all 4096 bytes are in the file
    // before it is opened. They do not begin with SQLite's file header.
    std::ofstream(folder / "garbage.db") << std::string(4096, 'x');
    {
        // A database whose token table has other columns than an index's.
        sqlite3* db = nullptr;
        // An ASSERT, because the statements below need an open database.
        ASSERT_EQ(sqlite3_open((folder / "other.db").c_str(), &db), SQLITE_OK);
        // This file is valid SQLite and the table name is right, so only the columns can give it
        // away.
        EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE findrel_tokens (x INTEGER)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    for (const char* name : {"garbage.db", "other.db"}) {
        SCOPED_TRACE(name);
        // EXPECT_THROW would show just the type. Catching the exception here also lets its message
        // and code be checked.
        try {
            CorvikRepository repository(folder / name);
            // Reached only if the constructor accepts the file. FAIL leaves the test at once.
            FAIL() << "no error";
        } catch (const IndexDamagedException& e) {
            // The message must name the file, so that a user with several indexes can tell which
            // one is damaged.
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
            EXPECT_LT(e.ErrorCode(), 0);
        }
    }
}

TEST(CorvikRepositoryFailures, ClosedRepositoryIsAnError) {
    FindrelTest::TempFolder folder;
    CorvikRepository repository(folder / "index.db");
    repository.Tokens().TokensInit();
    repository.Dispose();
    // "hello" was never added, so an open repository would answer with no value. The exception is
    // what tells a closed repository from an empty one; its type is left open.
    EXPECT_ANY_THROW(repository.FindTokenByContent("titles", "hello"));
}

TEST(TokenEntityConversions, NativeTwinsCarryEveryField) {
    const TokenEntity token{42, "東京"};
    auto nativeToken = TokenEntityExtension::ToNativeTokenEntity(token);
    TokenEntity readToken;
    TokenEntityExtension::Read(readToken, *nativeToken);
    EXPECT_EQ(readToken, token);

    // Each field has a different value, so two swapped fields would show. The -1 checks that the
    // sign survives, and 2147483647 is the largest signed 32-bit value.
    const DocumentTokenEntity posting{7, 42, "chart.1", -1, 2147483647};
    auto nativePosting = DocumentTokenEntityExtension::ToNativeTokenEntity(posting);
    DocumentTokenEntity readPosting;
    DocumentTokenEntityExtension::Read(readPosting, *nativePosting);
    EXPECT_EQ(readPosting, posting);
}

TEST(TokenEntityConversions, ListElementsBelongToTheirList) {
    FindrelTest::TempFolder folder;
    CorvikRepository repository(folder / "index.db");
    repository.Tokens().TokensInit();
    const auto token = repository.AddToken("titles", "hello");
    repository.AddDocumentToken("titles", token.ID, "song.a", 0, 4);

    const auto name = std::string("titles");
    void* list = nullptr;
    // The binding is called directly to get at the raw list pointer. An ASSERT is needed because
    // everything below works on that list.
    ASSERT_EQ(Native::FindrelBinding::StorageStorageServiceFindDocumentTokenByTokenId(
                  repository.Tokens().Store().NativePtr(), &list, name.c_str(), token.ID),
              0);
    auto native = Native::NativeDocumentTokenList::MakeDocumentTokenEntityList(list);
    ASSERT_EQ(native->Count(), 1u);
    // The element is borrowed: it lives inside the list and is released with it, not on its own.
    void* element = native->RefElementAt(0)->NativePtr();
    EXPECT_EQ(Native::FindrelBinding::StorageModelDocumentTokenEntityDestroy(&element),
              CORVIK_E_INVALID_ARGUMENT);
    // The refused destroy must have left the element intact, so it is read once more through the
    // list.
    EXPECT_EQ(ModelExtension::ToManagedList(*native).at(0).DocumentID, "song.a");
    void* beyond = nullptr;
    // With one element the only valid index is 0, so 1 is the first one out of range.
    EXPECT_EQ(Native::FindrelBinding::StorageModelDocumentTokenEntityListRefElementAt(native->NativePtr(),
                                                                                      &beyond, 1),
              CORVIK_E_OUT_OF_RANGE);
}

} // namespace
