// Desktop services of libCorvik: locale list, store region, URL scheme, pickers and the file manager.
#include "tests/native/corvik/TestSupport.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace CorvikTest;

namespace {

// Drives the desktop services through their C interface while the test controls what they see:
// environment variables for the locale list, and small shell scripts in a private PATH that stand
// in for the MIME, dialog and file manager tools. A script either prints a canned answer, exits
// with a failure, or records its arguments in a file that the test reads back. The order inside
// the fixture tests matters: a missing tool is checked while the tool folder is still empty, then
// its script is written and the same call is repeated.
std::string Locale() {
    char buffer[256];
    uint64_t needed = 0;
    const int64_t n = CorvikGetLocale(buffer, sizeof buffer, &needed);
    EXPECT_GE(n, 0);
    // The reported size includes the terminating NUL and the return value does not: "en-US" gives
    // 5 and 6.
    EXPECT_EQ(needed, static_cast<uint64_t>(n) + 1);
    // EXPECT_GE lets the code run on after an error, and a negative code cast to size_t would ask
    // for a huge string.
    return std::string(buffer, static_cast<size_t>(std::max<int64_t>(n, 0)));
}

// Waits up to five seconds for a file written by a program started in the background.
std::string WaitForFile(const std::string& path) {
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A shell redirection creates its file before the command has written to it, so existence
    // alone does not mean the content is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return ReadFile(path);
}

TEST(CorvikPlatform, LocaleListFollowsTheEnvironment) {
    struct Case {
        const char* name;
        // An unset optional means the variable is absent, unlike the empty LANGUAGE in the third
        // row.
        std::optional<std::string> language, lcAll, lcMessages, lang;
        std::string expected;
    };
    // Names are joined in order of precedence, with encoding and modifier cut off and '_' turned
    // into '-': "zh_CN.UTF-8@stroke" becomes "zh-CN". LANG still adds its entry after LANGUAGE or
    // LC_ALL, unless the same name is already listed.
    const Case cases[] = {
        {"LANGUAGE list first", "fr_FR:de", std::nullopt, std::nullopt, "en_US.UTF-8", "fr-FR:de:en-US"},
        {"LC_ALL before LANG", std::nullopt, "ja_JP.UTF-8", std::nullopt, "en_US.UTF-8", "ja-JP:en-US"},
        {"C and POSIX skipped, duplicates once", "", "C", "POSIX", "zh_CN.UTF-8@stroke", "zh-CN"},
        {"duplicates once", "en_US", std::nullopt, "en_US.UTF-8", "en_US", "en-US"},
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four variables are controlled in each row, because one inherited from the machine
        // would add an entry of its own.
        ScopedEnv language("LANGUAGE", c.language), lcAll("LC_ALL", c.lcAll),
            lcMessages("LC_MESSAGES", c.lcMessages), lang("LANG", c.lang);
        EXPECT_EQ(Locale(), c.expected);
    }
    ScopedEnv lang("LANG", "en_US.UTF-8"), language("LANGUAGE", std::nullopt), lcAll("LC_ALL", std::nullopt),
        lcMessages("LC_MESSAGES", std::nullopt);
    char tiny[3];
    uint64_t needed = 0;
    // "en-US" takes five bytes and a NUL. A three-byte buffer fails, yet needed still reports the
    // 6 to allocate for a retry.
    EXPECT_EQ(CorvikGetLocale(tiny, sizeof tiny, &needed), CORVIK_E_BUFFER_TOO_SMALL);
    EXPECT_EQ(needed, 6u);
}

TEST(CorvikPlatform, StoreRegionAnswersUndeterminedInsideTheCall) {
    struct Answer {
        int calls = 0;
        int32_t status = -1;
        std::string region;
    } answer;
    auto callback = [](int32_t status, void* ctx, const char* region) -> uint64_t {
        auto& a = *static_cast<Answer*>(ctx);
        ++a.calls;
        a.status = status;
        a.region = region;
        return 0;
    };
    // There is no wait or lock between this call and the checks, so they pass only if the callback
    // has finished before the call returns.
    ASSERT_EQ(CorvikStoreGetStoreRegion(&answer, callback), 0);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.region, "und");
    EXPECT_EQ(CorvikStoreGetStoreRegion(&answer, nullptr), CORVIK_E_INVALID_ARGUMENT);
}

