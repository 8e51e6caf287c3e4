// Platform paths (created on first use, private modes), the device class and the ICU step.
#include "src/PlatformControl/IcuConfiguration.h"
#include "src/PlatformControl/PlatformPathUtil.h"
#include "src/PlatformControl/PlatformUtil.h"
#include "tests/support/LogSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using PlatformControl::PlatformPathUtil;
using PlatformControl::PlatformUtil;

// Points the XDG folders into a temporary home for one test. The members are built before SetUp
// and destroyed after TearDown, so both resets run while the redirected variables are in force,
// and no test starts from paths worked out by another.
class PlatformPaths : public testing::Test {
protected:
    void SetUp() override { PlatformPathUtil::ResetForTesting(); }
    void TearDown() override { PlatformPathUtil::ResetForTesting(); }

    // Has to stay the first member: the three variables below are built from it, and being
    // destroyed in reverse order they end before the folder does.
    TestSupport::TempFolder home{"orvane-paths"};
    TestSupport::ScopedEnv data{"XDG_DATA_HOME", home / "data-home"};
    TestSupport::ScopedEnv cache{"XDG_CACHE_HOME", home / "cache-home"};
    TestSupport::ScopedEnv config{"XDG_CONFIG_HOME", home / "config-home"};
};

TEST_F(PlatformPaths, FirstAccessCreatesTheWholeTreeWithPrivateModes) {
    const fs::path root = home.Path() / "data-home" / "orvane";
    // This is the first access, and it asks only for the cache path. The folders checked below
    // must exist because of this one call.
    EXPECT_EQ(PlatformPathUtil::TemporaryCachePath(), (home.Path() / "cache-home" / "orvane").string());
    for (const char* folder : {"", "development", "data", "data/records", "logs", "private", "songs", "meta"}) {
        const fs::path path = root / folder;
        EXPECT_TRUE(fs::is_directory(path)) << path;
        EXPECT_EQ(TestSupport::Mode(path.string()), 0700u) << path;
    }
    // The charts folder is the exception: its path is reported, but the first access doesn't
    // create it. The check stands before ChartPath() is called, so it speaks for the access above
    // alone.
    EXPECT_FALSE(fs::exists(root / "charts"));
    EXPECT_EQ(PlatformPathUtil::ChartPath(), (root / "charts").string());
    EXPECT_EQ(PlatformPathUtil::StoragePath(), root.string());
    EXPECT_EQ(PlatformPathUtil::DataRecordsPath(), (root / "data" / "records").string());
    EXPECT_EQ(PlatformPathUtil::PrivatePath(), (root / "private").string());
    EXPECT_EQ(PlatformPathUtil::ConfigPath(), (home.Path() / "config-home" / "orvane").string());
}

// A folder of the game's made by an older build (or by hand) keeps what it holds and becomes
// private: logs and saves are the player's alone.
TEST_F(PlatformPaths, ExistingFoldersKeepTheirFilesAndBecomePrivate) {
    const fs::path logs = home.Path() / "data-home" / "orvane" / "logs";
    fs::create_directories(logs);
    // The mode is set outright because the one create_directories gives depends on the process's
    // umask. Starting from 0755 makes the later 0700 a real change.
    fs::permissions(logs, fs::perms(0755));
    TestSupport::WriteFile(logs / "keep.txt", "kept");
    (void)PlatformPathUtil::LogsPath();
    EXPECT_EQ(TestSupport::Mode(logs.string()), 0700u);
    EXPECT_EQ(TestSupport::ReadFile(logs / "keep.txt"), "kept");
}

TEST_F(PlatformPaths, FolderThatCannotBeMadeFailsEveryAccessUntilItCan) {
    // The storage root's parent is a file: nothing can be made under it.
    TestSupport::WriteFile(home.Path() / "data-home", "not a folder");
    // Two different accessors are tried in a row: a failed attempt must not be remembered as done,
    // or the second would return a path to a folder that isn't there. Once the blocking file is
    // removed, the next access succeeds without a reset.
    EXPECT_ANY_THROW(PlatformPathUtil::StoragePath());
    EXPECT_ANY_THROW(PlatformPathUtil::DataPath());
    fs::remove(home.Path() / "data-home");
    EXPECT_TRUE(fs::is_directory(PlatformPathUtil::DataPath()));
}

struct ScreenCase {
    const char* name;
    int width, height;
    float dpi;
    bool pad;
};

// GoogleTest finds this by overload and prints the case's name in place of the struct's raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class PadScreen : public testing::TestWithParam<ScreenCase> {};

// The diagonal in pixels divided by the density gives inches. Phone: sqrt(1080² + 2400²) is about
// 2632, and 2632 / 400 is about 6.6, so no pad. Tablet: about 3019 / 276 is 10.9, a pad. 700 / 100
// is exactly 7 and counts. With density 0 a real screen is expected to count as a pad, as an
// infinite quotient would, and a zero screen not, as NaN fails every >= comparison.
TEST_P(PadScreen, IsADiagonalOfSevenInchesOrMore) {
    const auto& c = GetParam();
    EXPECT_EQ(PlatformUtil::IsPadScreen(c.width, c.height, c.dpi), c.pad);
}

INSTANTIATE_TEST_SUITE_P(Cases, PadScreen,
                         testing::Values(ScreenCase{"Phone", 1080, 2400, 400, false},
                                         ScreenCase{"Tablet", 1600, 2560, 276, true},
                                         ScreenCase{"ExactlySeven", 700, 0, 100, true},
                                         ScreenCase{"ZeroDensity", 1080, 2400, 0, true},
                                         ScreenCase{"ZeroScreenZeroDensity", 0, 0, 0, false}),
                         [](const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

TEST(DeviceType, DesktopIsAlwaysPC) {
    EXPECT_TRUE(PlatformUtil::IsPC());
    EXPECT_EQ(PlatformUtil::CurrentDeviceType(), PlatformControl::DeviceType::PC);
}

TEST(IcuConfiguration, InitSucceedsWithTheBuiltInDataAndRepeats) {
    TestSupport::LogCapture log;
    EXPECT_NO_THROW(PlatformControl::IcuConfiguration::Init());
    // A repeated call must neither throw nor log; the capture spans both calls.
    EXPECT_NO_THROW(PlatformControl::IcuConfiguration::Init());
    EXPECT_EQ(log.Messages(), "");
}

TEST(IcuConfiguration, FailedOutcomeIsLoggedAndRaised) {
    TestSupport::LogCapture log;
    try {
        // The outcome is handed in directly, so the failure path runs without ICU having to fail.
        // The exception's text and the logged text differ, and each is checked on its own.
        PlatformControl::IcuConfiguration::ReportOutcome(false);
        FAIL() << "no error";
    } catch (const PlatformControl::IcuInitializationException& e) {
        EXPECT_STREQ(e.what(), "ICU initialization failed. Please check the logs for more details.");
    }
    EXPECT_NE(log.Messages().find("Failed to initialize ICU configuration."), std::string::npos);
}

} // namespace
