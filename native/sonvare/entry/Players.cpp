// Entry points of the song players and the sound-effect player.
#include "native/sonvare/api/SonvarePlayers.h"
#include "native/sonvare/core/Boundary.h"
#include "native/sonvare/core/Cancellation.h"
#include "native/sonvare/mix/AudioObjects.h"
#include "native/sonvare/mix/SongPlayer.h"
#include "native/sonvare/mix/SoundPlayer.h"

#include <cmath>

using namespace Sonvare::Native;

namespace {

// Controls three kinds of player through handles: streamed songs, KSO songs and sound effects.
// Most calls go through WithPlayer, which resolves the handle to the player type and runs a small
// body on it inside Guard, giving SONVARE_OK when the body finishes; creating, destroying and
// detaching use Guard directly. Streamed songs are steered through their transport, and questions
// about what is being heard are asked for the speaker frame. Destroying a player first takes it
// out of the mixers.
template <typename Player, typename Body> int64_t WithPlayer(SonvareHandle handle, Body&& body) {
    return Guard([&] {
        body(Expect<Player>(handle));
        return SONVARE_OK;
    });
}

// Takes the player out of the mixers before deleting it: it is registered by plain pointer, and a
// render after the deletion would use freed memory.
template <typename Player> int64_t DestroyPlayer(SonvareHandle* slot) {
    return Guard([&] {
        // With no slot, or an empty one, there is no player to detach and nothing to resolve.
        // DestroyIn is still called and decides the result.
        if (slot != nullptr && *slot != nullptr)
            Expect<Player>(*slot).DetachFromMixers();
        return DestroyIn<Player>(slot);
    });
}

// Prepares a seek position: -2.5 becomes 0.0, 12.5 stays as it is, and NaN and the infinities
// fail. There is no upper limit here, as the song's length is not known to this function.
double CheckedSeconds(double seconds) {
    // Without this test NaN would quietly become 0.0, since std::max keeps its first argument when
    // the comparison is false, and positive infinity would reach Seek.
    if (!std::isfinite(seconds))
        Fail(SONVARE_E_INVALID_ARGUMENT, "position must be finite");
    return std::max(0.0, seconds);
}

} // namespace

