// libSonvare entry points of the players: streamed songs, KSO songs and one-shot sound effects.
#pragma once

#include "native/sonvare/api/SonvareBase.h"

// A song player over one source: an encoded file decoded on load, or a shared decoded buffer.
// sync 1 makes a transport change return once the audio thread has taken it (at most one device
// block; at once when no running device renders the player), 0 returns at once.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerCreate(SonvareHandle* player,
                                                                             float gain);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerDestroy(SonvareHandle* player);
// Continue from the current position (from the start once the source has ended).
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerResume(SonvareHandle player,
                                                                             int32_t sync);
// Play from the start of the source.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerStart(SonvareHandle player,
                                                                            int32_t sync);
// Halt, keeping the position.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerPause(SonvareHandle player);
// Halt and rewind to the start.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerStop(SonvareHandle player);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerGetIsPlaying(SonvareHandle player,
                                                                                   int32_t* playing);
// Seconds of the source now at the speaker while playing (interpolated between audio cycles,
// monotonic), else the transport position.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerGetPlaybackTime(SonvareHandle player,
                                                                                      double* seconds);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceAudioSourcePlayerSetTransportPositionWithSourceTimePosition(SonvareHandle player,
                                                                            double seconds);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceAudioSourcePlayerSetTransportPositionWithSourceIndexPosition(SonvareHandle player,
                                                                             int64_t index);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceAudioSourcePlayerGetSourceTimeLength(SonvareHandle player, double* seconds);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceAudioSourcePlayerGetSourceIndexLength(SonvareHandle player, int64_t* samples);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerGetPlaybackIndex(SonvareHandle player,
                                                                                       int64_t* index);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerSetLoop(SonvareHandle player,
                                                                              int32_t loop);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerGetLoop(SonvareHandle player,
                                                                              int32_t* loop);
// True when the last playback ran to the end of a non-looping source.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerHasNormalEnd(SonvareHandle player,
                                                                                   int32_t* ended);
// Playback rate (pitch follows), 1/8 .. 8.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerSetSpeed(SonvareHandle player,
                                                                               float speed, int32_t sync);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerSourceLoaded(SonvareHandle player,
                                                                                   int32_t* loaded);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerSetGain(SonvareHandle player,
                                                                              float gain);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerLoadFromMemory(SonvareHandle player,
                                                                                     const void* data,
                                                                                     uint64_t size);
// Plays a shared decoded buffer whose samples are at sampleRate; a null buffer unloads the source.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerSetAudioBuffer(SonvareHandle player,
                                                                                     SonvareHandle buffer,
                                                                                     int32_t sampleRate);

// A song in the KSO container: the preview and the full song decode on demand (blocking, polling the
// context, SONVARE_E_CANCELLED when it cancels). The preview plays in a loop.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerCreate(SonvareHandle* player,
                                                                           const void* data, uint64_t size,
                                                                           float gain);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerDestroy(SonvareHandle* player);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerDecodePreview(SonvareHandle player,
                                                                                  SonvareHandle context);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerDecodeFullSong(SonvareHandle player,
                                                                                   SonvareHandle context);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerPreviewDecoded(SonvareHandle player,
                                                                                   uint64_t* decoded);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerFullSongDecoded(SonvareHandle player,
                                                                                    uint64_t* decoded);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerReleaseFullSong(SonvareHandle player);
// doInitialize 1: play the preview from its start (the full song when no preview is decoded);
// 0: continue where it stopped.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerPlay(SonvareHandle player,
                                                                         int64_t doInitialize);
// Continue at a song position: in the full song when decoded, else inside the preview.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerResumeAtTime(SonvareHandle player,
                                                                                 double seconds);
// Halt, keeping the position.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerStop(SonvareHandle player);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerGetIsPlaying(SonvareHandle player,
                                                                                 int32_t* playing);
// Song position in samples of the song's rate.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerGetPlaybackIndex(SonvareHandle player,
                                                                                     int64_t* index);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerGetSampleLength(SonvareHandle player,
                                                                                    int64_t* samples);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceKSOSourcePlayerGetPreviewSampleLength(SonvareHandle player, int64_t* samples);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerGetSampleRate(SonvareHandle player,
                                                                                  double* rate);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerGetChannels(SonvareHandle player,
                                                                                uint32_t* channels);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerSetGain(SonvareHandle player, float gain);
// A new IIR filter on the output: 6 values b0 b1 b2 a0 a1 a2 (a biquad), 4 values b0 b1 a0 a1 (first
// order) or none (no filter), cross-faded in from the current one over durationInSamples.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerApplyIIRFilterState(
    SonvareHandle player, const float* coefficients, uint32_t count, uint32_t durationInSamples);
// Moves the decoded full song into a new buffer handle (samples at the song's rate); the player then
// holds no full song.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceKSOSourcePlayerDetach(SonvareHandle player,
                                                                           SonvareHandle* buffer);

// One-shot sound effects: each Play starts a new voice that overlaps the ones still sounding.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceSoundPlayerCreate(SonvareHandle* player, float gain);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceSoundPlayerDestroy(SonvareHandle* player);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceSoundPlayerPlayJuceAudioFormatReader(SonvareHandle player, SonvareHandle reader);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(SonvareHandle player,
                                                                                    SonvareHandle buffer);
// Starts the buffer so that its first sample reaches the speaker at steadyNanoseconds on the library's
// clock (SonvareGetSteadyClockNanoseconds), placed on its own sample inside the block that holds the
// instant; an instant already past starts with the next block, from the buffer's start.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceSoundPlayerPlayJuceAudioBufferAt(SonvareHandle player,
                                                                                      SonvareHandle buffer,
                                                                                      int64_t steadyNanoseconds);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceSoundPlayerSetGain(SonvareHandle player, float gain);
