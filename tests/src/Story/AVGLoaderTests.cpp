// Launching stories by id and by script: the failures before any scene change, the kept script
// and callback, the default way back to the story screen, and the start on the story scene.
#include "src/Story/AVGLoader.h"

#include "src/Corvik/Compressing/CorvikCompressing.h"

#include <gtest/gtest.h>

using namespace Story;

namespace {

// Replaces the loader's static hooks with functions that record their calls, so launches can be
// checked without real scenes or script files.
class Loader : public ::testing::Test {
protected:
    Loader() {
        AVGLoader::ChangeScene() = [this](const std::string& scene) { scenes.push_back(scene); };
        AVGLoader::ReadScript() = [this](const std::string& location) {
            reads.push_back(location);
            // A wait of zero seconds is a script that ends almost at once. It is compressed
            // because the loader expects compressed bytes.
            const std::string text = "##wait:0";
            return Corvik::Compressing::CorvikCompressing::Compress({text.begin(), text.end()}, 3);
        };
        // The story list names ep1 and orphan, but the chapters contain only ep1, so orphan is a
        // story without a chapter.
        EpisodeManager::LoadEpisodes([](const std::string& location) -> std::string {
            if (location == "AVG/StoryList")
                return R"({"Stories": [{"Name": "ep1", "Data": "AVG/Scripts/ep1"},
                                       {"Name": "orphan", "Data": "AVG/Scripts/orphan"}]})";
            return "Chapters:\n  - Title: t\n    SubTitle: s\n    Category: c\n    Episodes:\n"
                   "      - Title: One\n        Key: ep1\n        IsAVG: true\n";
        });
    }
    // The hooks capture this fixture and outlive it; left in place, they would call into a
    // destroyed object.
    ~Loader() override {
        AVGLoader::ChangeScene() = nullptr;
        AVGLoader::ReadScript() = nullptr;
        AVGLoader::Callback() = nullptr;
        EpisodeManager::LoadEpisodes([](const std::string&) -> std::string { return ""; });
    }
    std::vector<std::string> scenes, reads;
};

TEST_F(Loader, UnknownIdsFailBeforeAnySceneChange) {
    struct Case {
        const char* id;
        const char* message;
    };
    for (const Case& c : {Case{"orphan", "avg load failed, can not find chapter, id: orphan"},
                          {"nothing", "avg load failed, can not find story, id: nothing"}}) {
        try {
            AVGLoader::Load(c.id, [] {});
            ADD_FAILURE() << c.id << " loaded";
        } catch (const AVGLoadException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Both lookups must succeed before the scene changes, or a failed launch would leave the
    // player on an empty story scene.
    EXPECT_TRUE(scenes.empty());
}

TEST_F(Loader, ByIdKeepsScriptEpisodeAndCallbackThenStartsOnTheStoryScene) {
    int called = 0;
    // Load reads the script and requests the scene but runs nothing; the tasks start only with
    // StartStory.
    AVGLoader::Load("ep1", [&] { ++called; });
    EXPECT_EQ(scenes, std::vector<std::string>{"AVG"});
    EXPECT_EQ(reads, std::vector<std::string>{"AVG/Scripts/ep1"});
    ASSERT_NE(AVGLoader::CurrentEpisode(), nullptr);
    EXPECT_EQ(AVGLoader::CurrentEpisode()->Key, "ep1");

    AVG::AVGTaskManager manager;
    AVGLoader::StartStory(manager);
    manager.Update(); // the wait of 0 seconds is invoked
    manager.Update(); // and seen finished: the story's first machine ends
    EXPECT_EQ(called, 1);
    // A supplied callback takes the place of the default return, so no second scene is requested.
    EXPECT_EQ(scenes, std::vector<std::string>{"AVG"});
}

TEST_F(Loader, WithoutACallbackTheStoryReturnsToTheStoryScreen) {
    // Even with no episode and no callback given, the loader leaves both set.
    AVGLoader::Load({}, nullptr, nullptr);
    EXPECT_TRUE(AVGLoader::CurrentEpisode() != nullptr);
    AVGLoader::Callback()();
    EXPECT_EQ(scenes, (std::vector<std::string>{"AVG", "Story"}));
}

TEST_F(Loader, AScriptThatDoesNotParseLaunchesNothing) {
    const std::string text = "##jump:x";
    // Load accepts the broken script, since parsing waits until StartStory. The exception must
    // come before any task machine is added to the manager.
    AVGLoader::Load(Corvik::Compressing::CorvikCompressing::Compress({text.begin(), text.end()}, 3), nullptr, [] {});
    AVG::AVGTaskManager manager;
    EXPECT_THROW(AVGLoader::StartStory(manager), AVG::AVGParseException);
    EXPECT_TRUE(manager.TaskMachines().empty());
}

} // namespace
