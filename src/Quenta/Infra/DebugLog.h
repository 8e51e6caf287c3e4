// Quenta::DebugLog: the framework's own logger, which discards every message it is given.
#pragma once

#include <string_view>

namespace Quenta {

// Framework code reports misuse here, and therefore silently; real failures are raised, and the
// few warnings worth seeing go to the engine's log instead.
struct DebugLog {
    static void Log(std::string_view) {}
    static void LogWarning(std::string_view) {}
    static void LogError(std::string_view) {}
};

} // namespace Quenta
