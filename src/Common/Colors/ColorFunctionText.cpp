// Splitting and reading the components of "oklab(…)" and "oklch(…)" texts.
#include "src/Common/Colors/ColorFunctionText.h"

#include "src/Common/Colors/Tools.h"
#include "src/Common/Util/InvariantNumber.h"
#include "src/Common/Util/WhiteSpace.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Common::Colors::Detail {

namespace {

// Breaks a colour function text into three component views and an opacity, reads single
// components, and writes the same form back. SplitColorFunction checks the frame, then divides at
// "/" and at spaces; the pieces are then read by ParseNamedComponent or ParseHue. The views point
// into the caller's text, which must outlive them. Failure is an empty optional: ParseComponent
// and ParseHue give it silently, the others log the failing step first.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // Empty pieces are kept: "1/2/" gives three, which lets the caller notice a surplus slash.
        pieces.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

} // namespace

void ReportFailure(std::string_view text, std::string_view step) {
    Tools::LogError(fmt::format("Invalid colour text \"{}\": {}", text, step));
}

std::optional<ColorComponent> ParseComponent(std::string_view piece) {
    // The flag preserves what the value alone loses: "50%" and "0.5" both give 0.5, but a caller
    // may scale percentages differently.
    if (auto percent = Tools::TryParsePercentage(piece); percent && !std::isnan(*percent))
        return ColorComponent{*percent, true};
    if (auto number = Tools::TryParseDouble(piece); number && !std::isnan(*number))
        return ColorComponent{*number, false};
    return std::nullopt;
}

std::optional<ColorComponent> ParseNamedComponent(std::string_view text, std::string_view piece,
                                                  std::string_view name) {
    auto component = ParseComponent(piece);
    if (!component)
        ReportFailure(text, fmt::format("the {} is neither a percentage nor a number", name));
    return component;
}

std::string FormatColorFunction(std::string_view name, double c1, double c2, double c3, double opacity) {
    using Util::InvariantNumber;
    // An opacity of 0.9995 is therefore written without its alpha and reads back as 1.
    if (opacity > 0.999)
        return fmt::format("{}({} {} {})", name, InvariantNumber::FormatDouble(c1),
                           InvariantNumber::FormatDouble(c2), InvariantNumber::FormatDouble(c3));
    return fmt::format("{}({} {} {} / {})", name, InvariantNumber::FormatDouble(c1),
                       InvariantNumber::FormatDouble(c2), InvariantNumber::FormatDouble(c3),
                       InvariantNumber::FormatDouble(opacity));
}

std::optional<double> ParseHue(std::string_view piece) {
    const auto angle = Tools::TryParseAngle(piece);
    if (!angle || std::isnan(*angle))
        return std::nullopt;
    return angle;
}

std::optional<ColorFunctionParts> SplitColorFunction(std::string_view text, std::string_view prefix) {
    // The size test keeps prefix and ")" from overlapping, so the unsigned length computed below
    // cannot wrap round.
    if (text.size() < prefix.size() + 1 || !text.starts_with(prefix) || !text.ends_with(')')) {
        ReportFailure(text, fmt::format("the text must start with \"{}\" and end with \")\"", prefix));
        return std::nullopt;
    }
    const std::string_view inner = text.substr(prefix.size(), text.size() - prefix.size() - 1);
    if (Util::IsEmptyOrWhiteSpace(inner)) {
        ReportFailure(text, "nothing between the parentheses");
        return std::nullopt;
    }
    const std::vector<std::string_view> slashPieces = Split(inner, '/');
    if (slashPieces.size() > 2) {
        ReportFailure(text, "more than one \"/\"");
        return std::nullopt;
    }
    ColorFunctionParts parts;
    if (slashPieces.size() == 2) {
        const auto alpha = ParseNamedComponent(text, slashPieces[1], "alpha");
        if (!alpha)
            return std::nullopt;
        // A percentage is already a fraction here, so "50%" and "0.5" mean the same; "3" becomes
        // 1.
        parts.opacity = std::clamp(alpha->value, 0.0, 1.0);
    }
    std::vector<std::string_view> components;
    // Repeated spaces, and those beside the slash, yield blank pieces that are dropped. Only the
    // space character separates; a tab between two values leaves them in one piece.
    for (std::string_view piece : Split(slashPieces[0], ' '))
        if (!Util::IsEmptyOrWhiteSpace(piece))
            components.push_back(piece);
    if (components.size() != 3) {
        ReportFailure(text, fmt::format("expected three components, found {}", components.size()));
        return std::nullopt;
    }
    // The count checked above guarantees that the copy fits the array of three.
    std::copy(components.begin(), components.end(), parts.components.begin());
    return parts;
}

} // namespace Common::Colors::Detail
