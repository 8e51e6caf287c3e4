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

// The song times at an instant and 50 ms before it, read from one state of the speaker clock in which
// the instant is already rendered. The audio thread runs on while they are read: a reading that a
// cycle came between (the instant's song time read before and after differs), or one taken before
// the device rendered up to the instant (its song time is held at the rendered end, as a later
// instant's is), is taken again, until the deadline.
struct SongTimes {
    double atNow = -1;
    double earlier = -1;
};
SongTimes ConsistentSongTimes(SonvareHandle player, int64_t now) {
    SongTimes times;
    const bool consistent = Eventually([&] {
        times.atNow = TimeAt(player, now);
        times.earlier = TimeAt(player, now - 50'000'000);
        const double rendered = TimeAt(player, now + 10'000'000'000);
        const double again = TimeAt(player, now);
        return again == times.atNow && times.atNow < rendered;
    });
    EXPECT_TRUE(consistent) << "no reading of one state with the instant rendered";
    return times;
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
        const int32_t started = XRunCount(manager);
        ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerStart(player, 1), SONVARE_OK);
        // The speaker clock locks over 400 ms of the device's 256-frame cycles, however long a busy
        // machine makes them take.
        ASSERT_TRUE(Eventually([&] { return XRunCount(manager) >= started + 75; }));
        const SongTimes times = ConsistentSongTimes(player, SteadyNow());
        EXPECT_GT(times.atNow, 0.1);
        EXPECT_NEAR(times.atNow - times.earlier, 0.05 * rate, 0.002);
        // The running song time lies between the song times of the instants just before and after
        // it is read (so a busy machine that pauses this thread between the reads cannot fail it).
        const double before = TimeAt(player, SteadyNow());
        const double running = PlaybackTime(player);
        const double after = TimeAt(player, SteadyNow());
        EXPECT_GE(running, before - 0.005) << "now is the song time now";
        EXPECT_LE(running, after + 0.005) << "now is the song time now";
    }
    const int32_t paused = XRunCount(manager);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerPause(player), SONVARE_OK);
    // The audio thread takes the pause at the start of its next cycle: two cycles on, it has.
    ASSERT_TRUE(Eventually([&] { return XRunCount(manager) >= paused + 2; }));
    const double standing = PlaybackTime(player);
    EXPECT_DOUBLE_EQ(TimeAt(player, SteadyNow() - 30'000'000), standing) << "a paused song stays where it is";
    EXPECT_EQ(SonvareAudioJuceAudioSourcePlayerGetPlaybackTimeAt(player, 0, nullptr),
              SONVARE_E_INVALID_ARGUMENT);
    EXPECT_EQ(SonvareAudioJuceAudioSourcePlayerGetPlaybackTimeAt(nullptr, 0, nullptr),
              SONVARE_E_INVALID_ARGUMENT);
}

} // namespace
} // namespace SonvareTest
