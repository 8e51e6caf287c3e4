// The streaming song player's entry points under its lock, its volume and its disposal.
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"

#include "engine/content/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "src/Sonvare/Audio/JuceAudioBuffer.h"
#include "src/Sonvare/Binding/BindingC.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Sonvare/Util/SonvareStateUtil.h"

#include <cstdint>

namespace Sonvare::Audio {

namespace BindingC = Binding::BindingC;
using Util::ReadLock;
using Util::SonvareStateUtil;
using Util::WriteLock;

// Drives a native streaming player behind a reader-writer lock. Control and query methods pass a
// lambda to Read, which takes the read lock, then checks for disposal, then hands over the raw
// handle; in that order, destruction, which needs the write lock, cannot fall between the check
// and the call. Loading a source takes the write lock directly. Create registers the player with
// its manager, and disposal unregisters it before the native object goes. Because its return type
// is deduced, Read has to be defined above its callers.
template <typename Call> auto JuceAudioSourcePlayer::Read(Call call) const {
    ReadLock lock(lock_);
    ThrowIfDisposed();
    return call(Ptr());
}

// The volume base gets the address of lock_, so both halves of the player share one lock. Bases
// are constructed before members, so the base constructor may keep this pointer but must not lock
// through it.
JuceAudioSourcePlayer::JuceAudioSourcePlayer(Service::PlayerManager& owner)
    : PlayerVolume(owner, Model::VolumePreset::BGMVolume, &lock_) {}

JuceAudioSourcePlayer::~JuceAudioSourcePlayer() {
    Finalize();
}

std::unique_ptr<JuceAudioSourcePlayer> JuceAudioSourcePlayer::Create(Service::PlayerManager& owner,
                                                                     float initialAudioSourcePlayerGain) {
    std::unique_ptr<JuceAudioSourcePlayer> player(new JuceAudioSourcePlayer(owner));
    // The native side writes the handle straight into the slot of the wrapper made above. If this
    // throws, the unique_ptr destroys the wrapper.
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceAudioSourcePlayerCreate(player->PtrSlot(), initialAudioSourcePlayerGain),
        "failed on creating AudioJuceAudioSourcePlayer");
    // Registration applies the preset's volume at once, so it has to follow the creation of the
    // native player.
    owner.Register(*player);
    return player;
}

void JuceAudioSourcePlayer::Dispose() {
    Engine::Log::Info("JuceAudioSourcePlayer Dispose called. Object Hash: {:X}",
                      static_cast<uint64_t>(HashCode()));
    // DisposeUnmanaged unregisters again, so Unregister must accept a player that has already left
    // the registry.
    Owner().Unregister(*this);
    DisposableNativeObject::Dispose();
}

void JuceAudioSourcePlayer::DisposeUnmanaged() {
    Engine::Log::Info("JuceAudioSourcePlayer DisposeUnmanaged called. Object Hash: {:X}, Pointer: 0x{:X}",
                      static_cast<uint64_t>(HashCode()), reinterpret_cast<std::uintptr_t>(Ptr()));
    // Disposal by any path (a dropped player too) leaves the registry.
    Owner().Unregister(*this);
    {
        // Waits until running Read calls have left, so none of them still uses the handle. The
        // enclosing block releases the lock before the base's part runs.
        WriteLock lock(lock_);
        if (Ptr() != nullptr) {
            // The status is kept while the slot is cleared, and only then checked: even when
            // destruction fails, no stale handle stays behind to be destroyed twice.
            const int64_t status = BindingC::SonvareAudioJuceAudioSourcePlayerDestroy(PtrSlot());
            *PtrSlot() = nullptr;
            SonvareStateUtil::ThrowIfFail(status);
            Engine::Log::Info("JuceAudioSourcePlayer native object destroyed. Object Hash: {:X}",
                              static_cast<uint64_t>(HashCode()));
        }
    }
    DisposableNativeObject::DisposeUnmanaged();
}

// Uses the native Resume entry, which keeps the position; the native Start entry belongs to
// Restart.
void JuceAudioSourcePlayer::Play(bool sync) {
    Read([&](void* handle) {
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceAudioSourcePlayerResume(handle, sync ? 1 : 0));
    });
}

void JuceAudioSourcePlayer::Restart(bool sync) {
    Read([&](void* handle) {
        SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceAudioSourcePlayerStart(handle, sync ? 1 : 0));
    });
}

