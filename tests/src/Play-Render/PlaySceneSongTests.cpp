// The play scene's song and looks from its launch: the song list's preview player taken over and
// decoded whole, the clock held while the song has no source, the note themes of the scene's data,
// and a theme's own Exact effects.
#include "src/Play/PlayScene.h"

#include "PlaySceneSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/GamePlay/HitObject.h"
#include "src/Judgements/PlayFeedback.h"
#include "src/Judgements/PlayJudgements.h"
#include "src/Play/PlayOverlay.h"
#include "src/Play/ThemeControllers.h"
#include "src/Quenta/Pooling/ObjectPool.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Modifiers/ModifierManager.h"
#include "tests/src/Judgements/ChartSupport.h"
#include "tests/src/Play/PlaySupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using PlayTest::Director;
using PlayTest::PlaySceneTest;

// The song list's preview player over the chart's song: its preview decoded and playing.
std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> PreviewPlayer() {
    auto bytes = PlayTest::ContentBytes("resources:///Songs/first_light/audio", ".kso");
    EXPECT_TRUE(bytes);
    std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> player =
        Sonvare::Service::PlayerManager::Instance().CreateJuceKSOSourcePlayerFromBytes(*bytes, 0);
    // Only the preview is decoded here, so the test can tell a later whole decode apart: it
    // asserts that FullSongDecoded() is still false just before the launch.
    player->DecodePreview(Engine::CancellationToken());
    Sonvare::Audio::JuceKSOSourcePlayer::BeginPlayback(*player);
    return player;
}

} // namespace

TEST_F(PlaySceneTest, TheSongListsPlayerIsDecodedWholeAndItsSongLoadedForThePlay) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    auto preview = PreviewPlayer();
    // A few frames with the preview running, so the launch takes over a player in use and not one
    // that was only just started.
    for (int i = 0; i < 5; ++i) {
        Step();
    }
    ASSERT_TRUE(preview->IsPlaying());
    ASSERT_FALSE(preview->FullSongDecoded());
    // The test keeps its own reference to the player it hands over, so it can still ask the old
    // object about its state after the play has taken it. The hand-over comes before LoadScene
    // because the starting scene has to find it.
    Charts::BeatmapLauncher::LaunchGameplay(level, std::nullopt, std::nullopt, preview);
    Engine::SceneManager::LoadScene("PlayScene");
    Step();
    auto* director = Director();
    ASSERT_NE(director, nullptr);
    // The message is dereferenced only when the assertion fails, since gtest evaluates the
    // streamed part on failure alone. With no failure the optional is empty and is not read.
    ASSERT_FALSE(director->Failure()) << *director->Failure();
    // The play took the player: nothing is left handed over, the preview is gone with its player.
    EXPECT_EQ(Charts::BeatmapLauncher::HandedOverPlayer, nullptr);
    // The test's reference still keeps the object alive here. It is dropped right after, so the
    // checks on the play's song below do not lean on anything the test holds.
    EXPECT_TRUE(preview->IsDisposed());
    preview.reset();
    // Its whole song is the play's, and the clock runs on it into the music.
    auto* song = director->SongPlayer();
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(song->SourceLoaded());
    EXPECT_EQ(song->Tag(), Sonvare::Model::AudioTag::GamePlay);
    EXPECT_NEAR(song->Length(), 80.0f, 1.0f);
    // The clock starts below zero, at minus the lead-in, so the bound of 480 frames, or 8 s, has
    // to cover the lead-in and 2 s of music. The bound also ends the loop if the clock stalls, and
    // the expectations after it then fail.
    for (int i = 0; i < 60 * 8 && Audio::AudioTimeUpdater::Time() < 2.0f; ++i) {
        Step();
    }
    EXPECT_TRUE(Audio::AudioTimeUpdater::Started);
    EXPECT_TRUE(song->IsPlaying());
    EXPECT_GE(Audio::AudioTimeUpdater::Time(), 2.0f);
    // The clock and the song's own position are compared with a tolerance of 0.1 s, which is six
    // frames at 60 a second.
    EXPECT_NEAR(song->Time(), Audio::AudioTimeUpdater::Time(), 0.1f);
}

