// Sonvare::Util::KeyNotFoundException: a lookup by a key that has no entry.
#pragma once

#include <stdexcept>
#include <string>

namespace Sonvare::Util {

// Raised when a map has no entry for the key asked for (a volume preset without provider).
class KeyNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Sonvare::Util