void JuceAudioSourcePlayer::Pause() {
    Read([](void* handle) {
        SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceAudioSourcePlayerPause(handle));
    });
}

void JuceAudioSourcePlayer::Stop() {
    Read([](void* handle) {
        SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceAudioSourcePlayerStop(handle));
    });
}

bool JuceAudioSourcePlayer::IsPlaying() const {
    return Read([](void* handle) {
        int32_t playing = 0;
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceAudioSourcePlayerGetIsPlaying(handle, &playing));
        return playing != 0;
    });
}

float JuceAudioSourcePlayer::Time() const {
    return Read([](void* handle) {
        double seconds = 0;
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceAudioSourcePlayerGetPlaybackTime(handle, &seconds));
        // Narrowed to float, whose steps near 300 seconds are about 0.00003 seconds; TimeAt keeps
        // the full double.
        return static_cast<float>(seconds);
    });
}

// The native entry expects steady-clock nanoseconds, so the engine instant is converted first.
double JuceAudioSourcePlayer::TimeAt(std::int64_t engineNanoseconds) const {
    return Read([&](void* handle) {
        double seconds = 0;
        SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceAudioSourcePlayerGetPlaybackTimeAt(
            handle, Engine::Clock::ToSteadyNanoseconds(engineNanoseconds), &seconds));
        return seconds;
    });
}

void JuceAudioSourcePlayer::SetTime(float seconds) {
    Read([&](void* handle) {
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceAudioSourcePlayerSetTransportPositionWithSourceTimePosition(handle,
                                                                                                  seconds));
    });
}

float JuceAudioSourcePlayer::Length() const {
    return Read([](void* handle) {
        double seconds = 0;
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceAudioSourcePlayerGetSourceTimeLength(handle, &seconds));
        return static_cast<float>(seconds);
    });
}

void JuceAudioSourcePlayer::SetLoop(bool loop) {
    Read([&](void* handle) {
        // Stored inside Read, so a disposed player throws before the flag changes. The field is
        // atomic because Loop reads it without the lock.
        loop_.store(loop);
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceAudioSourcePlayerSetLoop(handle, loop ? 1 : 0));
    });
}

// Pitch is applied through the native speed setting; pitch_ keeps the requested value for Pitch,
// which reads it without the lock.
void JuceAudioSourcePlayer::SetPitch(float pitch) {
    Read([&](void* handle) {
        pitch_.store(pitch);
        SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceAudioSourcePlayerSetSpeed(handle, pitch, 1));
    });
}

bool JuceAudioSourcePlayer::SourceLoaded() const {
    return Read([](void* handle) {
        int32_t loaded = 0;
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceAudioSourcePlayerSourceLoaded(handle, &loaded));
        return loaded != 0;
    });
}

void JuceAudioSourcePlayer::LoadFile(const Engine::TextAsset* clip) {
    // Returns before the lock and the disposed check, so a null asset does not throw even on a
    // disposed player.
    if (clip == nullptr)
        return;
    LoadFile(clip->Bytes());
}

void JuceAudioSourcePlayer::LoadFile(std::span<const uint8_t> clip) {
    // The write lock keeps queries and playback calls out while the source is being replaced.
    WriteLock lock(lock_);
    ThrowIfDisposed();
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceAudioSourcePlayerLoadFromMemory(Ptr(), clip.data(), clip.size()));
}

void JuceAudioSourcePlayer::LoadAudioBuffer(const JuceAudioBuffer* clip, int32_t sampleRate) {
    WriteLock lock(lock_);
    ThrowIfDisposed();
    // Unlike a null asset in LoadFile, a null buffer does reach the native side, as a null handle.
    void* buffer = clip != nullptr ? clip->NativePtr() : nullptr;
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceAudioSourcePlayerSetAudioBuffer(Ptr(), buffer, sampleRate));
}

void JuceAudioSourcePlayer::SetVolume(float volume) {
    Read([&](void* handle) {
        // StoreVolume turns the requested volume into the gain to apply; the native player must
        // get that gain, not the raw volume.
        const float gain = StoreVolume(volume);
        SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceAudioSourcePlayerSetGain(
            handle, gain));
    });
}

} // namespace Sonvare::Audio
