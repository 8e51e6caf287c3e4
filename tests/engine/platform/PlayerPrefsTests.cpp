// Tests of the preference store: typed values, restarts, interrupted writes and damaged files.
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include "TestSupport.h"
#include "tests/support/LogSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

namespace Engine {
namespace {

// A missing file gives an empty string, just as an empty file does, so callers that must tell them
// apart have to check existence separately.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Writes in place, without the temporary file and rename of the store's own saves. The stream
// closes at the end of the statement, so the text can be read back at once. A failure to open goes
// unreported.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs body in a child process, as a separate run of the game would, and returns its exit code.
// The child leaves through _exit so that nothing of the test framework runs twice.
int RunInChild(const std::function<int()>& body) {
    // The child starts with a copy of the parent's memory, including the store, so bodies that
    // stand for a new run set the path again first.
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            // Kept apart from the small codes that bodies return, so an exception is not mistaken
            // for a failed check.
            code = 98;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code. -1 cannot be confused with one, as exit codes
    // run from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using TestSupport::LogCapture;

// Points the store, which is reached through static calls, at a prefs.json in a fresh folder for
// each test. Tests write or damage that file directly and call Reload to make the store read it
// again.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = Testing::FreshTestFolder();
        path_ = folder_ / "prefs.json";
        PlayerPrefs::SetPathForTesting(path_);
    }
    void TearDown() override {
        // Cleared here as well, because a hook left in place would fire in the saves of later
        // tests.
        SetAtomicWriteHookForTesting(nullptr);
        PlayerPrefs::SetPathForTesting({});
    }
    // The names of the temporary files of prefs.json in the folder.
    std::vector<std::string> TemporariesBeside() const {
        // Compares the prefix only, so names that the clean-up would leave alone, such as
        // .prefs.json.tmp-x-1, are listed too.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.path().filename().string().starts_with(".prefs.json.tmp-"))
                names.push_back(entry.path().filename().string());
        return names;
    }
    // Forgets the store in memory, so that the next call reads the file as a new run would.
    void Reload() { PlayerPrefs::SetPathForTesting(path_); }

