// The play scene fed with the engine's input events as the window's driver delivers them: mouse
// buttons hit notes beside the keys, the window's focus loss and minimising pause a running play,
// and a retry from the pause panel brings the play UI back.
#include "src/Play/PlayScene.h"

#include "PlaySceneSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Screenshot.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Play/PlayOverlay.h"
#include "tests/src/Judgements/ChartSupport.h"

#include "engine/render/Camera.h"
#include "src/Charts/GameSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using PlayTest::Director;
using PlayTest::PlaySceneTest;

// The active or inactive object of that name.
Engine::GameObject* AnyObject(std::string_view name) {
    for (auto* object : Engine::AllGameObjects()) {
        if (object->Name() == name) {
            return object;
        }
    }
    return nullptr;
}

// The screen point (pixels, origin bottom left) of a UI object's centre.
Engine::Vector2 ScreenPointOf(Engine::GameObject* object) {
    return Engine::RectTransformUtility::WorldToScreenPoint(nullptr, object->GetTransform()->Position());
}

// The first count taps of the field (real notes) that come after `after` seconds of song time.
std::vector<GamePlay::HitObject*> TapsAfter(Play::PlaySession& session, float after, std::size_t count) {
    std::vector<GamePlay::HitObject*> taps;
    for (const auto& note : session.Core().Field().Notes) {
        if (note->Type == GamePlay::HitType::Tap && !note->IsFake && note->From > after) {
            taps.push_back(note.get());
        }
    }
    std::sort(taps.begin(), taps.end(), [](const auto* a, const auto* b) { return a->From < b->From; });
    // Taps far enough apart that a click on one cannot be taken by its neighbour.
    std::vector<GamePlay::HitObject*> apart;
    for (auto* tap : taps) {
        if (apart.size() == count) {
            break;
        }
        if (apart.empty() || tap->From - apart.back()->From > 0.5f) {
            apart.push_back(tap);
        }
    }
    return apart;
}

} // namespace

TEST_F(PlaySceneTest, MouseButtonsHitNotesAsKeysDoExceptOnThePauseButton) {
    PlayTest::ModifierScope none({});
    Play::LaunchForTest(kChart);
    Step();
    auto* director = Director();
    ASSERT_NE(director, nullptr);
    Play::PlaySession* session = director->Session();
    ASSERT_NE(session, nullptr);
    const auto taps = TapsAfter(*session, 1.0f, 4);
    ASSERT_EQ(taps.size(), 4u);
    const Engine::Vector2 field{Engine::Platform::ScreenWidth() / 2.0f, Engine::Platform::ScreenHeight() / 3.0f};
    const Engine::Vector2 pauseButton = ScreenPointOf(director->Overlay()->PauseButtonObject());
    const auto waitFor = [&](float songTime) {
        for (int i = 0; i < 60 * 60 && Audio::AudioTimeUpdater::Time() < songTime; ++i) {
            Step();
        }
    };
    // The left button, the right button, a key, then the left button on the pause button.
    struct Press {
        Engine::InputEvent Down;
        Engine::InputEvent Up;
    };
    const Press presses[] = {
        {Engine::InputEvent::MouseButton(0, true, field), Engine::InputEvent::MouseButton(0, false, field)},
        {Engine::InputEvent::MouseButton(1, true, field), Engine::InputEvent::MouseButton(1, false, field)},
        {Engine::InputEvent::KeyDown(Engine::KeyCode::J), Engine::InputEvent::KeyUp(Engine::KeyCode::J)},
        {Engine::InputEvent::MouseButton(0, true, pauseButton), Engine::InputEvent::MouseButton(0, false, pauseButton)},
    };
    for (std::size_t i = 0; i < taps.size(); ++i) {
        waitFor(taps[i]->From - 0.01f);
        Engine::Input::QueueEvent(presses[i].Down);
        Step();
        Engine::Input::QueueEvent(presses[i].Up);
        Step();
    }
    waitFor(taps.back()->From + 0.4f);
    EXPECT_EQ(taps[0]->Status, GamePlay::HitStatus::Completed) << "left button";
    EXPECT_EQ(taps[1]->Status, GamePlay::HitStatus::Completed) << "right button";
    EXPECT_EQ(taps[2]->Status, GamePlay::HitStatus::Completed) << "key";
    EXPECT_EQ(taps[3]->Status, GamePlay::HitStatus::Missed) << "a click on the pause button is no touch";
    EXPECT_FALSE(session->PauseShown()) << "one tap only arms the pause button";
    // Each button is an input of its own, judged at the song time of its press.
    const auto& traces = session->Core().Inputs().Traces();
    for (const auto& [button, tap] : {std::pair{Engine::KeyCode::Mouse0, taps[0]}, std::pair{Engine::KeyCode::Mouse1, taps[1]}}) {
        const auto down = std::find_if(traces.begin(), traces.end(), [button](const Judgements::InputTraceData& t) {
            return t.Signature == static_cast<std::int32_t>(button) &&
                   t.VexState == static_cast<std::uint8_t>(GamePlay::InputStatus::FirstFrame);
        });
        ASSERT_NE(down, traces.end()) << static_cast<int>(button);
        EXPECT_NEAR(down->RawTime, tap->From - 0.01f, 0.02f);
        // The press is traced where it is in the play's world (through the main camera), in the
        // chart's units, so the replay's quantised coordinates hold it.
        ASSERT_NE(Engine::Camera::Main(), nullptr);
        const Engine::Vector3 world = Engine::Camera::Main()->ScreenToWorldPoint({field.x, field.y, 0.0f});
        EXPECT_NEAR(down->PositionX, world.x / Charts::GameSettings::HorizontalFactor, 1e-3f);
        EXPECT_NEAR(down->PositionY, world.y / Charts::GameSettings::VerticalFactor, 1e-3f);
        EXPECT_LT(std::abs(down->PositionX * 4.0f), 32767.0f);
    }
}

