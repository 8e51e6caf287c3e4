// Little-endian writers and whole-stream readers.
#include "src/Util/StreamExtension.h"

#include "src/Format/Utf8.h"

#include <bit>
#include <cstring>

namespace Util {

namespace {

// Writes numbers to a stream lowest byte first whatever the machine's own byte order, and reads
// whole streams back as bytes or text. The integer, bool and float writers all end in
// WriteLittleEndian, and WriteString sends its length through WriteInt before the bytes. On the
// reading side GetStringData takes everything from ReadFully and picks a decoder by the leading
// mark.
template <typename T> void WriteLittleEndian(std::ostream& stream, T value) {
    using U = std::make_unsigned_t<T>;
    // The unsigned copy makes the shifts bring in zeros: an int16 of -2 is 0xFFFE and goes out as
    // FE FF.
    auto bits = static_cast<U>(value);
    char bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = static_cast<char>(bits & 0xFF);
        bits = static_cast<U>(bits >> 8);
    }
    if (!stream.write(bytes, sizeof bytes))
        throw std::ios_base::failure("stream write failed");
}

void ThrowIfBad(const std::istream& stream) {
    // Only badbit counts as an error, because reaching the end of the stream sets failbit as well
    // as eofbit.
    if (stream.bad())
        throw std::ios_base::failure("stream read failed");
}

} // namespace

void StreamExtension::WriteBool(std::ostream& stream, bool value) {
    WriteLittleEndian<std::uint8_t>(stream, value ? 1 : 0);
}
void StreamExtension::WriteInt16(std::ostream& stream, std::int16_t value) {
    WriteLittleEndian(stream, value);
}
void StreamExtension::WriteInt(std::ostream& stream, std::int32_t value) {
    WriteLittleEndian(stream, value);
}
void StreamExtension::WriteInt64(std::ostream& stream, std::int64_t value) {
    WriteLittleEndian(stream, value);
}
void StreamExtension::WriteFloat(std::ostream& stream, float value) {
    WriteLittleEndian(stream, std::bit_cast<std::uint32_t>(value));
}
void StreamExtension::WriteString(std::ostream& stream, std::string_view value) {
    WriteInt(stream, static_cast<std::int32_t>(value.size()));
    if (!stream.write(value.data(), static_cast<std::streamsize>(value.size())))
        throw std::ios_base::failure("stream write failed");
}

std::string StreamExtension::GetStringData(std::istream& stream) {
    const auto bytes = StreamUtils::ReadFully(stream);
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto startsWith = [&](std::string_view mark) { return all.substr(0, mark.size()) == mark; };
    using namespace std::string_view_literals;
    if (startsWith("\xEF\xBB\xBF"sv))
        return Format::Utf8::Sanitize(all.substr(3));
    // This has to come before the UTF-16 test, since FF FE is also the start of this mark. The sv
    // suffix keeps the zero bytes in the literal's length.
    if (startsWith("\xFF\xFE\x00\x00"sv))
        return Format::Utf8::FromUtf32(all.substr(4), false);
    if (startsWith("\x00\x00\xFE\xFF"sv))
        return Format::Utf8::FromUtf32(all.substr(4), true);
    if (startsWith("\xFF\xFE"sv))
        return Format::Utf8::FromUtf16(all.substr(2), false);
    if (startsWith("\xFE\xFF"sv))
        return Format::Utf8::FromUtf16(all.substr(2), true);
    return Format::Utf8::Sanitize(all);
}

std::vector<std::uint8_t> StreamUtils::ReadFully(std::istream& stream) {
    std::vector<std::uint8_t> buffer;
    char chunk[16384];
    while (true) {
        stream.read(chunk, sizeof chunk);
        const auto got = static_cast<std::size_t>(stream.gcount());
        ThrowIfBad(stream);
        // A short last chunk is still appended, and the read after it gets nothing: 20000 bytes
        // arrive as 16384, 3616 and 0.
        if (got == 0)
            break;
        buffer.insert(buffer.end(), chunk, chunk + got);
    }
    return buffer;
}

} // namespace Util
