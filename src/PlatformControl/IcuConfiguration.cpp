// The ICU step of the start-up chain.
#include "src/PlatformControl/IcuConfiguration.h"

#include "engine/core/Log.h"
#include "src/Corvik/Unicode/Icu.h"
#include "src/PlatformControl/PlatformPathUtil.h"

#include <filesystem>

namespace PlatformControl {

// Sets up ICU for the native core at start-up: Init runs PCLoad once and hands its stored result
// to ReportOutcome on each call, while IcudtlPath only builds a path string.
std::string IcuConfiguration::IcudtlPath() {
    return (std::filesystem::path(PlatformPathUtil::MetaPath()) / "icudtl.dat").string();
}

bool IcuConfiguration::PCLoad() {
    try {
        Engine::Log::Info("loading ICU from the system library's built-in data");
        Corvik::Unicode::Icu::LoadIcuFronMemory({});
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error("failed to load ICU");
        Engine::Log::Exception(e);
        return false;
    }
}

void IcuConfiguration::ReportOutcome(bool outcome) {
    if (outcome) {
        Engine::Log::Info("ICU configuration initialized successfully.");
        return;
    }
    Engine::Log::Error("Failed to initialize ICU configuration.");
    throw IcuInitializationException();
}

void IcuConfiguration::Init() {
    // PCLoad turns a standard exception into false, so a failure is stored too; if it threw
    // instead, the static would stay unset and the next call would load again.
    static const bool outcome = PCLoad();
    ReportOutcome(outcome);
}

} // namespace PlatformControl
