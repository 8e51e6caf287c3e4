// Desktop services through the binding: store region, locale list, URL scheme and pickers.
#include "tests/src/Corvik/CorvikTestSupport.h"

#include "src/Corvik/Exceptions/CorvikException.h"
#include "src/Corvik/FS/CorvikFS.h"
#include "src/Corvik/Locale/Corvang.h"
#include "src/Corvik/Scheme/Scheme.h"
#include "src/Corvik/Store/StoreUtil.h"

#include <filesystem>
#include <fstream>

using namespace CorvikBindingTest;
using Corvik::Exceptions::CorvikException;
using Corvik::Store::RegionCtx;
using Corvik::Store::StoreUtil;

namespace {

TEST(CorvikPlatformBinding, StoreRegionIsUndeterminedAtOnce) {
    auto task = StoreUtil::GetStoreRegionTask();
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << "desktop answers inside the call";
    EXPECT_EQ(task.GetResult(), "und");
    EXPECT_EQ(StoreUtil::StoreRegion(), "und");
}

TEST(CorvikPlatformBinding, StoreRegionAnswersFillTheContext) {
    struct Case {
        std::int32_t status;
        const char* region;
        std::string expected;
    };
    // A negative status (-3) or a null region becomes "und", while status 5 with an empty region
    // hands the empty string on. A positive status is thus not a failure here, and an empty region
    // is not the same as a null one.
    const Case cases[] = {{0, "JP", "JP"}, {-3, "JP", "und"}, {0, nullptr, "und"}, {5, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The callback gets the holder as a raw pointer, and the test neither touches nor deletes
        // it afterwards. The context and the task are therefore taken out first, and the checks
        // below go through those two.
        auto* holder = new Corvik::Store::RegionQuery();
        auto ctx = holder->ctx;
        auto task = holder->completion.Task();
        EXPECT_EQ(StoreUtil::GetStoreRegionCallback(c.status, holder, c.region), 0u);
        EXPECT_TRUE(ctx->Done.load());
        EXPECT_EQ(ctx->Status, c.status);
        EXPECT_EQ(ctx->Region, c.expected);
        EXPECT_EQ(task.GetResult(), c.expected);
    }
}

TEST(CorvikPlatformBinding, LocaleIsReadOnceFromTheEnvironment) {
    std::string first;
    {
        // The locale is kept for the whole process, so an earlier caller may already have fetched
        // it. For that reason the test expects no particular language, such as French; it asks
        // that a later change of LANGUAGE leaves the first answer standing.
        ScopedEnv language("LANGUAGE", "fr_FR:en_US"), lcAll("LC_ALL", std::nullopt),
            lang("LANG", "en_US.UTF-8");
        first = Corvik::Locale::Corvang::GetLocale();
    }
    ScopedEnv language("LANGUAGE", "de_DE");
    EXPECT_EQ(Corvik::Locale::Corvang::GetLocale(), first) << "kept after the first fetch";
    EXPECT_FALSE(first.empty());
}

TEST(CorvikPlatformBinding, SchemeRegistrationRefusesRelativePaths) {
    TempFolder folder;
    // Both variables point into the temporary folder, which keeps the user's own desktop entries
    // and the installed xdg-mime out of the test.
    ScopedEnv dataHome("XDG_DATA_HOME", folder.Path().string()), path("PATH", folder.Path().string());
    try {
        Corvik::Scheme::Scheme::Register("orvane");
        FAIL() << "no exception";
    } catch (const CorvikException& e) {
        EXPECT_EQ(e.ErrorCode(), -2);
    }
}

// The native status 1 (entry written, xdg-mime missing or failing) is a failure to the caller.
TEST(CorvikPlatformBinding, SchemeRegistrationFailsWithoutAWorkingXdgMime) {
    struct Case {
        const char* xdgMime; // script body, or nullptr for no xdg-mime on PATH
        std::int64_t code;   // 0: no exception
    };
    const Case cases[] = {{nullptr, 1}, {"exit 3\n", 1}, {"exit 0\n", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgMime != nullptr ? c.xdgMime : "missing");
        TempFolder folder;
        ScopedEnv dataHome("XDG_DATA_HOME", folder.Path().string()), path("PATH", folder.Path().string());
        if (c.xdgMime != nullptr) {
            const auto script = folder.Path() / "xdg-mime";
            // The unnamed stream is closed at the end of this statement, so the script is complete
            // and no longer open for writing when it is executed.
            std::ofstream(script) << "#!/bin/sh\n" << c.xdgMime;
            std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        }
        try {
            Corvik::Scheme::Scheme::Register("/opt/orvane/orvane");
            // Getting here means no exception, which fits code 0 alone; a case that expects 1
            // fails on this line.
            EXPECT_EQ(c.code, 0) << "no exception";
        } catch (const CorvikException& e) {
            EXPECT_EQ(e.ErrorCode(), c.code);
        }
        // Checked in all three cases: the folder is there even when the call ended in an
        // exception.
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / "applications"));
    }
}

TEST(CorvikPlatformBinding, PickersWithoutADialogToolAnswerEmpty) {
    TempFolder folder;
    // With an empty folder as PATH no dialog program can be found. The synchronous picker shows
    // that as an empty string, the other two calls as -10002.
    ScopedEnv path("PATH", folder.Path().string());
    EXPECT_EQ(Corvik::FS::CorvikFS::CorvikOpenDirectorySync(), "");
    EXPECT_EQ(
        Corvik::FS::CorvikFS::CorvikOpenDirectoryAsync(nullptr, [](std::int32_t, void*, const char*) {}),
        -10002);
    EXPECT_EQ(Corvik::FS::CorvikFS::FSOpenDirectoryAndSelect(folder.Path().string(), false), -10002);
    EXPECT_THROW(Corvik::FS::PathUtil::AndroidFileDir(), std::runtime_error);
}

} // namespace
