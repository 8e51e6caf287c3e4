// Tests of the installed layout: which content folder a run reads, and the folders of an installed
// game relative to its executable.
#include "engine/content/InstallLayout.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(InstallLayout, FoldersFollowTheGnuLayoutFromBin) {
    // These two are computed from the path alone, by stepping from "bin" to its sibling folders;
    // nothing has to exist there.
    EXPECT_EQ(InstallLayout::ContentFolderFrom("/opt/orvane/bin"), "/opt/orvane/share/orvane/content");
    EXPECT_EQ(InstallLayout::NativeFolderFrom("/opt/orvane/bin"), "/opt/orvane/lib/orvane");
    // Looks for this very test program, so renaming the test executable means changing the name
    // here too.
    EXPECT_TRUE(std::filesystem::is_regular_file(InstallLayout::ExecutableFolder() / "engine_content_tests"));
}

TEST(InstallLayout, ContentRootIsTheEnvironmentThenTheInstalledFolderThenTheBuildFolder) {
    const TestSupport::TempFolder prefix("orv-install");
    const auto bin = prefix.Path() / "bin";
    const auto installed = prefix.Path() / "share" / "orvane" / "content";
    // The folders are really created because the installed folder is chosen only if it exists;
    // "elsewhere" is not created and so falls through to the build folder.
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(installed);
    const std::filesystem::path build = "/build/content";
    struct Case {
        const char* name;
        const char* environment;
        std::filesystem::path binFolder;
        std::filesystem::path expected;
    };
    // The environment and build paths are returned without a check that they exist. An empty
    // binFolder stands for an unknown executable.
    const Case cases[] = {
        {"environment wins", "/srv/content", bin, "/srv/content"},
        {"installed", nullptr, bin, installed},
        {"empty environment is unset", "", bin, installed},
        {"not installed", nullptr, prefix.Path() / "elsewhere" / "bin", build},
        {"executable unknown", nullptr, {}, build},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InstallLayout::ChooseContentRoot(c.environment, c.binFolder, build), c.expected);
    }
}

} // namespace
} // namespace Engine
