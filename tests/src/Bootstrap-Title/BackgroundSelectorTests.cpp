// The title's background choice: exactly one of the prologue's, main story 1's and side story 1's
// by progress and the last chosen chapter (with the fallback to the prologue's); and the last
// chapter choice read from a real save file against the content pack's catalogue.
#include "src/Bootstrap/Title/TitleScreens.h"

#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/Catalogue/ChapterDataReader.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Storage/VexStore.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/TestSupport.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using Title::LaunchScreenBackgroundSelector;
using Title::TitleServices;

// The test puts lambdas into the process-wide services that refer to locals of its loop. The
// defaults go back in before the base class tears down, so nothing can call them after those
// locals are gone.
class BackgroundChoice : public QuentaTest::EngineFixture {
protected:
    void TearDown() override {
        TitleServices::Current() = TitleServices::Defaults();
        EngineFixture::TearDown();
    }
};

// Side story 1 needs the boss unlocked and the chapter chosen last, whether or not chapter 1 is
// finished. Otherwise a finished chapter 1 gives main story 1, and the rest gives the prologue. In
// the last case side story 1 is chosen but has no object, and the choice falls to the prologue
// even though chapter 1 is finished.
TEST_F(BackgroundChoice, ExactlyOneByProgressAndTheLastChapter) {
    struct Case {
        bool reiUnlocked, lastSideStory, chapter1Finished;
        bool withSideStory;
        const char* shown;
    };
    const Case cases[] = {
        {true, true, true, true, "SideStory1"},
        {true, false, true, true, "MainStory1"}, // side story unlocked, but the last choice was elsewhere
        {false, true, true, true, "MainStory1"},
        {true, true, false, true, "SideStory1"},
        {false, false, false, true, "Prologue"},
        {true, true, true, false, "Prologue"}, // a scene without side story 1's pictures
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + (c.reiUnlocked ? " rei" : "") + (c.lastSideStory ? " last" : "") +
                     (c.chapter1Finished ? " ch1" : ""));
        auto& s = TitleServices::Current();
        // Collects the questions in the order they are asked, for the check on the first one
        // below.
        std::vector<std::string> asked;
        s.IsBossUnlocked = [&](const std::string& boss, const std::string& difficulty) {
            asked.push_back(boss + "/" + difficulty);
            return c.reiUnlocked;
        };
        s.IsLastSelectingChapter = [&](const std::string& chapter) {
            asked.push_back(chapter);
            return c.lastSideStory;
        };
        s.IsMainChapter1Finished = [&] { return c.chapter1Finished; };
        Engine::GameObject* root = Engine::GameObject::Create("Title");
        // Kept inactive while the slots are filled, because the selector makes its choice when its
        // object becomes active. Adding it to an active root would let it run with empty slots.
        root->SetActive(false);
        auto* selector = root->AddComponent<LaunchScreenBackgroundSelector>();
        // Pairs each slot with its object's name. Without side story 1 the slot stays null, which
        // is the state of a scene that lacks those pictures.
        for (auto [slot, name] :
             {std::pair{&selector->Prologue, "Prologue"}, std::pair{&selector->MainStory1, "MainStory1"},
              std::pair{&selector->SideStory1, "SideStory1"}})
            if (c.withSideStory || std::string(name) != "SideStory1")
                *slot = Engine::GameObject::Create(name, root->GetTransform());
        root->SetActive(true);
        ASSERT_NE(selector->Shown(), nullptr);
        EXPECT_EQ(selector->Shown()->Name(), c.shown);
        int active = 0;
        // The null test comes first because a slot may be empty. Counting catches a second
        // background left on, which the check of Shown() alone would miss.
        for (auto* background : {selector->Prologue, selector->MainStory1, selector->SideStory1})
            active += background && background->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(active, 1);
        // The boss question comes first in all cases, so the unlock is tested before the last
        // chapter is looked at.
        EXPECT_EQ(asked.front(), "rei/Drizzle");
        Engine::Object::Destroy(root);
        // Lets the destruction take effect while the locals captured by the services still exist.
        Frames(1);
    }
}

class LastChapter : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The store's folders are redirected before the player file is initialised, so the save is
        // made in the temporary folder and not among the user's own files.
        Storage::VexStore::SetFoldersForTesting({folder_.Path() / "private", folder_.Path() / "data"});
        PlayerFile::PlayerFile::ResetForTesting();
        PlayerFile::PlayerFile::Initialize();
        const auto json = TestSupport::ReadFile(std::filesystem::path(ORVANE_TEST_CONTENT_DIR) / "Catalogue" /
                                                "Chapters.json");
        General::Catalogue::BeatmapUtils::Initialize(General::Catalogue::ReadChapterData(json));
    }
    // Undoes SetUp from the top down: the catalogue, then the player file, then the store below
    // it.
    void TearDown() override {
        General::Catalogue::BeatmapUtils::Reset();
        PlayerFile::PlayerFile::ResetForTesting();
        Storage::VexStore::Dispose();
        EngineFixture::TearDown();
    }
    TestSupport::TempFolder folder_{"title-chapter"};
};

TEST_F(LastChapter, TheChapterOrTheChapterOfTheLastChosenSong) {
    using General::Catalogue::BeatmapUtils;
    const auto side = BeatmapUtils::GetChapter("SideStory1");
    ASSERT_NE(side, nullptr);
    ASSERT_FALSE(side->Songs.empty());
    // The songs are taken from the catalogue instead of being named here, so the test holds when
    // the content pack changes.
    const std::string inSide = side->Songs.front()->SongID;
    std::string outside;
    // The loop does not stop at a match, so the last song outside the chapter remains. Which one
    // it is makes no difference.
    for (const auto& song : BeatmapUtils::All()->Songs)
        if (std::none_of(side->Songs.begin(), side->Songs.end(),
                         [&](const auto& s) { return s->SongID == song->SongID; }))
            outside = song->SongID;
    ASSERT_FALSE(outside.empty());
    struct Case {
        const char* name;
        std::optional<std::string> last;
        std::optional<std::string> preferenceChapter, preferenceSong;
        bool expected;
    };
    // A last chapter other than the asked one is followed through its own preference to a song.
    // "All" with a song of side story 1 counts, while the same song stored under "Single" does
    // not, because the last chapter "All" then has no preference.
    const Case cases[] = {
        {"the chapter itself", "SideStory1", std::nullopt, std::nullopt, true},
        {"a song of the chapter chosen in another", "All", "All", inSide, true},
        {"a song of another chapter", "All", "All", outside, false},
        {"no preference of the last chapter", "All", "Single", inSide, false},
        {"an unknown song", "All", "All", "no-such-song", false},
        {"nothing chosen yet", std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto save = PlayerFile::PlayerFile::Instance();
        save->LastSelectChapterID = c.last;
        // All cases share one save, so the preference of the case before has to go first.
        save->ChapterSelectPreferences.clear();
        // The first and the last case have no preference and leave the list empty.
        if (c.preferenceChapter) {
            Model::ChapterSelectPreference preference;
            preference.ChapterID = c.preferenceChapter;
            preference.LastSelectSongID = c.preferenceSong;
            save->ChapterSelectPreferences.push_back(preference);
        }
        EXPECT_EQ(LaunchScreenBackgroundSelector::IsLastSelectingChapter("SideStory1"), c.expected);
    }
}

} // namespace
