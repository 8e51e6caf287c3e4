// Tests of platform facts: XDG folders, runtime folder safety, xdg-open arguments, clipboard and screen
// backends.
#include "engine/platform/Platform.h"

#include "TestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace Engine {
namespace {

using Testing::FreshTestFolder;
using Testing::ScopedEnv;

// Masks off the file type that st_mode also carries, so a folder's 040700 comes back as 0700. A
// failed stat marks the test as failed and gives 0, because info starts zeroed. stat follows
// links, so the mode of a link is that of its target.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(PlatformFolders, FollowTheXdgRules) {
    const auto root = FreshTestFolder();
    // Moves HOME into the test folder for the whole test, so the fallback cases create their
    // folders there and not in the home of whoever runs the tests.
    const ScopedEnv home("HOME", root.string() + "/home");
    using Getter = std::filesystem::path (*)();
    struct Case {
        const char* variable;
        Getter get;
        // std::nullopt means the variable is unset, which is a different case from being set to an
        // empty string; both must fall back to HOME.
        std::optional<std::string> value;
        std::string expected; // relative to root
    };
    const std::string absolute = root.string() + "/xdg";
    const Case cases[] = {
        {"XDG_DATA_HOME", &Platform::DataPath, std::nullopt, "home/.local/share/orvane"},
        {"XDG_DATA_HOME", &Platform::DataPath, "", "home/.local/share/orvane"},
        {"XDG_DATA_HOME", &Platform::DataPath, "relative/data", "home/.local/share/orvane"},
        {"XDG_DATA_HOME", &Platform::DataPath, absolute, "xdg/orvane"},
        {"XDG_CONFIG_HOME", &Platform::ConfigPath, std::nullopt, "home/.config/orvane"},
        {"XDG_CONFIG_HOME", &Platform::ConfigPath, "", "home/.config/orvane"},
        {"XDG_CONFIG_HOME", &Platform::ConfigPath, absolute, "xdg/orvane"},
        {"XDG_CACHE_HOME", &Platform::CachePath, std::nullopt, "home/.cache/orvane"},
        {"XDG_CACHE_HOME", &Platform::CachePath, "./cache", "home/.cache/orvane"},
        {"XDG_CACHE_HOME", &Platform::CachePath, absolute, "xdg/orvane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{}={}", c.variable, c.value.value_or("(unset)")));
        // Both trees go before each case, so the folder and the modes checked below are the work
        // of this call and not left from the case before.
        std::filesystem::remove_all(root / "home");
        std::filesystem::remove_all(root / "xdg");
        // Lives for one pass of the loop, so the setting of one case does not reach the next.
        const ScopedEnv variable(c.variable, c.value);

        const auto path = c.get();

        EXPECT_EQ(path, root / c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(path));
        EXPECT_EQ(ModeOf(path), 0700u);
        // The getter creates missing parents too, and they must be just as private:
        // home/.local/share when XDG_DATA_HOME is unset, xdg itself when it is absolute.
        EXPECT_EQ(ModeOf(path.parent_path()), 0700u);
    }
}

// Checks the temporary folder first, because the runtime folder falls back to a folder inside it
// when XDG_RUNTIME_DIR is unset.
TEST(PlatformFolders, TemporaryAndRuntimeFolders) {
    const auto root = FreshTestFolder();
    {
        // A relative TMPDIR is ignored in favour of /tmp. The block ends this setting before the
        // next one is made.
        const ScopedEnv tmp("TMPDIR", "relative");
        EXPECT_EQ(Platform::TemporaryPath(), "/tmp");
    }
    const ScopedEnv tmp("TMPDIR", root.string());
    EXPECT_EQ(Platform::TemporaryPath(), root);
    {
        const ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/4242");
        EXPECT_EQ(Platform::RuntimePath(), "/run/user/4242");
    }

    const ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    // The user id is part of the name, so users who share one temporary folder get separate
    // runtime folders: user 1000 gets orvane-1000.
    const auto expected = root / fmt::format("orvane-{}", ::getuid());
    EXPECT_EQ(Platform::RuntimePath(), expected);
    EXPECT_EQ(ModeOf(expected), 0700u);

    // A folder of ours left open to others is made private again.
    ASSERT_EQ(::chmod(expected.c_str(), 0777), 0);
    EXPECT_EQ(Platform::RuntimePath(), expected);
    EXPECT_EQ(ModeOf(expected), 0700u);

    // Something else planted at the name is refused, not followed.
    std::filesystem::remove(expected);
    std::filesystem::create_directory(root / "elsewhere");
    // The link leads to a real folder of this user, so a check that followed links would accept
    // it. Only one that looks at the link itself can refuse.
    std::filesystem::create_directory_symlink(root / "elsewhere", expected);
    EXPECT_THROW(Platform::RuntimePath(), PlatformException);
}

