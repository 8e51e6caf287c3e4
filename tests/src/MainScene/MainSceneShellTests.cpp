// The main menu: zoom-in from black over 0.5 s, one zoom-out to the song list however often the
// button is pressed, and a return from a play straight to the song list without menu music.
#include "src/MainScene/MainSceneUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include <gtest/gtest.h>

namespace {

using MainScene::MainSceneUIController;

// Tests the controller on bare objects instead of the full menu. The seams are replaced by
// callbacks that write to calls_, so opening the list and starting the music can be checked
// without either happening.
class MenuShell : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MainSceneUIController::IsInSongList = false;
        MainSceneUIController::FirstEnter = true;
        auto& seams = MainScene::SongListSeams::Current();
        seams.OpenSongList = [this](const std::optional<std::string>& chapter) {
            // A call without a chapter is logged as "list last".
            calls_.push_back("list " + chapter.value_or("last"));
        };
        seams.PlayMenuMusic = [this] { calls_.push_back("menu music"); };
    }
    void TearDown() override {
        // The callbacks hold this fixture's pointer, so they must be gone before the fixture is.
        MainScene::SongListSeams::Current() = {};
        EngineFixture::TearDown();
    }
    MainSceneUIController* Build() {
        Engine::GameObject* root = Engine::GameObject::CreateUI("MainScene");
        // Kept inactive while the fields are filled in, so the controller does not start with null
        // references; SetActive(true) at the end sets it going.
        root->SetActive(false);
        auto* menu = root->AddComponent<MainSceneUIController>();
        menu->CanvasObject = Engine::GameObject::CreateUI("Menu", root->GetTransform());
        menu->BackgroundCanvas = Engine::GameObject::CreateUI("Backdrop", root->GetTransform());
        menu->BgTrans = Engine::GameObject::CreateUI("Bg", root->GetTransform())->GetTransform();
        menu->FgTrans = Engine::GameObject::CreateUI("Fg", root->GetTransform())->GetTransform();
        menu->Panel =
            Engine::GameObject::CreateUI("Black", root->GetTransform())->AddComponent<Engine::Image>();
        root->SetActive(true);
        return menu;
    }
    // One list for both seams, so comparing it whole checks the order and also that nothing extra
    // was called.
    std::vector<std::string> calls_;
};

TEST_F(MenuShell, ShowZoomsInThenOpenListZoomsOutOnce) {
    auto* menu = Build();
    Frames(1);
    EXPECT_EQ(calls_, std::vector<std::string>{"menu music"});
    // With the frame above this makes five, the whole zoom-in at 0.1 s a frame.
    Frames(4); // 0.5 s
    EXPECT_FLOAT_EQ(menu->BgTrans->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(menu->Panel->Color().a, 0);
    EXPECT_FALSE(MainSceneUIController::FirstEnter);
    menu->OpenSongList();
    // The second press lands during the zoom-out and must not add another "list last".
    menu->OpenSongList();
    Frames(1);
    // Caught midway: the foreground is already growing, while the list opens only by the third
    // frame.
    EXPECT_GT(menu->FgTrans->LocalScale().x, 1);
    Frames(2);
    EXPECT_EQ(calls_, (std::vector<std::string>{"menu music", "list last"}));
    EXPECT_TRUE(MainSceneUIController::IsInSongList);
    EXPECT_FALSE(menu->CanvasObject->ActiveSelf());
    EXPECT_FLOAT_EQ(menu->Panel->Color().a, 1);
    menu->Show();
    EXPECT_TRUE(menu->CanvasObject->ActiveSelf());
    EXPECT_FALSE(MainSceneUIController::IsInSongList);
}

TEST_F(MenuShell, BackFromAPlayReopensTheSongList) {
    // Set before Build, as the controller reads it on starting. The single entry in calls_ also
    // proves that no menu music played.
    MainSceneUIController::IsInSongList = true;
    auto* menu = Build();
    Frames(2);
    EXPECT_EQ(calls_, std::vector<std::string>{"list last"});
    EXPECT_FALSE(menu->CanvasObject->ActiveSelf());
}

} // namespace
