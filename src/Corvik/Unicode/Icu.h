// Corvik::Unicode: ICU data loading, case mapping and the transliteration direction.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Corvik::Unicode {

// Direction of a transliteration.
enum class UTransDirection : std::int32_t { UTRANS_FORWARD = 0, UTRANS_REVERSE = 1 };

// Loading of ICU's data, once at start-up before any text service. The system ICU has its data
// built in, so both calls also succeed without a data file.
struct Icu {
    // Loads the data file at path (the built-in data serves when there is none); throws
    // std::runtime_error "Failed to load ICU from {path}".
    static void LoadIcuFronPath(const std::string& path);
    // Loads data from memory (copied by the native side); throws "Failed to load ICU from memory".
    static void LoadIcuFronMemory(const std::vector<std::uint8_t>& dat);
};

// Locale-aware case mapping.
struct UnicodeUtil {
    static std::string IcuToLower(std::string_view data, std::string_view locale);
    static std::string IcuToUpper(std::string_view data, std::string_view locale);
};

} // namespace Corvik::Unicode
