// The unlock notice: every unlocked form but the starting one is announced once, one popup after
// the other in catalogue order; the announced mark is set when the popup opens and cleared when
// the form is locked again. The popup cannot be closed while it opens.
#include "src/CharacterViews/CharacterUnlocks.h"

#include "engine/core/GameObject.h"
#include "src/Characters/CharacterManager.h"
#include "src/Model/PlayerFileModel.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Storage/VexStore.h"
#include "src/UI/Popup/PopupSequence.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using CharacterViews::CharacterUnlockNotify;
using CharacterViews::CharacterUnlockUI;
using CharacterViews::UnlockedMark;
using PlayerFile::PlayerFile;

class CharacterUnlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_.Path() / "private");
        std::filesystem::create_directories(folder_.Path() / "data");
        Storage::VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
        PlayerFile::SetInstance(Model::PlayerFileModel{});
        UI::PopupSequence::Reset();
        // Reads the set on each call, so a test can change unlocked between two checks. Keys are
        // "id.form", as in "susan.dream"; every form of daziv_initial counts as unlocked whatever
        // the set holds.
        Characters::CharacterServices::Current().IsUnlocked = [this](const std::string& id, const std::string& form) {
            return id == "daziv_initial" || unlocked.contains(id + "." + form);
        };
    }
    void TearDown() override {
        // Destroying a popup lets the next queued one open and become Current, so a single destroy
        // is not enough after a test that stops with popups waiting.
        while (CharacterUnlockUI::Current)
            Engine::GameObject::DestroyImmediate(CharacterUnlockUI::Current->GetGameObject());
        UI::PopupSequence::Reset();
        // The replaced function captures this fixture and lives in shared services, so it must not
        // outlast the test.
        Characters::CharacterServices::Current().IsUnlocked = {};
        PlayerFile::ResetForTesting();
        Storage::VexStore::Dispose();
    }
    // The form whose popup shows, then the next one opens.
    std::string CloseCurrent() {
        // The popup is not asked for its form; it is found by elimination. A mark is set when a
        // popup opens, so the form that is marked but not yet in closed is the one showing. After
        // "daziv_arcadia.default" is closed, selene's mark is the only new one and the second call
        // returns "selene.default".
        if (!CharacterUnlockUI::Current)
            return "none";
        std::string shown;
        for (const auto& chara : Characters::CharacterManager::All())
            for (const auto& form : chara.Forms)
                if (PlayerFile::HasMark(UnlockedMark(chara.ID, form.ID)) && !closed.contains(chara.ID + "." + form.ID))
                    shown = chara.ID + "." + form.ID;
        closed.insert(shown);
        // Comes after the search because destruction opens the next popup, which sets its own
        // mark; searching later would find two candidates and keep the last.
        Engine::GameObject::DestroyImmediate(CharacterUnlockUI::Current->GetGameObject());
        return shown;
    }
    TestSupport::TempFolder folder_{"character-unlock"};
    std::set<std::string> unlocked;
    std::set<std::string> closed;
};

TEST_F(CharacterUnlockTest, AFreshSaveWithTheStartingCharacterShowsNothing) {
    CharacterUnlockNotify::Check();
    EXPECT_EQ(CharacterUnlockUI::Current, nullptr);
    EXPECT_FALSE(PlayerFile::HasMark(UnlockedMark("daziv_initial", "default")));
}

TEST_F(CharacterUnlockTest, NewFormsAreAnnouncedOnceInCatalogueOrder) {
    // The set only answers whether a form is unlocked; the order expected below is that of the
    // catalogue.
    unlocked = {"susan.dream", "selene.default", "daziv_arcadia.default"};
    CharacterUnlockNotify::Check();
    ASSERT_NE(CharacterUnlockUI::Current, nullptr);
    EXPECT_TRUE(CharacterUnlockUI::Current->Locking()) << "the opening cannot be closed";
    CharacterUnlockUI::Current->TryClose();
    EXPECT_FALSE(CharacterUnlockUI::Current->Closing());
    // Three forms are new: one is open and two wait.
    EXPECT_EQ(UI::PopupSequence::Queued(), 2u);
    EXPECT_FALSE(PlayerFile::HasMark(UnlockedMark("selene", "default"))) << "marked when its popup opens";
    EXPECT_EQ(CloseCurrent(), "daziv_arcadia.default");
    EXPECT_EQ(CloseCurrent(), "selene.default");
    EXPECT_EQ(CloseCurrent(), "susan.dream");
    EXPECT_EQ(CloseCurrent(), "none");
    // A later scene announces nothing again.
    CharacterUnlockNotify::Check();
    EXPECT_EQ(CharacterUnlockUI::Current, nullptr);
}

TEST_F(CharacterUnlockTest, AFormLockedAgainLosesItsMarkAndIsAnnouncedAgain) {
    // With unlocked empty, this is the state of a form that was announced earlier and has since
    // been locked.
    PlayerFile::SetMark(UnlockedMark("honoka", "default"), true);
    CharacterUnlockNotify::Check();
    EXPECT_FALSE(PlayerFile::HasMark(UnlockedMark("honoka", "default")));
    EXPECT_EQ(CharacterUnlockUI::Current, nullptr);
    unlocked = {"honoka.default"};
    // The form counts as new only because the first check cleared its mark; had the mark stayed,
    // no popup would open and CloseCurrent would return "none".
    CharacterUnlockNotify::Check();
    EXPECT_EQ(CloseCurrent(), "honoka.default");
}

} // namespace
