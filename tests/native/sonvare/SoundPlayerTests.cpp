// Sound effects on the manual Null device: resampled onsets, overlapping voices, gains and voice limits.
#include "SonvareTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>

namespace SonvareTest {
namespace {

// A sound player of the manager, at gain.
SoundPlayer RegisteredSoundPlayer(SonvareHandle manager, float gain = 1.0f) {
    // The helper returns a value, so it checks with EXPECT: ASSERT can only return from a void
    // function. A failed creation is therefore recorded, and the helper still goes on to add and
    // return the player.
    SoundPlayer player;
    EXPECT_EQ(SonvareAudioJuceSoundPlayerCreate(player.Slot(), gain), SONVARE_OK);
    EXPECT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(manager, player), SONVARE_OK);
    return player;
}

// The data passes through a WAV encoding and decoding, so the buffer may hold rounded samples.
// Tests that compare exactly read their expected values back from the buffer with Channel instead
// of using the data they started from.
Buffer BufferOf(const std::shared_ptr<AudioData>& data) {
    return DecodeToBuffer(Sonvare::Native::EncodeAudio(*data, KsoCodec::Wav));
}

// The expected samples come from the resampled buffer itself, not from a formula. This test
// therefore checks that the player passes samples through untouched, while the quality of the
// resampling is measured in the next test.
TEST(SoundPlayerTest, AResampledWavEffectPlaysOnceFromTheNextBlockSampleForSample) {
    auto manager = ManualNullManager();
    auto player = RegisteredSoundPlayer(manager);
    const auto source = Tone(44100, 2, 4410, 441, 882);
    auto original = DecodeToBuffer(Wav16(*source));
    Buffer resampled;
    ASSERT_EQ(SonvareAudioJuceAudioBufferResample(original, 44100, resampled.Slot(), 48000), SONVARE_OK);
    const auto left = Channel(resampled, 0);
    const auto right = Channel(resampled, 1);
    // The length follows the ratio of the rates: 4410 × 48000 / 44100 = 4800 frames, 0.1 s at
    // both.
    ASSERT_EQ(left.size(), 4800u);

    RenderFrames(manager, 300); // the device has been running for a while
    ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(player, resampled), SONVARE_OK);
    const auto out = RenderFrames(manager, 6000);
    // Exact equality holds because the player's gain is 1 and the buffer is already at the
    // device's rate. An offset of one frame or a fade at the start would fail here.
    for (std::size_t i = 0; i < left.size(); ++i) {
        ASSERT_EQ(Left(out, i), left[i]) << "sample " << i;
        ASSERT_EQ(Right(out, i), right[i]) << "sample " << i;
    }
    for (std::size_t i = left.size(); i < 6000; ++i)
        ASSERT_EQ(Left(out, i), 0.0f) << "the effect played on after its end, sample " << i;
    // Played once: nothing more comes.
    const auto after = RenderFrames(manager, 1000);
    // The output interleaves left and right, so scanning the whole vector covers both sides at
    // once.
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float v) { return v == 0.0f; }));
}

// One second of a 1000 Hz sine at amplitude 0.5 is resampled and compared with the same sine
// computed directly at 48000 Hz, so errors of pitch, phase and level all show up in one figure.
TEST(SoundPlayerTest, ResamplingKeepsTheToneAt48Kilohertz) {
    const auto source = Tone(44100, 1, 44100, 1000, 0, 0.5f);
    auto original = BufferOf(source);
    Buffer resampled;
    ASSERT_EQ(SonvareAudioJuceAudioBufferResample(original, 44100, resampled.Slot(), 48000), SONVARE_OK);
    const auto samples = Channel(resampled, 0);
    ASSERT_EQ(samples.size(), 48000u);
    double worst = 0;
    // Away from the edges, where the converter's filter has no signal on one side.
    for (std::size_t i = 1000; i < 47000; ++i) {
        // One period is 48 samples at the new rate. Sample 1020, for example, is 21.25 periods in,
        // where the sine peaks and 0.5 is expected.
        const double expected = 0.5 * std::sin(2 * std::numbers::pi * 1000 * static_cast<double>(i) / 48000);
        worst = std::max(worst, std::fabs(samples[i] - expected));
    }
    // The worst single sample counts, not an average: 1e-3 is 0.2 percent of the tone's amplitude.
    EXPECT_LT(worst, 1e-3);
}

