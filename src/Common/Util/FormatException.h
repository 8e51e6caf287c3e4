// Common::Util::FormatException: raised for text that does not have the required form.
#pragma once

#include <stdexcept>
#include <string>

namespace Common::Util {

// A text could not be read in the form it must have.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Common::Util
