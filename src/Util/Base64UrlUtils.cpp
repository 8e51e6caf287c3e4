// URL-safe Base64 over OpenSSL's block coder.
#include "src/Util/Base64UrlUtils.h"

#include "src/Common/Util/FormatException.h"
#include "src/Format/Utf8.h"

#include <openssl/evp.h>

namespace Util {

// Converts between bytes and URL-safe Base64 by leaving the standard alphabet to OpenSSL and
// swapping two characters on the way. Encoding cuts the padding off afterwards; decoding puts it
// back first, because the block decoder works on whole groups of four. DecodeBytes makes all the
// checks, and Decode only passes its result through the UTF-8 cleaner.
std::string Base64UrlUtils::Encode(std::span<const std::uint8_t> bytes) {
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends: 5 bytes need 8 + 1. The returned count leaves the NUL out, so the
    // resize below drops it.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    if (const auto pad = text.find('='); pad != std::string::npos)
        text.resize(pad);
    return text;
}

std::string Base64UrlUtils::Encode(std::string_view bytes) {
    return Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string Base64UrlUtils::DecodeBytes(std::string_view text) {
    std::string standard(text);
    for (char& c : standard) {
        if (c == '_')
            c = '/';
        else if (c == '-')
            c = '+';
    }
    // A length of 4n + 1 gets three signs here, which the padding check below then rejects.
    while (standard.size() % 4 != 0)
        standard += '=';
    std::size_t padding = 0;
    for (std::size_t i = standard.size(); i > 0 && standard[i - 1] == '='; --i)
        ++padding;
    // "=" belongs only at the end, at most twice.
    const bool misplacedPadding = standard.find('=') < standard.size() - padding;
    if (padding > 2 || misplacedPadding)
        throw Common::Util::FormatException("The input is not a valid Base-64 string.");
    std::string bytes(standard.size() / 4 * 3, '\0');
    const int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                        reinterpret_cast<const unsigned char*>(standard.data()),
                                        static_cast<int>(standard.size()));
    if (decoded < 0)
        throw Common::Util::FormatException("The input is not a valid Base-64 string.");
    // EVP_DecodeBlock counts padding as zero bytes: "QQ" becomes "QQ==", decodes to 3 bytes, and
    // taking off 2 leaves the single real one.
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return bytes;
}

std::string Base64UrlUtils::Decode(std::string_view text) {
    return Format::Utf8::Sanitize(DecodeBytes(text));
}

} // namespace Util
