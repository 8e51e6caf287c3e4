// KSO songs: header checks, preview and full-song decodes, cancellation, detaching and the output filter.
#include "SonvareTestSupport.h"

#include "native/sonvare/format/KsoFile.h"

#include <algorithm>

namespace SonvareTest {
namespace {

using Sonvare::Native::KsoHeader;

// Builds songs in memory, damages or decodes them, and compares what the player reports or renders
// with the samples they were made from. A song passes through stages: create checks the header, a
// preview or full decode reads the payload, and play or detach needs the samples that a decode
// left. Tests that listen register the player with a manual null manager, so playback moves by the
// frames they render and positions come out exact. Sample memory and live objects are counted
// around decodes to show that refused, cancelled and released songs leave nothing behind.
std::string TakeLastError() {
    SonvareHandle text = nullptr;
    EXPECT_EQ(SonvareGetLastError(&text), SONVARE_OK);
    return TakeText(text);
}

// Callers pass temporaries and decode later, so create must have taken what it needs from bytes by
// the time it returns. The check is an EXPECT because GoogleTest's ASSERT macros return without a
// value and cannot stand in a function that returns a player; after a failure the test goes on.
KsoPlayer MakeKso(const std::vector<uint8_t>& bytes, float gain = 1.0f) {
    KsoPlayer player;
    EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerCreate(player.Slot(), bytes.data(), bytes.size(), gain),
              SONVARE_OK);
    return player;
}

// A poll callback that cancels from its cancelAt-th call on.
struct CountingPoll {
    int calls = 0;
    // 0 means that the poll never cancels.
    int cancelAt = 0;
    static int32_t Answer(void* context) {
        auto* self = static_cast<CountingPoll*>(context);
        ++self->calls;
        // Compares with >= so that the answer does not fall back: with cancelAt 3 the answers are
        // 0, 0, 1 and then 1 for every further call.
        return self->cancelAt > 0 && self->calls >= self->cancelAt ? 1 : 0;
    }
};

// A managed cancellation context over a CountingPoll.
struct PollContext {
    // The context is given the address of poll and the decode counts its calls there, so poll must
    // outlive the context; the tests declare it first.
    explicit PollContext(CountingPoll& poll) {
        EXPECT_EQ(SonvareContextManagedCancellationTokenContextCreate(&handle, &CountingPoll::Answer, &poll),
                  SONVARE_OK);
    }
    ~PollContext() { EXPECT_EQ(SonvareContextManagedCancellationTokenContextDestroy(&handle), SONVARE_OK); }
    SonvareHandle handle = nullptr;
};

TEST(KsoHeaderTest, DamagedHeadersAreRefusedAsUndecodable) {
    const auto good = Kso(*Ramp(DeviceRate, 1, 4800));
    // Overwrites bytes of a copy of the good song, so a case differs from a valid file in one
    // place and the refusal can be put down to it. The copy does not grow: offset and bytes must
    // fit inside it.
    auto with = [&](std::size_t offset, std::vector<uint8_t> bytes) {
        auto copy = good;
        std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(offset));
        return copy;
    };
    // Fields are stored low byte first. FF FF 00 00 at offset 24 puts the preview at 65535, beyond
    // the song's 4800 frames, and FF FF FF 00 at offset 40 claims 16777215 payload bytes, more
    // than the file holds.
    const uint8_t big = 0xFF;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"too short", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"no signature", with(0, {'K', 'S', 'X'})},
        {"a newer version", with(4, {2, 0})},
        {"a header size below 48", with(6, {16, 0})},
        {"sample rate 0", with(8, {0, 0, 0, 0})},
        {"no channels", with(12, {0, 0})},
        {"a preview past the end", with(24, {big, big, 0, 0})},
        {"a payload larger than the file", with(40, {big, big, big, 0})},
        {"a payload that is no audio", with(48, std::vector<uint8_t>(64, 0))},
    };
    for (const auto& c : cases) {
        SonvareHandle player = nullptr;
        int64_t status = SonvareAudioJuceKSOSourcePlayerCreate(&player, c.bytes.data(), c.bytes.size(), 1.0f);
        // A damaged file may be refused by create or by the decode; status keeps the answer of the
        // last stage reached, so one comparison serves both.
        if (status == SONVARE_OK) {
            // The payload is only read by a decode.
            status = SonvareAudioJuceKSOSourcePlayerDecodeFullSong(player, nullptr);
            SonvareAudioJuceKSOSourcePlayerDestroy(&player);
        }
        EXPECT_EQ(status, SONVARE_E_DECODE) << c.what;
        // Null on both ways here: a failed create leaves the slot empty, and the destroy clears
        // it.
        EXPECT_EQ(player, nullptr) << c.what;
    }
}

