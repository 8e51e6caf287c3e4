// The KSO player's entry points under its lock, its decodes under cancellation, and Detach.
#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"

#include "engine/core/Log.h"
#include "src/Sonvare/Audio/JuceAudioBuffer.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Binding/BindingC.h"
#include "src/Sonvare/Bridge/ContextBridge.h"
#include "src/Sonvare/Context/ManagedCancellationTokenContext.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Sonvare/Util/SonvareException.h"
#include "src/Sonvare/Util/SonvareStateUtil.h"

#include <exception>

namespace Sonvare::Audio {

namespace BindingC = Binding::BindingC;
using Util::ReadLock;
using Util::SonvareStateUtil;
using Util::WriteLock;

// Plays a song from encoded bytes, decodes its preview or full length on request, and can hand the
// decoded song to a separate buffer and streaming player. Most methods go through Read, which
// holds the read lock across the disposed check and the native call. Decodes hold the read lock
// too, so playback and queries can go on beside them, while ReleaseFullSong and destruction take
// the write lock and wait. PreviewDecoded and FullSongDecoded tell whether a decode has delivered.
template <typename Call> auto JuceKSOSourcePlayer::Read(Call call) const {
    ReadLock lock(lock_);
    ThrowIfDisposed();
    return call(Ptr());
}

// Hands the volume base a pointer to lock_, which is not yet constructed at this point; the base
// constructor may keep it but not lock it.
JuceKSOSourcePlayer::JuceKSOSourcePlayer(Service::PlayerManager& owner)
    : PlayerVolume(owner, Model::VolumePreset::BGMVolume, &lock_) {}

JuceKSOSourcePlayer::~JuceKSOSourcePlayer() {
    Finalize();
}

std::unique_ptr<JuceKSOSourcePlayer>
JuceKSOSourcePlayer::CreateFromBytes(Service::PlayerManager& owner, std::span<const uint8_t> data,
                                     float initialAudioSourcePlayerGain) {
    std::unique_ptr<JuceKSOSourcePlayer> player(new JuceKSOSourcePlayer(owner));
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceKSOSourcePlayerCreate(player->PtrSlot(), data.data(), data.size(),
                                                        initialAudioSourcePlayerGain),
        "fail to create kso player");
    // Comes after the native creation, so the manager never receives a player whose creation
    // failed.
    owner.Register(*player);
    return player;
}

void JuceKSOSourcePlayer::Dispose() {
    Owner().Unregister(*this);
    DisposableNativeObject::Dispose();
}

void JuceKSOSourcePlayer::DisposeUnmanaged() {
    // Repeated here for players dropped without Dispose. After an explicit Dispose this is the
    // second call, which Unregister has to accept.
    Owner().Unregister(*this);
    {
        // A running decode holds the read lock, so destruction waits here until it ends;
        // cancelling the decode's token first shortens the wait.
        WriteLock lock(lock_);
        if (Ptr() != nullptr) {
            // Clearing the slot before the status is checked keeps a failed destruction from
            // leaving a stale handle.
            const int64_t status = BindingC::SonvareAudioJuceKSOSourcePlayerDestroy(PtrSlot());
            *PtrSlot() = nullptr;
            SonvareStateUtil::ThrowIfFail(status);
        }
    }
    DisposableNativeObject::DisposeUnmanaged();
}

template <typename Entry>
void JuceKSOSourcePlayer::Decode(const Entry& entry, Engine::CancellationToken ctx) {
    // Held for the whole decode, which keeps the native player alive until the entry returns.
    ReadLock lock(lock_);
    ThrowIfDisposed();
    // The token handle and the context built from it must both outlive the native call, which
    // consults them to notice cancellation.
    Bridge::ContextBridge::TokenHandle token(std::move(ctx));
    auto context = Context::ManagedCancellationTokenContext::CreateFromCancellationToken(token.Context());
    const int64_t status = entry(Ptr(), context.Handle);
    token.Release();
    // A failure is held back so that the context is disposed on this path too, before the
    // exception goes on to the caller.
    std::exception_ptr failure;
    // Cancellation is logged and returns normally, like success. A caller that needs to know which
    // it was must ask PreviewDecoded or FullSongDecoded.
    if (status == SonvareStateUtil::Cancelled) {
        Engine::Log::Info("canceled");
    } else {
        try {
            SonvareStateUtil::ThrowIfFail(status);
        } catch (const Util::SonvareException&) {
            failure = std::current_exception();
        }
    }
    context.Dispose();
    if (failure)
        std::rethrow_exception(failure);
}

// Blocks the calling thread until the native entry returns, so it belongs on a worker thread; the
// token is cancelled from another one.
void JuceKSOSourcePlayer::DecodePreview(Engine::CancellationToken ctx) {
    Decode(BindingC::SonvareAudioJuceKSOSourcePlayerDecodePreview, std::move(ctx));
}

void JuceKSOSourcePlayer::DecodeFullSong(Engine::CancellationToken ctx) {
    Decode(BindingC::SonvareAudioJuceKSOSourcePlayerDecodeFullSong, std::move(ctx));
}

