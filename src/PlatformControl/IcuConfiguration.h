// PlatformControl::IcuConfiguration: makes sure the native core's ICU has its data, once per run.
#pragma once

#include <stdexcept>
#include <string>

namespace PlatformControl {

// Raised by Init when ICU could not be set up.
class IcuInitializationException : public std::runtime_error {
public:
    IcuInitializationException() : std::runtime_error("ICU initialization failed. Please check the logs for more details.") {}
};

// The ICU step of the start-up chain. The system ICU behind libCorvik has its data built in, so
// no data file is copied: the loading asks the native core to set up ICU with its built-in data
// and checks that it answers.
class IcuConfiguration {
public:
    // Loads once per process (later calls reuse the outcome). Success logs "ICU configuration
    // initialized successfully."; failure logs the error "Failed to initialize ICU configuration."
    // and throws IcuInitializationException, on this and every later call.
    static void Init();
    // Where a copied data file would live: MetaPath/icudtl.dat. Nothing is written there.
    static std::string IcudtlPath();

    // The native set-up with the built-in data: true on success; a failure logs the error
    // "failed to load ICU" and the error itself, and answers false.
    static bool PCLoad();
    // What Init does with an outcome: logs it, and throws IcuInitializationException for false.
    static void ReportOutcome(bool outcome);
};

} // namespace PlatformControl
