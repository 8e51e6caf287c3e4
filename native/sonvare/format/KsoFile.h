// Sonvare::Native::KsoHeader: the header of the KSO song container, read and written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Sonvare::Native {

// The codec of a KSO payload: the header must name one of the five, and the payload must be of it.
enum class KsoCodec : uint16_t { Unknown = 0, OggOpus = 1, OggVorbis = 2, Flac = 3, Wav = 4, Mp3 = 5 };

std::string_view ToString(KsoCodec codec);

// The fixed header in front of a KSO payload: little-endian fields, 48 bytes in version 1.
struct KsoHeader {
    static constexpr uint8_t Magic[4] = {'K', 'S', 'O', 0x1A};
    static constexpr uint16_t CurrentVersion = 1;
    static constexpr uint16_t Size = 48;

    uint16_t version = CurrentVersion;
    // Bytes from the start of the file to the payload; later versions may grow the header.
    uint16_t headerSize = Size;
    // Rate and channels of the decoded payload.
    uint32_t sampleRate = 0;
    uint16_t channels = 0;
    KsoCodec codec = KsoCodec::Unknown;
    // Samples per channel of the whole song.
    uint64_t length = 0;
    // The preview segment in samples; a length of 0 makes the whole song the preview.
    uint64_t previewStart = 0;
    uint64_t previewLength = 0;
    // Bytes of the encoded payload that follows the header.
    uint64_t payloadSize = 0;

    // The preview segment with the whole-song rule applied.
    uint64_t EffectivePreviewLength() const {
        return previewLength == 0 ? length - previewStart : previewLength;
    }
};

// Reads and checks the header of a KSO file; raises SONVARE_E_DECODE naming what is wrong (size,
// magic, version, rate, channels, codec, preview range, payload size).
KsoHeader ParseKsoHeader(std::span<const uint8_t> file);

// True when libsndfile's format word of a payload is the codec's: Ogg Opus, Ogg Vorbis, FLAC, WAV
// (integer or float samples) or MPEG layer III.
bool PayloadIsOf(KsoCodec codec, int sndfileFormat);

// The header's 48 bytes.
std::vector<uint8_t> WriteKsoHeader(const KsoHeader& header);

} // namespace Sonvare::Native
