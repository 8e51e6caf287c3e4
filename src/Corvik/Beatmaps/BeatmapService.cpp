// The chart parser's callback registration.
#include "src/Corvik/Beatmaps/BeatmapService.h"

#include "src/Corvik/Beatmaps/BeatmapBinding.h"
#include "src/Corvik/Beatmaps/BeatmapCBridge.h"
#include "src/Corvik/Beatmaps/BeatmapExceptions.h"

namespace Corvik::Beatmaps {

namespace {

// The generic form CorvikBeatmapSetOpt takes; each option has its own callback type.
template <typename F> CorvikBeatmapCallback Generic(F* callback) {
    // The cast changes the type alone. Calling the pointer is defined only after converting it
    // back to F*, so an option must be paired with the signature the library expects for it; the
    // compiler cannot check this.
    return reinterpret_cast<CorvikBeatmapCallback>(callback);
}

} // namespace

BeatmapService::BeatmapService() {
    using Bridge = BeatmapCBridge;
    const std::pair<std::int32_t, CorvikBeatmapCallback> callbacks[] = {
        {CORVIK_BEATMAP_OPT_ADD_BPM, Generic(&Bridge::BeatmapAddBpm)},
        {CORVIK_BEATMAP_OPT_ADD_LINE, Generic(&Bridge::BeatmapAddLine)},
        {CORVIK_BEATMAP_OPT_ADD_NOTE, Generic(&Bridge::BeatmapAddNote)},
        {CORVIK_BEATMAP_OPT_ADD_ANIMATION, Generic(&Bridge::BeatmapAddAnimation)},
        {CORVIK_BEATMAP_OPT_ADD_STORYBOARD_OBJECT, Generic(&Bridge::BeatmapAddStoryboardObject)},
        {CORVIK_BEATMAP_OPT_ADD_PROPERTY_NUMBER, Generic(&Bridge::BeatmapAddPropertyNumber)},
        {CORVIK_BEATMAP_OPT_ADD_PROPERTY_STRING, Generic(&Bridge::BeatmapAddPropertyString)},
        {CORVIK_BEATMAP_OPT_DELETE_PROPERTY, Generic(&Bridge::BeatmapDeleteProperty)},
        {CORVIK_BEATMAP_OPT_ALLOCATE_ENVIRONMENT_ENVELOP,
         Generic(&Bridge::BeatmapAllocateAndGetEnvironmentEnvelop)},
        {CORVIK_BEATMAP_OPT_DESTROY_ENVIRONMENT_ENVELOP, Generic(&Bridge::BeatmapDestroyEnvironmentEnvelop)},
    };
    // The table is walked in the order written, so moving an entry changes the order of
    // registration.
    for (const auto& [option, callback] : callbacks) {
        BeatmapBinding::BeatmapSetOpt(option, callback);
    }
    // Comes last on purpose: the release store pairs with the acquire load in Initialized(), so a
    // thread that sees true also sees the registrations done.
    SetInitialized(true);
}

void BeatmapService::Guard() const {
    if (!Initialized()) {
        throw BeatmapException("Beatmap Service is not working");
    }
}

std::unique_ptr<BeatmapContext> BeatmapService::CreateBeatmapContext() {
    // Checked before the context exists, so no context is handed out without callbacks. The caller
    // owns the result.
    Guard();
    return std::make_unique<BeatmapContext>();
}

} // namespace Corvik::Beatmaps
