// Corvik::Beatmaps::BeatmapBinding: the chart parser's libCorvik entry points, bound by name at their first
// call.
#pragma once

#include "native/corvik/api/CorvikBeatmap.h"
#include "src/Corvik/Binding/BindingC.h"

namespace Corvik::Beatmaps {

// The chart parser's share of the binding: one callable per entry point, named without the
// "Corvik" prefix, looked up in libCorvik at its first call like every other entry point.
struct BeatmapBinding {
#define CORVIK_BEATMAP_ENTRY(Name)                                                                           \
    static inline Binding::EntryPoint<decltype(::Corvik##Name)> Name{&Binding::BindingC::Library,            \
                                                                     "Corvik" #Name};

    CORVIK_BEATMAP_ENTRY(BeatmapBeatmapCreate)
    CORVIK_BEATMAP_ENTRY(BeatmapBeatmapDestroy)
    CORVIK_BEATMAP_ENTRY(BeatmapBeatmapSetContext)
    CORVIK_BEATMAP_ENTRY(BeatmapBeatmapSetData)
    CORVIK_BEATMAP_ENTRY(BeatmapBeatmapSetCompressedInput)
    CORVIK_BEATMAP_ENTRY(BeatmapBeatmapLoadData)
    CORVIK_BEATMAP_ENTRY(BeatmapBeatmapRecordCounts)
    CORVIK_BEATMAP_ENTRY(BeatmapSetOpt)
    CORVIK_BEATMAP_ENTRY(BeatmapTimestampWrapperIsTimestamp)
    CORVIK_BEATMAP_ENTRY(BeatmapTimestampWrapperTimestampSize)
    CORVIK_BEATMAP_ENTRY(BeatmapTimestampWrapperUnwrapTimestamp)
    CORVIK_BEATMAP_ENTRY(BeatmapTimestampWrapperUnwrapAbsoluteTime)

#undef CORVIK_BEATMAP_ENTRY
};

} // namespace Corvik::Beatmaps