// A private data home and a PATH holding only the fake tools of the test.
class CorvikDesktop : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(bin_); }

    // Declaration order matters: the members below are built from folder_, and are destroyed
    // before it.
    TempFolder folder_;
    std::string bin_ = folder_ / "bin";
    ScopedEnv dataHome_{"XDG_DATA_HOME", folder_ / "share"};
    // No system folder is on this PATH, so the scripts can use shell builtins such as printf and
    // echo, but need a full path for other programs.
    ScopedEnv path_{"PATH", bin_};
};

TEST_F(CorvikDesktop, SchemeRegistrationWritesAnEscapedDesktopEntry) {
    // Ending each argument with '|' makes the borders between arguments visible in the recorded
    // text.
    WriteScript(bin_ + "/xdg-mime", "printf '%s|' \"$@\" > \"" + folder_ / "xdg-mime.args" + "\"\n");
    struct Case {
        const char* name;
        std::string exec;
        std::string execLine;
    };
    // The backslash row in full: quoting turns a\b into a\\b, and the value escape then gives
    // a\\\\b in the file. A percent sign is doubled because a single one starts a field code such
    // as %u, and it does not by itself cause quoting.
    const Case cases[] = {
        {"plain", "/opt/orvane/orvane", "Exec=/opt/orvane/orvane %u"},
        {"blank", "/home/a b/Orvane Game", "Exec=\"/home/a b/Orvane Game\" %u"},
        // Quoting escapes with '\\', and the value escape doubles every '\\' again.
        {"quote, dollar, backtick", "/x/\"$HOME`id`", "Exec=\"/x/\\\\\"\\\\$HOME\\\\`id\\\\`\" %u"},
        {"backslash", "/x/a\\b", "Exec=\"/x/a\\\\\\\\b\" %u"},
        {"percent", "/x/100%", "Exec=/x/100%% %u"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CorvikSchemeRegister(c.exec.c_str()), 0) << LastError();
        const std::string entry = ReadFile(folder_ / "share/applications/orvane-url-handler.desktop");
        // The line breaks on both sides make this match a whole line, so extra text before or
        // after the command fails too.
        EXPECT_NE(entry.find("\n" + c.execLine + "\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nMimeType=x-scheme-handler/orvane;\n"), std::string::npos);
        EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    }
    EXPECT_EQ(ReadFile(folder_ / "xdg-mime.args"),
              "default|orvane-url-handler.desktop|x-scheme-handler/orvane|");
}

TEST_F(CorvikDesktop, SchemeRegistrationRefusesBadPathsAndWorksWithoutXdgMime) {
    EXPECT_EQ(CorvikSchemeRegister("relative/orvane"), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikSchemeRegister("/opt/or\nvane"), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikSchemeRegister(nullptr), CORVIK_E_INVALID_ARGUMENT);
    // The result 1 lies between success and an error code: the entry exists but was not made the
    // default. A tool that fails, as below, gives the same result.
    EXPECT_EQ(CorvikSchemeRegister("/opt/orvane"), 1) << "written, but no xdg-mime to make it the default";
    WriteScript(bin_ + "/xdg-mime", "exit 3\n");
    EXPECT_EQ(CorvikSchemeRegister("/opt/orvane"), 1);
}

