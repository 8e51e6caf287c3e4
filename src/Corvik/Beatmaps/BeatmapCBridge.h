// Corvik::Beatmaps::BeatmapCBridge: the C callbacks of the chart parser, each turning a call into a record of
// a model.
#pragma once

#include "src/Corvik/Beatmaps/BeatTime.h"

#include <cstdint>
#include <exception>
#include <string>

namespace Corvik::Beatmaps {

class BeatmapContext;

// The ten callbacks registered with libCorvik, and the readers of their native arguments. A
// callback finds its parse through the context value; it never lets an exception out: a failure
// is kept for LoadData to raise and the callback answers -1 (the envelope callback null), which
// ends the parse.
struct BeatmapCBridge {
    static std::int64_t BeatmapAddBpm(void* ctx, float start, float bpm, std::int32_t beatsPerBar) noexcept;
    static std::int64_t BeatmapAddLine(void* ctx) noexcept;
    static std::int64_t BeatmapAddNote(void* ctx, std::int32_t line, std::int32_t bpm, void* startTime,
                                       void* endTime, std::int32_t type, std::int32_t isFake,
                                       std::int32_t isAlwaysPerfect) noexcept;
    static std::int64_t BeatmapAddStoryboardObject(void* ctx, std::int32_t type, const char* data,
                                                   std::int32_t layer) noexcept;
    static std::int64_t BeatmapAddAnimation(void* ctx, std::int32_t bpmId, void* fromBeat, void* toBeat,
                                            std::int32_t key, const char* fv, const char* tv,
                                            std::int32_t data, std::int32_t i1, std::int32_t press,
                                            std::int32_t ease, std::int32_t valueExpression,
                                            const char* customEaseExpression) noexcept;
    static std::int64_t BeatmapAddPropertyNumber(void* ctx, const char* key, double value) noexcept;
    static std::int64_t BeatmapAddPropertyString(void* ctx, const char* key, const char* value) noexcept;
    static std::int64_t BeatmapDeleteProperty(void* ctx, const char* key) noexcept;
    static void* BeatmapAllocateAndGetEnvironmentEnvelop(void* ctx, const char* key) noexcept;
    static std::int64_t BeatmapDestroyEnvironmentEnvelop(void* ctx, void* envelope) noexcept;

    // True when the wrapper holds a beat time.
    static bool WrapperIsTimestamp(void* wrapper);
    // The cells of a beat time; "fail to read time size" / "fail to read time cells" on failure.
    static BeatTime UnwrapTimestamp(void* wrapper);
    // The seconds of a time, narrowed to single precision; "fail to read time" on failure.
    static float UnwrapAbsoluteTime(void* wrapper);
    // Text from the parser; null reads as the empty text.
    static std::string ParseUTF8(const char* text);

    // The live parse context a context value names; BeatmapException "?" for any other value.
    static BeatmapContext& ResolveContext(void* contextValue);
    // Makes context reachable through the returned context value until UnregisterContext.
    static void* RegisterContext(BeatmapContext& context);
    static void UnregisterContext(void* contextValue);
    // The failure of a callback whose context value named no live context on this thread,
    // cleared by the call.
    static std::exception_ptr TakeStrayFailure();
};

} // namespace Corvik::Beatmaps
