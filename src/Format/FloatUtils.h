// Format::FloatUtils: checked rounding of doubles to 16-bit integers, ties to the even neighbour.
#pragma once

#include "engine/tasks/Task.h"
#include <cstdint>

#include <stdexcept>

namespace Format {

// A rounded value does not fit the integer type it must be stored in.
class OverflowException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FloatUtils {
    // value rounded to the nearest integer, an exact half going to the even neighbour, as a double
    // (not a number and infinities pass through).
    static double RoundHalfEven(double value);
    // RoundHalfEven(value) as a 16-bit integer. Throws Engine::InvalidOperationException
    // "input is not a finite number: {value}" for infinities and not a number, and
    // OverflowException "input out of Int16 range: {rounded}" outside -32768..32767.
    static std::int16_t RoundToInt16(double value);
};

} // namespace Format
