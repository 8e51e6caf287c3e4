// Number, percentage and angle forms of colour texts.
#include "src/Common/Colors/Tools.h"

#include "src/Common/Util/InvariantNumber.h"
#include "src/Common/Util/WhiteSpace.h"

#include <utility>

namespace Common::Colors {

namespace {

using Util::InvariantNumber;
using Util::NumberStyles;

// Reads hexadecimal, decimal, percentage and angle texts into optionals, empty when the text does
// not parse, and passes error messages to one process-wide handler. The percentage and angle
// readers cut off their suffix and leave the rest to TryParseDouble. The handler sits in a
// function-local static, so it exists on first use whatever the order of static initialisation.
std::function<void(std::string_view)>& ErrorHandler() {
    static std::function<void(std::string_view)> handler;
    return handler;
}

} // namespace

std::optional<std::uint32_t> Tools::TryParseHexToUint(std::string_view text) {
    return InvariantNumber::ParseUInt32(text, NumberStyles::HexNumber);
}

std::optional<double> Tools::TryParseDouble(std::string_view text) {
    return InvariantNumber::ParseDouble(text, NumberStyles::Any);
}

std::optional<double> Tools::TryParsePercentage(std::string_view text) {
    if (!text.ends_with('%'))
        return std::nullopt;
    // The text ends with "%", so its size is at least 1 and the subtraction cannot wrap.
    const auto number = TryParseDouble(text.substr(0, text.size() - 1));
    if (!number)
        return std::nullopt;
    return *number / 100.0;
}

std::optional<double> Tools::TryParseAngle(std::string_view text) {
    struct Unit {
        std::string_view suffix;
        double degrees;
    };
    // "grad" before "rad", so that gradians are not read as radians.
    static constexpr Unit Units[] = {
        {"deg", 1.0}, {"grad", 0.9}, {"rad", 57.29577951308232}, {"turn", 360.0}};
    // The first matching suffix decides: "100grad" gives 90. A matched unit with an unreadable
    // number fails at once instead of falling through to bare degrees.
    for (const Unit& unit : Units) {
        if (text.ends_with(unit.suffix)) {
            const auto number =
                TryParseDouble(Util::TrimWhiteSpace(text.substr(0, text.size() - unit.suffix.size())));
            if (!number)
                return std::nullopt;
            return *number * unit.degrees;
        }
    }
    return TryParseDouble(text);
}

void Tools::LogError(std::string_view message) {
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (const auto& handler = ErrorHandler())
        handler(message);
}

void Tools::SetErrorHandler(std::function<void(std::string_view)> handler) {
    ErrorHandler() = std::move(handler);
}

} // namespace Common::Colors
