// Tests of atomic file replacement and private folder creation.
#include "engine/platform/Files.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace Engine {
namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::size_t EntryCount(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

TEST(WriteFileAtomically, CreatesMissingFoldersPrivateAndLeavesNoTemporaryFile) {
    const auto root = Testing::FreshTestFolder();
    const auto file = root / "a" / "b" / "save.bin";
    const std::string bytes("binary\0data\n", 12);

    WriteFileAtomically(file, bytes);

    EXPECT_EQ(ReadText(file), bytes);
    EXPECT_EQ(ModeOf(root / "a"), 0700u);
    EXPECT_EQ(ModeOf(root / "a" / "b"), 0700u);
    EXPECT_EQ(EntryCount(root / "a" / "b"), 1u);
}

// Files once came out 0644 (readable by every user); they are the user's alone now, and a file
// made readable to others keeps only its owner's bits when replaced.
TEST(WriteFileAtomically, ReplacesContentsPrivately) {
    const auto root = Testing::FreshTestFolder();
    const auto file = root / "config.toml";
    WriteFileAtomically(file, "old contents that are longer");
    EXPECT_EQ(ModeOf(file), 0600u);
    ASSERT_EQ(::chmod(file.c_str(), 0744), 0);

    WriteFileAtomically(file, "new");

    EXPECT_EQ(ReadText(file), "new");
    EXPECT_EQ(ModeOf(file), 0700u);
    EXPECT_EQ(EntryCount(root), 1u);
}

TEST(WriteFileAtomically, FailureThrowsAndLeavesNoTemporaryFile) {
    const auto root = Testing::FreshTestFolder();
    // A folder where the file should be: the rename cannot replace it.
    std::filesystem::create_directory(root / "taken");
    EXPECT_THROW(WriteFileAtomically(root / "taken", "x"), FileWriteException);
    EXPECT_EQ(EntryCount(root), 1u);

    // A file where a parent folder should be.
    WriteFileAtomically(root / "plain", "x");
    EXPECT_THROW(WriteFileAtomically(root / "plain" / "child", "x"), FileWriteException);
    EXPECT_EQ(ReadText(root / "plain"), "x");
}

TEST(WriteFileAtomically, HookSeesTheStagesInOrder) {
    const auto root = Testing::FreshTestFolder();
    const auto file = root / "f";
    std::vector<AtomicWriteStage> stages;
    SetAtomicWriteHookForTesting([&](const std::filesystem::path& target, AtomicWriteStage stage) {
        EXPECT_EQ(target, file);
        // Before the rename the target does not exist yet; after it, it holds the new bytes.
        EXPECT_EQ(std::filesystem::exists(file), stage == AtomicWriteStage::Renamed);
        stages.push_back(stage);
    });
    WriteFileAtomically(file, "x");
    SetAtomicWriteHookForTesting(nullptr);

    EXPECT_EQ(stages, (std::vector{AtomicWriteStage::TemporaryFileWritten, AtomicWriteStage::Renamed}));
}

TEST(CreatePrivateDirectories, KeepsTheModeOfExistingFolders) {
    const auto root = Testing::FreshTestFolder();
    std::filesystem::create_directory(root / "shared");
    ASSERT_EQ(::chmod((root / "shared").c_str(), 0755), 0);

    CreatePrivateDirectories(root / "shared" / "mine");

    EXPECT_EQ(ModeOf(root / "shared"), 0755u);
    EXPECT_EQ(ModeOf(root / "shared" / "mine"), 0700u);
}

// A kill during a save once left ".config.toml.tmp-<pid>-<n>" for good: the temporaries of
// writers that are gone are removed, those of running writers and other files are kept.
TEST(RemoveStaleTemporaryFiles, RemovesOnlyTheLeftoversOfEndedWriters) {
    const auto root = Testing::FreshTestFolder();
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string gone = fmt::format(".config.toml.tmp-{}-3", child);
    const std::string mine = fmt::format(".prefs.json.tmp-{}-1", ::getpid());
    const std::string parent = fmt::format(".saves.tmp-{}-2", ::getppid());
    for (const std::string& name : {gone, mine, parent, std::string("config.toml"), std::string(".tmp-1-1"),
                                    std::string(".x.tmp-12a-1"), std::string(".notes.tmp-")})
        WriteFileAtomically(root / name, "x");

    EXPECT_EQ(RemoveStaleTemporaryFiles(root), 1u);
    EXPECT_FALSE(std::filesystem::exists(root / gone));
    EXPECT_EQ(EntryCount(root), 6u);
    EXPECT_EQ(RemoveStaleTemporaryFiles(root / "missing"), 0u);
}

TEST(MakeFolderPrivate, TightensOnlyThisUsersFolders) {
    const auto root = Testing::FreshTestFolder();
    std::filesystem::create_directory(root / "old");
    ASSERT_EQ(::chmod((root / "old").c_str(), 0755), 0);
    std::filesystem::create_directory_symlink(root / "old", root / "link");

    MakeFolderPrivate(root / "link");
    EXPECT_EQ(ModeOf(root / "old"), 0755u) << "a link is not followed";
    MakeFolderPrivate(root / "old");
    EXPECT_EQ(ModeOf(root / "old"), 0700u);
    MakeFolderPrivate(root / "missing");
    EXPECT_FALSE(std::filesystem::exists(root / "missing"));
}

} // namespace
} // namespace Engine
