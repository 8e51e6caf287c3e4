// The scene "PlayScene" launched with a content-pack chart: its song decoded on a worker, the play
// run on the engine's frames with the song on the Null device, to its end under AutoPlay.
#include "src/Play/PlayScene.h"
#include "src/Anomalies/AnomaliesManager.h"
#include "src/Util/GameRules/ModifierUtils.h"
#include "src/Play/PlayOverlay.h"
#include "engine/render/SpriteRenderer.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Play/PlayBackView.h"
#include "src/Corvik/Storage/Model/ScoreModel.h"
#include "tests/src/Play/PlaySupport.h"

#include "PlaySceneSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/sdl/SdlDriver.h"
#include "src/Charts/BeatmapResPack.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "tests/src/Judgements/ChartSupport.h"
#include "tests/support/GlSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>


namespace {

using PlayTest::Director;
using PlayTest::PlaySceneTest;

// An anomaly that brings its own result music (the given song) from a position.
class OwnResultMusic final : public Anomalies::IAnomaliesProvider {
public:
    OwnResultMusic(Anomalies::SongResource clip, float position) : clip_(std::move(clip)), position_(position) {}
    // This and most overrides below give neutral answers, so the result music is the only thing
    // the anomaly changes.
    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override { return Util::GameRules::ModifierUtils::Empty; }
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override { return Util::GameRules::ModifierUtils::Empty; }
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject&) override { return true; }
    void Initialize(const Anomalies::AnomalyResources&) override {}
    bool HandleGameEnd(Ranking::ResultReport&) override { return false; }
    bool IsImmerseModeEnabled() override { return false; }
    void Reset() override {}
    void Dispose() override {}
    std::vector<Anomalies::AnomaliesTimings> BuildTimings() override { return {}; }
    // The answer travels through the two reference parameters, and the returned state tells the
    // caller to use them. The clip is copied out and not moved, so the provider can be asked more
    // than once.
    Anomalies::SummaryBGMOverrideState TryOverrideSummaryBGM(Anomalies::SongResource& clip, float& position) override {
        clip = clip_;
        position = position_;
        return Anomalies::SummaryBGMOverrideState::Override;
    }

private:
    Anomalies::SongResource clip_;
    float position_;
};

} // namespace

TEST_F(PlaySceneTest, ALaunchedChartPlaysToItsEndInThePlayScene) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    Play::LaunchForTest(kChart);
    Step();
    auto* director = Director();
    ASSERT_NE(director, nullptr);
    ASSERT_FALSE(director->Failure()) << *director->Failure();
    Play::PlaySession* session = director->Session();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->ComboTip(), "AUTOPLAY");
    // The illustration stands behind the field, undimmed by default.
    EXPECT_NE(director->SkyBoxObject(), nullptr);
    // With no dimming there is no brightness object at all. The mirror test sets a dim of 0.6 and
    // finds one.
    EXPECT_EQ(director->Brightness(), nullptr);
    int frames = 0;
    bool shot = false;
    // Runs until the play has a result. The bound of 14400 frames, or 240 s, leaves ample room for
    // a song of about 80 s and its lead-in, and ends the loop if no result ever comes.
    while (session->Result().Status == Judgements::ResultStatus::None && frames < 60 * 240) {
        Step();
        ++frames;
        // Has two uses: it takes the picture in mid-play, and the flag later proves that the clock
        // went past 20 s.
        if (!shot && Audio::AudioTimeUpdater::Time() > 20.0f) {
            shot = true;
            Engine::Screenshot::RequestWindowCapture([](const Engine::PixelImage& image) {
                SavePng(image, "play-scene.png");
            });
        }
    }
    EXPECT_EQ(session->Result().Status, Judgements::ResultStatus::Clear);
    EXPECT_EQ(session->Result().Score(), 1'010'000);
    // The clear's firework shows for its 3 s.
    for (int i = 0; i < 10 && director->Firework() == nullptr; ++i) {
        Step();
    }
    EXPECT_NE(director->Firework(), nullptr);
    // The song played on the device: the clock followed it past 20 s.
    EXPECT_TRUE(shot);
    // The result screen of the clear comes with the result music from 23 s.
    ASSERT_NE(director->ResultMusic(), nullptr);
    // The result music already exists at the clear but must keep silent until the result screen is
    // shown.
    EXPECT_FALSE(director->ResultMusic()->IsPlaying());
    for (int i = 0; i < 60 * 120 && !session->ResultScreenShown(); ++i) {
        Step();
    }
    ASSERT_TRUE(session->ResultScreenShown());
    // Ten frames are about 0.17 s, so a song started at 23 s stands near 23.17 s and falls between
    // the two bounds below. A start from zero would miss them.
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    EXPECT_TRUE(director->ResultMusic()->IsPlaying());
    EXPECT_GE(director->ResultMusic()->Time(), 23.0f);
    EXPECT_LT(director->ResultMusic()->Time(), 24.0f);
}