// The second effect starts 256 frames into the first. The first ends at tail frame 744 and the
// second at 600, so the 1024 frames cover the overlap, one voice alone and the silence after both.
TEST(SoundPlayerTest, OverlappingVoicesAddUp) {
    auto manager = ManualNullManager();
    auto player = RegisteredSoundPlayer(manager);
    auto first = BufferOf(Ramp(DeviceRate, 1, 1000));
    auto second = BufferOf(Tone(DeviceRate, 1, 600, 300));
    const auto a = Channel(first, 0);
    const auto b = Channel(second, 0);

    ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(player, first), SONVARE_OK);
    const auto head = RenderFrames(manager, 256);
    ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(player, second), SONVARE_OK);
    const auto tail = RenderFrames(manager, 1024);
    for (std::size_t i = 0; i < 256; ++i)
        ASSERT_EQ(Left(head, i), a[i]);
    for (std::size_t i = 0; i < 1024; ++i) {
        // Each voice adds 0 once it has run out. At i = 0 the sum is a[256] + b[0], at i = 700 it
        // is a[956] alone, and from i = 744 it is 0.
        const float expected = (i + 256 < a.size() ? a[i + 256] : 0.0f) + (i < b.size() ? b[i] : 0.0f);
        // A sum of two floats may be rounded differently in the mixer, so a few units in the last
        // place are allowed here, while the single voice in head has to match exactly.
        ASSERT_FLOAT_EQ(Left(tail, i), expected) << "sample " << i;
        ASSERT_EQ(Left(tail, i), Right(tail, i)) << "a mono effect sounds on both sides";
    }
}

TEST(SoundPlayerTest, AVoiceStartsAtTheGainOfItsPlayAndThenGlidesToNewGains) {
    auto manager = ManualNullManager();
    auto player = RegisteredSoundPlayer(manager, 0.5f);
    // A constant signal of 1.0 shows the gain itself.
    auto ones = AudioData::Create(1, 4800, DeviceRate);
    std::fill_n(ones->Channel(0), 4800, 1.0f);
    auto constant = BufferOf(ones);
    ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(player, constant), SONVARE_OK);
    const auto before = RenderFrames(manager, 256);
    // The first sample already has the full 0.5: a voice does not fade in from silence or from
    // another gain.
    EXPECT_EQ(Left(before, 0), 0.5f);
    EXPECT_EQ(Left(before, 255), 0.5f);

    // The voice has played 256 of its 4800 frames, so it lasts through the whole glide rendered
    // next.
    ASSERT_EQ(SonvareAudioJuceSoundPlayerSetGain(player, 1.0f), SONVARE_OK);
    const auto glide = RenderFrames(manager, 1024);
    // 10 ms at 48 kHz: 480 samples from 0.5 to 1, never a step larger than the ramp's.
    float largestStep = 0;
    // Starting from the old gain makes the step into the first new sample count as well, which is
    // where an abrupt change would show.
    float previous = 0.5f;
    for (std::size_t i = 0; i < 1024; ++i) {
        largestStep = std::max(largestStep, std::fabs(Left(glide, i) - previous));
        previous = Left(glide, i);
    }
    // One step is 0.5 / 480, about 0.00104, with 1 percent of slack for rounding. An unsmoothed
    // change would give a step of 0.5.
    EXPECT_LT(largestStep, 0.5f / 480 * 1.01f);
    // Sample 239 is the 240th of 480 steps, halfway: 0.5 + 240 × 0.5 / 480 = 0.75.
    EXPECT_NEAR(Left(glide, 239), 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(Left(glide, 480), 1.0f);
    EXPECT_FLOAT_EQ(Left(glide, 1023), 1.0f);

    // Once that voice is over, a voice played after a gain change begins at the new gain at once.
    RenderFrames(manager, 4800);
    // By now 256 + 1024 + 4800 = 6080 frames have been rendered, past the sound's 4800, so no old
    // voice is left to mix with the next one.
    ASSERT_EQ(SonvareAudioJuceSoundPlayerSetGain(player, 0.25f), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(player, constant), SONVARE_OK);
    const auto fresh = RenderFrames(manager, 16);
    // A glide from the previous gain of 1 would still be close to 1 in these first samples, so an
    // exact 0.25 shows that the new voice skipped it.
    EXPECT_EQ(Left(fresh, 0), 0.25f);
    EXPECT_EQ(Left(fresh, 15), 0.25f);
}

