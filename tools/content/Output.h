// Tools::Content output: writing the pack's files, and the small encoders they need (WAV, Ogg fix-up).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Sonvare::Native {
class AudioData;
}

namespace Tools::Content {

// Writes bytes to root/path, creating folders; the file is replaced only when its bytes change, so
// that file times stay put across identical runs.
void WriteIfChanged(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
void WriteIfChanged(const std::filesystem::path& file, const std::string& text);

// 16-bit PCM WAV bytes of samples (clipped to −1…1, rounded to nearest).
std::vector<std::uint8_t> EncodeWav16(const Sonvare::Native::AudioData& audio);

// Gives every Ogg page in bytes (from offset on) the stream serial number serial and recomputes the
// page checksums, so that an encoder's random serial does not make two runs differ.
void FixOggSerial(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t serial);

} // namespace Tools::Content
