// The scene "DazivShop" as the game registers it, headless on libSonvare's Null device with the
// build's content: it waits with its loading state until the drop music is decoded off the main
// thread, then asks its help box; eating a level opens the success panel, which hands control back
// 2.5 s later and hides 0.5 s after that; a level left to run out opens the fail panel with the
// result. And the duck button exists only while the event runs.
#include "src/Fool/FoolBGM.h"
#include "src/Fool/FoolEffect.h"
#include "src/Fool/FoolEvent.h"
#include "src/Fool/FoolGamePlay.h"
#include "src/Fool/FoolShop.h"

#include "src/Sonvare/Audio/JuceAudioBuffer.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/MessageBox.h"
#include "src/UI/Templates/UITemplates.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/postprocessing/PostProcessEffects.h"
#include "engine/render/postprocessing/PostProcessVolume.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Fool::FoolGame;
using Fool::FoolGamePlay;
using Status = FoolGame::Status;

class FoolShopScene : public QuentaTest::EngineFixture {
protected:
    static void SetUpTestSuite() {
        auto& manager = Sonvare::Service::PlayerManager::Instance();
        auto& device = manager.DeviceMgr();
        device.SetCurrentOutputDeviceType("Null");
        device.SetCurrentOutputDeviceName("Null Output (Manual Clock)");
        device.Initialize();
    }
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
        UI::RegisterUITemplates();
        Fool::RegisterFoolScenes();
    }
    void TearDown() override {
        GameLock::InstallOnline(nullptr);
        Engine::Resources::SetRoot({});
        EngineFixture::TearDown();
    }
    // Loads the shop and runs frames until the help box is up (the drop decoded).
    FoolGamePlay* LoadUntilHelp() {
        Engine::SceneManager::LoadScene(FoolGamePlay::SceneName);
        Frames(1);
        FoolGamePlay* game = FoolGamePlay::Instance;
        if (!game)
            return nullptr;
        for (int i = 0; i < 400 && Engine::FindObjectsOfType<UI::MessageBox>().empty(); ++i) {
            EXPECT_EQ(game->GameStatus(), Status::BeforePreparing);
            EXPECT_TRUE(game->Loading->ActiveSelf()) << "no loading state while the drop decodes";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Frames(1);
        }
        return game;
    }
    static void CloseHelp() {
        auto boxes = Engine::FindObjectsOfType<UI::MessageBox>();
        ASSERT_EQ(boxes.size(), 1u);
        boxes[0]->Close(boxes[0]->FirstButton);
    }
    // Eats the bite in front through the game's own touches (one a frame).
    static void EatBite(FoolGamePlay& game) {
        FoolGame& rules = *game.Game();
        auto& level = rules.CurrentLevel();
        for (const auto& note : level.Beats[static_cast<std::size_t>(level.BeatIndex)]) {
            rules.Touch(0, game.Tracks[static_cast<std::size_t>(note.TrackIndex)]->Position().x, {note.TrackIndex});
            Frames(1);
        }
    }
};

TEST_F(FoolShopScene, LoadsTheDropOffTheMainThreadThenPlaysALevelAndItsPanel) {
    FoolGamePlay* game = LoadUntilHelp();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->Game(), nullptr) << "the chart of the content pack did not load";
    EXPECT_EQ(game->Game()->AuthoredLevels(), 20);
    ASSERT_TRUE(game->BGM->Ready());
    EXPECT_TRUE(game->BGM->Error().empty()) << game->BGM->Error();
    ASSERT_NE(game->BGM->DropPlayer(), nullptr);
    ASSERT_NE(game->BGM->DropBuffer(), nullptr);
    EXPECT_GT(game->BGM->DropBuffer()->SamplesLength(), 48000 * 10);
    EXPECT_TRUE(game->BGM->DropPlayer()->Loop());
    EXPECT_FALSE(game->Loading->ActiveSelf());
    EXPECT_EQ(game->GameStatus(), Status::BeforePreparing) << "the help box is still open";

    ASSERT_NO_FATAL_FAILURE(CloseHelp());
    Frames(2);
    EXPECT_EQ(game->GameStatus(), Status::Preparing);
    const int bites = static_cast<int>(game->Game()->CurrentLevel().Beats.size());
    for (int i = 0; i < bites; ++i)
        EatBite(*game);
    EXPECT_EQ(game->Game()->CompletedLevels(), 1);
    EXPECT_EQ(game->GameStatus(), Status::Succeed);
    EXPECT_TRUE(game->SucceedPanel->ActiveSelf());
    EXPECT_EQ(game->LevelText->Text(), Translation::Lang::Get("fool2025.eat.count", "count", 1));
    Frames(static_cast<int>(2.25f / Frame));
    EXPECT_EQ(game->GameStatus(), Status::Succeed) << "handed back before 2.5 s";
    Frames(static_cast<int>(0.5f / Frame));
    EXPECT_EQ(game->GameStatus(), Status::Preparing) << "not handed back at 2.5 s";
    EXPECT_TRUE(game->SucceedPanel->ActiveSelf());
    Frames(static_cast<int>(0.5f / Frame));
    EXPECT_FALSE(game->SucceedPanel->ActiveSelf()) << "the panel did not hide 0.5 s after handing back";
    EXPECT_TRUE(game->BGM->IntroPlayer()->IsPlaying()) << "the intro did not come back with the panel's end";
    // With the intro alone the glitch is still and the bloom stays at 10.
    auto* effect = Engine::Camera::Main()->GetGameObject()->GetComponent<Fool::FoolEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->GlitchMaterial(), nullptr) << "the glitch shader or its noise did not load";
    EXPECT_FALSE(game->BGM->DropIsPlaying());
    EXPECT_FLOAT_EQ(effect->SoundData(), 0.0f);
    auto* bloom = game->LoveVolume->Profile()->GetSetting<Engine::Bloom>();
    ASSERT_NE(bloom, nullptr);
    EXPECT_FLOAT_EQ(bloom->intensity.value, 10.0f);
    EXPECT_FLOAT_EQ(game->LoveVolume->Weight(), 0.01f);

    // The second level left alone: the grace period, then its time runs out.
    Frames(static_cast<int>((1.5f + game->Game()->TimeLimit()) / Frame) + 2);
    EXPECT_EQ(game->GameStatus(), Status::Failed);
    EXPECT_TRUE(game->FailPanel->ActiveSelf());
    EXPECT_EQ(game->ResultText->Text(), Translation::Lang::Get("fool2025.eat.result", "time",
                                                               fmt::format("{:.1f}", game->Game()->TotalTime()), "count", 1));
}

TEST_F(FoolShopScene, TheDuckButtonExistsOnlyWhileTheEventRuns) {
    for (const bool on : {false, true}) {
        Fool::FoolEventOverrideSource::Install([on] { return on; });
        Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Menu");
        Engine::GameObject* duck = Fool::AddDuckButton(canvas->GetTransform());
        EXPECT_EQ(duck->ActiveSelf(), on) << "override " << on;
        GameLock::InstallOnline(nullptr);
    }
}

} // namespace
