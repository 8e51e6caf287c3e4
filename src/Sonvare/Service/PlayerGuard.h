// Sonvare::Service::PlayerGuard: pauses players with the application and watches the audio device.
#pragma once

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "src/Sonvare/Audio/IJuceAudioPlayer.h"

#include <cstdint>
#include <vector>

namespace Sonvare::Service {

class PlayerManager;

// A component on an engine object that lives for the whole run ("[Sonvare Guard]"). When the
// application goes to the background it pauses the playing source players and stops the KSO players,
// except players tagged GamePlay; when it returns it continues what it paused. Once a second it reads
// the device's XRun count (its audio cycles), and ends with a failure the first time a reading equals
// the one before, since the device has stopped.
class PlayerGuard : public Engine::Behaviour {
public:
    // One paused player: which registration it was, and whether it was sounding.
    struct PlayerPauseContext {
        Audio::IJuceAudioPlayer* Player = nullptr;
        uint64_t Registration = 0;
        bool WasPlaying = false;
    };

    // Creates the active, scene-surviving guard object; its guard becomes Instance().
    static void Initialize();
    static PlayerGuard* Instance() { return instance_; }
    // Reads true whatever was set: KSO players are always stopped in the background.
    static bool PauseKsoPlayer() { return true; }
    static void SetPauseKsoPlayer(bool value) { (void)value; }
    // The players the last pause recorded (kept after resume until the next pause).
    static const std::vector<PlayerPauseContext>& PausedContexts() { return pausedContexts_; }

    // The application went to the background (true) or came back (false).
    void OnApplicationPause(bool paused) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PausePlayers();
    void ResumePlayers();
    Engine::Task<void> CheckXRunCountRoutine();

    static inline PlayerGuard* instance_ = nullptr;
    static inline std::vector<PlayerPauseContext> pausedContexts_;
    int32_t lastXRunCount_ = -1;
};

} // namespace Sonvare::Service
