// Format::I18nUtils: localisation helpers for free text, difficulty names and percentages.
#pragma once

#include <string>
#include <string_view>

namespace Format {

struct I18nUtils {
    // text, one of the game's own template texts, with its "{references}" localised. Never pass
    // outside text here: its braces would be read as references.
    static std::string Localize(std::string_view text);
    // The localised entry "noun.difficulties." + the name in lower case.
    static std::string GetDifficultyName(std::string_view difficulty);
    // fraction × 100 with two decimals, at least two integer digits, the current culture's
    // decimal separator and "%": 0.5 → "50.00%", 0.0123 → "01.23%". The hundredths are rounded
    // half to even in single precision; a negative fraction gets a leading "-".
    static std::string ToPercentString(float percent);
    // The fraction narrowed to single precision first.
    static std::string ToPercentString(double percent);
};

} // namespace Format
