// The colour text grammar: decimal and hexadecimal packed colours and the Oklab function forms.
#include "src/Common/Colors/ColorUtils.h"

#include "src/Common/Colors/Constance.h"
#include "src/Common/Colors/Oklch.h"
#include "src/Common/Colors/Tools.h"
#include "src/Common/Util/InvariantNumber.h"
#include "src/Common/Util/WhiteSpace.h"

#include <string>

namespace Common::Colors {

// Turns colour texts and packed 32-bit values into float colours. ParseColor tries a decimal
// number, then hexadecimal, then the two function forms; decimal and hexadecimal texts both become
// a packed value for ParseUintColor, which passes its four bytes to MakeColorFromRgba.
Engine::Color ColorUtils::ParseColor(std::string_view src) {
    std::string_view text = Util::TrimWhiteSpace(src);
    if (text.empty())
        return Constance::White;
    if (const auto packed = Util::InvariantNumber::ParseUInt32(text, Util::NumberStyles::Integer))
        return ParseUintColor(*packed);
    if (text.starts_with('#')) {
        text.remove_prefix(1);
        std::string hex;
        if (text.size() == 3)
            hex = {text[0], text[0], text[1], text[1], text[2], text[2], 'F', 'F'};
        else if (text.size() == 6)
            hex = std::string(text) + "FF";
        else if (text.size() == 8)
            hex = std::string(text);
        // Other lengths leave hex empty and fall through, so "#oklab(1 0 0)" is still read as
        // "oklab(1 0 0)".
        if (!hex.empty())
            if (const auto packed = Tools::TryParseHexToUint(hex))
                return ParseUintColor(*packed);
        // A "#" text that is not hexadecimal goes on without its "#".
    }
    if (text.starts_with("oklab(") && text.ends_with(')'))
        return Oklab::ParseOklch(text).ToColor();
    if (text.starts_with("oklch(") && text.ends_with(')'))
        return Oklch::ParseOklch(text).ToColor();
    return Constance::White;
}

Engine::Color ColorUtils::ParseUintColor(std::uint32_t src) {
    // For example, 0xFF800040 gives red 255, green 128, blue 0 and alpha 64.
    return MakeColorFromRgba(static_cast<int>((src >> 24) & 0xFF), static_cast<int>((src >> 16) & 0xFF),
                             static_cast<int>((src >> 8) & 0xFF), static_cast<int>(src & 0xFF));
}

Engine::Color ColorUtils::MakeColorFromRgba(int red, int green, int blue, int alpha) {
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
            static_cast<float>(blue) / 255.0f, static_cast<float>(alpha) / 255.0f};
}

} // namespace Common::Colors