TEST(SoundPlayerTest, ARemovedOrTwiceAddedPlayerRendersAsItShould) {
    auto manager = ManualNullManager();
    auto player = RegisteredSoundPlayer(manager);
    // The helper has already added this player. The second add reports success but must not lead
    // to a second rendering.
    ASSERT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(manager, player), SONVARE_OK);
    auto ramp = BufferOf(Ramp(DeviceRate, 1, 512));
    const auto expected = Channel(ramp, 0);
    ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(player, ramp), SONVARE_OK);
    const auto once = RenderFrames(manager, 256);
    EXPECT_EQ(Left(once, 100), expected[100]) << "added twice, rendered once";

    ASSERT_EQ(SonvareAudioJuceDeviceManagerRemoveAudioCallback(manager, player), SONVARE_OK);
    // The ramp has 512 frames and only 256 were played, so this silence comes from the removal and
    // not from the sound's end.
    const auto removed = RenderFrames(manager, 256);
    EXPECT_TRUE(std::all_of(removed.begin(), removed.end(), [](float v) { return v == 0.0f; }));
    // Removing again is no error.
    EXPECT_EQ(SonvareAudioJuceDeviceManagerRemoveAudioCallback(manager, player), SONVARE_OK);
}

TEST(SoundPlayerTest, EveryVoiceBusyIsALimitAndFinishedVoicesAreFreedAgain) {
    auto manager = ManualNullManager();
    auto player = RegisteredSoundPlayer(manager);
    auto sound = BufferOf(Ramp(DeviceRate, 1, 300));
    // Nothing is rendered between the plays, so no voice can finish and all 256 stay taken. The
    // next play has to be refused with a status.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(player, sound), SONVARE_OK) << i;
    EXPECT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(player, sound), SONVARE_E_LIMIT_EXCEEDED);
    // The 512 frames outlast the 300 of the sound, so every voice reaches its end and gives up its
    // place.
    RenderFrames(manager, 512);
    EXPECT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(player, sound), SONVARE_OK);
}

TEST(SoundPlayerTest, ABufferDestroyedWhileItsVoiceSoundsPlaysToTheEnd) {
    auto manager = ManualNullManager();
    auto player = RegisteredSoundPlayer(manager);
    auto sound = BufferOf(Ramp(DeviceRate, 1, 1000));
    // The samples are read now because the buffer's handle is given up below while its voice is
    // still sounding.
    const auto expected = Channel(sound, 0);
    ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(player, sound), SONVARE_OK);
    RenderFrames(manager, 256);
    // With 744 frames still to play, the voice has to keep the samples alive without the test's
    // handle.
    sound.Reset();
    const auto out = RenderFrames(manager, 256);
    // The first 256 frames were rendered before the reset, so output frame 10 is sample 256 + 10 =
    // 266.
    EXPECT_EQ(Left(out, 10), expected[266]);
}

