// The process-wide callbacks of the chart parser.
#include "native/corvik/beatmap/Callbacks.h"

#include "native/corvik/core/Boundary.h"

#include <atomic>
#include <string>

namespace Corvik::Native::Beatmap {

namespace {

// Static storage makes these slots null until RegisterCallback fills them. Registration stores a
// function under its option number as one generic pointer type, and CallbacksForParse turns the
// slots into a typed set for a parse.
std::atomic<CorvikBeatmapCallback> registered[CORVIK_BEATMAP_OPT_COUNT];

// Indexed by option number, so the order must follow the CORVIK_BEATMAP_OPT constants; a missing
// callback is reported by the name found here.
const char* const optionNames[CORVIK_BEATMAP_OPT_COUNT] = {
    "tempo segments",     "judgement lines",     "notes",           "storyboard objects",
    "animation segments", "number properties",   "text properties", "deleted properties",
    "environment values", "environment release",
};

// T must be the signature the function was written with, since calling it through another type is
// undefined. The acquire load pairs with the release store in RegisterCallback.
template <typename T> T Get(int option) {
    return reinterpret_cast<T>(registered[option].load(std::memory_order_acquire));
}

} // namespace

void RegisterCallback(int32_t option, CorvikBeatmapCallback callback) {
    // Checked before the store because the option is used directly as an array index.
    if (option < 0 || option >= CORVIK_BEATMAP_OPT_COUNT) {
        Fail(CORVIK_E_INVALID_ARGUMENT, "unknown chart parser option " + std::to_string(option));
    }
    registered[option].store(callback, std::memory_order_release);
}

CallbackSet CallbacksForParse() {
    // The loop bound relies on the required options being numbered first and the environment pair
    // after them.
    for (int option = 0; option <= CORVIK_BEATMAP_OPT_DELETE_PROPERTY; ++option) {
        if (registered[option].load(std::memory_order_acquire) == nullptr) {
            Fail(CORVIK_E_WRONG_STATE, "no callback registered for " + std::string(optionNames[option]) +
                                           " (option " + std::to_string(option) + ")");
        }
    }
    CallbackSet set;
    set.addBpm = Get<CorvikBeatmapAddBpmCallback>(CORVIK_BEATMAP_OPT_ADD_BPM);
    set.addLine = Get<CorvikBeatmapAddLineCallback>(CORVIK_BEATMAP_OPT_ADD_LINE);
    set.addNote = Get<CorvikBeatmapAddNoteCallback>(CORVIK_BEATMAP_OPT_ADD_NOTE);
    set.addStoryboardObject =
        Get<CorvikBeatmapAddStoryboardObjectCallback>(CORVIK_BEATMAP_OPT_ADD_STORYBOARD_OBJECT);
    set.addAnimation = Get<CorvikBeatmapAddAnimationCallback>(CORVIK_BEATMAP_OPT_ADD_ANIMATION);
    set.addPropertyNumber =
        Get<CorvikBeatmapAddPropertyNumberCallback>(CORVIK_BEATMAP_OPT_ADD_PROPERTY_NUMBER);
    set.addPropertyString =
        Get<CorvikBeatmapAddPropertyStringCallback>(CORVIK_BEATMAP_OPT_ADD_PROPERTY_STRING);
    set.deleteProperty = Get<CorvikBeatmapDeletePropertyCallback>(CORVIK_BEATMAP_OPT_DELETE_PROPERTY);
    // These two may be null, so ChartEmitter tests them before it calls them.
    set.allocateEnvironmentEnvelop = Get<CorvikBeatmapAllocateAndGetEnvironmentEnvelopCallback>(
        CORVIK_BEATMAP_OPT_ALLOCATE_ENVIRONMENT_ENVELOP);
    set.destroyEnvironmentEnvelop =
        Get<CorvikBeatmapDestroyEnvironmentEnvelopCallback>(CORVIK_BEATMAP_OPT_DESTROY_ENVIRONMENT_ENVELOP);
    return set;
}

} // namespace Corvik::Native::Beatmap