TEST_F(PlaySceneTest, TheClockWaitsAtItsStartWhileTheSongHasNoSource) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    Play::LaunchForTest(kChart);
    Step();
    auto* director = Director();
    ASSERT_NE(director, nullptr);
    ASSERT_NE(director->SongPlayer(), nullptr);
    auto* song = director->SongPlayer();
    // Fetched before the source is taken away, because the same buffer is given back to the player
    // further down. The test holds a plain pointer and does not own it.
    const auto* buffer = director->SongBuffer();
    const float leadIn = Audio::AudioTimeUpdater::PrepareDuration;
    // Without its source the lead-in does not begin.
    song->LoadAudioBuffer(nullptr, 48000);
    ASSERT_FALSE(song->SourceLoaded());
    // Checked on every one of the 120 frames and not just at the end. A running clock gains 1/60 s
    // a frame, so after four frames it would be 0.067 s off and already outside the tolerance of
    // 0.05 s.
    for (int i = 0; i < 60 * 2; ++i) {
        Step();
        ASSERT_NEAR(Audio::AudioTimeUpdater::Time(), -leadIn, 0.05f) << "frame " << i;
    }
    EXPECT_FALSE(Audio::AudioTimeUpdater::Started);
    EXPECT_FALSE(song->IsPlaying());
    // With it back the lead-in runs from its start and the music begins after it.
    song->LoadAudioBuffer(buffer, 48000);
    ASSERT_TRUE(song->SourceLoaded());
    // The engine time at which the source came back. Measuring from here leaves out the two
    // seconds of waiting, so the difference below is the length of the lead-in alone.
    const float back = Audio::AudioTimeUpdater::Instance()->TimeSource().EngineTime();
    // Stops on the first frame on which the music has started. Running on any further would add to
    // the measured time and spoil the comparison with leadIn.
    for (int i = 0; i < 60 * 10 && !Audio::AudioTimeUpdater::Started; ++i) {
        Step();
    }
    EXPECT_TRUE(Audio::AudioTimeUpdater::Started);
    EXPECT_NEAR(Audio::AudioTimeUpdater::Instance()->TimeSource().EngineTime() - back, leadIn, 0.1f);
    // Half a second more takes the clock clearly past zero, so the strict comparison below does
    // not sit on the boundary.
    for (int i = 0; i < 30; ++i) {
        Step();
    }
    EXPECT_TRUE(song->IsPlaying());
    EXPECT_GT(Audio::AudioTimeUpdater::Time(), 0.0f);
}

TEST_F(PlaySceneTest, TheScenesNoteThemesDressTheNotesAndFollowTheirThemeAndARetry) {
    PlayTest::ModifierScope none({});
    // Current is static and outlives the scene. It is set before the launch so the notes are first
    // dressed for a known theme, and it is put back at the end for the tests that follow.
    Play::BaseThemeController::Current = Common::Model::Theme::Dark;
    Play::LaunchForTest(kChart);
    Step();
    auto* director = Director();
    ASSERT_NE(director, nullptr);
    const auto& controllers = director->NoteThemeControllers;
    ASSERT_EQ(controllers.size(), 4u);
    // The order matters: a note's Type is used below as the index into the controllers, and
    // controllers[0] is later taken as the one for the taps.
    const GamePlay::HitType kinds[] = {GamePlay::HitType::Tap, GamePlay::HitType::Hold, GamePlay::HitType::Drag,
                                       GamePlay::HitType::Fracture};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(controllers[k]->TargetHitType, kinds[k]);
        EXPECT_TRUE(controllers[k]->Enable);
    }
    auto& field = director->Session()->Core().Field();
    // An empty field would let the loop below pass without checking a single note.
    ASSERT_FALSE(field.Notes.empty());
    for (const auto& note : field.Notes) {
        const auto* c = controllers[static_cast<std::size_t>(note->Type)];
        ASSERT_NE(note->DefaultSprite, nullptr);
        EXPECT_EQ(note->DefaultSprite, c->Sprites[0]);
        EXPECT_EQ(note->DoubleAPSprite, c->DoubleAPSprites[0]);
    }
    // A theme with its own tap sprite: the taps take it at the next frame's pass …
    auto red = Engine::Sprite::Create(
        Engine::Texture2D::FromImage(Engine::PixelImage(16, 16, Engine::Color32{230, 30, 30, 255})));
    auto* taps = controllers[0];
    // The sprites are indexed by the theme's value. Only this slot of the tap controller changes,
    // so the other three controllers keep the sprites they came with.
    taps->Sprites[static_cast<std::size_t>(Common::Model::Theme::Metropolis)] = red;
    Play::BaseThemeController::Current = Common::Model::Theme::Metropolis;
    Step();
    // Reads the field through the session on each call, because a retry builds a new one and a
    // reference taken earlier would point at the old. It returns the number of taps seen, so a
    // field without taps cannot pass unnoticed.
    const auto tapsShow = [&](const std::shared_ptr<Engine::Sprite>& sprite) {
        int count = 0;
        for (const auto& note : director->Session()->Core().Field().Notes) {
            if (note->Type == GamePlay::HitType::Tap) {
                EXPECT_EQ(note->DefaultSprite, sprite) << "note " << note->Index;
                ++count;
            }
        }
        return count;
    };
    EXPECT_GT(tapsShow(red), 0);
    // … and the notes of a retry's new field have it too.
    director->Session()->Retry();
    EXPECT_NE(&director->Session()->Core().Field(), nullptr);
    // The controllers are the ones fetched before the retry: they stay in place while the field
    // under them is replaced.
    for (const auto* c : controllers) {
        EXPECT_TRUE(c->Enable);
    }
    // No frame is stepped between the retry and this count, so the new notes must already wear the
    // sprite when Retry() returns.
    EXPECT_GT(tapsShow(red), 0);
    Play::BaseThemeController::Current = Common::Model::Theme::Dark;
    Play::BaseThemeController::ResetTheme();
}

