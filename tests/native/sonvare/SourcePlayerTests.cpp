// Streamed songs: loading, transport, song time against the sample clock, loops, ends and speed.
#include "SonvareTestSupport.h"

#include <chrono>
#include <thread>

namespace SonvareTest {
namespace {

// A source player of the manager with a song loaded from an encoded file.
class SourcePlayerTest : public ::testing::Test {
protected:
    // A failed ASSERT here leaves only Load, and the calling test runs on. The encoded bytes die
    // with this function, so tests that play afterwards rely on the player not reading them again.
    void Load(const std::shared_ptr<AudioData>& song) {
        const auto wav = Sonvare::Native::EncodeAudio(*song, KsoCodec::Wav);
        ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerLoadFromMemory(player_, wav.data(), wav.size()),
                  SONVARE_OK);
    }
    // A fatal failure here makes the framework skip the test body, so the tests can count on a
    // player that exists and is attached.
    void SetUp() override {
        ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerCreate(player_.Slot(), 1.0f), SONVARE_OK);
        ASSERT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(manager_, player_), SONVARE_OK);
    }
    // Members are destroyed in reverse order, so the player goes first, while the manager it was
    // added to still exists.
    Manager manager_ = ManualNullManager();
    SourcePlayer player_;
};

// Song time counts the song samples rendered, not the time the device has been running: the 1000
// frames before the resume and the 1000 during the pause leave it unchanged.
TEST_F(SourcePlayerTest, TimeIsZeroUntilPlaybackBeginsThenFollowsTheSamplesHeard) {
    const auto song = Ramp(DeviceRate, 2, 48000);
    Load(song);
    int32_t loaded = 0;
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerSourceLoaded(player_, &loaded), SONVARE_OK);
    EXPECT_EQ(loaded, 1);
    RenderFrames(manager_, 1000);
    EXPECT_EQ(PlaybackTime(player_), 0.0);
    EXPECT_FALSE(IsPlaying(player_));

    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerResume(player_, 1), SONVARE_OK);
    EXPECT_TRUE(IsPlaying(player_));
    EXPECT_EQ(PlaybackTime(player_), 0.0);
    const auto out = RenderFrames(manager_, 4800);
    // 4800 frames at 48000 Hz are exactly 0.1 s.
    EXPECT_DOUBLE_EQ(PlaybackTime(player_), 0.1);
    // The step of 97 checks 50 samples spread over the render, so a shift or a gap anywhere in it
    // is likely to be hit.
    for (std::size_t i = 0; i < 4800; i += 97)
        ASSERT_EQ(Left(out, i), song->Channel(0)[i]) << "sample " << i;

    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerPause(player_), SONVARE_OK);
    EXPECT_FALSE(IsPlaying(player_));
    RenderFrames(manager_, 1000);
    EXPECT_DOUBLE_EQ(PlaybackTime(player_), 0.1) << "a pause holds the position";
    int64_t index = 0;
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerGetPlaybackIndex(player_, &index), SONVARE_OK);
    // The index is the position in samples, still 4800 although the device has rendered 6800
    // frames altogether.
    EXPECT_EQ(index, 4800);
    double length = 0;
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerGetSourceTimeLength(player_, &length), SONVARE_OK);
    EXPECT_DOUBLE_EQ(length, 1.0);
}

TEST_F(SourcePlayerTest, ASeekShowsAtOnceAndPlaybackContinuesFromThere) {
    const auto song = Ramp(DeviceRate, 1, 48000);
    Load(song);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerSetTransportPositionWithSourceTimePosition(player_, 0.5),
              SONVARE_OK);
    // No frame has been rendered since the seek, so the new time must come from the request itself
    // and not from the audio thread's progress.
    EXPECT_DOUBLE_EQ(PlaybackTime(player_), 0.5);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerResume(player_, 0), SONVARE_OK);
    const auto out = RenderFrames(manager_, 256);
    // 0.5 s × 48000 = sample 24000. Resume goes on from the sought position and does not rewind.
    EXPECT_EQ(Left(out, 0), song->Channel(0)[24000]);
    EXPECT_DOUBLE_EQ(PlaybackTime(player_), 0.5 + 256.0 / DeviceRate);

    // Seeking while playing jumps there, and the clock goes on from the new place.
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerSetTransportPositionWithSourceIndexPosition(player_, 100),
              SONVARE_OK);
    EXPECT_DOUBLE_EQ(PlaybackTime(player_), 100 / DeviceRate);
    const auto after = RenderFrames(manager_, 256);
    EXPECT_EQ(Left(after, 0), song->Channel(0)[100]);
    // The clock counts on from the target: 100 + 256 = 356 samples.
    EXPECT_DOUBLE_EQ(PlaybackTime(player_), 356 / DeviceRate);
}

