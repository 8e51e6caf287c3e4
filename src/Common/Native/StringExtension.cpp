// Terminated UTF-8 byte buffers for native calls.
#include "src/Common/Native/StringExtension.h"

namespace Common::Native {

std::vector<char> StringExtension::CStr(std::string_view text) {
    std::vector<char> bytes;
    bytes.reserve(text.size() + 1);
    bytes.assign(text.begin(), text.end());
    bytes.push_back('\0');
    return bytes;
}

} // namespace Common::Native
