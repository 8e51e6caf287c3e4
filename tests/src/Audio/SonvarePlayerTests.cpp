// The song clock on a real libSonvare song player rendered by the manual Null device, and the looping
// background-music component.
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Audio/BGMPlayer.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "tests/src/Sonvare/SonvareBindingSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace {

using SonvareBindingTest::PlayerManagerTest;

// Drives the song clock and the background-music component with audio rendered by hand, so no test
// waits for real time. In the clock test each frame moves the manual time source, then the
// rendered samples, then the clock, so that the clock's update sees both of the others at the same
// instant. The song is attached through a static call, so it stays attached until the test
// detaches it.
class ManualTime final : public Audio::ITimeSource {
public:
    // The scaling is done in double and narrowed last: a float holds about seven digits, too few
    // for a nanosecond count.
    float EngineTime() const override { return static_cast<float>(static_cast<double>(now) * 1e-9); }
    std::int64_t RealTimeNanoseconds() const override { return now; }
    std::int64_t now = 0;
};

class SonvareSongClock : public PlayerManagerTest {};

} // namespace

TEST_F(SonvareSongClock, FollowsARealPlayerThroughLeadInAndMusic) {
    auto player = manager_.CreateJuceAudioSourcePlayer(0.0f);
    const auto wav = SonvareBindingTest::Wav(*SonvareBindingTest::Tone(48000, 2, 48000 * 6, 440));
    player->LoadFile(std::span<const std::uint8_t>(wav));
    Audio::JuceSongPlayer song(*player);
    Audio::AudioTimeUpdater::SetAudio(&song);
    ManualTime time;
    Audio::AudioTimeUpdater clock(time);
    clock.ResetForChart(1.0f);
    // Lies below the clock's first reading: the one-second lead-in starts it near -1, so the first
    // comparison has room.
    float previous = -2;
    for (int frame = 0; frame < 180; ++frame) { // 3 s at 60 Hz: 800 samples a frame
        time.now += 16'666'667;
        Render(800);
        clock.LateUpdate(1.0f / 60.0f, true);
        EXPECT_GE(Audio::AudioTimeUpdater::Time(), previous) << frame;
        previous = Audio::AudioTimeUpdater::Time();
    }
    EXPECT_TRUE(Audio::AudioTimeUpdater::Started);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(Audio::AudioTimeUpdater::Time(), player->Time(), 0.02f);
    // 180 frames of 800 samples are 3 s at 48000 Hz; less the 1 s lead-in, 2 s of music have
    // played.
    EXPECT_NEAR(Audio::AudioTimeUpdater::Time(), 2.0f, 0.05f);
    EXPECT_EQ(Audio::AudioTimeUpdater::FixedCount, 0);
    // The static pointer refers to the local song, so it is cleared before the player is disposed
    // and the song goes out of scope.
    Audio::AudioTimeUpdater::SetAudio(nullptr);
    player->Dispose();
}

TEST_F(SonvareSongClock, BackgroundMusicLoopsFromItsInitialPosition) {
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    {
        const auto wav = SonvareBindingTest::Wav(*SonvareBindingTest::Tone(48000, 2, 48000, 440));
        auto* go = Engine::GameObject::Create("Music");
        auto* bgm = go->AddComponent<Audio::BGMPlayer>(std::make_shared<const std::vector<std::uint8_t>>(wav), 0.5f,
                                                       &manager_);
        ASSERT_NE(bgm->Player(), nullptr);
        EXPECT_TRUE(bgm->Player()->Loop());
        EXPECT_NEAR(bgm->Player()->Time(), 0.5f, 1e-3);
        // One second rendered from 0.5 s crosses the end of the one-second tone, so a player that
        // did not loop would have stopped by now.
        Render(48000);
        EXPECT_TRUE(bgm->Player()->IsPlaying()) << "it loops past its end";
        Engine::Object::Destroy(go);
        Engine::Application::Step();
    }
    Engine::Application::Shutdown();
}
