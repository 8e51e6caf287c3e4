// Sonvare::Extensions::ArgumentOutOfRangeException: an argument outside the range an operation takes.
#pragma once

#include <stdexcept>
#include <string>

namespace Sonvare::Extensions {

// Names the argument that is out of range (ParamName()).
class ArgumentOutOfRangeException : public std::runtime_error {
public:
    explicit ArgumentOutOfRangeException(std::string paramName)
        : std::runtime_error("Specified argument was out of the range of valid values. (Parameter '" +
                             paramName + "')"),
          paramName_(std::move(paramName)) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

} // namespace Sonvare::Extensions
