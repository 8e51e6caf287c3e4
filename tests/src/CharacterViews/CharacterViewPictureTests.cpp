// The sweet-dream views at 960 x 540, saved as PNGs: a play's HP bar turning red at low HP with
// the buff column beside the field, and the character screen with the chosen character.
#include "src/CharacterViews/CharacterView.h"
#include "src/CharacterViews/SweetDreamView.h"
#include "src/Characters/BuffHandlers.h"
#include "src/Characters/SweetDreamMode.h"
#include "src/GamePlay/HitObject.h"
#include "src/Judgements/PlayJudgements.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/src/Judgements/ChartSupport.h"
#include "tests/support/PictureTest.h"
#include "tests/support/TestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace {

using Characters::SweetDreamMode;

// Steps the mode each frame, as the play loop does.
class ModeClock final : public Engine::Behaviour {
public:
    void Update() override {
        time_ += 1.0f / 60.0f;
        SweetDreamMode::Instance().Frame(1.0f / 60.0f, true, time_, 120.0f);
    }

private:
    // The clock starts at 1 s rather than 0, so the first frame already reports a song time of
    // about 1.017 s.
    float time_ = 1.0f;
};

class SweetDreamPicture : public TestSupport::PictureTest {
protected:
    // Storage paths are moved to the temp folder first, then language and modifier are set, then
    // the chart is built. Nothing is set up when the base fixture did not start, and TearDown
    // makes the same check, so it does not undo what was not done.
    void SetUp() override {
        PictureTest::SetUp();
        if (!Started())
            return;
        std::filesystem::create_directories(folder_.Path() / "private");
        std::filesystem::create_directories(folder_.Path() / "data");
        Engine::PlayerPrefs::SetPathForTesting(folder_.Path() / "prefs.json");
        Storage::VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
        Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
        Modifiers::ModifierManager::Set(Modifiers::Modifier::SweetDream, true);
        Modifiers::ModifierManager::SetCache();
        // The chart is a member rather than a local because the judgement keeps a reference to it,
        // so it has to stay alive for the whole test.
        chart_ = PlayTest::ChartBuilder().Taps(200, 1.0f, 0.25f).Build();
        Judgements::JudgeResult::Instance().Reset(chart_);
    }
    // The play ends and its handlers are cleared while the modifier, language and store are still
    // in place. The store is disposed before folder_ goes, since members are destroyed after
    // TearDown.
    void TearDown() override {
        if (!Started())
            return;
        SweetDreamMode::EndPlay();
        Characters::BuffHandlerManager::Instance().Clear();
        Modifiers::ModifierManager::Set(Modifiers::Modifier::SweetDream, false);
        Modifiers::ModifierManager::SetCache();
        Translation::LanguageManager::Instance().ResetForTesting();
        PictureTest::TearDown();
        Storage::VexStore::Dispose();
        Engine::PlayerPrefs::SetPathForTesting({});
    }
    TestSupport::TempFolder folder_{"character-views"};
    Corvik::Beatmaps::BeatmapModel chart_;
};

// Thresholds on the 0 to 255 channels that let shades of red through: (200, 60, 60) counts, while
// (200, 100, 60) fails on green.
bool Red(Engine::Color32 c) { return c.r > 180 && c.g < 90 && c.b < 90; }

TEST_F(SweetDreamPicture, LowHPBarIsRedAndTheBuffColumnStacks) {
    Engine::SceneManager::RegisterScene("SweetDream", [](Engine::Scene) {
        SweetDreamMode::CurrentID = {"daziv_arcadia", "default"};
        SweetDreamMode::CurrentCharacterForm.reset();
        SweetDreamMode::StartPlay({"Cloudburst", CharacterViews::SweetDreamView::BuffColumnX,
                                   CharacterViews::SweetDreamView::BuffColumnY});
        Engine::GameObject::Create("[ModeClock]")->AddComponent<ModeClock>();
        CharacterViews::SweetDreamView::Build();
        // A Good starts her heal stacks; HP falls to 15.
        GamePlay::TapController good;
        // The level must be on the note before AddJudgeStatus runs, because the status itself says
        // Completed and not how good the hit was.
        good.JudgeLevel = GamePlay::JudgeLevel::Good;
        Judgements::PlayJudgements::AddJudgeStatus(GamePlay::JudgeStatus::Next(GamePlay::HitStatus::Completed), good, {},
                                                   nullptr);
        // HP is set after the Good so that nothing the judgement does to HP moves the start value.
        // 15 is under the display's red limit of 20.
        Judgements::JudgeResult::Instance().SetHP(15);
    });
    Engine::SceneManager::LoadScene("SweetDream");
    const Engine::PixelImage shot = Render(90);
    ASSERT_GT(shot.width, 0);
    SavePng(shot, "sweet-dream-play.png");
    // The true bar: red along its start, at 15 of 100.
    EXPECT_GT(TestSupport::CountPixels(shot, 200, 500, 240, 510, Red), 40) << "the low HP bar is not red";
    // Together the two windows bracket the bar's end: red is required from x 200 to 240 and
    // forbidden from 300 to 470, with 240 to 300 left unchecked.
    EXPECT_EQ(TestSupport::CountPixels(shot, 300, 500, 470, 510, Red), 0) << "the bar runs past 15 HP";
    // One buff view (the heal stacks) at the top right of the field.
    const int bx = 480 + static_cast<int>(CharacterViews::SweetDreamView::BuffColumnX * 54);
    // Field units become pixels at 54 per unit around the picture's centre (480, 270). Y is
    // subtracted because pixel rows grow downwards: a Y of 3 gives row 270 - 162 = 108.
    const int by = 270 - static_cast<int>(CharacterViews::SweetDreamView::BuffColumnY * 54);
    // The view's blue back around the buff's icon.
    EXPECT_GT(TestSupport::CountPixels(shot, bx - 21, by - 21, bx + 21, by + 21,
                                       [](Engine::Color32 c) { return c.b > 150 && c.r < 120; }),
              100)
        << "no buff view in the column";
}

TEST_F(SweetDreamPicture, CharacterScreenShowsTheChoice) {
    Engine::SceneManager::RegisterScene("MainScene", [](Engine::Scene) { CharacterViews::CharacterView::Show({}); });
    Engine::SceneManager::LoadScene("MainScene");
    const Engine::PixelImage shot = Render(20);
    ASSERT_GT(shot.width, 0);
    SavePng(shot, "character-screen.png");
    ASSERT_NE(CharacterViews::CharacterView::Instance, nullptr);
    ASSERT_NE(CharacterViews::CharacterView::Instance->Shown(), nullptr);
    EXPECT_EQ(CharacterViews::CharacterView::Instance->Shown()->ID, "daziv_initial") << "no save: the first character";
    // The portrait: Daziv's lavender coat.
    EXPECT_GT(TestSupport::CountPixels(shot, 200, 280, 340, 400,
                                       [](Engine::Color32 c) { return c.b > 190 && c.r > 110 && c.r < 170 && c.g < 185; }),
              2000);
}

} // namespace
