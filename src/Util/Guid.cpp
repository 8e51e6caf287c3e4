// Version-4 identifiers from OpenSSL's random source.
#include "src/Util/Guid.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace Util {

// Draws sixteen random bytes, stamps the version and variant bits over them and writes them as 36
// characters.
std::string Guid::NewGuid() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("no random bytes for a new identifier");
    // The high half becomes 4 and the low half stays random: 0xAB turns into 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    // The top two bits become 10, so 0xFF turns into 0xBF.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += Hex[bytes[i] >> 4];
        text += Hex[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace Util
