// Driver probing, switching and device lists of SDL audio.
#include "native/sonvare/device/SdlAudioSystem.h"

#include "native/sonvare/core/Boundary.h"
#include "native/sonvare/device/SdlOutputDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace Sonvare::Native {

namespace {

// Empty parts are dropped and spaces are kept: "a,,b," gives "a" and "b", while "a, b" gives "a"
// and " b".
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ','))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

} // namespace

SdlAudioSystem& SdlAudioSystem::Instance() {
    // Never destroyed: devices may still close during static destruction.
    static SdlAudioSystem* system = new SdlAudioSystem();
    return *system;
}

std::vector<std::string> SdlAudioSystem::LiveOutputNamesLocked() {
    std::vector<std::string> names;
    if (SDL_GetCurrentAudioDriver() == nullptr)
        return names;
    // The argument 0 asks for outputs, not capture devices. This call also refreshes the list that
    // the names below are read from, so it has to come first. SDL returns -1 when it cannot list
    // devices; the loop then does not run and the result is empty.
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 0))
            names.emplace_back(name);
    return names;
}

void SdlAudioSystem::ProbeLocked() {
    if (probed_)
        return;
    // Set before the work, so the probe runs once even if it finds no driver; later calls reuse
    // drivers_ and probedNames_.
    probed_ = true;
    std::vector<std::string> compiled;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        compiled.emplace_back(SDL_GetAudioDriver(i));
    std::vector<std::string> candidates;
    const char* hint = std::getenv("SDL_AUDIODRIVER");
    if (hint != nullptr && hint[0] != '\0') {
        // Candidates keep the order of the variable, not SDL's, and names SDL was not built with
        // are skipped. If none remain, no driver is offered; the compiled list is not used
        // instead.
        for (const auto& name : Split(hint))
            if (std::find(compiled.begin(), compiled.end(), name) != compiled.end())
                candidates.push_back(name);
    } else {
        for (const auto& name : compiled)
            if (name != "dummy" && name != "disk")
                candidates.push_back(name);
    }
    const char* current = SDL_GetCurrentAudioDriver();
    if (current != nullptr || !devices_.empty()) {
        // Someone else initialised SDL audio: only its driver can be offered without disturbing it.
        if (current != nullptr) {
            drivers_.emplace_back(current);
            probedNames_[current] = LiveOutputNamesLocked();
        }
        return;
    }
    for (const auto& name : candidates) {
        // Each candidate is started for real, since being compiled in does not mean it works on
        // this machine. Its output names are saved while it runs, because SDL can list devices
        // only for the current driver, and it is shut down again before the next one is tried.
        if (SDL_AudioInit(name.c_str()) != 0)
            continue;
        drivers_.push_back(name);
        probedNames_[name] = LiveOutputNamesLocked();
        SDL_AudioQuit();
    }
}

std::vector<std::string> SdlAudioSystem::Drivers() {
    std::lock_guard lock(mutex_);
    ProbeLocked();
    return drivers_;
}

std::string SdlAudioSystem::DefaultDriver() {
    std::lock_guard lock(mutex_);
    ProbeLocked();
    // A running driver wins over the order of preference, so a manager that asks for the default
    // does not force a switch that would close other devices.
    if (const char* current = SDL_GetCurrentAudioDriver())
        return current;
    return drivers_.empty() ? std::string() : drivers_.front();
}

std::string SdlAudioSystem::CurrentDriver() {
    std::lock_guard lock(mutex_);
    const char* current = SDL_GetCurrentAudioDriver();
    return current != nullptr ? current : "";
}

void SdlAudioSystem::Use(const std::string& driver) {
    std::lock_guard lock(mutex_);
    // Probing has to come before the driver starts: once one is running, the probe can record only
    // that one.
    ProbeLocked();
    if (const char* current = SDL_GetCurrentAudioDriver(); current != nullptr && driver == current)
        return;
    // The other managers' devices cannot survive the switch; they reopen on the new driver.
    for (SdlOutputDevice* device : devices_)
        device->CloseForDriverSwitch();
    if (SDL_GetCurrentAudioDriver() != nullptr)
        SDL_AudioQuit();
    if (SDL_AudioInit(driver.c_str()) != 0)
        Fail(SONVARE_E_DEVICE, "SDL audio driver " + driver + " does not start: " + SDL_GetError());
    probedNames_[driver] = LiveOutputNamesLocked();
}

std::vector<std::string> SdlAudioSystem::OutputNames(const std::string& driver) {
    std::lock_guard lock(mutex_);
    ProbeLocked();
    if (const char* current = SDL_GetCurrentAudioDriver(); current != nullptr && driver == current)
        return LiveOutputNamesLocked();
    // The names here date from the probe or from the driver's last start through Use. A driver
    // that was never started gives an empty list.
    const auto it = probedNames_.find(driver);
    return it != probedNames_.end() ? it->second : std::vector<std::string>{};
}

std::string SdlAudioSystem::DefaultOutputName() {
    std::lock_guard lock(mutex_);
    if (SDL_GetCurrentAudioDriver() == nullptr)
        return {};
    char* name = nullptr;
    SDL_AudioSpec format{};
    if (SDL_GetDefaultAudioInfo(&name, &format, 0) != 0 || name == nullptr)
        return {};
    std::string result(name);
    // SDL allocates the name for the caller, so it is copied first and then released with SDL's
    // own free.
    SDL_free(name);
    return result;
}

SdlSnapshot SdlAudioSystem::Poll() {
    std::lock_guard lock(mutex_);
    SdlSnapshot snapshot;
    const char* current = SDL_GetCurrentAudioDriver();
    if (current == nullptr)
        return snapshot;
    snapshot.driver = current;
    snapshot.outputNames = LiveOutputNamesLocked();
    // DefaultOutputName locks the mutex again on this thread, which works only because the mutex
    // is recursive. Holding it throughout keeps the driver, names and default of one snapshot
    // consistent.
    snapshot.defaultName = DefaultOutputName();
    return snapshot;
}

void SdlAudioSystem::ReleaseThreadState() {
    SDL_TLSCleanup();
}

void SdlAudioSystem::Register(SdlOutputDevice* device) {
    std::lock_guard lock(mutex_);
    devices_.push_back(device);
}

void SdlAudioSystem::Unregister(SdlOutputDevice* device) {
    std::lock_guard lock(mutex_);
    devices_.erase(std::remove(devices_.begin(), devices_.end(), device), devices_.end());
}

} // namespace Sonvare::Native
