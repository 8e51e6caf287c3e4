// Util::StreamExtension and Util::StreamUtils: little-endian value writers, length-prefixed
// strings and whole-stream readers over standard byte streams.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Util {

// Each write goes straight to the stream (nothing is buffered here); a failing stream throws
// std::ios_base::failure.
struct StreamExtension {
    // 1 for true, 0 for false.
    static void WriteBool(std::ostream& stream, bool value);
    static void WriteInt16(std::ostream& stream, std::int16_t value);
    static void WriteInt(std::ostream& stream, std::int32_t value);
    static void WriteInt64(std::ostream& stream, std::int64_t value);
    // The IEEE 754 single-precision bits, little-endian.
    static void WriteFloat(std::ostream& stream, float value);
    // The UTF-8 byte count as by WriteInt, then the bytes, no terminator.
    static void WriteString(std::ostream& stream, std::string_view value);
    // The rest of the stream as UTF-8 text. A leading byte-order mark (UTF-8, UTF-16 or UTF-32,
    // either byte order) chooses the encoding and is dropped; ill-formed bytes become U+FFFD.
    static std::string GetStringData(std::istream& stream);
};

struct StreamUtils {
    // Every remaining byte of the stream, read in chunks of at most 16384 bytes.
    static std::vector<std::uint8_t> ReadFully(std::istream& stream);
};

} // namespace Util
