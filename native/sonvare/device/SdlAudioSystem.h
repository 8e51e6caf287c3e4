// Sonvare::Native::SdlAudioSystem: SDL's process-wide audio driver, its device lists and its devices.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Sonvare::Native {

class SdlOutputDevice;

// What the hot-plug watcher compares from one poll to the next.
struct SdlSnapshot {
    std::string driver;
    std::vector<std::string> outputNames;
    std::string defaultName;
    bool operator==(const SdlSnapshot&) const = default;
};

// SDL runs one audio driver per process, so every SDL output device of every manager shares it.
// Drivers usable here are probed once, before the first SDL device opens: every compiled driver that
// initialises, except the "dummy" and "disk" test drivers, unless SDL_AUDIODRIVER names drivers, in
// which case just those. Switching the driver closes the other SDL devices, which then count as lost
// and are reopened on the new driver by their managers. Every SDL call goes through Mutex().
class SdlAudioSystem {
public:
    static SdlAudioSystem& Instance();

    std::recursive_mutex& Mutex() { return mutex_; }
    // The usable drivers, in SDL's order of preference.
    std::vector<std::string> Drivers();
    // The driver SDL would pick itself ("" when none works).
    std::string DefaultDriver();
    // The driver now initialised ("" for none).
    std::string CurrentDriver();
    // Makes driver the current one; raises SONVARE_E_DEVICE when it does not initialise.
    void Use(const std::string& driver);
    // Output device names of a driver: live for the current driver, as probed for the others.
    std::vector<std::string> OutputNames(const std::string& driver);
    // The name of the system's default output on the current driver ("" when the driver cannot say).
    std::string DefaultOutputName();
    // The current state for the watcher (an empty driver when SDL audio is not initialised).
    SdlSnapshot Poll();

    // Frees what SDL keeps for the calling thread (its error text), before a thread of ours ends.
    static void ReleaseThreadState();

    void Register(SdlOutputDevice* device);
    void Unregister(SdlOutputDevice* device);

private:
    SdlAudioSystem() = default;
    void ProbeLocked();
    std::vector<std::string> LiveOutputNamesLocked();

    std::recursive_mutex mutex_;
    bool probed_ = false;
    std::vector<std::string> drivers_;
    std::map<std::string, std::vector<std::string>> probedNames_;
    std::vector<SdlOutputDevice*> devices_;
};

} // namespace Sonvare::Native