// The song is 1000 frames long and 1280 are rendered, so the end falls inside the render and the
// other 280 frames have to be silent.
TEST_F(SourcePlayerTest, TheEndStopsANonLoopingSourceAndALoopWrapsAround) {
    const auto song = Ramp(DeviceRate, 1, 1000);
    Load(song);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerResume(player_, 0), SONVARE_OK);
    const auto out = RenderFrames(manager_, 1280);
    EXPECT_EQ(Left(out, 999), song->Channel(0)[999]);
    EXPECT_EQ(Left(out, 1000), 0.0f);
    EXPECT_FALSE(IsPlaying(player_));
    // After the end the position stays at the song's length. It neither falls back to 0 nor counts
    // the silent frames.
    EXPECT_DOUBLE_EQ(PlaybackTime(player_), 1000 / DeviceRate);
    int32_t ended = 0;
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerHasNormalEnd(player_, &ended), SONVARE_OK);
    EXPECT_EQ(ended, 1);

    // Playing an ended source starts it over; with the loop on it wraps without a gap.
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerSetLoop(player_, 1), SONVARE_OK);
    int32_t loop = 0;
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerGetLoop(player_, &loop), SONVARE_OK);
    EXPECT_EQ(loop, 1);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerResume(player_, 0), SONVARE_OK);
    const auto looped = RenderFrames(manager_, 2500);
    // The modulo follows the wrap: output frame 1001 is song sample 1. A gap or a repeated sample
    // at the seam would shift everything after it.
    for (std::size_t i = 0; i < 2500; i += 7)
        ASSERT_EQ(Left(looped, i), song->Channel(0)[i % 1000]) << "sample " << i;
    EXPECT_TRUE(IsPlaying(player_));
    // 2500 frames are two full passes and 500 samples of the third, so the clock shows the place
    // in the song and not the total played.
    EXPECT_DOUBLE_EQ(PlaybackTime(player_), 500 / DeviceRate);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerHasNormalEnd(player_, &ended), SONVARE_OK);
    // The flag was 1 after the first run, so this shows that starting again clears it and that a
    // wrap does not count as an end.
    EXPECT_EQ(ended, 0);
}

TEST_F(SourcePlayerTest, StopRewindsAndStartPlaysFromTheBeginning) {
    const auto song = Ramp(DeviceRate, 1, 48000);
    Load(song);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerResume(player_, 0), SONVARE_OK);
    RenderFrames(manager_, 2048);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerStop(player_), SONVARE_OK);
    EXPECT_FALSE(IsPlaying(player_));
    // Unlike Pause, which keeps the position, Stop takes it back to 0 without waiting for a
    // render.
    EXPECT_EQ(PlaybackTime(player_), 0.0);

    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerResume(player_, 0), SONVARE_OK);
    RenderFrames(manager_, 1024);
    // Start is called on a source already 1024 frames into the song, and it has to go back to
    // sample 0.
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerStart(player_, 0), SONVARE_OK);
    const auto out = RenderFrames(manager_, 256);
    EXPECT_EQ(Left(out, 0), song->Channel(0)[0]);
}

TEST_F(SourcePlayerTest, SpeedScalesTheSongClockAndThePitch) {
    const auto song = Ramp(DeviceRate, 1, 48000);
    Load(song);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerSetSpeed(player_, 2.0f, 1), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerResume(player_, 0), SONVARE_OK);
    const auto out = RenderFrames(manager_, 4800);
    // At speed 2, 4800 output frames use up 9600 song samples, which is 0.2 s of the song.
    EXPECT_DOUBLE_EQ(PlaybackTime(player_), 0.2);
    // Output frame 100 lies at song sample 100 × 2 = 200.
    EXPECT_FLOAT_EQ(Left(out, 100), song->Channel(0)[200]);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerSetSpeed(player_, 0.5f, 1), SONVARE_OK);
    RenderFrames(manager_, 4800);
    // The new speed applies only from the current position: 0.2 s + 4800 × 0.5 / 48000 s = 0.25 s.
    // Rescaling the whole history would give another value.
    EXPECT_DOUBLE_EQ(PlaybackTime(player_), 0.25);
}

