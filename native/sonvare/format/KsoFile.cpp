// Reading, checking and writing the KSO header.
#include "native/sonvare/format/KsoFile.h"

#include "native/sonvare/api/SonvareBase.h"
#include "native/sonvare/core/Boundary.h"

#include <sndfile.h>

#include <cstring>

namespace Sonvare::Native {

namespace {

// Converts the 48-byte KSO header between bytes and KsoHeader, and matches a header's codec
// against libsndfile's format word. ReadLe and WriteLe move each field byte by byte, so the result
// does not depend on the machine's byte order; neither checks bounds, so the bytes must already be
// there. ParseKsoHeader therefore tests size and signature before it reads a field, and its later
// range checks lean on the earlier ones. WriteKsoHeader uses the same offsets, and a change to one
// side must be made on the other.
template <typename T> T ReadLe(std::span<const uint8_t> bytes, std::size_t offset) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value = static_cast<T>(value | (static_cast<T>(bytes[offset + i]) << (8 * i)));
    return value;
}

// Stores the lowest byte first: 48000 as a uint32_t is 0x0000BB80 and becomes 80 BB 00 00. The
// vector must already reach offset + sizeof(T).
template <typename T> void WriteLe(std::vector<uint8_t>& bytes, std::size_t offset, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[offset + i] = static_cast<uint8_t>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFFu);
}

// Gives each parse failure the same error code and prefix. It does not return, so the checks in
// ParseKsoHeader need no else branch.
[[noreturn]] void Bad(const std::string& why) {
    Fail(SONVARE_E_DECODE, "bad KSO file: " + why);
}

} // namespace

// The views refer to string literals and stay valid for the whole run. A value outside the enum
// also gives "unknown".
std::string_view ToString(KsoCodec codec) {
    switch (codec) {
    case KsoCodec::OggOpus:
        return "Ogg Opus";
    case KsoCodec::OggVorbis:
        return "Ogg Vorbis";
    case KsoCodec::Flac:
        return "FLAC";
    case KsoCodec::Wav:
        return "WAV";
    case KsoCodec::Mp3:
        return "MP3";
    case KsoCodec::Unknown:
        break;
    }
    return "unknown";
}

KsoHeader ParseKsoHeader(std::span<const uint8_t> file) {
    if (file.size() < KsoHeader::Size)
        Bad("shorter than its header");
    if (std::memcmp(file.data(), KsoHeader::Magic, sizeof(KsoHeader::Magic)) != 0)
        Bad("no KSO signature");
    KsoHeader header;
    header.version = ReadLe<uint16_t>(file, 4);
    header.headerSize = ReadLe<uint16_t>(file, 6);
    header.sampleRate = ReadLe<uint32_t>(file, 8);
    header.channels = ReadLe<uint16_t>(file, 12);
    // The cast accepts any 16-bit number, so the field may hold a value with no enumerator until
    // the codec check below.
    header.codec = static_cast<KsoCodec>(ReadLe<uint16_t>(file, 14));
    header.length = ReadLe<uint64_t>(file, 16);
    header.previewStart = ReadLe<uint64_t>(file, 24);
    header.previewLength = ReadLe<uint64_t>(file, 32);
    header.payloadSize = ReadLe<uint64_t>(file, 40);
    if (header.version == 0 || header.version > KsoHeader::CurrentVersion)
        Bad("version " + std::to_string(header.version) + " is not one this library reads");
    // A header larger than 48 bytes passes and its extra bytes are not read. The upper limit also
    // keeps file.size() - headerSize from wrapping in the payload check.
    if (header.headerSize < KsoHeader::Size || header.headerSize > file.size())
        Bad("header size " + std::to_string(header.headerSize) + " out of range");
    if (header.sampleRate == 0 || header.sampleRate > 768000)
        Bad("sample rate " + std::to_string(header.sampleRate) + " out of range");
    if (header.channels == 0 || header.channels > 64)
        Bad("channel count " + std::to_string(header.channels) + " out of range");
    if (header.codec != KsoCodec::OggOpus && header.codec != KsoCodec::OggVorbis && header.codec != KsoCodec::Flac &&
        header.codec != KsoCodec::Wav && header.codec != KsoCodec::Mp3)
        Bad("codec " + std::to_string(static_cast<unsigned>(header.codec)) +
            " is none of Ogg Opus, Ogg Vorbis, FLAC, WAV, MP3");
    if (header.length > static_cast<uint64_t>(INT32_MAX))
        Bad("song longer than 2^31 - 1 samples");
    // Comparing with the remaining length avoids start + length, which could overflow 64 bits. For
    // a song of 1000 samples and a start of 900, a preview length of 100 passes and 101 is
    // refused; a start of 1000 passes only with length 0.
    if (header.previewStart > header.length || header.previewLength > header.length - header.previewStart)
        Bad("preview outside the song");
    // Bytes after the payload are tolerated: a 1048-byte file with a 48-byte header may name a
    // payload of 1 to 1000 bytes.
    if (header.payloadSize == 0 || header.payloadSize > file.size() - header.headerSize)
        Bad("payload size " + std::to_string(header.payloadSize) + " does not fit the file");
    return header;
}

// The masks split the word into container and sample encoding and drop the endianness bits, which
// take no part in the match.
bool PayloadIsOf(KsoCodec codec, int sndfileFormat) {
    const int major = sndfileFormat & SF_FORMAT_TYPEMASK;
    const int sub = sndfileFormat & SF_FORMAT_SUBMASK;
    switch (codec) {
    case KsoCodec::OggOpus:
        return major == SF_FORMAT_OGG && sub == SF_FORMAT_OPUS;
    case KsoCodec::OggVorbis:
        return major == SF_FORMAT_OGG && sub == SF_FORMAT_VORBIS;
    case KsoCodec::Flac:
        // Any subtype will do, since FLAC's subtype only tells the bit depth.
        return major == SF_FORMAT_FLAC;
    case KsoCodec::Wav:
        // Both the plain and the extensible WAV header count, but compressed encodings inside WAV,
        // such as ADPCM, do not.
        return (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX) &&
               (sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_16 || sub == SF_FORMAT_PCM_24 ||
                sub == SF_FORMAT_PCM_32 || sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE);
    case KsoCodec::Mp3:
        return major == SF_FORMAT_MPEG && sub == SF_FORMAT_MPEG_LAYER_III;
    case KsoCodec::Unknown:
        break;
    }
    return false;
}

std::vector<uint8_t> WriteKsoHeader(const KsoHeader& header) {
    std::vector<uint8_t> bytes(KsoHeader::Size, 0);
    std::memcpy(bytes.data(), KsoHeader::Magic, sizeof(KsoHeader::Magic));
    WriteLe<uint16_t>(bytes, 4, header.version);
    // Writes the constant and ignores header.headerSize, because the vector built here is exactly
    // that long and the payload is appended straight after it. The other values are written as
    // given, without checks.
    WriteLe<uint16_t>(bytes, 6, KsoHeader::Size);
    WriteLe<uint32_t>(bytes, 8, header.sampleRate);
    WriteLe<uint16_t>(bytes, 12, header.channels);
    WriteLe<uint16_t>(bytes, 14, static_cast<uint16_t>(header.codec));
    WriteLe<uint64_t>(bytes, 16, header.length);
    WriteLe<uint64_t>(bytes, 24, header.previewStart);
    WriteLe<uint64_t>(bytes, 32, header.previewLength);
    WriteLe<uint64_t>(bytes, 40, header.payloadSize);
    return bytes;
}

} // namespace Sonvare::Native