TEST_F(PlaySceneTest, LosingFocusOrMinimisingPausesARunningPlayButNotItsLeadIn) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    Play::LaunchForTest(kChart);
    Step();
    auto* director = Director();
    ASSERT_NE(director, nullptr);
    Play::PlaySession* session = director->Session();
    Step();
    ASSERT_LT(Audio::AudioTimeUpdater::Time(), 0.0f);
    // The window's focus goes and comes back during the lead-in: the play goes on.
    Engine::Application::SetFocused(false);
    Step();
    Engine::Application::SetFocused(true);
    Step();
    EXPECT_FALSE(session->PauseShown());
    EXPECT_FALSE(session->Terminated());
    for (int i = 0; i < 60 * 10 && Audio::AudioTimeUpdater::Time() < 1.0f; ++i) {
        Step();
    }
    ASSERT_TRUE(session->Core().Song().IsPlaying());
    // The driver's two events: focus lost, and minimised (the application paused).
    const auto pausedBy = [&](const std::function<void(bool)>& away) {
        away(true);
        Step();
        const bool paused = session->PauseShown() && !session->Core().Song().IsPlaying() &&
                            director->Overlay()->PausePanelShown();
        const float at = Audio::AudioTimeUpdater::Time();
        for (int i = 0; i < 30; ++i) {
            Step();
        }
        const bool clockStood = std::abs(Audio::AudioTimeUpdater::Time() - at) < 0.02f;
        away(false);
        Step();
        // Back in the window the pause panel waits for the player; Escape resumes.
        const bool stillPaused = session->PauseShown();
        if (stillPaused) {
            Engine::Input::QueueEvent(Engine::InputEvent::KeyDown(Engine::KeyCode::Escape));
            Step();
            Engine::Input::QueueEvent(Engine::InputEvent::KeyUp(Engine::KeyCode::Escape));
            Step();
        }
        for (int i = 0; i < 60 * 5 && session->CountdownActive(); ++i) {
            Step();
        }
        return paused && clockStood && stillPaused && session->Core().Song().IsPlaying();
    };
    EXPECT_TRUE(pausedBy([](bool away) { Engine::Application::SetFocused(!away); })) << "focus loss";
    EXPECT_TRUE(pausedBy([](bool away) { Engine::Application::SetPaused(away); })) << "minimised";
    Engine::Application::SetFocused(true);
    Engine::Application::SetPaused(false);
}

TEST_F(PlaySceneTest, ARetryFromThePausePanelBringsThePlayUIBack) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    Play::LaunchForTest(kChart);
    Step();
    auto* director = Director();
    ASSERT_NE(director, nullptr);
    Play::PlaySession* session = director->Session();
    for (int i = 0; i < 60 * 10 && Audio::AudioTimeUpdater::Time() < 1.0f; ++i) {
        Step();
    }
    Engine::GameObject* hud = AnyObject("Hud");
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->ActiveSelf());
    Engine::Input::QueueEvent(Engine::InputEvent::KeyDown(Engine::KeyCode::Escape));
    Step();
    Engine::Input::QueueEvent(Engine::InputEvent::KeyUp(Engine::KeyCode::Escape));
    Step();
    ASSERT_TRUE(session->PauseShown());
    EXPECT_FALSE(hud->ActiveSelf()) << "the pause hides the play UI";
    // The player clicks the panel's Retry.
    Engine::GameObject* retry = AnyObject("General.Retry");
    ASSERT_NE(retry, nullptr);
    const Engine::Vector2 at = ScreenPointOf(retry);
    Engine::Input::QueueEvent(Engine::InputEvent::MouseMove(at));
    Step();
    Engine::Input::QueueEvent(Engine::InputEvent::MouseButton(0, true, at));
    Step();
    Engine::Input::QueueEvent(Engine::InputEvent::MouseButton(0, false, at));
    Step();
    for (int i = 0; i < 120 && session->Retries() == 0; ++i) {
        Step();
    }
    ASSERT_EQ(session->Retries(), 1);
    EXPECT_FALSE(session->PauseShown());
    for (int i = 0; i < 60; ++i) {
        Step();
    }
    EXPECT_TRUE(hud->ActiveSelf()) << "score, accuracy, combo, progress and title show again";
    Engine::Screenshot::RequestWindowCapture([](const Engine::PixelImage& shot) { SavePng(shot, "play-after-retry.png"); });
    Step();
}

TEST_F(PlaySceneTest, AnImmersiveChartStandsOnTheImmersiveBackgroundInsteadOfItsIllustration) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    for (const bool immersive : {false, true}) {
        level.MetaData.ImmersivePlayBackground = immersive;
        Play::LaunchForTest(kChart);
        Step();
        auto* director = Director();
        ASSERT_NE(director, nullptr);
        ASSERT_FALSE(director->ImmersivePlayBgUri.empty());
        ASSERT_NE(director->SkyBoxObject(), nullptr) << immersive;
        EXPECT_EQ(director->SkyBoxUri(), immersive ? director->ImmersivePlayBgUri : level.MetaData.IllustrationUri);
    }
}