// ---- streamed songs ----

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerCreate(SonvareHandle* player, float gain) {
    return Guard([&] {
        auto** slot = Out(player);
        return Emit(slot, new SourcePlayer(gain));
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerDestroy(SonvareHandle* player) {
    return DestroyPlayer<SourcePlayer>(player);
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerResume(SonvareHandle player, int32_t sync) {
    return WithPlayer<SourcePlayer>(player, [&](SourcePlayer& p) {
        // This flag is the only difference between Resume, which passes false, and Start, which
        // passes true.
        p.Transport().Play(false);
        // The serial is read after Play so that it takes in the change just made; read earlier, it
        // could name an older state. WaitSeen is called even when sync is 0 and learns that from
        // its second argument.
        p.WaitSeen(p.Transport().Serial(), sync != 0);
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerStart(SonvareHandle player, int32_t sync) {
    return WithPlayer<SourcePlayer>(player, [&](SourcePlayer& p) {
        p.Transport().Play(true);
        p.WaitSeen(p.Transport().Serial(), sync != 0);
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerPause(SonvareHandle player) {
    // Pause and Stop are the same transport call with a different flag. Neither goes through
    // WaitSeen, so their return does not say that the change has been seen.
    return WithPlayer<SourcePlayer>(player, [&](SourcePlayer& p) { p.Transport().Pause(false); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerStop(SonvareHandle player) {
    return WithPlayer<SourcePlayer>(player, [&](SourcePlayer& p) { p.Transport().Pause(true); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerGetIsPlaying(SonvareHandle player,
                                                                       int32_t* playing) {
    // Whether the song plays is judged at the speaker frame, not by the last command alone, so the
    // answer can lag behind a Start or a Pause.
    return WithPlayer<SourcePlayer>(
        player, [&](SourcePlayer& p) { *Out(playing) = p.Transport().IsPlaying(p.SpeakerFrame()) ? 1 : 0; });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerGetPlaybackTime(SonvareHandle player,
                                                                          double* seconds) {
    // The time is given for the speaker frame, whereas
    // SonvareAudioJuceAudioSourcePlayerGetPlaybackIndex takes the transport's own position, so the
    // two need not describe the same moment.
    return WithPlayer<SourcePlayer>(
        player, [&](SourcePlayer& p) { *Out(seconds) = p.Transport().TimeSeconds(p.SpeakerFrame()); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerSetTransportPositionWithSourceTimePosition(
    SonvareHandle player, double seconds) {
    return WithPlayer<SourcePlayer>(player, [&](SourcePlayer& p) {
        // The transport seeks in frames: 1.5 seconds at 44100 Hz is frame 66150. The product stays
        // a double, so a position between two frames is passed on unrounded.
        p.Transport().Seek(CheckedSeconds(seconds) * p.Transport().SampleRate());
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerSetTransportPositionWithSourceIndexPosition(
    SonvareHandle player, int64_t index) {
    return WithPlayer<SourcePlayer>(player, [&](SourcePlayer& p) {
        // A negative index seeks to 0. The conversion to double is exact up to 2^53 frames.
        p.Transport().Seek(static_cast<double>(std::max<int64_t>(0, index)));
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerGetSourceTimeLength(SonvareHandle player,
                                                                              double* seconds) {
    return WithPlayer<SourcePlayer>(player,
                                    [&](SourcePlayer& p) { *Out(seconds) = p.Transport().LengthSeconds(); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerGetSourceIndexLength(SonvareHandle player,
                                                                               int64_t* samples) {
    return WithPlayer<SourcePlayer>(player,
                                    [&](SourcePlayer& p) { *Out(samples) = p.Transport().LengthFrames(); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerGetPlaybackIndex(SonvareHandle player,
                                                                           int64_t* index) {
    // The position may lie between frames; floor gives the frame already begun, so 1000.75 is
    // reported as 1000.
    return WithPlayer<SourcePlayer>(player, [&](SourcePlayer& p) {
        *Out(index) = static_cast<int64_t>(std::floor(p.Transport().PositionFrames()));
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerSetLoop(SonvareHandle player, int32_t loop) {
    return WithPlayer<SourcePlayer>(player, [&](SourcePlayer& p) { p.Transport().SetLoop(loop != 0); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerGetLoop(SonvareHandle player, int32_t* loop) {
    return WithPlayer<SourcePlayer>(player,
                                    [&](SourcePlayer& p) { *Out(loop) = p.Transport().Loop() ? 1 : 0; });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerHasNormalEnd(SonvareHandle player, int32_t* ended) {
    return WithPlayer<SourcePlayer>(
        player, [&](SourcePlayer& p) { *Out(ended) = p.Transport().HasNormalEnd() ? 1 : 0; });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerSetSpeed(SonvareHandle player, float speed,
                                                                   int32_t sync) {
    return WithPlayer<SourcePlayer>(player, [&](SourcePlayer& p) {
        // Both ends are allowed. The finite test is there for NaN, which compares false against
        // both limits and would otherwise get through; the range alone would stop the infinities.
        if (!std::isfinite(speed) || speed < 0.125f || speed > 8.0f)
            Fail(SONVARE_E_INVALID_ARGUMENT, "speed outside 1/8..8");
        p.Transport().SetSpeed(speed);
        p.WaitSeen(p.Transport().Serial(), sync != 0);
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerSourceLoaded(SonvareHandle player,
                                                                       int32_t* loaded) {
    return WithPlayer<SourcePlayer>(
        player, [&](SourcePlayer& p) { *Out(loaded) = p.Transport().HasSource() ? 1 : 0; });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerSetGain(SonvareHandle player, float gain) {
    return WithPlayer<SourcePlayer>(player, [&](SourcePlayer& p) { p.SetGain(gain); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerLoadFromMemory(SonvareHandle player,
                                                                         const void* data, uint64_t size) {
    return WithPlayer<SourcePlayer>(player, [&](SourcePlayer& p) { p.LoadFromMemory(data, size); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerSetAudioBuffer(SonvareHandle player,
                                                                         SonvareHandle buffer,
                                                                         int32_t sampleRate) {
    return WithPlayer<SourcePlayer>(player, [&](SourcePlayer& p) {
        // A null handle is a valid request here, sent on as null data with rate 0. It branches off
        // ahead of Expect, so sampleRate is ignored in this case.
        if (buffer == nullptr) {
            p.SetAudioBuffer(nullptr, 0);
            return;
        }
        // The player receives the buffer's data, not the buffer object. While that data counts as
        // shared, the write calls for buffers refuse it.
        p.SetAudioBuffer(Expect<BufferObject>(buffer).Data(), sampleRate);
    });
}

// ---- KSO songs ----

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerCreate(SonvareHandle* player, const void* data,
                                                               uint64_t size, float gain) {
    return Guard([&] {
        auto** slot = Out(player);
        return Emit(slot, new KsoPlayer(data, size, gain));
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerDestroy(SonvareHandle* player) {
    return DestroyPlayer<KsoPlayer>(player);
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerDecodePreview(SonvareHandle player,
                                                                      SonvareHandle context) {
    // PollOf turns the cancellation context into the poll the decode is given, so cancelling goes
    // through the context and not through a call on the player.
    return WithPlayer<KsoPlayer>(player, [&](KsoPlayer& p) { p.DecodePreview(PollOf(context)); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerDecodeFullSong(SonvareHandle player,
                                                                       SonvareHandle context) {
    return WithPlayer<KsoPlayer>(player, [&](KsoPlayer& p) { p.DecodeFullSong(PollOf(context)); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerPreviewDecoded(SonvareHandle player,
                                                                       uint64_t* decoded) {
    // Preview and full song are decoded and asked about separately. Both answers are a 64-bit 1 or
    // 0, unlike the 32-bit flag of GetIsPlaying, so the variable must be eight bytes wide.
    return WithPlayer<KsoPlayer>(player, [&](KsoPlayer& p) { *Out(decoded) = p.PreviewDecoded() ? 1 : 0; });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerFullSongDecoded(SonvareHandle player,
                                                                        uint64_t* decoded) {
    return WithPlayer<KsoPlayer>(player, [&](KsoPlayer& p) { *Out(decoded) = p.FullSongDecoded() ? 1 : 0; });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerReleaseFullSong(SonvareHandle player) {
    return WithPlayer<KsoPlayer>(player, [&](KsoPlayer& p) { p.ReleaseFullSong(); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerPlay(SonvareHandle player, int64_t doInitialize) {
    return WithPlayer<KsoPlayer>(player, [&](KsoPlayer& p) { p.Play(doInitialize != 0); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerResumeAtTime(SonvareHandle player, double seconds) {
    return WithPlayer<KsoPlayer>(player, [&](KsoPlayer& p) { p.ResumeAtTime(seconds); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerStop(SonvareHandle player) {
    return WithPlayer<KsoPlayer>(player, [&](KsoPlayer& p) { p.Stop(); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerGetIsPlaying(SonvareHandle player, int32_t* playing) {
    return WithPlayer<KsoPlayer>(
        player, [&](KsoPlayer& p) { *Out(playing) = p.Transport().IsPlaying(p.SpeakerFrame()) ? 1 : 0; });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerGetPlaybackIndex(SonvareHandle player,
                                                                         int64_t* index) {
    // The index comes from the player itself, not from flooring the transport's position as for
    // streamed songs.
    return WithPlayer<KsoPlayer>(player, [&](KsoPlayer& p) { *Out(index) = p.PlaybackIndex(); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerGetSampleLength(SonvareHandle player,
                                                                        int64_t* samples) {
    // The length is the header's, not a count of decoded samples.
    return WithPlayer<KsoPlayer>(
        player, [&](KsoPlayer& p) { *Out(samples) = static_cast<int64_t>(p.Header().length); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerGetPreviewSampleLength(SonvareHandle player,
                                                                               int64_t* samples) {
    // The preview length is asked of a header method, not read from a field as the full length is.
    return WithPlayer<KsoPlayer>(player, [&](KsoPlayer& p) {
        *Out(samples) = static_cast<int64_t>(p.Header().EffectivePreviewLength());
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerGetSampleRate(SonvareHandle player, double* rate) {
    return WithPlayer<KsoPlayer>(player, [&](KsoPlayer& p) { *Out(rate) = p.Header().sampleRate; });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerGetChannels(SonvareHandle player,
                                                                    uint32_t* channels) {
    return WithPlayer<KsoPlayer>(player, [&](KsoPlayer& p) { *Out(channels) = p.Header().channels; });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerSetGain(SonvareHandle player, float gain) {
    return WithPlayer<KsoPlayer>(player, [&](KsoPlayer& p) { p.SetGain(gain); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerApplyIIRFilterState(SonvareHandle player,
                                                                            const float* coefficients,
                                                                            uint32_t count,
                                                                            uint32_t durationInSamples) {
    return WithPlayer<KsoPlayer>(player, [&](KsoPlayer& p) {
        IirRequest request;
        // This keeps the loop below inside the request's array. Which of the counts that fit make
        // a filter is not decided here; the count travels on with the request.
        if (count > request.coefficients.size())
            Fail(SONVARE_E_INVALID_ARGUMENT, "an IIR filter takes 0, 4 or 6 coefficients");
        // With a count of 0 the pointer is not read, so null is fine and a request without
        // coefficients goes on to ApplyFilter.
        if (count > 0 && coefficients == nullptr)
            Fail(SONVARE_E_INVALID_ARGUMENT, "null coefficients");
        for (uint32_t i = 0; i < count; ++i)
            request.coefficients[i] = coefficients[i];
        request.count = count;
        request.durationInSamples = durationInSamples;
        p.ApplyFilter(request);
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceKSOSourcePlayerDetach(SonvareHandle player, SonvareHandle* buffer) {
    return Guard([&] {
        auto& p = Expect<KsoPlayer>(player);
        // Out runs before Detach because detaching acts on the player: if the slot is rejected,
        // Detach has not been called. Afterwards the buffer has a handle of its own, and the
        // player handle must still be destroyed.
        auto** slot = Out(buffer);
        return Emit(slot, new BufferObject(p.Detach()));
    });
}

// ---- sound effects ----

SONVARE_EXTERN_C int64_t SonvareAudioJuceSoundPlayerCreate(SonvareHandle* player, float gain) {
    return Guard([&] {
        auto** slot = Out(player);
        return Emit(slot, new SoundPlayer(gain));
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceSoundPlayerDestroy(SonvareHandle* player) {
    return DestroyPlayer<SoundPlayer>(player);
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceSoundPlayerPlayJuceAudioFormatReader(SonvareHandle player,
                                                                              SonvareHandle reader) {
    // The reader is decoded in full on each call before Play is reached, so a sound played often
    // costs less as a buffer decoded once. The false stands where
    // SonvareAudioJuceAudioBufferCreateFromFile passes its mlock choice.
    return WithPlayer<SoundPlayer>(
        player, [&](SoundPlayer& p) { p.Play(Expect<ReaderObject>(reader).DecodeAll(false)); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(SonvareHandle player,
                                                                        SonvareHandle buffer) {
    // No decoding happens here; the buffer's data goes to the player, and the caller keeps the
    // buffer handle and must still destroy it.
    return WithPlayer<SoundPlayer>(player,
                                   [&](SoundPlayer& p) { p.Play(Expect<BufferObject>(buffer).Data()); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceSoundPlayerPlayJuceAudioBufferAt(SonvareHandle player,
                                                                          SonvareHandle buffer,
                                                                          int64_t steadyNanoseconds) {
    return WithPlayer<SoundPlayer>(player, [&](SoundPlayer& p) {
        // The time is on the steady clock that SonvareGetSteadyClockNanoseconds reads: for 50 ms
        // from now, add 50000000 to its value.
        p.PlayAt(Expect<BufferObject>(buffer).Data(), steadyNanoseconds);
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceSoundPlayerSetGain(SonvareHandle player, float gain) {
    return WithPlayer<SoundPlayer>(player, [&](SoundPlayer& p) { p.SetGain(gain); });
}
