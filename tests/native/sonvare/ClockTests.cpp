// The library's time base: the steady clock it reads, and a song's time at a given instant.
#include "SonvareTestSupport.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace SonvareTest {
namespace {

int64_t SteadyNow() {
    int64_t nanos = 0;
    EXPECT_EQ(SonvareGetSteadyClockNanoseconds(&nanos), SONVARE_OK);
    return nanos;
}

double TimeAt(SonvareHandle player, int64_t steadyNanos) {
    double seconds = -1;
    EXPECT_EQ(SonvareAudioJuceAudioSourcePlayerGetPlaybackTimeAt(player, steadyNanos, &seconds), SONVARE_OK);
    return seconds;
}

TEST(SonvareClockTest, TheLibraryReadsTheProcessSteadyClock) {
    const auto before = std::chrono::steady_clock::now().time_since_epoch();
    const int64_t library = SteadyNow();
    const auto after = std::chrono::steady_clock::now().time_since_epoch();
    EXPECT_GE(library, std::chrono::duration_cast<std::chrono::nanoseconds>(before).count());
    EXPECT_LE(library, std::chrono::duration_cast<std::chrono::nanoseconds>(after).count());
    EXPECT_EQ(SonvareGetSteadyClockNanoseconds(nullptr), SONVARE_E_INVALID_ARGUMENT);
}

// On a paced device the song time at an earlier instant is the time now less the time between,
// scaled by the playback rate.
TEST(SonvareClockTest, SongTimeAtAnInstantFollowsTheSpeakerClockAndTheRate) {
    Manager manager;
    ASSERT_EQ(SonvareAudioJuceDeviceManagerCreate(manager.Slot()), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceType(manager, "Null"), SONVARE_OK);
    SourcePlayer player;
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerCreate(player.Slot(), 1.0f), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(manager, player), SONVARE_OK);
    const auto wav = Sonvare::Native::EncodeAudio(*Tone(DeviceRate, 2, 4 * 48000, 440), KsoCodec::Wav);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerLoadFromMemory(player, wav.data(), wav.size()), SONVARE_OK);
    for (const float rate : {1.0f, 2.0f}) {
        SCOPED_TRACE(rate);
        ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerSetSpeed(player, rate, 1), SONVARE_OK);
        ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerStart(player, 1), SONVARE_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(400)); // the speaker clock locks
        const int64_t now = SteadyNow();
        const double atNow = TimeAt(player, now);
        const double earlier = TimeAt(player, now - 50'000'000);
        EXPECT_GT(atNow, 0.1);
        EXPECT_NEAR(atNow - earlier, 0.05 * rate, 0.002);
        // The running song time lies between the song times of the instants just before and after
        // it is read (so a busy machine that pauses this thread between the reads cannot fail it).
        const double before = TimeAt(player, SteadyNow());
        const double running = PlaybackTime(player);
        const double after = TimeAt(player, SteadyNow());
        EXPECT_GE(running, before - 0.005) << "now is the song time now";
        EXPECT_LE(running, after + 0.005) << "now is the song time now";
    }
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerPause(player), SONVARE_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the audio thread takes the pause
    const double paused = PlaybackTime(player);
    EXPECT_DOUBLE_EQ(TimeAt(player, SteadyNow() - 30'000'000), paused) << "a paused song stays where it is";
    EXPECT_EQ(SonvareAudioJuceAudioSourcePlayerGetPlaybackTimeAt(player, 0, nullptr),
              SONVARE_E_INVALID_ARGUMENT);
    EXPECT_EQ(SonvareAudioJuceAudioSourcePlayerGetPlaybackTimeAt(nullptr, 0, nullptr),
              SONVARE_E_INVALID_ARGUMENT);
}

} // namespace
} // namespace SonvareTest
