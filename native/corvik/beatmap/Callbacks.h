// The process-wide callbacks of the chart parser, registered by option number.
#pragma once

#include "native/corvik/api/CorvikBeatmap.h"

namespace Corvik::Native::Beatmap {

// The callbacks in force when a parse starts; a parse keeps its copy to the end.
struct CallbackSet {
    CorvikBeatmapAddBpmCallback addBpm = nullptr;
    CorvikBeatmapAddLineCallback addLine = nullptr;
    CorvikBeatmapAddNoteCallback addNote = nullptr;
    CorvikBeatmapAddStoryboardObjectCallback addStoryboardObject = nullptr;
    CorvikBeatmapAddAnimationCallback addAnimation = nullptr;
    CorvikBeatmapAddPropertyNumberCallback addPropertyNumber = nullptr;
    CorvikBeatmapAddPropertyStringCallback addPropertyString = nullptr;
    CorvikBeatmapDeletePropertyCallback deleteProperty = nullptr;
    CorvikBeatmapAllocateAndGetEnvironmentEnvelopCallback allocateEnvironmentEnvelop = nullptr;
    CorvikBeatmapDestroyEnvironmentEnvelopCallback destroyEnvironmentEnvelop = nullptr;
};

// Registers (or with null removes) the callback of an option; fails for an unknown option.
void RegisterCallback(int32_t option, CorvikBeatmapCallback callback);

// The registered callbacks. Fails with CORVIK_E_WRONG_STATE when one of the record and property
// callbacks (options 0 to 7) is missing; the environment pair is optional.
CallbackSet CallbacksForParse();

} // namespace Corvik::Native::Beatmap
