// Tweska::Utils::LogUtils: the animation library's own log, written to the engine's error log.
#pragma once

#include <string_view>

namespace Tweska::Utils {

// The library's log. Errors go to the engine's error log prefixed with
// "Tweska" (no separator); warnings and information are discarded.
class LogUtils {
public:
    static constexpr std::string_view PREFIX = "Tweska";

    // Writes PREFIX followed directly by content to the error log.
    static void Error(std::string_view content);
    // Does nothing.
    static void Warning(std::string_view content);
    // Does nothing.
    static void Info(std::string_view content);
    // Writes PREFIX + content to the error log, then throws std::runtime_error(content).
    [[noreturn]] static void Throw(std::string_view content);
};

} // namespace Tweska::Utils