bool JuceKSOSourcePlayer::PreviewDecoded() const {
    return Read([](void* handle) {
        // This entry writes a 64-bit flag, unlike the 32-bit one in IsPlaying, so the local must
        // have that width.
        uint64_t decoded = 0;
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceKSOSourcePlayerPreviewDecoded(handle, &decoded));
        return decoded != 0;
    });
}

bool JuceKSOSourcePlayer::FullSongDecoded() const {
    return Read([](void* handle) {
        uint64_t decoded = 0;
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceKSOSourcePlayerFullSongDecoded(handle, &decoded));
        return decoded != 0;
    });
}

void JuceKSOSourcePlayer::ReleaseFullSong() {
    // Freeing the samples needs the write lock: it waits for decodes and queries in progress and
    // keeps new ones out.
    WriteLock lock(lock_);
    ThrowIfDisposed();
    SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceKSOSourcePlayerReleaseFullSong(Ptr()));
}

void JuceKSOSourcePlayer::Play(bool doInitialize) {
    Read([&](void* handle) {
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceKSOSourcePlayerPlay(handle, doInitialize ? 1 : 0));
    });
}

void JuceKSOSourcePlayer::ResumeAt(double position) {
    Read([&](void* handle) {
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceKSOSourcePlayerResumeAtTime(handle, position));
    });
}

void JuceKSOSourcePlayer::Stop() {
    Read([](void* handle) {
        SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceKSOSourcePlayerStop(handle));
    });
}

bool JuceKSOSourcePlayer::IsPlaying() const {
    return Read([](void* handle) {
        int32_t playing = 0;
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceKSOSourcePlayerGetIsPlaying(handle, &playing));
        return playing != 0;
    });
}

int64_t JuceKSOSourcePlayer::PlaybackIndex() const {
    return Read([](void* handle) {
        int64_t index = 0;
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceKSOSourcePlayerGetPlaybackIndex(handle, &index));
        return index;
    });
}

int64_t JuceKSOSourcePlayer::SampleLength() const {
    return Read([](void* handle) {
        int64_t samples = 0;
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceKSOSourcePlayerGetSampleLength(handle, &samples));
        return samples;
    });
}

int64_t JuceKSOSourcePlayer::PreviewSampleLength() const {
    return Read([](void* handle) {
        int64_t samples = 0;
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceKSOSourcePlayerGetPreviewSampleLength(handle, &samples));
        return samples;
    });
}

double JuceKSOSourcePlayer::SampleRate() const {
    return Read([](void* handle) {
        double rate = 0;
        SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceKSOSourcePlayerGetSampleRate(handle, &rate));
        return rate;
    });
}

uint32_t JuceKSOSourcePlayer::Channels() const {
    return Read([](void* handle) {
        uint32_t channels = 0;
        SonvareStateUtil::ThrowIfFail(
            BindingC::SonvareAudioJuceKSOSourcePlayerGetChannels(handle, &channels));
        return channels;
    });
}

// Sample count over rate, in double: 2880000 samples at 48000 Hz give 60 seconds. The two queries
// lock separately, so a disposal between them makes the second one throw.
double JuceKSOSourcePlayer::Length() const {
    return static_cast<double>(SampleLength()) / SampleRate();
}

// Uses the same rate as the full song: 1440000 samples at 48000 Hz give 30 seconds.
double JuceKSOSourcePlayer::PreviewLength() const {
    return static_cast<double>(PreviewSampleLength()) / SampleRate();
}

void JuceKSOSourcePlayer::ApplyIIRFilterState(std::optional<std::span<const float>> coefficients,
                                              uint32_t durationInSamples) {
    Read([&](void* handle) {
        // No coefficients become a null pointer with count 0. The count is the number of floats,
        // so a span of 10 floats is passed as 10.
        const float* data = coefficients ? coefficients->data() : nullptr;
        const auto count = coefficients ? static_cast<uint32_t>(coefficients->size()) : 0u;
        SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceKSOSourcePlayerApplyIIRFilterState(
            handle, data, count, durationInSamples));
    });
}

Model::BufferPlayerPair JuceKSOSourcePlayer::Detach() {
    ReadLock lock(lock_);
    ThrowIfDisposed();
    // SampleRate takes the read lock again on this thread, which works only because the lock is
    // recursive. The rate is read before the native Detach changes the player.
    const double sampleRate = SampleRate();
    void* handle = nullptr;
    SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceKSOSourcePlayerDetach(Ptr(), &handle));
    // Wrapped at once, so the buffer is freed if making or loading the new player throws.
    auto buffer = JuceAudioBuffer::Create(handle);
    // The new player belongs to the same manager and starts from this player's volume.
    auto player = JuceAudioSourcePlayer::Create(Owner(), Volume());
    // The native entry takes a whole rate, so 44100.0 becomes 44100 and any fraction is cut off.
    player->LoadAudioBuffer(buffer.get(), static_cast<int32_t>(sampleRate));
    return Model::BufferPlayerPair(std::move(buffer), std::move(player));
}

void JuceKSOSourcePlayer::SetVolume(float volume) {
    Read([&](void* handle) {
        // Runs after the disposed check in Read, so a disposed player throws without storing the
        // new volume.
        const float gain = StoreVolume(volume);
        SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceKSOSourcePlayerSetGain(
            handle, gain));
    });
}

} // namespace Sonvare::Audio
