// The sound-effect player's entry points and volume.
#include "src/Sonvare/Audio/JuceSoundPlayer.h"

#include "src/Sonvare/Audio/JuceAudioBuffer.h"
#include "src/Sonvare/Audio/JuceAudioFormatReader.h"
#include "src/Sonvare/Binding/BindingC.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Sonvare/Util/SonvareStateUtil.h"

namespace Sonvare::Audio {

namespace BindingC = Binding::BindingC;
using Util::SonvareStateUtil;

// Passing nullptr as the lock means a weight or mute change resends the volume through SetVolume
// without taking a lock.
JuceSoundPlayer::JuceSoundPlayer(Service::PlayerManager& owner)
    : PlayerVolume(owner, Model::VolumePreset::SndVolume, nullptr) {}

JuceSoundPlayer::~JuceSoundPlayer() {
    // Runs in this class's own destructor because a virtual call made from a base destructor would
    // no longer reach the DisposeUnmanaged override below.
    Finalize();
}

std::unique_ptr<JuceSoundPlayer> JuceSoundPlayer::Create(Service::PlayerManager& owner,
                                                         float initialAudioSourcePlayerGain) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<JuceSoundPlayer> player(new JuceSoundPlayer(owner));
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceSoundPlayerCreate(player->PtrSlot(), initialAudioSourcePlayerGain));
    // Must follow the native creation: registering sets the preset volume, which arrives in
    // SetVolume and needs a live handle to send the gain to.
    owner.Register(*player);
    return player;
}

void JuceSoundPlayer::Play(const JuceAudioFormatReader& reader) {
    // Fetched in a statement of its own because C++ leaves the evaluation order of call arguments
    // open; this way the reader's handle is always checked before the player's.
    void* handle = reader.NativePtr();
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceSoundPlayerPlayJuceAudioFormatReader(NativePtr(), handle));
}

void JuceSoundPlayer::Play(const JuceAudioBuffer& buffer) {
    void* handle = buffer.NativePtr();
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(NativePtr(), handle));
}

void JuceSoundPlayer::PlayAt(const JuceAudioBuffer& buffer, std::int64_t steadyNanos) {
    void* handle = buffer.NativePtr();
    // steadyNanos goes on unchanged, so a caller holding an engine instant must convert it to the
    // steady clock first.
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceSoundPlayerPlayJuceAudioBufferAt(NativePtr(), handle, steadyNanos));
}

void JuceSoundPlayer::SetVolume(float volume) {
    // The plain volume is stored and only the returned gain takes in weight and mute. With volume
    // 0.5, muting leaves Volume() at 0.5, so unmuting can resend 0.5 through this method and get
    // the earlier gain back.
    const float gain = StoreVolume(volume);
    SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceSoundPlayerSetGain(
        NativePtr(), gain));
}

void JuceSoundPlayer::DisposeUnmanaged() {
    // While registered, the player can still be sent volume changes by the manager, and SetVolume
    // would then use a handle that is about to be destroyed.
    Owner().Unregister(*this);
    // A null slot means there is nothing native to destroy; the slot is cleared below, so a
    // repeated run skips this block.
    if (Ptr() != nullptr) {
        // The status is kept rather than checked at once, so that the slot is cleared even when
        // the destroy call fails and the old pointer can't be used or destroyed again.
        const int64_t status = BindingC::SonvareAudioJuceSoundPlayerDestroy(PtrSlot());
        *PtrSlot() = nullptr;
        SonvareStateUtil::ThrowIfFail(status);
    }
    // The base class's part comes last because the steps above still work on the handle slot.
    DisposableNativeObject::DisposeUnmanaged();
}

} // namespace Sonvare::Audio