// Only the five codecs are accepted, and the payload must be of the one the header names.
TEST(KsoHeaderTest, TheCodecFieldIsEnforced) {
    const auto wav = Kso(*Ramp(DeviceRate, 1, 4800), KsoCodec::Wav);
    struct Case {
        uint16_t codec;
        bool creates; // the header passes; the payload check is the decode's
    };
    // The payload stays WAV throughout. 0, 6 and 0xFFFF are no codec, so create refuses them. 1,
    // 2, 3 and 5 are codecs but not the payload's, so create passes and both decodes fail. 4 is
    // left out because it is the code that matches.
    const Case cases[] = {{0, false}, {6, false}, {0xFFFF, false}, {1, true}, {2, true}, {3, true}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codec);
        auto bytes = wav;
        // The field has 16 bits, low byte first: 6 is written as 06 00. Writing both bytes matters
        // for 0xFFFF, which would otherwise shrink to 255.
        bytes[14] = static_cast<uint8_t>(c.codec);
        bytes[15] = static_cast<uint8_t>(c.codec >> 8);
        SonvareHandle player = nullptr;
        const int64_t created = SonvareAudioJuceKSOSourcePlayerCreate(&player, bytes.data(), bytes.size(), 1.0f);
        EXPECT_EQ(created, c.creates ? SONVARE_OK : SONVARE_E_DECODE);
        if (created != SONVARE_OK)
            continue;
        EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerDecodePreview(player, nullptr), SONVARE_E_DECODE);
        EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerDecodeFullSong(player, nullptr), SONVARE_E_DECODE);
        // Has to be read before the destroy, whose success would clear the message.
        EXPECT_NE(TakeLastError().find("not"), std::string::npos);
        SonvareAudioJuceKSOSourcePlayerDestroy(&player);
    }
    // A libsndfile format beyond the five, under the WAV codec: an 8-bit VOC payload of 8 kHz mono,
    // the header agreeing on rate, channels and length.
    const std::string signature = "Creative Voice File\x1A";
    std::vector<uint8_t> voc(signature.begin(), signature.end());
    const std::size_t samples = 800;
    // The stated block length counts two bytes besides the samples: 800 + 2 = 802, written below
    // in three bytes, low byte first, as 22 03 00.
    const std::size_t block = samples + 2;
    for (const uint8_t b : std::initializer_list<uint8_t>{0x1A, 0x00, 0x0A, 0x01, 0x29, 0x11, 0x01, uint8_t(block), uint8_t(block >> 8),
                      uint8_t(block >> 16), uint8_t(256 - 125), 0x00})
        voc.push_back(b);
    // The samples are unsigned, with silence at 128; these climb from 128 to 191 and start over
    // every 64 samples.
    for (std::size_t i = 0; i < samples; ++i)
        voc.push_back(static_cast<uint8_t>(128 + (i % 64)));
    voc.push_back(0);
    KsoHeader header;
    header.sampleRate = 8000;
    header.channels = 1;
    header.codec = KsoCodec::Wav;
    header.length = samples;
    // Set before the header is written, because WriteKsoHeader turns the fields into bytes and the
    // payload is appended to them afterwards.
    header.payloadSize = voc.size();
    auto bytes = Sonvare::Native::WriteKsoHeader(header);
    bytes.insert(bytes.end(), voc.begin(), voc.end());
    KsoPlayer player = MakeKso(bytes);
    EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerDecodeFullSong(player, nullptr), SONVARE_E_DECODE);
    EXPECT_NE(TakeLastError().find("not WAV"), std::string::npos);
}

