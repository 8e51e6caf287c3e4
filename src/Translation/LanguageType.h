// Translation::LanguageType: the languages the game speaks, by their fixed values.
#pragma once

#include <cstdint>
#include <string_view>

namespace Translation {

enum class LanguageType : std::int32_t {
    NotDefined = -1,
    English = 0,
    ChineseSimplified = 11,
    ChineseTraditionalTW = 12,
    YueTraditionalMO = 13,
    Japanese = 20,
    Russian = 30,
    Korean = 40,
    Vietnamese = 50,
    Spanish = 60,
    French = 70,
};

// The value's name ("ChineseSimplified").
std::string_view ToString(LanguageType language);

struct LanguageTypeExtension {
    // True exactly for the three Chinese languages (values 11 to 13).
    static bool IsChinese(LanguageType language) {
        const auto v = static_cast<std::int32_t>(language);
        return v >= 11 && v <= 13;
    }
};

} // namespace Translation
