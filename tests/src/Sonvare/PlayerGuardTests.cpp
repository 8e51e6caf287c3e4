// The pause guard: players paused and continued with the application, and the device check.
#include "SonvareBindingSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/TaskScheduler.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Sonvare/Service/PlayerGuard.h"

namespace SonvareBindingTest {
namespace {

using Sonvare::Model::AudioTag;
using Sonvare::Service::PlayerGuard;
using Sonvare::Service::PlayerManager;

// A headless engine at 60 frames a second with the guard, over the process's player manager on the
// manual Null device.
class PlayerGuardTest : public ::testing::Test {
protected:
    // The player manager belongs to the whole process, so the device is put on the manual output
    // again for each test. The scheduler is installed before its handler is set, and one frame
    // runs before the guard instance is fetched.
    void SetUp() override {
        UseManualNullDevice(PlayerManager::Instance().DeviceMgr());
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::TaskScheduler::Install();
        // The device check fails inside a task nobody awaits, so its exception surfaces only here.
        // The text is kept for the tests to compare.
        Engine::TaskScheduler::SetUnobservedExceptionHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                failures_.push_back(e.what());
            }
        });
        PlayerGuard::Initialize();
        Engine::Application::RunFrames(1);
        guard_ = PlayerGuard::Instance();
    }
    void TearDown() override {
        // The handler captures this fixture, so it is removed before the engine shuts down and the
        // fixture goes away.
        Engine::TaskScheduler::SetUnobservedExceptionHandler({});
        Engine::Application::Shutdown();
    }
    static PlayerManager& Manager() { return PlayerManager::Instance(); }
    static void Render(uint32_t frames) { Manager().DeviceMgr().RenderNullOutput(frames); }
    // The tag is set before playback because the guard treats gameplay songs differently. The tone
    // lasts 48000 frames, far more than the tests render, so a song does not end by itself.
    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> PlayingSong(AudioTag tag) {
        auto song = Manager().CreateJuceAudioSourcePlayer(0.0f);
        song->SetTag(tag);
        song->LoadFile(Wav(*Tone(48000, 2, 48000, 440)));
        song->Play(false);
        return song;
    }
    // Decodes the preview but does not start it. A test that needs it playing calls BeginPlayback
    // itself.
    std::unique_ptr<Sonvare::Audio::JuceKSOSourcePlayer> Preview() {
        auto preview = Manager().CreateJuceKSOSourcePlayerFromBytes(Kso(*Tone(48000, 2, 48000, 330)), 0.0f);
        preview->DecodePreview(Engine::CancellationToken::None());
        return preview;
    }

    LogCapture log_;
    // Borrowed from the engine and not owned by the fixture.
    PlayerGuard* guard_ = nullptr;
    std::vector<std::string> failures_;
};

TEST_F(PlayerGuardTest, APauseStopsThePreviewButNotTheGameplaySongAndResumeContinuesIt) {
    auto preview = Preview();
    Sonvare::Audio::JuceKSOSourcePlayer::BeginPlayback(*preview);
    auto song = PlayingSong(AudioTag::GamePlay);
    Render(2048);
    guard_->OnApplicationPause(true);
    EXPECT_FALSE(preview->IsPlaying());
    EXPECT_TRUE(song->IsPlaying());
    Render(1024);
    // The 1024 frames rendered during the pause do not count, so the index stays at the 2048
    // reached before it.
    EXPECT_EQ(preview->PlaybackIndex(), 2048) << "stopped where it was";

    guard_->OnApplicationPause(false);
    EXPECT_TRUE(preview->IsPlaying());
    Render(256);
    EXPECT_EQ(preview->PlaybackIndex(), 2048 + 256) << "continued, not restarted";
    // The device lines are logged once here because a player was continued. The tests in which
    // nothing is continued expect none.
    EXPECT_EQ(log_.CountStartingWith("Audio Device, Get LastError: "), 1);
    EXPECT_EQ(log_.CountStartingWith("Audio Device, Get XRunCount: "), 1);
}

TEST_F(PlayerGuardTest, PlayersThatWereNotPlayingStayQuietOnResume) {
    auto idlePreview = Preview();
    auto pausedSong = PlayingSong(AudioTag::None);
    pausedSong->Pause();
    Render(256);
    guard_->OnApplicationPause(true);
    // A KSO player is recorded even when idle, so resume has to check whether it was playing. The
    // song paused by hand is not recorded at all.
    EXPECT_EQ(PlayerGuard::PausedContexts().size(), 1u) << "only the KSO player is recorded";
    guard_->OnApplicationPause(false);
    EXPECT_FALSE(idlePreview->IsPlaying()) << "resume must not start a preview that was not playing";
    EXPECT_FALSE(pausedSong->IsPlaying());
    EXPECT_EQ(log_.CountStartingWith("Audio Device, Get LastError: "), 0);
}

TEST_F(PlayerGuardTest, APlayerDisposedInTheBackgroundIsSkippedOnResume) {
    auto song = PlayingSong(AudioTag::None);
    Render(256);
    guard_->OnApplicationPause(true);
    // Makes sure that the song really was recorded, or the skip on resume would prove nothing.
    ASSERT_EQ(PlayerGuard::PausedContexts().size(), 1u);
    song->Dispose();
    song.reset();
    // A new player may land at the address the old one freed. Resume must not take it for the
    // recorded player and start it.
    auto other = Manager().CreateJuceAudioSourcePlayer(0.0f);
    guard_->OnApplicationPause(false);
    EXPECT_FALSE(other->IsPlaying());
    EXPECT_EQ(log_.CountStartingWith("Audio Device, Get XRunCount: "), 0);
}

TEST_F(PlayerGuardTest, TheDeviceCheckEndsOnceTheXRunCountStandsStill) {
    // While the device runs between the once-a-second readings, the check goes on.
    for (int second = 0; second < 3; ++second) {
        // One rendered buffer before each stretch of frames moves the count on, so the next
        // reading differs from the last.
        Render(256);
        // At 60 frames a second, 61 frames are just over a second, so each round passes one
        // reading.
        Engine::Application::RunFrames(61);
    }
    EXPECT_TRUE(failures_.empty());
    // No cycle for a second: the device has stopped.
    Engine::Application::RunFrames(61);
    // The failure is reported once, through the unobserved exception handler set in SetUp.
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_EQ(failures_[0], "XRun count did not increase.");
    EXPECT_TRUE(log_.Contains("XRunCountGuard: XRunCount did not increase. Audio System may fail in error.",
                              Engine::LogType::Error));
    // The count itself is logged once over the whole run, although several readings were taken.
    EXPECT_EQ(log_.CountStartingWith("XRunCountGuard: Audio Device, Get XRunCount: "), 1);
    // It does not run again.
    Engine::Application::RunFrames(200);
    EXPECT_EQ(failures_.size(), 1u);
}

} // namespace
} // namespace SonvareBindingTest
