// The story screen's tips chat headless: the entry follows the language its files were read in,
// the first tip is opened and read when the screen starts, the unread dot follows the read marks,
// and a conversation's messages take their sender's look (an avatar only for a person).
#include "src/Story/Scenes/StoryBrowser.h"

#include "src/Story/AVGLoader.h"
#include "src/Story/TipManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Story;

namespace {

// Runs the real scene with the tip list set by hand and the hooks backed by the fixture's
// containers. The locations vector records each attempted read, so tests can tell both what was
// opened and how often.
class TipsChat : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        // With a virtual clock and a fixed step, RunFrames advances time by the same amount on
        // each run, independent of how fast the machine is.
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = 1.0 / 60});
        Engine::TaskScheduler::Install();
        StoryBrowser::RegisterScene();
        TipManager::LoadError().reset();
        TipManager::Instance().Tips = {{"First", "one", 1, "hello"}, {"Second", "two", 0, "bye"}};
        // Read marks are keyed by the tip's file name, "one" or "two", and not by its title.
        StoryBrowser::HasReadTip() = [this](const std::string& tip) { return read.contains(tip); };
        StoryBrowser::ReadTip() = [this](const std::string& tip) { read.insert(tip); };
        StoryBrowser::ReadTipText() = [this](const std::string& location) {
            // Recorded before the lookup, so an attempt that ends in an exception is counted as
            // well.
            locations.push_back(location);
            const auto it = files.find(location);
            if (it == files.end())
                throw TipFileException("missing " + location);
            return it->second;
        };
    }
    // The engine is shut down while the hooks are still in place; they are then reset because they
    // capture this fixture. The tip list and language are static too and would otherwise carry
    // over into the next test.
    void TearDown() override {
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
        TipManager::Instance().Tips.clear();
        StoryBrowser::TipsLanguage().clear();
        StoryBrowser::HasReadTip() = nullptr;
        StoryBrowser::ReadTip() = nullptr;
        StoryBrowser::ReadTipText() = nullptr;
        Engine::Log::SetStderrEnabled(true);
    }
    // The language has to be set before the scene is loaded, since the screen decides from it
    // whether to show the entry and which files to read. The frames let the screen start before
    // its parts are used.
    StoryBrowser& Open(const std::string& language) {
        StoryBrowser::TipsLanguage() = language;
        Engine::SceneManager::LoadScene(AVGLoader::StorySceneName);
        Engine::Application::RunFrames(2);
        EXPECT_NE(StoryBrowser::Instance, nullptr);
        return *StoryBrowser::Instance;
    }
    // Names are listed in child order, so comparing the result checks order as well as presence.
    static std::vector<std::string> ChildNames(Engine::Transform* parent) {
        std::vector<std::string> names;
        for (int i = 0; i < parent->ChildCount(); ++i)
            names.push_back(parent->GetChild(i)->GetGameObject()->Name());
        return names;
    }

    std::set<std::string> read;
    std::vector<std::string> locations;
    // A location is made of the tip's file name and the language: "one" in "en" gives
    // Tips/Resources/one_en.
    std::map<std::string, std::string> files{
        {"Tips/Resources/one_en", "Msg:\n"
                                  "  - {Sender: system, IsImage: 0, Content: joined}\n"
                                  "  - {Sender: lwy, IsImage: 0, Content: hello}\n"
                                  "  - {Sender: me, IsImage: 2, Content: hi}\n"
                                  "  - {Sender: murmuro, IsImage: 0, Content: tip}\n"},
        {"Tips/Resources/two_en", "Msg:\n  - {Sender: me, IsImage: 0, Content: bye}\n"},
    };
};

TEST_F(TipsChat, StartOpensTheFirstTipAndTheDotFollowsTheReadMarks) {
    StoryBrowser& browser = Open("en");
    EXPECT_TRUE(browser.MurmuroButton->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(browser.MurmuroPanel->ActiveSelf()) << "hidden when the screen starts";
    // The first tip is marked as read although its panel is still hidden.
    EXPECT_EQ(read, (std::set<std::string>{"one"}));
    ASSERT_EQ(locations, (std::vector<std::string>{"Tips/Resources/one_en"}));
    EXPECT_TRUE(browser.MurmuroUnread->GetGameObject()->ActiveSelf()) << "the second tip is unread";

    // Four messages; the avatar goes to the person only (not the system, the player or the assistant).
    Engine::Transform* container = browser.MurmuroContainer->GetTransform();
    ASSERT_EQ(container->ChildCount(), 4);
    // One row per message in the order of the file. The second sender, lwy, is the person and has
    // an Avatar beside the text.
    const std::vector<std::vector<std::string>> parts{
        {"TextContainer"}, {"TextContainer", "Avatar"}, {"TextContainer"}, {"TextContainer"}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ChildNames(container->GetChild(i)), parts[static_cast<std::size_t>(i)]) << "message " << i;

    browser.OpenMurmuro();
    EXPECT_TRUE(browser.MurmuroPanel->ActiveSelf());
    // Rows follow the tip list, so index 1 is "two". Its single message replaces the four shown
    // before, and with both tips read the dot goes out.
    browser.TipRows[1]->Click();
    Engine::Application::RunFrames(1);
    EXPECT_TRUE(read.contains("two"));
    EXPECT_FALSE(browser.MurmuroUnread->GetGameObject()->ActiveSelf());
    EXPECT_EQ(container->ChildCount(), 1);
    browser.TipRows[1]->Click(); // again: rebuilt, still read
    Engine::Application::RunFrames(1);
    // Still one child: opening the same tip twice rebuilds the list and does not append to it,
    // which would give two.
    EXPECT_EQ(container->ChildCount(), 1);
    // The three reads are one, two and two again. The text is not cached between clicks.
    EXPECT_EQ(locations.size(), 3u);
    browser.HideMurmuro();
    EXPECT_FALSE(browser.MurmuroPanel->ActiveSelf());
}

// An empty language means no tips were read. The entry is hidden, and the first tip is not opened
// either, so no file is asked for.
TEST_F(TipsChat, EntryHiddenWhereNoTipsWereRead) {
    EXPECT_FALSE(Open("").MurmuroButton->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(locations.empty());
}

// The hook throws TipFileException here, and the screen must survive it. The entry stays visible
// because it depends on the language, not on whether a conversation can be read.
TEST_F(TipsChat, MissingConversationLeavesThePanelEmpty) {
    files.clear();
    StoryBrowser& browser = Open("fr");
    EXPECT_TRUE(browser.MurmuroButton->GetGameObject()->ActiveSelf());
    EXPECT_EQ(browser.MurmuroContainer->GetTransform()->ChildCount(), 0);
    // One attempt with the requested language: there is no retry and no fallback to another file.
    EXPECT_EQ(locations, (std::vector<std::string>{"Tips/Resources/one_fr"}));
}

} // namespace
