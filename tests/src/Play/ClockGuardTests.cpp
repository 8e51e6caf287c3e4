// The play scene's clock guard: the clock waits at its start while the song source is not loaded.
#include "src/Play/PlayScene.h"

#include "engine/core/Application.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "tests/src/Sonvare/SonvareBindingSupport.h"

#include <gtest/gtest.h>

namespace {

class ClockGuard : public SonvareBindingTest::PlayerManagerTest {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = 0.1});
        Engine::Application::RunFrames(7);
    }
    void TearDown() override {
        Audio::AudioTimeUpdater::StartTime = 0;
        Audio::AudioTimeUpdater::Started = false;
        Engine::Application::Shutdown();
    }
};

TEST_F(ClockGuard, AnUnloadedSongHoldsTheClockAtItsStartAndALoadedOneIsLeftAlone) {
    auto player = manager_.CreateJuceAudioSourcePlayer(0.0f);
    ASSERT_FALSE(player->SourceLoaded());
    Audio::JuceSongPlayer song(*player);
    Audio::EngineTimeSource time;
    const float now = time.EngineTime();
    ASSERT_GT(now, 0.5f);

    // Loaded: the clock's anchors stay as they are.
    Audio::AudioTimeUpdater::StartTime = -4.0f;
    Audio::AudioTimeUpdater::Started = true;
    EXPECT_FALSE(Play::HoldClockUntilSourceLoaded(true, song, time));
    EXPECT_FLOAT_EQ(Audio::AudioTimeUpdater::StartTime, -4.0f);
    EXPECT_TRUE(Audio::AudioTimeUpdater::Started);

    // Not loaded, each frame: the start moves with the engine's time, the music is not started,
    // the song stands stopped at 0.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(Play::HoldClockUntilSourceLoaded(player->SourceLoaded(), song, time));
        EXPECT_FLOAT_EQ(Audio::AudioTimeUpdater::StartTime, time.EngineTime());
        EXPECT_FALSE(Audio::AudioTimeUpdater::Started);
        EXPECT_FALSE(song.IsPlaying());
        EXPECT_FLOAT_EQ(song.Time(), 0.0f);
        Audio::AudioTimeUpdater::Started = true;
        Engine::Application::RunFrames(2);
    }
    EXPECT_GT(Audio::AudioTimeUpdater::StartTime, now);
}

} // namespace