// The stated length is checked against the payload: a header claiming more than the payload holds
// is refused, and memory never follows the claim.
TEST(KsoHeaderTest, AStatedLengthBeyondThePayloadIsRefused) {
    const auto song = Kso(*Tone(48000, 2, 144000, 440), KsoCodec::Flac);
    // 144001 is the smallest false claim, one frame more than the payload has. 0x7FFFFFFF frames
    // of two float channels would take about 16 GiB if memory were reserved on the header's word.
    for (const uint64_t length : {uint64_t{144001}, uint64_t{0x7FFFFFFF}}) {
        SCOPED_TRACE(length);
        auto bytes = song;
        // The length takes eight bytes at offset 16, low byte first: 144001 is 0x23281, so it
        // becomes 81 32 02 followed by five zero bytes.
        for (int b = 0; b < 8; ++b)
            bytes[16 + b] = static_cast<uint8_t>(length >> (8 * b));
        // Compared again while the player is still alive, so equality shows that the failed decode
        // gave its samples back itself and did not leave that to the player's destruction.
        const int64_t before = SampleMemory();
        KsoPlayer player = MakeKso(bytes);
        EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerDecodeFullSong(player, nullptr), SONVARE_E_DECODE);
        // The message gives the length found in the payload, not the one claimed.
        EXPECT_NE(TakeLastError().find("144000"), std::string::npos);
        EXPECT_EQ(SampleMemory(), before);
    }
    // The untouched song decodes, so the refusals above came from the changed length and not from
    // the way the song was made.
    KsoPlayer player = MakeKso(song);
    EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerDecodeFullSong(player, nullptr), SONVARE_OK);
}

TEST(KsoHeaderTest, HeaderFieldsReadBack) {
    // The preview starts at 4410 and is 8820 frames long; the two values differ so that swapped
    // fields would be noticed.
    const auto bytes = Kso(*Ramp(44100, 2, 44100), KsoCodec::Flac, 4410, 8820);
    const KsoHeader header = Sonvare::Native::ParseKsoHeader(bytes);
    EXPECT_EQ(header.sampleRate, 44100u);
    EXPECT_EQ(header.channels, 2u);
    EXPECT_EQ(header.length, 44100u);
    EXPECT_EQ(header.previewStart, 4410u);
    EXPECT_EQ(header.previewLength, 8820u);
    // Header and payload add up to the whole file, so nothing stands between or after them.
    EXPECT_EQ(header.payloadSize + KsoHeader::Size, bytes.size());
    // The same values are then read through the C functions, which holds the player to what the
    // parser found. The lengths come back as signed 64-bit numbers and the rate as a double.
    auto player = MakeKso(bytes);
    int64_t length = 0;
    int64_t preview = 0;
    double rate = 0;
    uint32_t channels = 0;
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerGetSampleLength(player, &length), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerGetPreviewSampleLength(player, &preview), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerGetSampleRate(player, &rate), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerGetChannels(player, &channels), SONVARE_OK);
    EXPECT_EQ(length, 44100);
    EXPECT_EQ(preview, 8820);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(channels, 2u);
}

