// Common::Colors::Detail: the shared scheme of the "oklab(…)" and "oklch(…)" colour texts (library-internal).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Common::Colors::Detail {

// The parts of "name(c1 c2 c3)" or "name(c1 c2 c3 / alpha)".
struct ColorFunctionParts {
    std::array<std::string_view, 3> components;
    // The alpha clamped to 0..1; 1 when absent.
    double opacity = 1;
};

// One component: a percentage (as a fraction, "50%" is 0.5) or a plain number.
struct ColorComponent {
    double value = 0;
    bool percent = false;
};

// Splits text, which must start with prefix ("oklab(") and end with ")". On failure reports the
// failing step through Tools::LogError and gives none.
std::optional<ColorFunctionParts> SplitColorFunction(std::string_view text, std::string_view prefix);
// A percentage or a number; not-a-number is refused.
std::optional<ColorComponent> ParseComponent(std::string_view piece);
// An angle in degrees; not-a-number is refused.
std::optional<double> ParseHue(std::string_view piece);
// Reports a failed step of text through Tools::LogError.
void ReportFailure(std::string_view text, std::string_view step);
// ParseComponent(piece); when refused, reports "the <name> is neither a percentage nor a number" for
// text and gives none.
std::optional<ColorComponent> ParseNamedComponent(std::string_view text, std::string_view piece,
                                                  std::string_view name);
// "name(c1 c2 c3)", with " / opacity" before the ")" unless the colour is opaque (above 0.999), in
// invariant numbers.
std::string FormatColorFunction(std::string_view name, double c1, double c2, double c3, double opacity);

} // namespace Common::Colors::Detail