// A cleared chart whose anomaly brings its own result music: that song plays from the anomaly's
// position, the default result music stays silent.
TEST_F(PlaySceneTest, AnAnomalysOwnResultMusicPlaysFromItsPositionInsteadOfTheDefault) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    auto bytes = PlayTest::ContentBytes("resources:///Songs/first_light/audio", ".kso");
    ASSERT_TRUE(bytes);
    Play::LaunchForTest(kChart);
    Step();
    auto* director = Director();
    ASSERT_NE(director, nullptr);
    ASSERT_FALSE(director->Failure()) << *director->Failure();
    ASSERT_NE(director->AnomaliesDriver(), nullptr);
    // The provider is put in while the chart is already running, which is early enough because its
    // music is only wanted for the result. The bytes are moved into the clip, so the local
    // optional is not to be read afterwards.
    director->AnomaliesDriver()->Provider = std::make_shared<OwnResultMusic>(
        std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)), 7.0f);
    Play::PlaySession* session = director->Session();
    ASSERT_NE(session, nullptr);
    for (int i = 0; i < 60 * 360 && !session->ResultScreenShown(); ++i) {
        Step();
    }
    ASSERT_TRUE(session->ResultScreenShown());
    EXPECT_EQ(session->Result().Status, Judgements::ResultStatus::Clear);
    // Decoded on a worker: it plays within a few frames of the result screen.
    for (int i = 0; i < 600 && director->OverrideMusic() == nullptr; ++i) {
        Step();
    }
    ASSERT_NE(director->OverrideMusic(), nullptr);
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    EXPECT_TRUE(director->OverrideMusic()->IsPlaying());
    EXPECT_GE(director->OverrideMusic()->Time(), 7.0f);
    EXPECT_LT(director->OverrideMusic()->Time(), 8.0f);
    // The default music must still exist for its silence to mean anything.
    ASSERT_NE(director->ResultMusic(), nullptr);
    EXPECT_FALSE(director->ResultMusic()->IsPlaying());
}

// Bytes that are no song: the start ends with the error box and leaves the scene.
TEST_F(PlaySceneTest, ASongThatCannotBeDecodedEndsTheStartWithTheErrorBox) {
    std::vector<std::string> errors;
    int leaves = 0;
    // Both hooks are set before the launch, because the start fails within the first frame.
    Play::PlaySceneServices::Current().ShowError = [&](const std::string& m) { errors.push_back(m); };
    Play::PlaySceneServices::Current().Leave = [&] { ++leaves; };
    // Replaces the fixture's loader with one that does return an audio object, only with 64 equal
    // bytes in it. The start therefore gets past loading and fails at the decoding, unlike with a
    // null audio.
    Charts::LaunchServices::Current().LoadAudio = [](const std::string&) {
        return std::make_shared<Sonvare::Model::KsoAudio>(Sonvare::Model::KsoAudioClip::FromRawBytes(
            std::make_shared<const std::vector<std::uint8_t>>(64, 0x55)));
    };
    Play::LaunchForTest(kChart);
    Step();
    auto* director = Director();
    ASSERT_NE(director, nullptr);
    ASSERT_TRUE(director->Failure());
    // The start ended before a session was made, so code that uses the director has to expect null
    // here.
    EXPECT_EQ(director->Session(), nullptr);
    // Comparing whole vectors checks two things at once: the error was shown exactly once, and
    // with the same text as Failure().
    EXPECT_EQ(errors, std::vector<std::string>{*director->Failure()});
    EXPECT_EQ(leaves, 1);
}

