// Format::Utf8: reading UTF-8 code points and turning bytes of other encodings into valid UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Format::Utf8 {

// The code point at text[i], advancing i past it. A byte that does not start a well-formed
// sequence (overlong forms, surrogates and values above U+10FFFF included) reads as U+FFFD and
// advances by one byte. i must be below text.size().
std::uint32_t NextCodePoint(std::string_view text, std::size_t& i);
// Appends code point cp as UTF-8.
void Append(std::string& out, std::uint32_t cp);
// bytes as UTF-8 with every ill-formed sequence replaced by U+FFFD.
std::string Sanitize(std::string_view bytes);
// UTF-16 bytes (little- or big-endian) as UTF-8; unpaired surrogates and a trailing odd byte
// become U+FFFD.
std::string FromUtf16(std::string_view bytes, bool bigEndian);
// UTF-32 bytes as UTF-8; values that are not scalar values become U+FFFD.
std::string FromUtf32(std::string_view bytes, bool bigEndian);

} // namespace Format::Utf8