TEST_F(CorvikDesktop, DirectoryPickersUseTheDialogToolOrSayNotSupported) {
    char buffer[256];
    EXPECT_EQ(CorvikFSSelectDirectorySync(buffer, sizeof buffer), CORVIK_E_NOT_SUPPORTED);
    EXPECT_EQ(CorvikFSSelectDirectoryAsync(nullptr, [](int32_t, void*, const char*) {}),
              CORVIK_E_NOT_SUPPORTED);

    WriteScript(bin_ + "/zenity", "echo '/home/player/Songs'\n");
    // 18 is the length of the path without the line break that echo adds and without the NUL.
    ASSERT_EQ(CorvikFSSelectDirectorySync(buffer, sizeof buffer), 18);
    EXPECT_STREQ(buffer, "/home/player/Songs");
    EXPECT_EQ(CorvikFSSelectDirectorySync(buffer, 5), CORVIK_E_BUFFER_TOO_SMALL);

    struct Answer {
        std::mutex mutex;
        std::condition_variable done;
        // 1 marks "not answered yet"; the wait below ends when the callback replaces it.
        int32_t status = 1;
        std::string path;
    } answer;
    ASSERT_EQ(CorvikFSSelectDirectoryAsync(&answer,
                                           [](int32_t status, void* extra, const char* path) {
                                               auto& a = *static_cast<Answer*>(extra);
                                               std::lock_guard lock(a.mutex);
                                               a.status = status;
                                               a.path = path;
                                               // Notifying with the lock held keeps the test from
                                               // leaving its wait, and so from destroying answer,
                                               // before notify_all has returned.
                                               a.done.notify_all();
                                           }),
              0);
    std::unique_lock lock(answer.mutex);
    ASSERT_TRUE(answer.done.wait_for(lock, std::chrono::seconds(10), [&] { return answer.status != 1; }));
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.path, "/home/player/Songs");
    lock.unlock();

    WriteScript(bin_ + "/zenity", "exit 1\n");
    EXPECT_EQ(CorvikFSSelectDirectorySync(buffer, sizeof buffer), CORVIK_E_CANCELLED);
}

TEST_F(CorvikDesktop, OpenInFileManagerPassesOneArgumentToXdgOpen) {
    const std::string songs = folder_ / "My Songs";
    std::filesystem::create_directory(songs);
    std::ofstream(songs + "/a.kso") << "x";
    EXPECT_EQ(CorvikFSOpenDirectoryAndSelect(songs.c_str(), 0), CORVIK_E_NOT_SUPPORTED);
    const std::string args = folder_ / "xdg-open.args";
    // The text goes to a second name and is then renamed, so the awaited file appears with its
    // content complete.
    WriteScript(bin_ + "/xdg-open", "printf '%s|' \"$@\" > \"" + args + ".tmp\"; /bin/mv \"" + args +
                                        ".tmp\" \"" + args + "\"\n");
    struct Case {
        const char* name;
        std::string path;
        int32_t selected;
        std::string opened;
    };
    // Selecting a folder opens its parent, so it can be shown there as an item; otherwise the
    // folder itself is opened.
    const Case cases[] = {
        {"a folder", songs, 0, songs},
        {"a folder, selected", songs, 1, folder_.Path().string()},
        {"a file opens its folder", songs + "/a.kso", 0, songs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by the previous row would end the wait at once with the old argument.
        std::filesystem::remove(args);
        ASSERT_EQ(CorvikFSOpenDirectoryAndSelect(c.path.c_str(), c.selected), 0) << LastError();
        EXPECT_EQ(WaitForFile(args), c.opened + "|");
    }
    EXPECT_EQ(CorvikFSOpenDirectoryAndSelect((folder_ / "missing").c_str(), 0), CORVIK_E_NOT_FOUND);
    // A leading dash could be read as an option by the tool, so this is refused as an argument
    // instead of being reported as not found.
    EXPECT_EQ(CorvikFSOpenDirectoryAndSelect("-n", 0), CORVIK_E_INVALID_ARGUMENT);
}

} // namespace