TEST_F(PlaySceneTest, EscapePausesOnThePausePanelAndResumesThroughTheCountdown) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    Play::LaunchForTest(kChart);
    Step();
    auto* director = Director();
    ASSERT_NE(director, nullptr);
    Play::PlaySession* session = director->Session();
    Play::PlayOverlay* overlay = director->Overlay();
    ASSERT_NE(overlay, nullptr);
    // Under AutoPlay a press says the play is not the player's.
    EXPECT_FALSE(overlay->AutoPlayWarningShown());
    // A queued event is taken up by the next Step(). The key is released further down without a
    // frame of its own; the frames of the following loop deal with that.
    Engine::Input::QueueEvent(Engine::InputEvent::KeyDown(Engine::KeyCode::J));
    Step();
    EXPECT_TRUE(overlay->AutoPlayWarningShown());
    Engine::Input::QueueEvent(Engine::InputEvent::KeyUp(Engine::KeyCode::J));
    // The field appears from black.
    EXPECT_GT(overlay->BlackScreenAlpha(), 0.9f);
    for (int i = 0; i < 60 * 8 && Audio::AudioTimeUpdater::Time() < 2.0f; ++i) {
        Step();
    }
    EXPECT_FLOAT_EQ(overlay->BlackScreenAlpha(), 0.0f);
    // Press and release are put on separate frames, so the next press of the same key counts as a
    // new one. Each call therefore moves the play on by two frames.
    const auto press = [this](Engine::KeyCode key) {
        Engine::Input::QueueEvent(Engine::InputEvent::KeyDown(key));
        Step();
        Engine::Input::QueueEvent(Engine::InputEvent::KeyUp(key));
        Step();
    };
    press(Engine::KeyCode::Escape);
    ASSERT_TRUE(session->PauseShown());
    EXPECT_TRUE(overlay->PausePanelShown());
    Step();
    Engine::Screenshot::RequestWindowCapture([](const Engine::PixelImage& image) {
        SavePng(image, "play-pause.png");
    });
    Step();
    // Escape again resumes: the panel goes, the countdown counts 3, 2, 1, then the song plays on.
    press(Engine::KeyCode::Escape);
    EXPECT_FALSE(session->PauseShown());
    EXPECT_FALSE(overlay->PausePanelShown());
    ASSERT_TRUE(session->CountdownActive());
    EXPECT_EQ(overlay->CountdownText(), "3");
    std::vector<std::string> shown;
    // Notes the text only when it changes, so the many frames of one number give one entry. The
    // text is read before the step, while the countdown is known to be active, so whatever it says
    // after the end is not noted.
    for (int i = 0; i < 60 * 5 && session->CountdownActive(); ++i) {
        if (shown.empty() || shown.back() != overlay->CountdownText()) {
            shown.push_back(overlay->CountdownText());
        }
        Step();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(session->PauseShown());
    // A retry darkens the screen before the field is rebuilt, which then appears again.
    session->NormalRetry();
    // The darkest value is kept because the screen lights up again after the rebuild. The loop
    // also goes on until full black was seen, so it does not end at once if Retrying() is not yet
    // true on the first pass.
    float darkest = 0;
    for (int i = 0; i < 120 && (session->Retrying() || darkest < 1.0f); ++i) {
        Step();
        darkest = std::max(darkest, overlay->BlackScreenAlpha());
    }
    EXPECT_FLOAT_EQ(darkest, 1.0f);
    EXPECT_EQ(session->Retries(), 1);
    // One second for the black to fade away again after the rebuild.
    for (int i = 0; i < 60; ++i) {
        Step();
    }
    EXPECT_FLOAT_EQ(overlay->BlackScreenAlpha(), 0.0f);
}

TEST_F(PlaySceneTest, MirrorTurnsTheCameraToLookAtTheFieldFromBehind) {
    PlayTest::ModifierScope mirror(std::vector{Modifiers::Modifier::AutoPlay, Modifiers::Modifier::Mirror});
    auto& gameplay = Configurations::VexCfg::Config().GameplaySetting;
    // The setting is shared by the whole process, so the old value is kept to be put back.
    const float dim = gameplay.BackgroundDim;
    gameplay.BackgroundDim = 0.6f;
    Play::LaunchForTest(kChart);
    Step();
    // Put back only after the first frame, since the scene starts within that frame and reads the
    // dim then. Doing it here, ahead of the assertions, also restores it when one of them ends the
    // test early.
    gameplay.BackgroundDim = dim;
    ASSERT_NE(Director()->Brightness(), nullptr);
    EXPECT_FLOAT_EQ(Director()->Brightness()->GetColor().a, 0.6f);
    auto* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const auto* t = camera->GetGameObject()->GetTransform();
    // The angle goes through a conversion from the stored rotation, so it is compared with a small
    // tolerance and not exactly.
    EXPECT_NEAR(t->LocalEulerAngles().y, 180.0f, 1e-3f);
    EXPECT_FLOAT_EQ(t->LocalPosition().z, 50.0f);
    for (int i = 0; i < 60 * 30 && Audio::AudioTimeUpdater::Time() < 12.0f; ++i) {
        Step();
    }
    Engine::PixelImage shot;
    // The callback writes into a local, so the Step() that follows must come before the picture is
    // used. Without it the image would still be empty and no pixel would count as lit.
    Engine::Screenshot::RequestWindowCapture([&](const Engine::PixelImage& image) { shot = image; });
    Step();
    SavePng(shot, "play-mirror.png");
    // The field still shows: a good share of lit pixels.
    int lit = 0;
    // Every fourth pixel in both directions, one in sixteen, is enough. A pixel counts when its
    // channels add up to more than 120: (50, 40, 40) does with 130, (40, 40, 40) does not.
    for (int y = 0; y < shot.height; y += 4) {
        for (int x = 0; x < shot.width; x += 4) {
            const auto c = shot.At(x, y);
            lit += c.r + c.g + c.b > 120;
        }
    }
    EXPECT_GT(lit, 50);
}