TEST_F(PlaySceneTest, AThemeWithItsOwnExactEffectsShowsThemOnExactHits) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    // A test theme's effects: magenta bursts.
    for (const char* name : {"Perfect+Sparkle_Skin2", "Perfect+_Hold_Skin2"}) {
        // Both names get the same builder. They are registered before the launch, so the templates
        // are there when the scene starts and looks for the theme's own effects.
        Engine::Templates::Register(name, [](Engine::GameObject& root) {
            auto* poolable = root.AddComponent<Quenta::PoolableObject>();
            auto* p = root.AddComponent<Engine::ParticleSystem>();
            p->Main().looping = false;
            p->Main().playOnAwake = false;
            p->Main().startLifetime = Engine::MinMaxFloat{0.5f};
            p->Main().startSpeed = Engine::MinMaxFloat{3.0f};
            p->Main().startSize = Engine::MinMaxFloat{0.3f};
            p->Main().startColor = Engine::MinMaxColor{Engine::Color{1, 0, 1, 1}};
            p->Emission().rateOverTime = 0;
            poolable->MainComponent = p;
            poolable->Components = {p};
            // A little longer than the 0.5 s a particle lives, so the particles are gone before
            // the object goes back to its pool.
            poolable->AutoReturnTimeOut = 0.6f;
        });
    }
    // The fixture's GetChartInfo returns the record as it stands when asked, so the theme has to
    // be set before the launch to reach the play.
    level.UITheme = Common::Model::Theme::SuperStructure;
    Play::LaunchForTest(kChart);
    Step();
    auto* director = Director();
    ASSERT_NE(director, nullptr);
    ASSERT_FALSE(director->Failure()) << *director->Failure();
    EXPECT_TRUE(director->CustomHitEffects());
    // A pool's AllObjects() also holds the idle ones, so each object is asked whether it is in use
    // at the moment.
    const auto inUse = [](Judgements::HitEffects key) {
        int n = 0;
        for (const auto& e : Quenta::ObjectPool::Context(Quenta::EnumIdentifier::Wrap(key)).AllObjects()) {
            n += e->PoolableController->Using() ? 1 : 0;
        }
        return n;
    };
    // The highest number in use on any frame. An effect goes back to its pool after a short while,
    // so a look at the end of the run alone could find none.
    int custom = 0;
    int standard = 0;
    bool shot = false;
    for (int i = 0; i < 60 * 30; ++i) {
        Step();
        custom = std::max(custom, inUse(Judgements::HitEffects::CustomSparkle));
        standard = std::max(standard, inUse(Judgements::HitEffects::ExactSparkle));
        // Waits for a frame with a custom sparkle on it, later than 8 s into the song, and asks
        // for one picture only. The flag says that the capture was requested.
        if (!shot && inUse(Judgements::HitEffects::CustomSparkle) > 0 && Audio::AudioTimeUpdater::Time() > 8.0f) {
            shot = true;
            Engine::Screenshot::RequestWindowCapture([](const Engine::PixelImage& image) {
                SavePng(image, "play-theme-exact-effects.png");
            });
        }
    }
    EXPECT_GT(custom, 0);
    EXPECT_EQ(standard, 0);
    EXPECT_TRUE(shot);
    Play::BaseThemeController::Current = Common::Model::Theme::Dark;
    Play::BaseThemeController::ResetTheme();
}

namespace {
// The key under which the next test registers its pool and requests from it.
enum class TestEffect : std::int32_t { Override = 0 };
}

