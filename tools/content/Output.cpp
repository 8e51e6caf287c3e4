// File writing and the pack's two small encoders.
#include "tools/content/Output.h"

#include "native/sonvare/core/AudioData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Tools::Content {

// Writes files and prepares audio bytes in memory. Both writers end in this byte version, which
// returns early when the old file already matches; otherwise it fills a .part file beside the
// target and renames it over, so a write error caught here leaves the old file as it was. The
// inner scopes close each stream before the next step touches its file. The WAV encoder and the
// Ogg fix-up do no file access and do not depend on each other.
void WriteIfChanged(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            const std::vector<std::uint8_t> old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (old == bytes)
                return;
        }
    }
    std::filesystem::create_directories(file.parent_path());
    const auto temp = file.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + temp);
    }
    std::filesystem::rename(temp, file);
}

void WriteIfChanged(const std::filesystem::path& file, const std::string& text) {
    WriteIfChanged(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

namespace {

// Appends the lowest bytes of v, low byte first: 0x1234 with bytes = 2 gives 34 12. bytes may be
// at most 4, the width of v.
void Put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Ogg's checksum takes the high bit first, starts at 0 and has no final inversion, so zlib's crc32
// cannot stand in for it.
std::uint32_t OggCrc(const std::uint8_t* data, std::size_t size) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
    return crc;
}

} // namespace

std::vector<std::uint8_t> EncodeWav16(const Sonvare::Native::AudioData& audio) {
    const auto channels = static_cast<std::uint32_t>(audio.Channels());
    const auto frames = static_cast<std::uint32_t>(audio.Frames());
    const auto rate = static_cast<std::uint32_t>(audio.SampleRate());
    const std::uint32_t dataBytes = frames * channels * 2;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    const auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: one second of 48 kHz stereo has 192000 data
    // bytes and gives 192036 here.
    Put(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * channels * 2, 4);
    Put(out, channels * 2, 2);
    Put(out, 16, 2);
    tag("data");
    Put(out, dataBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        for (std::uint32_t c = 0; c < channels; ++c) {
            const float v = std::clamp(audio.Channel(static_cast<int>(c))[i], -1.0f, 1.0f);
            // Scaling by 32767 keeps +1 within 16 bits, and −1 becomes −32767. The cast to
            // uint16_t keeps the sample's two's-complement bits.
            Put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0f))), 2);
        }
    return out;
}

void FixOggSerial(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t serial) {
    std::size_t at = offset;
    // offset must fall on a page start; 27 bytes is the fixed part of a page header, so the
    // segment count at byte 26 is readable.
    while (at + 27 <= bytes.size()) {
        if (std::memcmp(&bytes[at], "OggS", 4) != 0)
            throw std::runtime_error("not an Ogg page at byte " + std::to_string(at));
        const std::size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size())
            throw std::runtime_error("truncated Ogg page");
        // The segment table gives the body's length: entries 255, 255 and 10 make 520 bytes, so
        // the page takes 27 + 3 + 520 = 550.
        std::size_t body = 0;
        for (std::size_t s = 0; s < segments; ++s)
            body += bytes[at + 27 + s];
        const std::size_t size = 27 + segments + body;
        // Checked before this page is touched, though earlier pages are already rewritten if it
        // throws.
        if (at + size > bytes.size())
            throw std::runtime_error("truncated Ogg page");
        // Sets the serial at bytes 14 to 17 and clears the checksum at 22 to 25, which has to be
        // zero while the CRC is computed.
        for (int i = 0; i < 4; ++i) {
            bytes[at + 14 + i] = static_cast<std::uint8_t>(serial >> (8 * i));
            bytes[at + 22 + i] = 0;
        }
        const std::uint32_t crc = OggCrc(&bytes[at], size);
        for (int i = 0; i < 4; ++i)
            bytes[at + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        at += size;
    }
}

} // namespace Tools::Content
