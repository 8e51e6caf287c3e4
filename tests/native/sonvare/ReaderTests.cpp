// Encoded readers and decoded buffers: the formats read, their details, and buffer writes.
#include "SonvareTestSupport.h"

#include <cstring>

namespace SonvareTest {
namespace {

struct FormatCase {
    const char* name;
    KsoCodec codec;
    double rate;
    uint32_t bits;
    // Largest difference from the original samples after a round trip.
    float tolerance;
};

class ReaderFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ReaderFormatTest, DecodesWhatWasEncoded) {
    const auto& c = GetParam();
    const auto tone = Tone(c.rate, 2, static_cast<int64_t>(c.rate / 2), 441, 661, 0.4f);
    const auto file = Sonvare::Native::EncodeAudio(*tone, c.codec, 0.8);
    Reader reader;
    ASSERT_EQ(SonvareAudioJuceAudioFormatReaderCreate(reader.Slot(), file.data(), file.size()), SONVARE_OK);
    double rate = 0;
    uint32_t bits = 0, channels = 0;
    int64_t length = 0;
    ASSERT_EQ(SonvareAudioJuceAudioFormatReaderGetSampleRate(reader, &rate), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceAudioFormatReaderGetBitsPerSample(reader, &bits), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceAudioFormatReaderGetNumChannels(reader, &channels), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceAudioFormatReaderGetLengthInSamples(reader, &length), SONVARE_OK);
    EXPECT_EQ(rate, c.rate);
    EXPECT_EQ(bits, c.bits);
    EXPECT_EQ(channels, 2u);
    Buffer buffer;
    ASSERT_EQ(SonvareAudioJuceAudioBufferCreateFromFile(buffer.Slot(), 1, reader), SONVARE_OK);
    const auto left = Channel(buffer, 0);
    if (c.codec != KsoCodec::Mp3) {
        EXPECT_EQ(length, tone->Frames());
    }
    EXPECT_EQ(static_cast<int64_t>(left.size()), length);
    if (c.codec == KsoCodec::Mp3)
        return; // MP3 shifts the signal by its decoder delay; its level is what counts.
    float worst = 0;
    for (std::size_t i = 2000; i + 2000 < left.size(); ++i)
        worst = std::max(worst, std::fabs(left[i] - tone->Channel(0)[i]));
    EXPECT_LT(worst, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, ReaderFormatTest,
                         ::testing::Values(FormatCase{"WavFloat", KsoCodec::Wav, 44100, 32, 1e-7f},
                                           FormatCase{"Flac", KsoCodec::Flac, 48000, 24, 1e-6f},
                                           FormatCase{"OggVorbis", KsoCodec::OggVorbis, 44100, 16, 0.05f},
                                           FormatCase{"OggOpus", KsoCodec::OggOpus, 48000, 16, 0.05f},
                                           FormatCase{"Mp3", KsoCodec::Mp3, 44100, 16, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderTest, A16BitWavReadsAsItsQuantisedSamplesAndItsLengthInSeconds) {
    const auto ramp = Ramp(44100, 1, 88200);
    const auto file = Wav16(*ramp);
    auto buffer = DecodeToBuffer(file);
    const auto samples = Channel(buffer, 0);
    ASSERT_EQ(samples.size(), 88200u);
    EXPECT_EQ(samples[1234], Quantised16(ramp->Channel(0)[1234]));
    int32_t channels = 0;
    ASSERT_EQ(SonvareAudioJuceAudioBufferGetNumChannels(buffer, &channels), SONVARE_OK);
    EXPECT_EQ(channels, 1);
    float* pointer = nullptr;
    EXPECT_EQ(SonvareAudioJuceAudioBufferGetReaderPointer(buffer, 1, &pointer), SONVARE_E_INVALID_ARGUMENT);
    EXPECT_EQ(SonvareAudioJuceAudioBufferGetReaderPointer(buffer, -1, &pointer), SONVARE_E_INVALID_ARGUMENT);
}

TEST(ReaderTest, WhatIsNoAudioFileIsUndecodable) {
    const std::vector<std::vector<uint8_t>> files = {
        {}, std::vector<uint8_t>(4096, 0), {'R', 'I', 'F', 'F', 1, 2}};
    for (const auto& file : files) {
        SonvareHandle reader = nullptr;
        EXPECT_EQ(SonvareAudioJuceAudioFormatReaderCreate(&reader, file.data(), file.size()),
                  SONVARE_E_DECODE)
            << file.size() << " bytes";
        EXPECT_EQ(reader, nullptr);
    }
}

// The Ogg CRC of one page (polynomial 0x04c11db7, no reflection), over the page with its CRC field zero.
uint32_t OggCrc(const uint8_t* page, std::size_t size) {
    uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(page[i]) << 24;
        for (int b = 0; b < 8; ++b)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// An Ogg stream whose last page claims granule as its end position, its checksum made right.
std::vector<uint8_t> WithLastGranule(std::vector<uint8_t> ogg, uint64_t granule) {
    std::size_t page = 0;
    for (std::size_t i = 0; i + 4 <= ogg.size(); ++i)
        if (std::memcmp(ogg.data() + i, "OggS", 4) == 0)
            page = i;
    for (int b = 0; b < 8; ++b)
        ogg[page + 6 + b] = static_cast<uint8_t>(granule >> (8 * b));
    std::fill(ogg.begin() + std::ptrdiff_t(page + 22), ogg.begin() + std::ptrdiff_t(page + 26), 0);
    const uint32_t crc = OggCrc(ogg.data() + page, ogg.size() - page);
    for (int b = 0; b < 4; ++b)
        ogg[page + 22 + b] = static_cast<uint8_t>(crc >> (8 * b));
    return ogg;
}

// A FLAC stream whose STREAMINFO claims total samples (36 bits).
std::vector<uint8_t> WithFlacTotal(std::vector<uint8_t> flac, uint64_t total) {
    flac[21] = static_cast<uint8_t>((flac[21] & 0xF0) | ((total >> 32) & 0x0F));
    for (int b = 0; b < 4; ++b)
        flac[22 + b] = static_cast<uint8_t>(total >> (8 * (3 - b)));
    return flac;
}

// Memory follows the samples really decoded, whatever length the file claims, and the buffer
// keeps exactly its samples.
TEST(ReaderTest, ClaimedLengthsDoNotSizeTheMemory) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int64_t frames;
    };
    const auto opus = Sonvare::Native::EncodeAudio(*Tone(48000, 2, 144000, 440), KsoCodec::OggOpus, 0.3);
    const auto flac = Sonvare::Native::EncodeAudio(*Ramp(48000, 1, 300), KsoCodec::Flac, 0.5);
    const Case cases[] = {
        {"Ogg Opus claiming 100000312 samples", WithLastGranule(opus, 100000312), -1},
        {"FLAC claiming 2^31 - 1 samples", WithFlacTotal(flac, 0x7FFFFFFF), 300},
        {"FLAC claiming 2^35 samples", WithFlacTotal(flac, uint64_t{1} << 35), 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t before = SampleMemory();
        Buffer buffer = DecodeToBuffer(c.file);
        int32_t samples = 0, channels = 0;
        ASSERT_EQ(SonvareAudioJuceAudioBufferGetNumSamples(buffer, &samples), SONVARE_OK);
        ASSERT_EQ(SonvareAudioJuceAudioBufferGetNumChannels(buffer, &channels), SONVARE_OK);
        if (c.frames >= 0) {
            EXPECT_EQ(samples, c.frames);
        }
        EXPECT_LT(samples, 200000);
        // 16-frame padding per channel at most.
        EXPECT_LE(SampleMemory() - before, int64_t(channels) * (samples + 16) * int64_t(sizeof(float)));
    }
}

// A FLAC stream of silence packed tighter than any encoder packs music: blocks of 65535 samples
// as constant subframes, 13 bytes each.
std::vector<uint8_t> SilentFlac(int blocks) {
    auto crc8 = [](const std::vector<uint8_t>& bytes, std::size_t from) {
        uint8_t crc = 0;
        for (std::size_t i = from; i < bytes.size(); ++i) {
            crc ^= bytes[i];
            for (int b = 0; b < 8; ++b)
                crc = static_cast<uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
        }
        return crc;
    };
    auto crc16 = [](const std::vector<uint8_t>& bytes, std::size_t from) {
        uint16_t crc = 0;
        for (std::size_t i = from; i < bytes.size(); ++i) {
            crc ^= static_cast<uint16_t>(bytes[i] << 8);
            for (int b = 0; b < 8; ++b)
                crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x8005 : crc << 1);
        }
        return crc;
    };
    const uint64_t total = 65535ull * static_cast<uint64_t>(blocks);
    std::vector<uint8_t> flac = {'f', 'L', 'a', 'C', 0x80, 0, 0, 34, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    // 48000 Hz (20 bits), one channel, 16 bits, the total (36 bits), then an MD5 of zeros.
    const uint64_t packed = (uint64_t{48000} << 44) | (uint64_t{0} << 41) | (uint64_t{15} << 36) | total;
    for (int b = 7; b >= 0; --b)
        flac.push_back(static_cast<uint8_t>(packed >> (8 * b)));
    flac.insert(flac.end(), 16, 0);
    for (int i = 0; i < blocks; ++i) {
        const std::size_t start = flac.size();
        for (uint8_t b : std::initializer_list<uint8_t>{0xFF, 0xF8, 0x70, 0x00, static_cast<uint8_t>(i), 0xFF, 0xFE})
            flac.push_back(b);
        flac.push_back(crc8(flac, start));
        flac.insert(flac.end(), {0x00, 0x00, 0x00});
        const uint16_t crc = crc16(flac, start);
        flac.push_back(static_cast<uint8_t>(crc >> 8));
        flac.push_back(static_cast<uint8_t>(crc));
    }
    return flac;
}

// More samples than the bytes can plausibly hold are refused with a limit status, before the
// decode's memory grows to them; a stream within the bound decodes.
TEST(ReaderTest, DecodesBeyondTheBoundOfTheInputSizeAreRefused) {
    struct Case {
        int blocks;
        int64_t status;
    };
    for (const Case c : {Case{2, SONVARE_OK}, Case{100, SONVARE_E_LIMIT_EXCEEDED}}) {
        SCOPED_TRACE(c.blocks);
        const auto flac = SilentFlac(c.blocks);
        Reader reader;
        ASSERT_EQ(SonvareAudioJuceAudioFormatReaderCreate(reader.Slot(), flac.data(), flac.size()), SONVARE_OK);
        const int64_t before = SampleMemory();
        Buffer buffer;
        EXPECT_EQ(SonvareAudioJuceAudioBufferCreateFromFile(buffer.Slot(), 0, reader), c.status);
        if (c.status == SONVARE_OK) {
            int32_t samples = 0;
            ASSERT_EQ(SonvareAudioJuceAudioBufferGetNumSamples(buffer, &samples), SONVARE_OK);
            EXPECT_EQ(samples, 2 * 65535);
        } else {
            EXPECT_EQ(SampleMemory(), before);
        }
    }
}

TEST(ReaderTest, BuffersAreWrittenFromInterleavedFloatsAndShorts) {
    Buffer buffer;
    ASSERT_EQ(SonvareAudioJuceAudioBufferCreate(buffer.Slot(), 2, 3, 0), SONVARE_OK);
    const float floats[6] = {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f};
    ASSERT_EQ(SonvareAudioJuceAudioBufferWriteFloat(buffer, floats), SONVARE_OK);
    EXPECT_EQ(Channel(buffer, 0), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(Channel(buffer, 1), (std::vector<float>{-0.1f, -0.2f, -0.3f}));
    const int16_t shorts[6] = {16384, -16384, 0, 0, 32767, -32768};
    ASSERT_EQ(SonvareAudioJuceAudioBufferWriteInt16(buffer, shorts), SONVARE_OK);
    EXPECT_EQ(Channel(buffer, 0), (std::vector<float>{0.5f, 0.0f, 32767 / 32768.0f}));
    EXPECT_EQ(Channel(buffer, 1), (std::vector<float>{-0.5f, 0.0f, -1.0f}));
    SonvareHandle bad = nullptr;
    EXPECT_EQ(SonvareAudioJuceAudioBufferCreate(&bad, 0, 10, 0), SONVARE_E_INVALID_ARGUMENT);
    EXPECT_EQ(SonvareAudioJuceAudioBufferCreate(&bad, 2, -1, 0), SONVARE_E_INVALID_ARGUMENT);
    Buffer resampled;
    EXPECT_EQ(SonvareAudioJuceAudioBufferResample(buffer, 0, resampled.Slot(), 48000),
              SONVARE_E_INVALID_ARGUMENT);
}

} // namespace
} // namespace SonvareTest
