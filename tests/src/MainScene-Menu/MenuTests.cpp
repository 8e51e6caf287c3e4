// The menu beyond its transitions: the score-change notice (at most once per save, never without
// records of the older list, behind the popups queued before it), the garden button (without a
// cloud sign-in only the sign-in tip; signed in, the black switch to "Garden"), and the rain laid
// out again over the current screen each time the menu shows.
#include "src/GraphicComponents/RainController.h"
#include "src/Integration/Cirrova.h"
#include "src/MainScene/MainSceneUIController.h"
#include "src/MainScene/MenuExtras.h"
#include "src/MainScene/ScoreChangeTip.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/ScenesControl/Cutscene.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/MessageBox.h"
#include "src/UI/Popup/PopupSequence.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/SignedInClient.h"
#include "tests/support/TestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using MainScene::MainSceneUIController;
using Save = PlayerFile::PlayerFile;
using Storage::VexStore;

// Fixture that gives the menu tests their own save, preferences and language. The statics behind
// the menu (list flags, popup queue, cloud client, seams) outlive a test, so SetUp and TearDown
// put them back by hand; otherwise the result of one test would depend on which ran before it.
class Menu : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fs::create_directories(folder_.Path() / "private");
        fs::create_directories(folder_.Path() / "data");
        Engine::PlayerPrefs::SetPathForTesting(folder_.Path() / "prefs.json");
        // The storage folders have to be in place before Save::Initialize below, so that the save
        // loads from this test's folder.
        VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
        Save::ResetForTesting();
        Save::Initialize();
        // The tests compare texts such as "Notice" and "Garden" literally, so the language is
        // fixed to English.
        Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
        UI::PopupSequence::Reset();
        UI::MessageBox::ForgetIgnoredChoices();
        Integration::Cirrova::ResetForTesting();
        ScenesControl::RegisterCutsceneTemplates();
        MainSceneUIController::IsInSongList = false;
        MainSceneUIController::FirstEnter = true;
    }
    // Order matters: the engine goes down while the save and its storage still stand, then the
    // save is dropped, then the store, and the preferences path is let go last.
    void TearDown() override {
        MainScene::SongListSeams::Current() = {};
        UI::PopupSequence::Reset();
        Integration::Cirrova::ResetForTesting();
        Translation::LanguageManager::Instance().ResetForTesting();
        EngineFixture::TearDown();
        Save::ResetForTesting();
        VexStore::Dispose();
        Engine::PlayerPrefs::SetPathForTesting({});
    }

    static MainSceneUIController* BuildMenu() { return MainScene::BuildMainMenu(); }
    // A save holding one record of the older list, or none; stored, then loaded as at start-up.
    static void StoreSave(bool v2Record) {
        // Edits a clone and hands it over whole through SetInstance. Clearing the marks matters as
        // much as clearing the records: a mark left by an earlier case in the same folder would
        // keep the notice from showing.
        auto model = Save::Instance()->Clone();
        model->SongRecordsV2->clear();
        model->MarkRecords.clear();
        if (v2Record) {
            auto record = std::make_shared<Model::SongRecord>();
            record->BeatmapID = "old-chart";
            record->BestScore = 900000;
            model->SongRecordsV2->push_back(record);
        }
        Save::SetInstance(*model);
        // Dropping the instance and initializing again makes the test read what was stored, not
        // the model still in memory.
        Save::ResetForTesting();
        Save::Initialize();
    }
    static std::vector<UI::MessageBox*> Boxes() { return Engine::FindObjectsOfType<UI::MessageBox>(); }
    // Presses the first button found in the box, then runs three frames so that the box can close
    // and the next queued popup can open before the caller looks again.
    static void Confirm(UI::MessageBox* box) {
        box->GetGameObject()->GetComponentInChildren<Engine::Button>()->Click();
        Frames(3);
    }
    // Finds the button by its English caption, so it relies on the language set in SetUp. Gives
    // null when no caption matches.
    static Engine::Button* GardenButton(MainSceneUIController* menu) {
        for (auto* button : menu->CanvasObject->GetComponentsInChildren<Engine::Button>())
            if (button->GetGameObject()->GetComponentInChildren<Engine::Label>()->Text() == "Garden")
                return button;
        return nullptr;
    }
    TestSupport::TempFolder folder_{"menu"};
};