    std::filesystem::path folder_;
    std::filesystem::path path_;
};

// The values pass through the file as text, so 0.1f has to come back as exactly the same float,
// and the quotes, the line break and the non-ASCII characters have to survive escaping.
TEST_F(PlayerPrefsTest, EachTypeSurvivesSaveAndReloadWithItsJsonType) {
    PlayerPrefs::SetFloat("FlowSpeed", 0.1f);
    PlayerPrefs::SetInt("setting_version", -7);
    PlayerPrefs::SetString("PlayerFile", "名前 \"quoted\"\n");
    PlayerPrefs::SetFloat("Whole", 2.0f);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();

    EXPECT_EQ(PlayerPrefs::GetFloat("FlowSpeed"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetInt("setting_version"), -7);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerFile"), "名前 \"quoted\"\n");
    EXPECT_EQ(PlayerPrefs::GetFloat("Whole"), 2.0f);
    // A float that happens to be whole is still a float and not read as an int.
    EXPECT_EQ(PlayerPrefs::GetInt("Whole", 5), 5);

    // Looks at the file without the store. Whole must be written with a fraction, as 2.0, since a
    // bare 2 would parse as an integer and change its type on the next start.
    const auto json = nlohmann::json::parse(ReadText(path_));
    EXPECT_TRUE(json["FlowSpeed"].is_number_float());
    EXPECT_TRUE(json["Whole"].is_number_float());
    EXPECT_TRUE(json["setting_version"].is_number_integer());
    EXPECT_TRUE(json["PlayerFile"].is_string());
}

TEST_F(PlayerPrefsTest, GettersGiveTheDefaultForAbsentKeysAndOtherTypes) {
    // Written after SetUp has set the path, which works because the store reads the file only at
    // its first use.
    WriteText(path_, R"({"f": 1.5, "i": 3, "s": "text", "b": true, "big": 4294967296, "neg": -4294967296})");
    struct Case {
        const char* key;
        float asFloat;
        int asInt;
        const char* asString;
    };
    // 4294967296 is 2 to the power 32: too large for a 32-bit int, where cutting it down would
    // give 0, but exact as a float. So GetInt must give the default while GetFloat gives the
    // value.
    const Case cases[] = {
        {"missing", -1.0f, -1, "default"},
        {"f", 1.5f, -1, "default"},
        {"i", 3.0f, 3, "default"}, // an int reads as a float
        {"s", -1.0f, -1, "text"},
        {"b", -1.0f, -1, "default"},
        {"big", 4294967296.0f, -1, "default"},
        {"neg", -4294967296.0f, -1, "default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "default"), c.asString);
    }
}

TEST_F(PlayerPrefsTest, DeleteAndSetKeepHandWrittenValuesOfOtherTypes) {
    WriteText(path_, R"({"list": [1, 2], "a": 1, "b": 2})");
    EXPECT_TRUE(PlayerPrefs::HasKey("list"));
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist is allowed and changes nothing.
    PlayerPrefs::DeleteKey("never there");
    PlayerPrefs::SetString("b", "now a string");
    ASSERT_TRUE(PlayerPrefs::Save());

    // Compares parsed values, so the order of keys and the spacing of the file do not matter. The
    // list must still be there although the store has no getter for it.
    EXPECT_EQ(nlohmann::json::parse(ReadText(path_)),
              nlohmann::json::parse(R"({"list": [1, 2], "b": "now a string"})"));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    ASSERT_TRUE(PlayerPrefs::Save());
    // Reading again shows that the file was emptied too, not just the values in memory.
    Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("list"));
}

// JSON has no way to write NaN or infinity, so such a value could not survive a save and has to be
// turned away when it is set.
TEST_F(PlayerPrefsTest, NonFiniteFloatsAreRefusedAndTheOldValueStays) {
    PlayerPrefs::SetFloat("volume", 0.5f);
    // Starts after the valid call, so a message naming volume can come only from the refused ones.
    LogCapture log;
    PlayerPrefs::SetFloat("volume", std::nanf(""));
    PlayerPrefs::SetFloat("volume", INFINITY);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_NE(log.Messages().find("volume"), std::string::npos);
}

// Writer and reader are two separate child processes, so the file is the only thing that can carry
// the values from one to the other.
TEST_F(PlayerPrefsTest, ValuesSurviveARestart) {
    const int writer = RunInChild([&] {
        PlayerPrefs::SetPathForTesting(path_);
        PlayerPrefs::SetInt("FPS", 4);
        PlayerPrefs::SetFloat("BGMVolume", 0.75f);
        PlayerPrefs::SetString("region", "eu");
        // No explicit Save: the quit-time flush must write.
        return PlayerPrefs::Flush() ? 0 : 1;
    });
    ASSERT_EQ(writer, 0);

    // Each value has its own exit code, so a failure tells which one was lost: 3 means the region.
    const int reader = RunInChild([&] {
        PlayerPrefs::SetPathForTesting(path_);
        if (PlayerPrefs::GetInt("FPS") != 4)
            return 1;
        if (PlayerPrefs::GetFloat("BGMVolume") != 0.75f)
            return 2;
        if (PlayerPrefs::GetString("region") != "eu")
            return 3;
        return 0;
    });
    EXPECT_EQ(reader, 0);
}

// A crash at each stage of a save: before the rename the old file must be whole, after it the new one.
TEST_F(PlayerPrefsTest, ACrashDuringSaveLeavesAWholeFile) {
    struct Case {
        AtomicWriteStage crashAt;
        // The score that the next run must read: 1 if the first save still stands, 2 if the second
        // one took its place.
        int expected;
    };
    for (const Case c :
         {Case{AtomicWriteStage::TemporaryFileWritten, 1}, Case{AtomicWriteStage::Renamed, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.crashAt));
        // Each case starts without a file, so a score of 1 can come only from its own first save.
        std::filesystem::remove(path_);
        const int code = RunInChild([&] {
            PlayerPrefs::SetPathForTesting(path_);
            PlayerPrefs::SetInt("score", 1);
            PlayerPrefs::SetString("name", "first");
            if (!PlayerPrefs::Save())
                return 1;
            PlayerPrefs::SetInt("score", 2);
            // Makes the second file far larger than the first, so that contents cut short would
            // not pass as whole JSON.
            PlayerPrefs::SetString("name", std::string(100000, 'x'));
            // Set only after the first save, which would otherwise end the child before score 1 is
            // stored. _exit skips destructors and exit handlers, so nothing is tidied up, as in a
            // crash.
            SetAtomicWriteHookForTesting([&](const std::filesystem::path&, AtomicWriteStage stage) {
                if (stage == c.crashAt)
                    ::_exit(42);
            });
            // Does not return when the hook fires. Coming back leads to exit code 2, which shows
            // that the stage was never reported.
            PlayerPrefs::Save();
            return 2;
        });
        ASSERT_EQ(code, 42);

        Reload();
        // This first read loads the file and triggers the clean-up, so it must come before the
        // check for temporaries. The child was already waited for, so its process id counts as
        // ended.
        EXPECT_EQ(PlayerPrefs::GetInt("score"), c.expected);
        EXPECT_TRUE(nlohmann::json::accept(ReadText(path_)));
        // The next run removes what the cut-short save left beside the file.
        EXPECT_EQ(TemporariesBeside(), std::vector<std::string>{});
    }
}

// Only temporary files of this file whose writer is gone are stale: a running writer's, other
// files' and other names stay.
TEST_F(PlayerPrefsTest, StartUpRemovesOnlyStaleTemporaryFiles) {
    // Stands for another run that is still writing: it sleeps until it is killed below, so its
    // process id stays in use.
    const pid_t running = ::fork();
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    // Waited for before its id is used, because an ended child that nobody has waited for still
    // holds its process id.
    const pid_t finished = [] {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(0);
        ::waitpid(pid, nullptr, 0);
        return pid;
    }();
    // Apart from the running writer's file, these are names that do not fit: another file's, one
    // without a numeric process id, one without the final number and one without the leading dot.
    const std::vector<std::string> kept = {fmt::format(".prefs.json.tmp-{}-1", running), ".other.json.tmp-1-1",
                                           ".prefs.json.tmp-x-1", ".prefs.json.tmp-12", "prefs.json.tmp-1-1"};
    // A file with this process's own id must go as well, even though the process is running:
    // nothing has been saved in this test yet, so it cannot belong to a save in progress.
    const std::vector<std::string> stale = {fmt::format(".prefs.json.tmp-{}-3", finished),
                                            fmt::format(".prefs.json.tmp-{}-9", ::getpid())};
    for (const auto& name : kept)
        WriteText(folder_ / name, "{");
    for (const auto& name : stale)
        WriteText(folder_ / name, std::string(4096, 'x'));
    WriteText(path_, R"({"score": 3})");
    Reload();
    // The clean-up is done by the time this returns, so the running child may be killed only
    // afterwards; sooner, its file would count as stale.
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 3);
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    for (const auto& name : kept)
        EXPECT_TRUE(std::filesystem::exists(folder_ / name)) << name;
    for (const auto& name : stale)
        EXPECT_FALSE(std::filesystem::exists(folder_ / name)) << name;
}