TEST_F(PlaySceneTest, AReplayPlaysBackWithItsKeyCapsLinedUpAtThePivot) {
    PlayTest::ModifierScope none({});
    // A keyboard play recorded headless: every note but the fractures hit on time.
    auto chart = PlayTest::ContentChart();
    // Indexes into the chart's note list. They drive the scripted keys, and the fourth of them
    // later gives the time at which the caps are checked.
    std::vector<std::size_t> hit;
    for (std::size_t i = 0; i < chart.NoteList.size(); ++i) {
        if (!Corvik::Beatmaps::BeatmapModelExtension::IsFracture(chart.NoteList[i], chart)) {
            hit.push_back(i);
        }
    }
    std::vector<Judgements::InputTraceData> trace;
    std::vector<Judgements::NoteJudgeRecord> notes;
    Judgements::JudgeResultStatistic recorded;
    // The play's end is handed over by reference, so all that the replay needs is copied out into
    // locals during the call.
    Play::ResultHandOver::Current().Summary = [&](const Play::PlayEnd& end) {
        trace.assign(end.InputTrace.begin(), end.InputTrace.end());
        notes = Judgements::RecordNoteJudges(end.Notes);
        recorded = end.Result.Statistic;
        return true;
    };
    {
        // The recording session lives in a block of its own, so it is gone before the scene starts
        // its session for the replay.
        Play::PlaySession play(chart, {});
        ASSERT_TRUE(play.RunUntil([&] { return play.Result().Status != Judgements::ResultStatus::None; },
                                  PlayTest::KeysFor(chart, hit)));
    }
    // Cleared as soon as the recording is done. The hook writes to locals of this test and would
    // otherwise also be called for the play in the scene.
    Play::ResultHandOver::Current() = {};
    std::vector<Judgements::InputReplayData> records;
    Judgements::PlayBackError error;
    ASSERT_TRUE(Judgements::PlayBackJID::ConvertInputRecords(trace, records, error));
    auto score = std::make_shared<Corvik::Storage::Model::ScoreModel>();
    score->Username = "Mara";
    auto& handler = Play::PlayBackHandler::Instance();
    // The record is loaded and the handler enabled before the launch, because the scene decides at
    // its start whether it plays a replay. The converted records are moved into it and are spent
    // here.
    handler.LoadPlayBack(score, std::make_unique<Judgements::PlayBackJID>(std::move(records), notes, true));
    handler.IsEnabled = true;

    Play::LaunchForTest(kChart);
    Step();
    auto* director = Director();
    ASSERT_NE(director, nullptr);
    Play::PlayBackView* view = director->PlayBack();
    ASSERT_NE(view, nullptr);
    Play::PlaySession* session = director->Session();
    // Right after the fourth press.
    const float fourth = Corvik::Beatmaps::BeatmapModelExtension::StartTime(chart.NoteList[hit[3]], chart);
    // Runs to 0.03 s after the fourth press, about two frames, so that press has been played back
    // and its cap is on show.
    for (int i = 0; i < 60 * 60 && Audio::AudioTimeUpdater::Time() < fourth + 0.03f; ++i) {
        Step();
    }
    const auto names = view->CapNames();
    const auto xs = view->CapXs();
    // With a single cap the check of the gaps below would only compare the pivot with itself.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.back(), "F"); // the fourth key of the script: A, S, D, F …
    const float pivotX = xs.back();
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // The newest cap stands at the pivot and each older one a gap further left. With three
        // caps the last is at pivotX, the middle one at pivotX - ITEM_GAP and the first at pivotX
        // - 2 * ITEM_GAP.
        EXPECT_NEAR(xs[i], pivotX - Play::PlayBackView::ITEM_GAP * static_cast<float>(xs.size() - 1 - i), 1e-4f);
    }
    Engine::Screenshot::RequestWindowCapture([](const Engine::PixelImage& image) {
        SavePng(image, "play-replay-keys.png");
    });
    Step();
    // The recorded judgements so far came back: every one an Exact.
    EXPECT_EQ(session->Result().Statistic.Miss, 0);
    // At least the four notes pressed so far.
    EXPECT_GE(session->Result().Statistic.Exact, 4);
    // The recorded play had no miss, so a miss in the scene could only have come in through the
    // playback.
    EXPECT_EQ(recorded.Miss, 0);
    // The handler is a single shared instance. Left enabled, it would turn the next launched play
    // into a replay too.
    handler.IsEnabled = false;
    handler.PlayingRecord.reset();
}
