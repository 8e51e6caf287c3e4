// Util::Sha1Utils and Util::Sha256Utils: lower-case hexadecimal digests of bytes and files.
#pragma once

#include "engine/tasks/Task.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <span>
#include <string>
#include <string_view>

namespace Util {

// SHA-1 (FIPS 180-4) digests as 40 lower-case hexadecimal digits; comparisons are exact, so an
// expected digest in upper case never matches. Any thread.
struct Sha1Utils {
    static std::string ComputeSHA1(std::span<const std::uint8_t> bytes);
    static std::string ComputeSHA1(std::string_view bytes);
    // Reads stream from its current position to its end.
    static std::string ComputeSHA1(std::istream& stream);
    static bool VerifyBytesSha1(std::span<const std::uint8_t> bytes, std::string_view expectedSha1);
    // Throws std::filesystem::filesystem_error when the file cannot be opened or read.
    static bool VerifyFileSha1(const std::filesystem::path& path, std::string_view expectedSha1);
    // The file is read and digested before the task is returned.
    static Engine::Task<bool> VerifyFileSha1Async(std::filesystem::path path, std::string expectedSha1);
};

// SHA-256 digests as 64 lower-case hexadecimal digits, otherwise as Sha1Utils.
struct Sha256Utils {
    static std::string ComputeSHA256(std::span<const std::uint8_t> bytes);
    static std::string ComputeSHA256(std::string_view bytes);
    static std::string ComputeSHA256(std::istream& stream);
    static bool VerifyBytesSha256(std::span<const std::uint8_t> bytes, std::string_view expectedSha256);
    static bool VerifyFileSha256(const std::filesystem::path& path, std::string_view expectedSha256);
    static Engine::Task<bool> VerifyFileSha256Async(std::filesystem::path path, std::string expectedSha256);
};

} // namespace Util
