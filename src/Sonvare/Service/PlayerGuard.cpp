// Pausing and resuming players with the application, and the once-a-second device check.
#include "src/Sonvare/Service/PlayerGuard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/tasks/ObjectCancellation.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"

#include <stdexcept>

namespace Sonvare::Service {

// Sets up one guard object that stops sound in the background and watches the device. Awake
// publishes the guard and Start launches the device check, which then runs on its own. A pause
// records players with their registrations in a static list, and the next resume walks that list
// to continue those that were playing.
void PlayerGuard::Initialize() {
    auto* object = Engine::GameObject::Create("[Sonvare Guard]");
    object->AddComponent<PlayerGuard>();
    Engine::GameObject::DontDestroyOnLoad(object);
}

void PlayerGuard::Awake() {
    instance_ = this;
}

void PlayerGuard::OnDestroy() {
    // A guard that is destroyed after another one has awoken must not clear the newer one's
    // pointer.
    if (instance_ == this)
        instance_ = nullptr;
}

void PlayerGuard::Start() {
    // Nobody awaits the routine, so Start returns while the check goes on.
    CheckXRunCountRoutine().Forget();
}

void PlayerGuard::OnApplicationPause(bool paused) {
    if (paused)
        PausePlayers();
    else
        ResumePlayers();
}

void PlayerGuard::PausePlayers() {
    pausedContexts_.clear();
    auto& manager = PlayerManager::Instance();
    for (Audio::IJuceAudioPlayer* player : manager.GetAllHandlers()) {
        if (player->Tag() == Model::AudioTag::GamePlay)
            continue;
        // Kept beside the pointer because an address alone cannot tell this player from a later
        // one.
        const uint64_t registration = manager.RegistrationOf(player);
        if (auto* source = dynamic_cast<Audio::JuceAudioSourcePlayer*>(player)) {
            // A silent source player is neither paused nor recorded, so resuming does not start
            // it.
            if (source->IsPlaying()) {
                source->Pause();
                pausedContexts_.push_back({player, registration, true});
            }
        } else if (auto* kso = dynamic_cast<Audio::JuceKSOSourcePlayer*>(player)) {
            // Every KSO player is stopped, but only one that was sounding is continued later.
            const bool playing = kso->IsPlaying();
            // The playing state is read before Stop and stored with the entry; a silent KSO player
            // is listed with false and skipped on resume.
            pausedContexts_.push_back({player, registration, playing});
            kso->Stop();
        }
    }
}

void PlayerGuard::ResumePlayers() {
    auto& manager = PlayerManager::Instance();
    // The stored pointer may dangle by now, so the registration must be compared before the casts
    // below touch the object. If 5 was recorded and the address now belongs to registration 9, the
    // entry is skipped.
    for (const PlayerPauseContext& context : pausedContexts_) {
        // A player disposed in the background is gone; a new player at its address is another one.
        if (context.Registration == 0 || manager.RegistrationOf(context.Player) != context.Registration)
            continue;
        if (!context.WasPlaying)
            continue;
        if (auto* source = dynamic_cast<Audio::JuceAudioSourcePlayer*>(context.Player))
            source->Play(false);
        else if (auto* kso = dynamic_cast<Audio::JuceKSOSourcePlayer*>(context.Player))
            kso->Play(false);
        // Logged once for each entry that gets this far, not once per resume.
        Engine::Log::Info("Audio Device, Get LastError: " +
                          manager.DeviceMgr().GetCurrentAudioDeviceGetLastError());
        Engine::Log::Info("Audio Device, Get XRunCount: {}",
                          manager.DeviceMgr().GetCurrentAudioDeviceGetXRunCount());
    }
}

Engine::Task<void> PlayerGuard::CheckXRunCountRoutine() {
    // Ties the endless loop's wait to the life of this component.
    const Engine::CancellationToken destroyed = Engine::GetCancellationTokenOnDestroy(*this);
    for (;;) {
        auto& device = PlayerManager::Instance().DeviceMgr();
        const int32_t count = device.GetCurrentAudioDeviceGetXRunCount();
        // -1 stands for no earlier reading, so the first pass cannot fail. Readings of 10, 57 and
        // 57 raise on the third, while a device that keeps answering -1 does not trip the check.
        if (lastXRunCount_ != -1 && count == lastXRunCount_) {
            Engine::Log::Error("XRunCountGuard: XRunCount did not increase. Audio System may fail in error.");
            Engine::Log::Error("XRunCountGuard: Audio Device, Get LastError: " +
                               device.GetCurrentAudioDeviceGetLastError());
            Engine::Log::Error("XRunCountGuard: Audio Device, Get XRunCount: {}",
                               device.GetCurrentAudioDeviceGetXRunCount());
            // Leaves the loop for good: after this failure the routine takes no more readings.
            throw std::runtime_error("XRun count did not increase.");
        }
        // Stored before the wait, so the next pass compares against this reading.
        lastXRunCount_ = count;
        co_await Engine::Delay(1000, Engine::DelayType::DeltaTime, destroyed);
    }
}

} // namespace Sonvare::Service
