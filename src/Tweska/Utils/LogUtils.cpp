// The library log over the engine's log.
#include "src/Tweska/Utils/LogUtils.h"

#include "engine/core/Log.h"

#include <stdexcept>
#include <string>

namespace Tweska::Utils {

void LogUtils::Error(std::string_view content) {
    std::string line(PREFIX);
    line += content;
    Engine::Log::Error(line);
}

void LogUtils::Warning(std::string_view /*content*/) {}

void LogUtils::Info(std::string_view /*content*/) {}

void LogUtils::Throw(std::string_view content) {
    Error(content);
    throw std::runtime_error(std::string(content));
}

} // namespace Tweska::Utils
