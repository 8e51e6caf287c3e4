// Entry points of the library's time base.
#include "native/sonvare/api/SonvareClock.h"
#include "native/sonvare/core/Boundary.h"
#include "native/sonvare/mix/DeviceClock.h"
#include "native/sonvare/mix/SongPlayer.h"

using namespace Sonvare::Native;

// Reads the steady clock in nanoseconds, and answers where a streamed song stands at such an
// instant: the player turns the instant into a speaker frame, and its transport turns that frame
// into seconds of the song.
SONVARE_EXTERN_C int64_t SonvareGetSteadyClockNanoseconds(int64_t* nanoseconds) {
    return Guard([&] {
        *Out(nanoseconds) = DeviceClock::NowNanos();
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioSourcePlayerGetPlaybackTimeAt(SonvareHandle player,
                                                                            int64_t steadyNanoseconds,
                                                                            double* seconds) {
    return Guard([&] {
        // The player is resolved first, so a wrong handle fails before any time is converted.
        auto& p = Expect<SourcePlayer>(player);
        *Out(seconds) = p.Transport().TimeSecondsAt(p.SpeakerFrameAt(steadyNanoseconds));
        return SONVARE_OK;
    });
}