TEST_F(PlayerPrefsTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Damaged means text that does not parse, such as a cut-off object or trailing words, and also
    // valid JSON that is not an object, such as a list or a string.
    for (const std::string damaged : {"{\"a\": 1", "[1, 2]", "", "\"text\"", "{\"a\": 1} trailing"}) {
        SCOPED_TRACE(damaged);
        // Otherwise the copy from the round before could pass for this round's.
        std::filesystem::remove(folder_ / "prefs.json.corrupt");
        WriteText(path_, damaged);
        Reload();
        // Reload only forgets the store. The file is read in HasKey below, so the message still
        // falls inside this capture.
        LogCapture log;

        // Nothing is salvaged, even where the damaged text plainly contains a.
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_NE(log.Messages().find("prefs.json.corrupt"), std::string::npos);
        EXPECT_EQ(ReadText(folder_ / "prefs.json.corrupt"), damaged);

        PlayerPrefs::SetInt("a", 2);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    }
}

TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsNeverOverwritten) {
    // A folder in place of the file: it opens but cannot be read.
    std::filesystem::create_directory(path_);
    // Gives the folder contents that would be lost if Save removed or replaced it.
    std::filesystem::create_directory(path_ / "inside");
    LogCapture log;
    PlayerPrefs::SetInt("a", 1);

    // Save must refuse, since the store never learned what is at the path and would replace it
    // unseen. The new value stays usable in memory.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_TRUE(std::filesystem::exists(path_ / "inside"));
    EXPECT_NE(log.Messages().find("cannot read"), std::string::npos);
}

TEST_F(PlayerPrefsTest, AFailedSaveKeepsTheChangesForTheNextSave) {
    // A file where the preferences' folder should be.
    const auto blocked = folder_ / "blocked";
    WriteText(blocked, "");
    // Changes the fixture's path, so that both calls of Reload use the blocked one.
    path_ = blocked / "prefs.json";
    Reload();
    PlayerPrefs::SetInt("a", 1);
    {
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_NE(log.Messages().find("cannot save"), std::string::npos);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);

    // With the obstacle gone, Save has to create the folder and write the value although nothing
    // was set since the failure. The failed save must therefore not have marked the changes as
    // saved.
    std::filesystem::remove(blocked);
    EXPECT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

// Each thread writes keys of its own, 800 in all, so a missing value was lost by the store and not
// overwritten by another thread.
TEST_F(PlayerPrefsTest, ConcurrentWritersLoseNoValue) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                PlayerPrefs::SetInt(fmt::format("t{}-{}", t, i), i);
                // Saves at 0, 50, 100 and 150 in each thread, so that saves overlap with the
                // setters of other threads.
                if (i % 50 == 0)
                    PlayerPrefs::Save();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();
    // The default -1 is never stored, so a lost key cannot pass for a value, not even for 0.
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(PlayerPrefs::GetInt(fmt::format("t{}-{}", t, i), -1), i);
}

} // namespace
} // namespace Engine