TEST_F(PlaySceneTest, ASpecialChartsOwnHitEffectsAreAskedFirstUntilTheNextFieldBuild) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    Engine::Templates::Register("TestOverrideEffect", [](Engine::GameObject& root) {
        auto* poolable = root.AddComponent<Quenta::PoolableObject>();
        auto* p = root.AddComponent<Engine::ParticleSystem>();
        p->Main().playOnAwake = false;
        p->Emission().rateOverTime = 0;
        poolable->MainComponent = p;
        poolable->Components = {p};
        poolable->AutoReturnTimeOut = 0.5f;
    });
    Play::LaunchForTest(kChart);
    Step();
    auto* director = Director();
    ASSERT_NE(director, nullptr);
    // Registered after the first frame, when the scene has been loaded, since the pool's policy is
    // DestroyOnLoad.
    Quenta::ObjectPool::EnsureTemplateRegistered(TestEffect::Override, "TestOverrideEffect", 4,
                                                 Quenta::PoolLifeCyclePolicy::DestroyOnLoad);
    // The special chart's generator makes the sparkles; holds and fractures stay pooled.
    int asked = 0;
    int made = 0;
    // The hook is static but refers to counters on this test's stack, so it must not outlive the
    // test. The retry at the end removes it.
    Judgements::PlayJudgements::OverrideHitEffect = [&](GamePlay::IJudgeFeedback::AnimationKind kind) {
        ++asked;
        if (kind != GamePlay::IJudgeFeedback::AnimationKind::Sparkle) {
            // The cast gives both returns the same type. A bare nullptr would make the lambda's
            // return type ambiguous and it would not compile.
            return static_cast<Quenta::PooledEntity*>(nullptr);
        }
        ++made;
        return Quenta::ObjectPool::Request(TestEffect::Override);
    };
    // A sum over all frames, so one object in use for three frames counts three times. Only zero
    // or not zero matters here.
    int standard = 0;
    for (int i = 0; i < 60 * 15; ++i) {
        Step();
        for (const auto& e :
             Quenta::ObjectPool::Context(Quenta::EnumIdentifier::Wrap(Judgements::HitEffects::ExactSparkle)).AllObjects()) {
            standard += e->PoolableController->Using() ? 1 : 0;
        }
    }
    EXPECT_GT(made, 0);
    EXPECT_GE(asked, made);
    EXPECT_EQ(standard, 0) << "a sparkle came from the pool although the generator made one";
    // A retry builds the field again: the generator is gone with the old one.
    director->Session()->Retry();
    EXPECT_FALSE(Judgements::PlayJudgements::OverrideHitEffect);
}

TEST_F(PlaySceneTest, ThePauseButtonShowsTheSongsStateAndPausesOnASecondTapWhileSelected) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    Play::LaunchForTest(kChart);
    Step();
    auto* director = Director();
    ASSERT_NE(director, nullptr);
    auto* overlay = director->Overlay();
    auto* session = director->Session();
    Engine::GameObject* button = overlay->PauseButtonObject();
    ASSERT_NE(button, nullptr);
    auto* image = button->GetComponent<Engine::Image>();
    ASSERT_NE(image, nullptr);
    // The lead-in: the back sprite.
    EXPECT_FALSE(overlay->PauseButtonShowsPause());
    // Kept for comparison: the sprite must differ while the song plays and be this one again once
    // the play is paused.
    const auto back = image->GetSprite();
    for (int i = 0; i < 60 * 8 && !session->Core().Song().IsPlaying(); ++i) {
        Step();
    }
    for (int i = 0; i < 30; ++i) {
        Step();
    }
    ASSERT_TRUE(session->Core().Song().IsPlaying());
    EXPECT_TRUE(overlay->PauseButtonShowsPause());
    EXPECT_NE(image->GetSprite(), back);
    auto* events = Engine::FindObjectOfType<Engine::EventSystem>();
    ASSERT_NE(events, nullptr);
    auto* press = button->GetComponent<Engine::Button>();
    // One tap arms; moving the selection away disarms.
    events->SetSelectedGameObject(button);
    press->Click();
    Step();
    EXPECT_FALSE(session->PauseShown());
    events->SetSelectedGameObject(nullptr);
    // A frame passes with nothing selected, so the loss of the selection can be noticed before it
    // is given back.
    Step();
    // This tap has to count as a first one again. Had the earlier tap stayed armed, the click
    // would pause and the check below would fail.
    events->SetSelectedGameObject(button);
    press->Click();
    Step();
    EXPECT_FALSE(session->PauseShown());
    // A second tap while it stays selected pauses; the song stands and the button shows back.
    press->Click();
    Step();
    EXPECT_TRUE(session->PauseShown());
    // One more frame after the pause, so the button can take up the new state before its sprite is
    // compared.
    Step();
    EXPECT_FALSE(overlay->PauseButtonShowsPause());
    EXPECT_EQ(image->GetSprite(), back);
    Engine::Screenshot::RequestWindowCapture([](const Engine::PixelImage& shot) { SavePng(shot, "play-pause-button.png"); });
    Step();
}
