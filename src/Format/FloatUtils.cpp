// Half-to-even rounding with the range checks of the replay trace writer.
#include "src/Format/FloatUtils.h"

#include "src/Common/Util/InvariantNumber.h"

#include <cmath>
#include <string>

namespace Format {

double FloatUtils::RoundHalfEven(double value) {
    // The default floating-point environment rounds to nearest, ties to even; unlike
    // floor(value + 0.5) this never rounds 0.49999999999999994 up.
    return std::nearbyint(value);
}

std::int16_t FloatUtils::RoundToInt16(double value) {
    const double rounded = RoundHalfEven(value);
    if (!std::isfinite(rounded))
        throw Engine::InvalidOperationException("input is not a finite number: " +
                                                Common::Util::InvariantNumber::FormatDouble(value));
    if (rounded < -32768.0 || rounded > 32767.0)
        throw OverflowException("input out of Int16 range: " +
                                Common::Util::InvariantNumber::FormatDouble(rounded));
    return static_cast<std::int16_t>(rounded);
}

} // namespace Format
