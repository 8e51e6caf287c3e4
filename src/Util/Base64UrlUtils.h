// Util::Base64UrlUtils: the URL-safe Base64 alphabet without padding (RFC 4648 section 5).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Util {

struct Base64UrlUtils {
    // Base64 with "-" for "+" and "_" for "/", without "=" padding.
    static std::string Encode(std::span<const std::uint8_t> bytes);
    static std::string Encode(std::string_view bytes);
    // The decoded bytes read as UTF-8 text (ill-formed sequences become U+FFFD). Accepts the
    // URL-safe and the standard alphabet, padded or not; throws Common::Util::FormatException
    // for text that is not Base64 (a length of 4n + 1, stray characters).
    static std::string Decode(std::string_view text);
    // The decoded bytes as they are; failures as Decode.
    static std::string DecodeBytes(std::string_view text);
};

} // namespace Util
