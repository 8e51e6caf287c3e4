// libSonvare entry points of its time base: the clock it reads, and a song's time at a given instant.
#pragma once

#include "native/sonvare/api/SonvareBase.h"

// The library's clock: std::chrono::steady_clock, in nanoseconds since its epoch (CLOCK_MONOTONIC on
// Linux). Every speaker time of the library is measured on it, so callers on the same clock (the
// engine's) can name instants the library understands.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareGetSteadyClockNanoseconds(int64_t* nanoseconds);

// The song position (seconds of the source) that was, or will be, at the speaker at steadyNanoseconds
// on that clock: an instant shortly before or after now while playing, following the speaker clock
// and the playback rate; the transport position while not playing.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioSourcePlayerGetPlaybackTimeAt(
    SonvareHandle player, int64_t steadyNanoseconds, double* seconds);