TEST(KsoHeaderTest, AnOpusSongIsPackedAt48KilohertzWithItsExactLength) {
    // Packing as Opus converts 44.1 kHz to 48 kHz and scales the positions with it: 88200 frames
    // become 96000, the preview start 44100 becomes 48000 and its length 22050 becomes 24000.
    const auto bytes = Kso(*Tone(44100, 2, 44100 * 2, 440), KsoCodec::OggOpus, 44100, 22050);
    const KsoHeader header = Sonvare::Native::ParseKsoHeader(bytes);
    EXPECT_EQ(header.codec, KsoCodec::OggOpus);
    EXPECT_EQ(header.sampleRate, 48000u);
    EXPECT_EQ(header.length, 96000u);
    EXPECT_EQ(header.previewStart, 48000u);
    EXPECT_EQ(header.previewLength, 24000u);
    auto player = MakeKso(bytes);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerDecodeFullSong(player, nullptr), SONVARE_OK);
    Buffer buffer;
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerDetach(player, buffer.Slot()), SONVARE_OK);
    // Opus codes fixed-size packets and needs some lead-in, so the raw decoder output need not
    // have the song's length; the buffer must be cut to exactly what the header states.
    EXPECT_EQ(Channel(buffer, 0).size(), 96000u);
}

class KsoPlayerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no device state carries over. As a member,
    // the manager also outlives the players that the test bodies register with it.
    Manager manager_ = ManualNullManager();
};

TEST_F(KsoPlayerTest, APreviewPlaysItsSegmentInALoop) {
    const auto song = Ramp(DeviceRate, 2, 48000);
    // The whole song is the preview, so it loops without fades.
    auto player = MakeKso(Kso(*song));
    ASSERT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(manager_, player), SONVARE_OK);
    EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerPlay(player, 1), SONVARE_E_WRONG_STATE) << "nothing decoded yet";
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerDecodePreview(player, nullptr), SONVARE_OK);
    uint64_t decoded = 0;
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerPreviewDecoded(player, &decoded), SONVARE_OK);
    EXPECT_EQ(decoded, 1u);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerPlay(player, 1), SONVARE_OK);
    // 50000 frames run 2000 past the end of the 48000-frame preview, so output frame 49000 is song
    // frame 1000 again and the index below stands at 2000.
    const auto out = RenderFrames(manager_, 50000);
    // FLAC at 24 bits keeps the ramp within its quantisation.
    EXPECT_NEAR(Left(out, 1000), song->Channel(0)[1000], 1e-6);
    EXPECT_NEAR(Left(out, 49000), song->Channel(0)[1000], 1e-6) << "the preview loops";
    int32_t playing = 0;
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerGetIsPlaying(player, &playing), SONVARE_OK);
    EXPECT_EQ(playing, 1);
    int64_t index = 0;
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerGetPlaybackIndex(player, &index), SONVARE_OK);
    EXPECT_EQ(index, 2000);

    // Stop keeps the place; continuing goes on from it.
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerStop(player), SONVARE_OK);
    // These 512 frames pass while the player is stopped and must not move its place: the sound
    // resumed below starts at frame 2000, not 2512.
    RenderFrames(manager_, 512);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerGetIsPlaying(player, &playing), SONVARE_OK);
    EXPECT_EQ(playing, 0);
    // The 0 asks to go on from the kept place instead of starting over.
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerPlay(player, 0), SONVARE_OK);
    const auto resumed = RenderFrames(manager_, 16);
    EXPECT_NEAR(Left(resumed, 0), song->Channel(0)[2000], 1e-6);
}

TEST_F(KsoPlayerTest, APreviewCutFromTheSongStartsAtItsSegmentAndFadesIn) {
    const auto song = Tone(DeviceRate, 1, 192000, 200, 0, 0.5f);
    // The preview covers song frames 48000 to 144000. Since it is cut out of the middle, it is
    // faded, unlike a preview that spans the whole song.
    auto player = MakeKso(Kso(*song, KsoCodec::Flac, 48000, 96000));
    ASSERT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(manager_, player), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerDecodePreview(player, nullptr), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerPlay(player, 1), SONVARE_OK);
    int64_t index = 0;
    RenderFrames(manager_, 1200);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerGetPlaybackIndex(player, &index), SONVARE_OK);
    EXPECT_EQ(index, 49200) << "indices are song positions";
    const auto out = RenderFrames(manager_, 12000);
    // 0.25 s fade-in: half way through it the level is half the song's.
    const std::size_t quarter = 6000 - 1200;
    // The fade of 0.25 s takes 12000 frames, so its middle is 6000 frames into the preview. 1200
    // of them were rendered before, which makes it output frame 4800 and song frame 48000 + 6000 =
    // 54000.
    EXPECT_NEAR(Left(out, quarter), 0.5f * song->Channel(0)[54000], 2e-3);
    // This is 13199 frames into the preview, past the end of the fade, so the song is back at its
    // full level.
    EXPECT_NEAR(Left(out, 11999), song->Channel(0)[61199], 2e-3);
}