// Runs four saves through one engine session. Each row stores its save, builds the menu and counts
// the boxes; rows that show the notice also restart the save and build the menu a second time to
// prove the notice stays away.
TEST_F(Menu, ScoreChangeNoticeOncePerSaveAndOnlyWithOlderRecords) {
    struct Case {
        const char* what;
        bool v2Record;
        bool markedBefore;
        bool shown;
        bool backToTheSongList = false;
    };
    const Case cases[] = {
        {"older records, not yet told", true, false, true},
        {"older records, told before", true, true, false},
        {"no older records", false, false, false},
        {"older records, back from a play to the song list", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreSave(c.v2Record);
        // Must follow StoreSave, which clears the marks.
        if (c.markedBefore)
            Save::SetMark(MainScene::ScoreChangeTip::Mark, true);
        // Set before the build, since the menu picks its starting view from this flag. The last
        // row shows that the notice also comes when the menu goes straight to the song list.
        MainSceneUIController::IsInSongList = c.backToTheSongList;
        auto* menu = BuildMenu();
        Frames(1);
        const auto boxes = Boxes();
        // Stops the test on a wrong count, because boxes[0] is read below.
        ASSERT_EQ(boxes.size(), c.shown ? 1u : 0u);
        // The mark ends up set if the notice was shown now or told before. Row one gives true ||
        // false, so set; row three gives false || false, so unset.
        EXPECT_EQ(Save::HasMark(MainScene::ScoreChangeTip::Mark), c.shown || c.markedBefore)
            << "no older records: the mark stays unset";
        if (c.shown) {
            EXPECT_EQ(boxes[0]->Title->Text(), "Notice");
            EXPECT_EQ(boxes[0]->Content->Text(),
                      "Scoring has changed: older records are shown with the new rules.");
            EXPECT_TRUE(UI::PopupSequence::Locking());
            Confirm(boxes[0]);
            EXPECT_FALSE(UI::PopupSequence::Locking()) << "closing it lets the next popup open";
            // The mark was saved at once: the next start of the game tells nothing.
            Save::ResetForTesting();
            Save::Initialize();
            // The first menu and its tips go away before the second build, so a box found
            // afterwards can only come from the new menu.
            Engine::Object::Destroy(menu->CanvasObject);
            for (auto* tip : Engine::FindObjectsOfType<MainScene::ScoreChangeTip>(true))
                Engine::Object::Destroy(tip->GetGameObject());
            Frames(1);
            BuildMenu();
            Frames(1);
            EXPECT_TRUE(Boxes().empty()) << "told once per save";
        }
        // Clears the canvases and tips, hidden ones included, so that the next row's box count
        // starts from zero.
        for (auto* root : Engine::FindObjectsOfType<Engine::Canvas>(true))
            Engine::Object::Destroy(root->GetGameObject());
        for (auto* tip : Engine::FindObjectsOfType<MainScene::ScoreChangeTip>(true))
            Engine::Object::Destroy(tip->GetGameObject());
        Frames(1);
    }
}

TEST_F(Menu, ScoreChangeNoticeWaitsForTheOpenPopup) {
    StoreSave(true);
    // Queued before the menu is built, so it holds the first place. Its close callback calls
    // PopupNext itself; without that call the queue would stay on this popup and the notice would
    // not follow.
    UI::PopupSequence::Enqueue(
        [] { UI::MessageBox::Show("Earlier", "popup", [] { UI::PopupSequence::PopupNext(); }); });
    BuildMenu();
    Frames(1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0]->Title->Text(), "Earlier");
    Confirm(Boxes()[0]);
    // Still one box, but a different one: "Earlier" has closed and the notice has taken its turn.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0]->Title->Text(), "Notice");
}

TEST_F(Menu, GardenWithoutSignInShowsOnlyTheSignInTip) {
    auto* menu = BuildMenu();
    Frames(5);
    // Remembered before the click, to be compared once the tip is closed and five more frames have
    // passed, which would reveal a switch that starts late.
    const std::string scene = Engine::SceneManager::GetActiveScene().Name();
    Engine::Button* garden = GardenButton(menu);
    ASSERT_NE(garden, nullptr);
    garden->Click();
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->Title->Text(), "Notice");
    EXPECT_EQ(boxes[0]->Content->Text(), "Please sign in first.");
    EXPECT_TRUE(ScenesControl::Cutscene::finished) << "no scene switch";
    EXPECT_TRUE(Engine::FindObjectsOfType<ScenesControl::Cutscene>().empty());
    Confirm(boxes[0]);
    EXPECT_TRUE(Boxes().empty());
    Frames(5);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), scene) << "still the menu's scene";
    EXPECT_TRUE(ScenesControl::Cutscene::finished);
}