TEST(PlatformFolders, ExecutablePathIsThisTestProgram) {
    const auto path = Platform::ExecutablePath();
    // The name is that of the test binary, so renaming the build target means changing it here as
    // well.
    EXPECT_EQ(path.filename(), "engine_platform_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

// A fake xdg-open on PATH that writes each argument it got, NUL-terminated, to a file.
class OpenURLTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = FreshTestFolder();
        std::filesystem::create_directory(root_ / "bin");
        record_ = root_ / "argv";
        const auto script = root_ / "bin" / "xdg-open";
        // The script collects the arguments in argv.part and renames it to argv at the end.
        // RecordedArguments waits for argv to appear, so it cannot read a half-written list.
        std::ofstream(script) << "#!/bin/sh\n"
                              << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" << record_.string()
                              << ".part'\n"
                              << "mv '" << record_.string() << ".part' '" << record_.string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The fake's folder comes first, so it wins over an installed xdg-open. The system folders
        // stay on PATH because the script needs mv.
        path_.emplace("PATH", (root_ / "bin").string() + ":/usr/bin:/bin");
    }

    // The arguments the fake received; empty when it did not run within a few seconds.
    std::vector<std::string> RecordedArguments() {
        // Polls up to 500 times with 10 ms between, five seconds in all, because the fake may
        // still be running when OpenURL returns.
        for (int i = 0; i < 500 && !std::filesystem::exists(record_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record_, std::ios::binary);
        std::vector<std::string> args;
        std::string arg;
        // Splitting at NUL keeps spaces and line breaks inside an argument, and the terminator
        // after the last one adds no empty entry.
        while (std::getline(in, arg, '\0'))
            args.push_back(arg);
        return args;
    }

    std::filesystem::path root_;
    std::filesystem::path record_;
    // Optional because the value depends on root_, which is known only once SetUp runs.
    std::optional<ScopedEnv> path_;
};

TEST_F(OpenURLTest, PassesTheUrlAsOneArgumentAndLeavesNoChild) {
    // Full of characters that a shell would split at, expand or run. The comparison below holds
    // only if the text reaches xdg-open unchanged and as a single argument.
    const std::string url = "https://example.com/a b;rm -rf \"$HOME\" `id` $(id) & | > x?q=1#f";
    ASSERT_TRUE(Platform::OpenURL(url));

    EXPECT_EQ(RecordedArguments(), std::vector<std::string>{url});
    // The launcher's own child was reaped and xdg-open is not ours: nothing left to wait for.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    // ECHILD means that this process has no children at all. One still running would have made
    // waitpid return 0, and an unreaped one its process id.
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(OpenURLTest, RefusesUnsafeUrlsWithoutRunningAnything) {
    for (const std::string& url : std::vector<std::string>{
             "", "-h", "--manual", "https://x/\nsecond line", std::string("https://a\0b", 11), "https://tab\there",
             "https://del\x7f", "file:///etc/passwd", "FILE:///home", "javascript:alert(1)", "mailto:a@b.c",
             "orvane://home", "https://", "http:///path", "https:/one-slash.example", "example.com",
             "/usr/bin/xterm"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(Platform::OpenURL(url));
    }
    // An absence cannot be polled for, so a script started by mistake gets 50 ms to leave its
    // record.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(record_));
}

TEST_F(OpenURLTest, OpensHttpAddressesInAnyCase) {
    for (const std::string& url : {std::string("http://127.0.0.1:8080/cb?x=1"), std::string("HTTPS://Example.COM")}) {
        SCOPED_TRACE(url);
        // Without this, the second round would find the first round's record at once and compare
        // the wrong address.
        std::filesystem::remove(record_);
        ASSERT_TRUE(Platform::OpenURL(url));
        EXPECT_EQ(RecordedArguments(), std::vector<std::string>{url});
    }
}

TEST_F(OpenURLTest, ReturnsFalseWhenXdgOpenIsMissing) {
    std::filesystem::remove(root_ / "bin" / "xdg-open");
    // PATH shrinks to the emptied bin folder, since the system folders that SetUp left on it may
    // hold a real xdg-open.
    const ScopedEnv path("PATH", (root_ / "bin").string());
    EXPECT_FALSE(Platform::OpenURL("https://example.com"));
}

TEST(PlatformBackends, ClipboardAndDisplayDefaultsAndReplacements) {
    Platform::SetClipboardText("copied ✅");
    EXPECT_EQ(Platform::GetClipboardText(), "copied ✅");

    struct RecordingClipboard : ClipboardBackend {
        std::string text = "from the desktop";
        std::string GetText() override { return text; }
        void SetText(std::string_view t) override { text = t; }
    };
    // The test keeps its own pointer to the backend, so it can read what SetClipboardText stored
    // there.
    auto clipboard = std::make_shared<RecordingClipboard>();
    Platform::SetClipboardBackend(clipboard);
    EXPECT_EQ(Platform::GetClipboardText(), "from the desktop");
    Platform::SetClipboardText("score link");
    EXPECT_EQ(clipboard->text, "score link");
    Platform::SetClipboardBackend(nullptr);
    // Passing null goes back to the default clipboard, and the text copied at the start of the
    // test does not return.
    EXPECT_EQ(Platform::GetClipboardText(), "");

    EXPECT_EQ(Platform::ScreenWidth(), 1920);
    EXPECT_EQ(Platform::ScreenHeight(), 1080);
    EXPECT_EQ(Platform::Dpi(), 96.0f);
    EXPECT_EQ(Platform::RefreshRate(), 60.0);
    EXPECT_EQ(Platform::SafeArea(), (Rect{0, 0, 1920, 1080}));

    struct Notched : DisplayInfoBackend {
        int ScreenWidth() const override { return 2532; }
        int ScreenHeight() const override { return 1170; }
        float Dpi() const override { return 460; }
        double RefreshRate() const override { return 120; }
        // Differs from the full screen on purpose: 141 + 2250 + 141 = 2532 across, and 63 + 1107 =
        // 1170 down, so SafeArea must come from the backend and not from the screen size.
        Rect SafeArea() const override { return {141, 63, 2250, 1107}; }
    };
    Platform::SetDisplayInfoBackend(std::make_shared<Notched>());
    EXPECT_EQ(Platform::ScreenWidth(), 2532);
    EXPECT_EQ(Platform::SafeArea(), (Rect{141, 63, 2250, 1107}));
    // The backend is shared by the whole process, so it has to be reset before other tests read
    // the defaults.
    Platform::SetDisplayInfoBackend(nullptr);
    EXPECT_EQ(Platform::RefreshRate(), 60.0);
}

} // namespace
} // namespace Engine