TEST_F(KsoPlayerTest, ACancelledFullDecodeReturnsCancelledAndKeepsNothing) {
    auto player = MakeKso(Kso(*Tone(DeviceRate, 2, 48000 * 3, 440), KsoCodec::OggOpus));
    // Both counts are taken with the player already made, so they cover the decode alone. The
    // context lives in the inner block for the same reason: it must be gone again before live
    // objects are compared.
    const int64_t memoryBefore = SampleMemory();
    const int64_t objectsBefore = LiveObjects();
    CountingPoll poll{.cancelAt = 3};
    {
        PollContext context(poll);
        EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerDecodeFullSong(player, context.handle), SONVARE_E_CANCELLED);
    }
    EXPECT_EQ(poll.calls, 3) << "the decode stopped at the answer that cancelled it";
    // Starts at 1 so that the 0 expected next must have been written by the call.
    uint64_t decoded = 1;
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerFullSongDecoded(player, &decoded), SONVARE_OK);
    EXPECT_EQ(decoded, 0u);
    EXPECT_EQ(SampleMemory(), memoryBefore);
    EXPECT_EQ(LiveObjects(), objectsBefore);

    // The player stays usable: a decode that is let run completes.
    CountingPoll patient;
    PollContext context(patient);
    EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerDecodeFullSong(player, context.handle), SONVARE_OK);
    // A full run polls more than three times, so the cancel at the third answer above really came
    // in the middle of the work.
    EXPECT_GT(patient.calls, 3);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerFullSongDecoded(player, &decoded), SONVARE_OK);
    EXPECT_EQ(decoded, 1u);
}

TEST_F(KsoPlayerTest, ANativeContextCancelsTooAndAnAlreadyCancelledOneDecodesNothing) {
    auto player = MakeKso(Kso(*Tone(DeviceRate, 1, 48000, 440)));
    NativeContext context;
    ASSERT_EQ(SonvareContextNativeCancellationTokenContextCreate(context.Slot()), SONVARE_OK);
    // A native context has no callback to ask; it is cancelled by this call, here before the
    // decode starts.
    ASSERT_EQ(SonvareContextNativeCancellationTokenContextCancel(context), SONVARE_OK);
    EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerDecodePreview(player, context), SONVARE_E_CANCELLED);
    uint64_t decoded = 1;
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerPreviewDecoded(player, &decoded), SONVARE_OK);
    EXPECT_EQ(decoded, 0u);
}

