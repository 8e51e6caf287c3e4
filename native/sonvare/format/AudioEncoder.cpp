// Writing audio files into memory with libsndfile, and assembling KSO files.
#include "native/sonvare/format/AudioEncoder.h"

#include "native/sonvare/core/Boundary.h"
#include "native/sonvare/format/MemoryAudioFile.h"
#include "native/sonvare/format/Resampler.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace Sonvare::Native {

namespace {

// Encodes planar float samples through libsndfile into a byte vector and wraps such a file in a
// KSO header. EncodeAudio hands libsndfile five callbacks that share one Sink, whose position
// moves with every read, write and seek, so the library can go back and patch headers it wrote
// earlier. BuildKso converts the rate where Opus needs it, encodes, then reopens the payload with
// MemoryAudioFile and fills the header from what the decoder reports. The bytes are complete only
// once sf_close has returned.
struct Sink {
    std::vector<uint8_t> bytes;
    sf_count_t position = 0;
};

sf_count_t SinkLength(void* user) {
    return static_cast<sf_count_t>(static_cast<Sink*>(user)->bytes.size());
}

// Moves the position without touching the bytes. A target past the end is accepted, and a later
// write fills the gap with zeros; a negative target returns -1 and leaves the position alone.
sf_count_t SinkSeek(sf_count_t offset, int whence, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    sf_count_t base = whence == SEEK_CUR ? sink.position : whence == SEEK_END ? SinkLength(user) : 0;
    if (base + offset < 0)
        return -1;
    sink.position = base + offset;
    return sink.position;
}

sf_count_t SinkRead(void* destination, sf_count_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    // The position may lie past the end after a seek, so the difference is held at 0 and the read
    // returns no bytes.
    const sf_count_t available = std::max<sf_count_t>(0, SinkLength(user) - sink.position);
    const sf_count_t n = std::min(count, available);
    if (n > 0)
        std::memcpy(destination, sink.bytes.data() + sink.position, static_cast<std::size_t>(n));
    sink.position += n;
    return n;
}

// Overwrites in place and grows the vector only when the write runs past its end. With 44 bytes
// stored, 4 bytes written at position 4 leave the size at 44; 10 bytes written at position 50 make
// it 60, with zeros in bytes 44 to 49.
sf_count_t SinkWrite(const void* source, sf_count_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    const auto end = static_cast<std::size_t>(sink.position + count);
    if (end > sink.bytes.size())
        sink.bytes.resize(end);
    std::memcpy(sink.bytes.data() + sink.position, source, static_cast<std::size_t>(count));
    sink.position += count;
    return count;
}

sf_count_t SinkTell(void* user) {
    return static_cast<Sink*>(user)->position;
}

// WAV keeps the samples as floats and FLAC stores 24-bit integers. Unknown and values outside the
// enum both end at the Fail below the switch.
int FormatOf(KsoCodec codec) {
    switch (codec) {
    case KsoCodec::OggOpus:
        return SF_FORMAT_OGG | SF_FORMAT_OPUS;
    case KsoCodec::OggVorbis:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case KsoCodec::Flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    case KsoCodec::Wav:
        return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case KsoCodec::Mp3:
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    case KsoCodec::Unknown:
        break;
    }
    Fail(SONVARE_E_INVALID_ARGUMENT, "unknown codec");
}

bool IsOpusRate(double rate) {
    return rate == 8000 || rate == 12000 || rate == 16000 || rate == 24000 || rate == 48000;
}

} // namespace

