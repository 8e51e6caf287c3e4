// The generators are deterministic: a fresh run gives exactly the files the build made.
#include "ContentPackSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace ContentPackTest {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Files(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), root).string());
    return files;
}

TEST(RegenerationTest, ASecondRunGivesTheSameBytesAndDropsWhatItNoLongerMakes) {
    const TestSupport::TempFolder fresh("content-gen");
    const TestSupport::TempFolder beside("content-gen-beside");
    // What an earlier run listed: a file this run does not make, and a path leaving the folder.
    TestSupport::WriteFile(fresh.Path() / "Sprites/Retired.png", "old");
    TestSupport::WriteFile(beside.Path() / "keep", "not ours");
    TestSupport::WriteFile(fresh.Path() / ".content-gen-files",
                           "Sprites/Retired.png\n../" + beside.Path().filename().string() + "/keep\n");
    const std::string command = std::string("\"") + ORVANE_CONTENT_GEN + "\" \"" + fresh.Path().string() + "\" 4";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto made = Files(fresh.Path());
    ASSERT_GT(made.size(), 100u);
    for (const auto& file : made) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::exists(BuildContent() / file)) << "the build's content lacks it";
        EXPECT_TRUE(TestSupport::ReadFile(fresh.Path() / file) == TestSupport::ReadFile(BuildContent() / file))
            << "differs from the build's copy";
    }
    EXPECT_FALSE(fs::exists(fresh.Path() / "Sprites/Retired.png"));
    EXPECT_TRUE(fs::exists(beside.Path() / "keep")) << "a listed path outside the folder was removed";
}

} // namespace
} // namespace ContentPackTest