TEST_F(KsoPlayerTest, DetachGivesABufferAndAPlayerWhoseTimeRisesFromZeroToTheEnd) {
    const auto song = Ramp(DeviceRate, 2, 24000);
    auto player = MakeKso(Kso(*song));
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerDecodeFullSong(player, nullptr), SONVARE_OK);
    Buffer buffer;
    // Hands the decoded samples over to the buffer. The KSO player has none afterwards, so a
    // second detach fails until the song is decoded again.
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerDetach(player, buffer.Slot()), SONVARE_OK);
    uint64_t decoded = 1;
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerFullSongDecoded(player, &decoded), SONVARE_OK);
    EXPECT_EQ(decoded, 0u) << "the song moved out of the KSO player";
    Buffer again;
    EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerDetach(player, again.Slot()), SONVARE_E_WRONG_STATE);

    SourcePlayer source;
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerCreate(source.Slot(), 1.0f), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(manager_, source), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerSetAudioBuffer(source, buffer, 48000), SONVARE_OK);
    EXPECT_EQ(PlaybackTime(source), 0.0);
    ASSERT_EQ(SonvareAudioJuceAudioSourcePlayerResume(source, 1), SONVARE_OK);
    double previous = 0;
    // 24000 / 256 = 93.75, so after 93 whole blocks 23808 frames have been rendered and the song
    // is still playing.
    for (int block = 1; block <= 93; ++block) {
        RenderFrames(manager_, 256);
        const double time = PlaybackTime(source);
        ASSERT_DOUBLE_EQ(time, std::min(block * 256, 24000) / DeviceRate) << "block " << block;
        ASSERT_GE(time, previous);
        previous = time;
        ASSERT_TRUE(IsPlaying(source)) << "block " << block;
    }
    // The 94th block holds the last 192 frames and ends the song. The time stops at 24000 / 48000
    // = 0.5 s and does not run on to the block's end at frame 24064.
    RenderFrames(manager_, 256);
    EXPECT_FALSE(IsPlaying(source));
    EXPECT_DOUBLE_EQ(PlaybackTime(source), 0.5);
}

TEST_F(KsoPlayerTest, ResumeAtTimePlaysTheDecodedPartOnly) {
    const auto song = Ramp(DeviceRate, 1, 96000);
    auto player = MakeKso(Kso(*song, KsoCodec::Flac, 48000, 24000));
    ASSERT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(manager_, player), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerDecodePreview(player, nullptr), SONVARE_OK);
    // The decoded preview covers frames 48000 to 72000, or 1.0 to 1.5 s. 0.1 s is frame 4800,
    // outside it, and is refused; 1.25 s is frame 60000, inside it.
    EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerResumeAtTime(player, 0.1), SONVARE_E_WRONG_STATE);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerResumeAtTime(player, 1.25), SONVARE_OK);
    int64_t index = 0;
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerGetPlaybackIndex(player, &index), SONVARE_OK);
    EXPECT_EQ(index, 60000);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerDecodeFullSong(player, nullptr), SONVARE_OK);
    // The same time as the one refused above; with the full song decoded it now has samples to
    // play.
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerResumeAtTime(player, 0.1), SONVARE_OK);
    const auto out = RenderFrames(manager_, 16);
    EXPECT_NEAR(Left(out, 0), song->Channel(0)[4800], 1e-6);
}

// The level of a tone after the player's filter, from the last half of a long render.
double FilteredLevel(SonvareHandle manager) {
    // Each call plays the song on by 24000 frames, half a second. The peak is taken from the
    // second half only, so that the filter's start-up does not count.
    const auto out = RenderFrames(manager, 24000);
    double peak = 0;
    for (std::size_t i = 12000; i < 24000; ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(Left(out, i))));
    return peak;
}