TEST(SoundPlayerTest, AReaderPlaysItsWholeSound) {
    auto manager = ManualNullManager();
    auto player = RegisteredSoundPlayer(manager);
    const auto wav = Wav16(*Ramp(DeviceRate, 1, 400));
    Reader reader;
    ASSERT_EQ(SonvareAudioJuceAudioFormatReaderCreate(reader.Slot(), wav.data(), wav.size()), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioFormatReader(player, reader), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioFormatReader(player, reader), SONVARE_OK);
    const auto out = RenderFrames(manager, 512);
    // The ramp's last sample is 1.0, rounded to 16 bits by the encoding. Twice that value at frame
    // 399 means both voices reached the end together; a second play that continued from where the
    // first left the reader could not give this sum.
    EXPECT_FLOAT_EQ(Left(out, 399), 2 * Quantised16(1.0f))
        << "both plays start from the reader's first sample";
    EXPECT_EQ(Left(out, 400), 0.0f);
}

} // namespace
} // namespace SonvareTest

namespace SonvareTest {
namespace {

// Gives the instant of frame 0 of the next render. Scheduling tests read it after their warm-up
// and before the render they examine, since each render moves it on.
int64_t NextFrameTime(SonvareHandle manager) {
    int64_t nanos = 0;
    EXPECT_EQ(SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceNextFrameTime(manager, &nanos), SONVARE_OK);
    return nanos;
}

// The output frames at which a sound starts: a non-zero sample after at least gap silent ones.
std::vector<std::size_t> Onsets(const std::vector<float>& out, std::size_t gap = 8) {
    std::vector<std::size_t> onsets;
    // Starting as if the gap had already passed lets a sound in the very first frame count as an
    // onset. Later, a zero inside a sound does not split it unless at least gap of them come in a
    // row.
    std::size_t silent = gap;
    // The vector holds two samples for each frame, hence the half. Only the left side is examined.
    for (std::size_t i = 0; i < out.size() / 2; ++i) {
        if (Left(out, i) == 0.0f) {
            ++silent;
            continue;
        }
        if (silent >= gap)
            onsets.push_back(i);
        silent = 0;
    }
    return onsets;
}

// About 20833.33 ns at 48000 Hz. It is kept as a double because rounding it to whole nanoseconds
// would add up over many frames.
constexpr double FrameNanos = 1e9 / DeviceRate;

// Two presses 5 ms apart that one frame handles: started at press + the same lead, their sounds are
// 5 ms apart in the output, each on the sample of its instant, whatever block holds it.
TEST(SoundPlayerScheduleTest, StartsAtTheirInstantsSampleForSample) {
    auto manager = ManualNullManager();
    auto player = RegisteredSoundPlayer(manager);
    auto click = BufferOf(Ramp(DeviceRate, 1, 48)); // 1 ms, its first sample non-zero
    RenderFrames(manager, 700);
    const int64_t next = NextFrameTime(manager);
    // One stretch of 256 frames plus 1 ms: 5,333,333 + 1,000,000 = 6,333,333 ns.
    const int64_t lead = static_cast<int64_t>(256 * FrameNanos) + 1'000'000;
    // 3.1 ms is 148.8 frames, deliberately between two frames. With the lead the first sound is
    // due at frame 452.8 and the second at 692.8, so they should begin at frames 453 and 693.
    const int64_t first = next + 3'100'000;
    const int64_t second = first + 5'000'000;
    ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBufferAt(player, click, first + lead), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBufferAt(player, click, second + lead), SONVARE_OK);
    const auto out = RenderFrames(manager, 2048);
    const auto onsets = Onsets(out);
    ASSERT_EQ(onsets.size(), 2u);
    for (const auto& [onset, press] : {std::pair{onsets[0], first}, std::pair{onsets[1], second}}) {
        const double heard = static_cast<double>(next) + static_cast<double>(onset) * FrameNanos;
        // The nearest frame is at most half a frame from the requested instant. The extra
        // nanosecond absorbs the truncation of the lead.
        EXPECT_NEAR(heard - static_cast<double>(press + lead), 0.0, FrameNanos / 2 + 1) << "onset " << onset;
    }
    EXPECT_NEAR(static_cast<double>(onsets[1] - onsets[0]) * FrameNanos * 1e-6, 5.0, 0.1);
    EXPECT_FLOAT_EQ(Left(out, onsets[0]), 1.0f / 48) << "the sound starts from its first sample";
}

// An instant already past starts with the next block from the sound's start; one far ahead waits
// for its block; an unscheduled start is unchanged.
TEST(SoundPlayerScheduleTest, PastInstantsStartAtOnceAndLaterOnesWait) {
    auto manager = ManualNullManager();
    auto player = RegisteredSoundPlayer(manager);
    auto click = BufferOf(Ramp(DeviceRate, 1, 48));
    RenderFrames(manager, 256);
    const int64_t next = NextFrameTime(manager);
    // A full second late is far longer than the 1 ms click, so skipping the missed part would
    // leave nothing to hear. The onset at frame 0 with the first ramp value 1/48 shows that
    // nothing is skipped.
    ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBufferAt(player, click, next - 1'000'000'000), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBufferAt(player, click,
                                                               next + static_cast<int64_t>(1000 * FrameNanos)),
              SONVARE_OK);
    const auto out = RenderFrames(manager, 1536);
    const auto onsets = Onsets(out);
    ASSERT_EQ(onsets.size(), 2u);
    EXPECT_EQ(onsets[0], 0u);
    EXPECT_FLOAT_EQ(Left(out, 0), 1.0f / 48);
    // The cast cuts the instant to 20,833,333 ns, just short of frame 1000, so one frame either
    // way is accepted.
    EXPECT_NEAR(static_cast<double>(onsets[1]), 1000.0, 1.0);
    EXPECT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBufferAt(player, nullptr, next), SONVARE_E_INVALID_ARGUMENT);
    EXPECT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBufferAt(nullptr, click, next), SONVARE_E_INVALID_ARGUMENT);
}

