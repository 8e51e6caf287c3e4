// Free-text localisation, difficulty names and percentage texts.
#include "src/Format/I18nUtils.h"

#include "src/Format/CultureInfo.h"
#include "src/Format/FloatUtils.h"
#include "src/Format/Localizer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace Format {

std::string I18nUtils::Localize(std::string_view text) {
    return Localizer::RenderTemplate(text);
}

// The key is assembled by appending the lowered name to the prefix, and what comes back for an
// unknown difficulty is up to Localizer::Get.
std::string I18nUtils::GetDifficultyName(std::string_view difficulty) {
    std::string key = "noun.difficulties.";
    // Only ASCII A to Z are lowered, so the key doesn't depend on the process locale; other bytes
    // pass through.
    for (char c : difficulty)
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return Localizer::Get(key);
}

// Works in whole hundredths of a percent: 0.0123 becomes 123, which splits into 1 and 23 and gives
// "01.23%".
std::string I18nUtils::ToPercentString(float percent) {
    const float scaled = percent * 10000.0f;
    // Not a number fails the range test below and ends up as 0, giving "00.00%".
    double rounded = FloatUtils::RoundHalfEven(static_cast<double>(scaled));
    // Keep the conversion defined for values no accuracy or progress can have.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        rounded = rounded > 0.0 ? 2147483647.0 : (rounded < 0.0 ? -2147483648.0 : 0.0);
    const auto n = static_cast<std::int32_t>(rounded);
    // Widened before taking the magnitude, since -2147483648 has no positive 32-bit counterpart.
    const std::int64_t magnitude = std::llabs(static_cast<long long>(n));
    const std::int64_t whole = magnitude / 100;
    const std::int64_t hundredths = magnitude % 100;
    // The sign comes from the rounded count, so a tiny negative that rounds to zero shows none.
    std::string text = n < 0 ? "-" : "";
    text += (magnitude < 1000 ? "0" : "") + std::to_string(whole);
    text += CultureInfo::Current().NumberDecimalSeparator();
    text += (hundredths < 10 ? "0" : "") + std::to_string(hundredths);
    text += "%";
    return text;
}

std::string I18nUtils::ToPercentString(double percent) {
    return ToPercentString(static_cast<float>(percent));
}

} // namespace Format