TEST_F(SourcePlayerTest, ABufferAtAnotherRateIsConvertedToTheDeviceRate) {
    auto buffer = DecodeToBuffer(Sonvare::Native::EncodeAudio(*Tone(24000, 2, 24000, 300), KsoCodec::Wav));
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerSetAudioBuffer(player_, buffer, 24000), SONVARE_OK);
    double length = 0;
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerGetSourceTimeLength(player_, &length), SONVARE_OK);
    EXPECT_DOUBLE_EQ(length, 1.0);
    int64_t samples = 0;
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerGetSourceIndexLength(player_, &samples), SONVARE_OK);
    // Index positions count samples at the device's rate, so 24000 source frames at 24000 Hz
    // become 48000. The length in seconds stays 1.
    EXPECT_EQ(samples, 48000);

    // A null buffer unloads the source, and a rate of 0 is accepted along with it. With a real
    // buffer, rate 0 is refused as an invalid argument.
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerSetAudioBuffer(player_, nullptr, 0), SONVARE_OK);
    // Starting at 1 makes sure that the 0 checked below was written by the call.
    int32_t loaded = 1;
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerSourceLoaded(player_, &loaded), SONVARE_OK);
    EXPECT_EQ(loaded, 0);
}

TEST_F(SourcePlayerTest, ABufferPlayedByAPlayerCannotBeOverwritten) {
    auto buffer = DecodeToBuffer(Sonvare::Native::EncodeAudio(*Ramp(DeviceRate, 1, 16), KsoCodec::Wav));
    std::vector<float> values(16, 0.25f);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerSetAudioBuffer(player_, buffer, 48000), SONVARE_OK);
    // The player may be reading these samples, so a write is refused for as long as the buffer is
    // set on it. Once the player lets go, the same write succeeds.
    EXPECT_EQ(SonvareAudioJuceAudioBufferWriteFloat(buffer, values.data()), SONVARE_E_WRONG_STATE);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerSetAudioBuffer(player_, nullptr, 0), SONVARE_OK);
    EXPECT_EQ(SonvareAudioJuceAudioBufferWriteFloat(buffer, values.data()), SONVARE_OK);
}

TEST_F(SourcePlayerTest, BadInputIsRefusedAndChangesNothing) {
    const std::vector<uint8_t> junk(1000, 0x42);
    EXPECT_EQ(SonvareAudioJuceAudioSourcePlayerLoadFromMemory(player_, junk.data(), junk.size()),
              SONVARE_E_DECODE);
    int32_t loaded = 1;
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerSourceLoaded(player_, &loaded), SONVARE_OK);
    EXPECT_EQ(loaded, 0);
    struct Case {
        const char* what;
        int64_t status;
    };
    // The calls run while this array is being built, one after another, and the loop below only
    // compares their stored statuses. The names tell which call a failure belongs to.
    const Case cases[] = {
        {"speed 0", SonvareAudioJuceAudioSourcePlayerSetSpeed(player_, 0.0f, 0)},
        {"speed 9", SonvareAudioJuceAudioSourcePlayerSetSpeed(player_, 9.0f, 0)},
        {"negative gain", SonvareAudioJuceAudioSourcePlayerSetGain(player_, -1.0f)},
        {"gain NaN", SonvareAudioJuceAudioSourcePlayerSetGain(player_, std::nanf(""))},
        {"position NaN",
         SonvareAudioJuceAudioSourcePlayerSetTransportPositionWithSourceTimePosition(player_, std::nan(""))},
        {"buffer at rate 0", SonvareAudioJuceAudioSourcePlayerSetAudioBuffer(
                                 player_, DecodeToBuffer(Wav16(*Ramp(DeviceRate, 1, 8))), 0)},
        {"null data with a size", SonvareAudioJuceAudioSourcePlayerLoadFromMemory(player_, nullptr, 10)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.status, SONVARE_E_INVALID_ARGUMENT) << c.what;
}

TEST(SourcePlayerRealTimeTest, TimeOnAPacedDeviceRisesMonotonicallyWhilePlaying) {
    Manager manager;
    // The device is made without the manual mode of the other tests and nothing here asks for
    // frames, so the clock moves only if the device paces itself.
    ASSERT_EQ(SonvareAudioJuceDeviceManagerCreate(manager.Slot()), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceType(manager, "Null"), SONVARE_OK);
    SourcePlayer player;
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerCreate(player.Slot(), 1.0f), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(manager, player), SONVARE_OK);
    // The tone lasts 1 s against 250 ms of polling, so the source should still be playing at the
    // last check.
    const auto wav = Sonvare::Native::EncodeAudio(*Tone(DeviceRate, 2, 48000, 440), KsoCodec::Wav);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerLoadFromMemory(player, wav.data(), wav.size()), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerResume(player, 1), SONVARE_OK);
    double previous = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    while (std::chrono::steady_clock::now() < until) {
        const double time = PlaybackTime(player);
        // Equal readings are allowed, as two polls can fall between two advances of the clock.
        // Only a step backwards fails.
        ASSERT_GE(time, previous);
        previous = time;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // A clock stuck at 0 would pass every comparison in the loop, so movement is checked
    // separately.
    EXPECT_GT(previous, 0.0) << "the song clock moved";
    EXPECT_TRUE(IsPlaying(player));
}

} // namespace
} // namespace SonvareTest