// The audio thread starts scheduled voices without allocating (the manual device renders on this
// thread, into a buffer made beforehand).
TEST(SoundPlayerScheduleTest, ScheduledStartsDoNotAllocateOnTheAudioThread) {
    auto manager = ManualNullManager();
    auto player = RegisteredSoundPlayer(manager);
    auto click = BufferOf(Ramp(DeviceRate, 1, 48));
    std::vector<float> out(4096 * 2);
    // One render before the count keeps work that is done only on the first render out of the
    // measurement.
    ASSERT_EQ(SonvareAudioJuceDeviceManagerRenderNullOutput(manager, 512, out.data()), SONVARE_OK);
    const int64_t next = NextFrameTime(manager);
    // The starts fall on frames 100, 300 and so on up to 3100. The last click ends at 3148, inside
    // the 4096 frames, and 152 silent frames between clicks keep their onsets apart.
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(SonvareAudioJuceSoundPlayerPlayJuceAudioBufferAt(
                      player, click, next + static_cast<int64_t>((100 + 200 * i) * FrameNanos)),
                  SONVARE_OK);
    // The count starts after the scheduling calls, so only allocations made during the render are
    // measured.
    const int64_t before = TestSupport::Allocations();
    ASSERT_EQ(SonvareAudioJuceDeviceManagerRenderNullOutput(manager, 4096, out.data()), SONVARE_OK);
    // The difference is taken before the checks below, because Onsets and its vector allocate too.
    const int64_t made = TestSupport::Allocations() - before;
    EXPECT_EQ(made, 0);
    // Without this check, a player that never started its voices would also pass with zero
    // allocations.
    EXPECT_EQ(Onsets(std::vector<float>(out.begin(), out.end())).size(), 16u);
}

} // namespace
} // namespace SonvareTest
