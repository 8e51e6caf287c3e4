// Common::Native::StringExtension: text in the byte form that native entry points take.
#pragma once

#include <string_view>
#include <vector>

namespace Common::Native {

// Conversions of text for native calls.
struct StringExtension {
    // The UTF-8 bytes of text followed by one 0 byte; never empty, so data() is always a valid
    // terminated string. The bytes are copied as they are.
    static std::vector<char> CStr(std::string_view text);
};

} // namespace Common::Native