TEST_F(KsoPlayerTest, TheIirFilterTakesEffectByCrossFadingAndCanBeCleared) {
    // Four seconds outlast the test: its renders add up to 100800 of the 192000 frames, so the
    // loop point never falls into a measurement.
    auto player = MakeKso(Kso(*Tone(DeviceRate, 1, 48000 * 4, 6000, 0, 0.5f)));
    ASSERT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(manager_, player), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerDecodePreview(player, nullptr), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerPlay(player, 1), SONVARE_OK);
    EXPECT_NEAR(FilteredLevel(manager_), 0.5, 0.01);

    // A 500 Hz low-pass biquad (b0 b1 b2 a0 a1 a2, not normalised), faded in over 4800 samples.
    const double n = 1 / std::tan(std::numbers::pi * 500 / DeviceRate);
    // A quality of 1 / sqrt(2) gives the Butterworth response, flat below the cut-off without a
    // peak.
    const double q = 0.70710677;
    const double c = 1 / (1 + n / q + n * n);
    // A constant signal passes unchanged: the b values add up to 4c, and so do the a values,
    // because the 1 in a0 equals c * (1 + n / q + n * n).
    const float lowPass[6] = {static_cast<float>(c),
                              static_cast<float>(2 * c),
                              static_cast<float>(c),
                              1,
                              static_cast<float>(2 * c * (1 - n * n)),
                              static_cast<float>(c * (1 - n / q + n * n))};
    // The count tells the kinds of filter apart: 6 values are a biquad, 4 a first-order filter,
    // and null with 0 removes the filter. The last argument is the length of the cross-fade in
    // samples.
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerApplyIIRFilterState(player, lowPass, 6, 4800), SONVARE_OK);
    // Exactly the length of the cross-fade, so the steps measured below are those of the whole
    // change from unfiltered to filtered.
    const auto fade = RenderFrames(manager_, 4800);
    float largestStep = 0;
    for (std::size_t i = 1; i < 4800; ++i)
        largestStep = std::max(largestStep, std::fabs(Left(fade, i) - Left(fade, i - 1)));
    // A 6 kHz tone of 0.5 moves up to 0.383 per sample; the cross-fade adds no jump beyond it.
    EXPECT_LT(largestStep, 0.39f);
    // A second-order low-pass falls with the square of the frequency ratio: 6000 / 500 = 12, and
    // 0.5 / 144 is about 0.0035.
    EXPECT_LT(FilteredLevel(manager_), 0.01) << "6 kHz is far above the cut-off";

    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerApplyIIRFilterState(player, nullptr, 0, 0), SONVARE_OK);
    EXPECT_NEAR(FilteredLevel(manager_), 0.5, 0.01);

    // A first-order low-pass (n, n, n + 1, n - 1) at 500 Hz.
    const auto k = static_cast<float>(std::tan(std::numbers::pi * 500 / DeviceRate));
    // Ordered b0 b1 a0 a1 and again not normalised, as a0 is k + 1. A constant signal keeps its
    // level: 2k / ((k + 1) + (k - 1)) = 1.
    const float firstOrder[4] = {k, k, k + 1, k - 1};
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerApplyIIRFilterState(player, firstOrder, 4, 0), SONVARE_OK);
    // A first-order filter falls only in proportion to the ratio: 0.5 / 12 is about 0.042, hence a
    // wider limit than for the biquad.
    EXPECT_LT(FilteredLevel(manager_), 0.06);

    // Three refusals follow: five values fit neither kind of filter, a zero a0 cannot be divided
    // out to normalise the others, and null with a count of 6 is not the clearing call, which
    // needs a count of 0.
    const float five[5] = {1, 0, 0, 1, 0};
    const float zeroA0[4] = {1, 0, 0, 0};
    EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerApplyIIRFilterState(player, five, 5, 0),
              SONVARE_E_INVALID_ARGUMENT);
    EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerApplyIIRFilterState(player, zeroA0, 4, 0),
              SONVARE_E_INVALID_ARGUMENT);
    EXPECT_EQ(SonvareAudioJuceKSOSourcePlayerApplyIIRFilterState(player, nullptr, 6, 0),
              SONVARE_E_INVALID_ARGUMENT);
}

TEST_F(KsoPlayerTest, ReleasingTheFullSongStopsItAndFreesItsSamples) {
    auto player = MakeKso(Kso(*Tone(DeviceRate, 2, 48000, 440)));
    ASSERT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(manager_, player), SONVARE_OK);
    const int64_t before = SampleMemory();
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerDecodeFullSong(player, nullptr), SONVARE_OK);
    EXPECT_GT(SampleMemory(), before);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerPlay(player, 1), SONVARE_OK);
    // One block is rendered first, so the song is really in use by the output when it is released.
    RenderFrames(manager_, 256);
    // No frame is rendered between this call and the checks, so the release itself has to stop
    // playback and free the samples; it cannot leave either to the next cycle.
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerReleaseFullSong(player), SONVARE_OK);
    int32_t playing = 1;
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerGetIsPlaying(player, &playing), SONVARE_OK);
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(SampleMemory(), before);
}

} // namespace
} // namespace SonvareTest
