// Util::Guid: random (version 4) identifiers in their usual 8-4-4-4-12 lower-case hexadecimal form.
#pragma once

#include <string>

namespace Util {

struct Guid {
    // A new random identifier such as "3f2b8c1e-9d4a-4c7e-8b1f-0a2d6e5f7c90", from the system's
    // cryptographic random source. Any thread.
    static std::string NewGuid();
};

} // namespace Util