std::vector<uint8_t> EncodeAudio(const AudioData& samples, KsoCodec codec, double quality) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(samples.SampleRate());
    info.channels = samples.Channels();
    info.format = FormatOf(codec);
    if (codec == KsoCodec::OggOpus && !IsOpusRate(samples.SampleRate()))
        Fail(SONVARE_E_INVALID_ARGUMENT, "Ogg Opus takes 8, 12, 16, 24 or 48 kHz");
    if (sf_format_check(&info) == 0)
        Fail(SONVARE_E_INVALID_ARGUMENT, "libsndfile cannot write this codec at this rate and channel count");
    // libsndfile keeps the address of this local until sf_close, so every path after a successful
    // open closes the file before leaving.
    Sink sink;
    SF_VIRTUAL_IO io{SinkLength, SinkSeek, SinkRead, SinkWrite, SinkTell};
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
    if (file == nullptr)
        Fail(SONVARE_E_FAILURE, std::string("cannot start encoding: ") + sf_strerror(nullptr));
    // The level must be set before the first samples are written. Quality 0.3 becomes level 0.7;
    // quality has no effect on FLAC and WAV.
    if (codec == KsoCodec::OggOpus || codec == KsoCodec::OggVorbis || codec == KsoCodec::Mp3) {
        // libsndfile's level runs the other way: 0 is the best quality.
        double level = std::clamp(1.0 - quality, 0.0, 1.0);
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level));
    }
    const int channels = samples.Channels();
    constexpr int64_t Chunk = 8192;
    std::vector<float> interleaved(static_cast<std::size_t>(Chunk * channels));
    // 20000 frames go out as 8192, 8192 and 3616; the last pass uses only the front of the buffer.
    for (int64_t start = 0; start < samples.Frames(); start += Chunk) {
        const int64_t n = std::min(Chunk, samples.Frames() - start);
        for (int c = 0; c < channels; ++c) {
            const float* in = samples.Channel(c) + start;
            for (int64_t i = 0; i < n; ++i)
                interleaved[static_cast<std::size_t>(i * channels + c)] = in[i];
        }
        if (sf_writef_float(file, interleaved.data(), n) != n) {
            // The error text is copied before sf_close, because the handle it is asked from is
            // gone afterwards.
            const std::string why = sf_strerror(file);
            sf_close(file);
            Fail(SONVARE_E_FAILURE, "encoding failed: " + why);
        }
    }
    // Closing flushes the codec's last data through the callbacks, so it must precede the move of
    // the bytes.
    sf_close(file);
    return std::move(sink.bytes);
}

std::vector<uint8_t> BuildKso(const AudioData& song, KsoCodec codec, uint64_t previewStart,
                              uint64_t previewLength, double quality) {
    // Owns the resampled song for as long as source points to it.
    std::shared_ptr<AudioData> converted;
    const AudioData* source = &song;
    if (codec == KsoCodec::OggOpus && !IsOpusRate(song.SampleRate())) {
        converted = Resample(song, song.SampleRate(), 48000);
        source = converted.get();
        // Preview positions follow the song to its new rate.
        previewStart = static_cast<uint64_t>(static_cast<double>(previewStart) * 48000 / song.SampleRate());
        // At 44100 Hz a position of 441000 becomes 480000. A length of 0 stays 0 and still means
        // the whole song.
        previewLength = static_cast<uint64_t>(static_cast<double>(previewLength) * 48000 / song.SampleRate());
    }
    auto payload = std::make_shared<std::vector<uint8_t>>(EncodeAudio(*source, codec, quality));
    MemoryAudioFile check(payload, 0, payload->size());
    KsoHeader header;
    header.sampleRate = static_cast<uint32_t>(check.Info().sampleRate);
    header.channels = static_cast<uint16_t>(check.Info().channels);
    header.codec = codec;
    // An unknown frame count is reported as -1; it becomes 0 here instead of wrapping to a huge
    // unsigned number.
    header.length = static_cast<uint64_t>(std::max<int64_t>(0, check.Info().frames));
    // The start is limited first so that the subtraction for the length cannot wrap. With length
    // 1000, a preview of 300 from 900 is cut to 100, which ParseKsoHeader accepts.
    header.previewStart = std::min(previewStart, header.length);
    header.previewLength = std::min(previewLength, header.length - header.previewStart);
    header.payloadSize = payload->size();
    std::vector<uint8_t> file = WriteKsoHeader(header);
    file.insert(file.end(), payload->begin(), payload->end());
    return file;
}

} // namespace Sonvare::Native