// The menu's settings entry: it fades in with the menu and opens the settings through the seam.
TEST_F(Menu, TheSettingsButtonOpensTheSettings) {
    // The seam captures this local by reference; TearDown empties the seams, so the callback does
    // not reach a later test.
    int opened = 0;
    MainScene::SongListSeams::Current().OpenSettings = [&opened] { ++opened; };
    auto* menu = BuildMenu();
    // Far more than the five frames MenuShell needs for the 0.5 s zoom-in, so the button is
    // pressed on a settled menu.
    Frames(40);
    Engine::GameObject* settings = nullptr;
    for (auto* button : menu->CanvasObject->GetComponentsInChildren<Engine::Button>())
        if (button->GetGameObject()->Name() == MainScene::SettingsButtonName)
            settings = button->GetGameObject();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetComponentInChildren<Engine::Label>()->Text(), "Settings");
    // Among siblings a lower index is drawn earlier, so the panel is painted over the button.
    EXPECT_LT(settings->GetTransform()->GetSiblingIndex(), menu->Panel->GetGameObject()->GetTransform()->GetSiblingIndex())
        << "under the black panel, so that it fades with the menu";
    settings->GetComponent<Engine::Button>()->Click();
    EXPECT_EQ(opened, 1);
}

TEST_F(Menu, GardenSignedInSwitchesBehindTheBlackLoading) {
    // The scene switch refuses a scene nobody registered; the garden's own is not in this program.
    Engine::SceneManager::RegisterScene("Garden", [](Engine::Scene) {});
    Integration::Cirrova::SetClient(std::make_unique<TestSupport::SignedInClient>(), true);
    // Waits for the sign-in to finish before the menu is built; otherwise the click could still
    // meet the signed-out path.
    Integration::Cirrova::Init().GetResult();
    auto* menu = BuildMenu();
    Frames(5);
    GardenButton(menu)->Click();
    EXPECT_TRUE(Boxes().empty());
    // Read straight after the click, with no frame run: the test checks what switch was requested,
    // not the arrival in the new scene.
    EXPECT_EQ(ScenesControl::Cutscene::target, "Garden");
    EXPECT_EQ(ScenesControl::Cutscene::PreviousScene, "MainScene");
    EXPECT_EQ(ScenesControl::Cutscene::Args.AniTemplate, "BlackLoading");
}

TEST_F(Menu, RainIsLaidOutAgainOverTheScreenWhenTheMenuShows) {
    auto* menu = BuildMenu();
    ASSERT_NE(menu->Rain, nullptr);
    Frames(5);
    // The number of drops follows from the intensity alone, so the same count must hold after the
    // area has grown.
    const int count = GraphicComponents::RainController::DropCountFor(menu->Rain->RainIntensity());
    EXPECT_GT(count, 0);
    EXPECT_EQ(static_cast<int>(menu->Rain->Drops().size()), count);
    menu->OpenSongList();
    Frames(3);
    ASSERT_FALSE(menu->BackgroundCanvas->ActiveSelf());
    // While the song list shows, the rain's area grows downwards (a taller window).
    auto* rect = menu->Rain->GetRectTransform();
    // A copy, so the old bounds survive the resize below.
    const Engine::Rect before = rect->GetRect();
    rect->SetOffsetMin({0, -before.height});
    const Engine::Rect after = rect->GetRect();
    ASSERT_LT(after.YMin(), before.YMin());
    menu->Show();
    // Show only marks the rain for a new layout; the next frame carries it out and clears the
    // mark.
    EXPECT_TRUE(menu->Rain->RefreshPending());
    Frames(1);
    EXPECT_FALSE(menu->Rain->RefreshPending());
    const auto& drops = menu->Rain->Drops();
    ASSERT_EQ(static_cast<int>(drops.size()), count);
    // The old area is the top part of the new one (local coordinates follow the moved pivot).
    const float oldBottom = after.YMax() - before.height;
    // Counts heads in the newly added part. With a centred pivot and a height of 100 doubled to
    // 200, the area runs from -100 to 100, oldBottom is 100 - 100 = 0, and the new part is
    // everything below 0.
    const auto below =
        std::count_if(drops.begin(), drops.end(), [&](const auto& d) { return d.Head.y < oldBottom; });
    // An even spread over a doubled area puts about half the drops below the old bottom; asking
    // for more than a quarter leaves room for chance.
    EXPECT_GT(below, count / 4) << "raining over the new area at once, not only where it rained before";
    for (const auto& d : drops) {
        // A head may sit above the top edge by up to its own streak length, but not below the
        // bottom.
        EXPECT_GE(d.Head.y, after.YMin());
        EXPECT_LE(d.Head.y, after.YMax() + d.Length);
    }
}

} // namespace
