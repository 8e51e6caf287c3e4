// The chart parser's callbacks and the registry through which they find their parse context.
#include "src/Corvik/Beatmaps/BeatmapCBridge.h"

#include "src/Corvik/Beatmaps/BeatmapBinding.h"
#include "src/Corvik/Beatmaps/BeatmapContext.h"
#include "src/Corvik/Beatmaps/BeatmapExceptions.h"

#include <fmt/format.h>

#include <mutex>
#include <unordered_map>
#include <utility>

namespace Corvik::Beatmaps {

namespace {

// The parse contexts with a parse running, by context value. Values count up from 1 and are
// never reused, so a stale value names nothing.
struct Registry {
    // Guards both the map and the counter, since parses may start and end on several threads.
    std::mutex mutex;
    // The pointers are not owned: a context has to be unregistered before it is destroyed.
    std::unordered_map<std::uintptr_t, BeatmapContext*> contexts;
    // Starting at 1 leaves 0 unused, so a null context value is never found.
    std::uintptr_t next = 1;
};

Registry& Contexts() {
    static Registry registry;
    return registry;
}

// The context of the parse running on this thread: every callback of a parse comes on the
// thread that runs it, so the registry's lock is taken only for strays.
thread_local void* currentValue = nullptr;
// Set and cleared together with currentValue; ResolveContext dereferences it as soon as the value
// matches.
thread_local BeatmapContext* currentContext = nullptr;
// Kept per thread, so TakeStrayFailure has to be called on the thread where the callback ran.
thread_local std::exception_ptr strayFailure;

constexpr std::int64_t kCallbackFailed = -1;

// Runs body for the context named by ctx; a failure is kept for LoadData and answers failed.
template <typename R, typename Body> R Run(void* ctx, R failed, Body&& body) noexcept {
    // Stays null until ResolveContext succeeds, which is how the handler tells a failure of a
    // known parse from a stray one.
    BeatmapContext* context = nullptr;
    try {
        context = &BeatmapCBridge::ResolveContext(ctx);
        return body(*context);
    } catch (...) {
        if (context != nullptr) {
            context->RecordCallbackFailure(std::current_exception());
        } else if (!strayFailure) {
            // The first stray failure wins; later ones are dropped until TakeStrayFailure empties
            // the slot.
            strayFailure = std::current_exception();
        }
        return failed;
    }
}

std::string_view View(const char* text) {
    // A string_view must not be built from a null pointer. The view borrows the parser's text, so
    // anything kept longer has to be copied, as the storyboard callback does with assign.
    return text == nullptr ? std::string_view() : std::string_view(text);
}

void DecodeTime(void* wrapper, std::optional<BeatTime>& beat, float& seconds) {
    // Most times are beat times of three cells: one call reads those, straight into place.
    // Seconds, four cells and failures take the long way, which names what it could not read.
    BeatTime& time = beat.emplace();
    // The cells go straight into the optional's value, whose size is still 0 until Resize sets it.
    const std::int64_t read =
        BeatmapBinding::BeatmapTimestampWrapperUnwrapTimestamp(wrapper, time.Storage(), BeatTime::MaxSize);
    // Results 0 to 3 are accepted. A result of 4 fills the buffer and might hide further cells,
    // and a negative one is a failure, so both fall through to the slower readers.
    if (read >= 0 && static_cast<std::uint64_t>(read) < BeatTime::MaxSize) {
        time.Resize(static_cast<std::size_t>(read));
        seconds = 0;
        return;
    }
    if (BeatmapCBridge::WrapperIsTimestamp(wrapper)) {
        beat = BeatmapCBridge::UnwrapTimestamp(wrapper);
        seconds = 0;
    } else {
        // emplace above left a value in place. It has to go, so that an absolute time shows as an
        // empty beat with seconds set, and a beat time as a filled beat with seconds 0.
        beat.reset();
        seconds = BeatmapCBridge::UnwrapAbsoluteTime(wrapper);
    }
}

} // namespace

BeatmapContext& BeatmapCBridge::ResolveContext(void* contextValue) {
    // The lock-free path for the parse of this thread. The null test matters because currentValue
    // is null when no parse is current, and currentContext would then be null too.
    if (contextValue != nullptr && contextValue == currentValue) {
        return *currentContext;
    }
    auto& registry = Contexts();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.contexts.find(reinterpret_cast<std::uintptr_t>(contextValue));
    if (found == registry.contexts.end()) {
        throw BeatmapException("?");
    }
    // The lock ends with this return while the reference lives on, so the context must stay alive
    // until the callback using it has finished.
    return *found->second;
}

void* BeatmapCBridge::RegisterContext(BeatmapContext& context) {
    auto& registry = Contexts();
    std::lock_guard lock(registry.mutex);
    // The value is a counter and not the context's address, so a new context at a reused address
    // still gets a different value.
    const std::uintptr_t value = registry.next++;
    registry.contexts.emplace(value, &context);
    // Register on the thread that runs the parse to get the lock-free path; callbacks on other
    // threads still resolve through the map. A second registration on this thread becomes the
    // current one, and the earlier context is then found through the map as well.
    currentValue = reinterpret_cast<void*>(value);
    currentContext = &context;
    return currentValue;
}

void BeatmapCBridge::UnregisterContext(void* contextValue) {
    auto& registry = Contexts();
    std::lock_guard lock(registry.mutex);
    registry.contexts.erase(reinterpret_cast<std::uintptr_t>(contextValue));
    // Ending a context that is not current leaves the current one alone. After the current one
    // ends, an earlier context of this thread is not made current again but still resolves through
    // the map.
    if (currentValue == contextValue) {
        currentValue = nullptr;
        currentContext = nullptr;
    }
}

std::exception_ptr BeatmapCBridge::TakeStrayFailure() {
    // Emptying the slot keeps an old failure from being reported for a later parse.
    return std::exchange(strayFailure, nullptr);
}

bool BeatmapCBridge::WrapperIsTimestamp(void* wrapper) {
    // Any answer other than 1, an error code included, counts as no beat time; DecodeTime then
    // tries the value as seconds.
    return BeatmapBinding::BeatmapTimestampWrapperIsTimestamp(wrapper) == 1;
}

BeatTime BeatmapCBridge::UnwrapTimestamp(void* wrapper) {
    std::int32_t cells[BeatTime::MaxSize] = {};
    // Beat times of fewer cells than the buffer holds, the common ones, take one call; a full
    // buffer may hide more cells, and a failure has to be named, so those ask for the size first.
    const std::int64_t read =
        BeatmapBinding::BeatmapTimestampWrapperUnwrapTimestamp(wrapper, cells, BeatTime::MaxSize);
    if (read >= 0 && static_cast<std::uint64_t>(read) < BeatTime::MaxSize) {
        return BeatTime(std::span<const std::int32_t>(cells, static_cast<std::size_t>(read)));
    }
    // Reached after a failed read or a full buffer. With exactly 4 cells the size is 4 and the
    // second read succeeds; with 5 the time is refused rather than cut short.
    const std::int64_t size = BeatmapBinding::BeatmapTimestampWrapperTimestampSize(wrapper);
    // The sign is tested before the cast below, which would turn -1 into a huge size and give the
    // wrong message.
    if (size < 0) {
        throw BeatmapException("fail to read time size");
    }
    if (static_cast<std::uint64_t>(size) > BeatTime::MaxSize) {
        throw BeatmapException(fmt::format("fail to read time cells: a beat time of {} cells", size));
    }
    if (BeatmapBinding::BeatmapTimestampWrapperUnwrapTimestamp(wrapper, cells,
                                                               static_cast<std::uint64_t>(size)) < 0) {
        throw BeatmapException("fail to read time cells");
    }
    return BeatTime(std::span<const std::int32_t>(cells, static_cast<std::size_t>(size)));
}

float BeatmapCBridge::UnwrapAbsoluteTime(void* wrapper) {
    double seconds = 0;
    if (BeatmapBinding::BeatmapTimestampWrapperUnwrapAbsoluteTime(wrapper, &seconds) < 0) {
        throw BeatmapException("fail to read time");
    }
    return static_cast<float>(seconds);
}

std::string BeatmapCBridge::ParseUTF8(const char* text) {
    // Returns an owned copy, unlike View, so the result may outlive the parser's buffer.
    return text == nullptr ? std::string() : std::string(text);
}

std::int64_t BeatmapCBridge::BeatmapAddBpm(void* ctx, float start, float bpm,
                                           std::int32_t beatsPerBar) noexcept {
    return Run(ctx, kCallbackFailed, [&](BeatmapContext& context) {
        return context.AddBpm(BeatmapModel::BPMData{start, bpm, beatsPerBar});
    });
}

std::int64_t BeatmapCBridge::BeatmapAddLine(void* ctx) noexcept {
    return Run(ctx, kCallbackFailed, [](BeatmapContext& context) { return context.AddLine(); });
}

std::int64_t BeatmapCBridge::BeatmapAddNote(void* ctx, std::int32_t line, std::int32_t bpm, void* startTime,
                                            void* endTime, std::int32_t type, std::int32_t isFake,
                                            std::int32_t isAlwaysPerfect) noexcept {
    return Run(ctx, kCallbackFailed, [&](BeatmapContext& context) {
        // AddNoteWith supplies the record and this lambda fills it. If a time cannot be read,
        // DecodeTime's exception leaves through AddNoteWith and reaches Run, which records it and
        // answers -1.
        return context.AddNoteWith([&](BeatmapModel::NoteData& note) {
            note.Line = line;
            note.BPM = bpm;
            note.Type = type;
            note.Fake = isFake != 0;
            note.AP = isAlwaysPerfect != 0;
            DecodeTime(startTime, note.From, note.FromTime);
            DecodeTime(endTime, note.To, note.ToTime);
        });
    });
}

std::int64_t BeatmapCBridge::BeatmapAddStoryboardObject(void* ctx, std::int32_t type, const char* data,
                                                        std::int32_t layer) noexcept {
    return Run(ctx, kCallbackFailed, [&](BeatmapContext& context) {
        BeatmapModel::StoryBoardObject object;
        object.Type = static_cast<StoryBoardType>(type);
        object.Data.assign(View(data));
        object.Layer = static_cast<StoryBoardLayer>(layer);
        return context.AddStoryboardObject(std::move(object));
    });
}

std::int64_t BeatmapCBridge::BeatmapAddAnimation(void* ctx, std::int32_t bpmId, void* fromBeat, void* toBeat,
                                                 std::int32_t key, const char* fv, const char* tv,
                                                 std::int32_t data, std::int32_t i1, std::int32_t press,
                                                 std::int32_t ease, std::int32_t valueExpression,
                                                 const char* customEaseExpression) noexcept {
    return Run(ctx, kCallbackFailed, [&](BeatmapContext& context) {
        // The lambda is generic, so it works with whatever segment type AddAnimation passes, as
        // long as that type has these fields. The three texts go in as separate arguments, not
        // through the lambda.
        return context.AddAnimation(View(fv), View(tv), View(customEaseExpression), [&](auto& segment) {
            segment.BPM = bpmId;
            segment.I1 = i1;
            segment.Data = static_cast<AnimationDataType>(data);
            segment.Key = static_cast<AnimationKey>(key);
            segment.Press = static_cast<AnimationEasePress>(press);
            segment.Ease = static_cast<AnimationEaseType>(ease);
            segment.ValueExpression = valueExpression != 0;
            DecodeTime(fromBeat, segment.FromBeat, segment.FromTime);
            DecodeTime(toBeat, segment.ToBeat, segment.ToTime);
        });
    });
}

std::int64_t BeatmapCBridge::BeatmapAddPropertyNumber(void* ctx, const char* key, double value) noexcept {
    return Run(ctx, kCallbackFailed,
               [&](BeatmapContext& context) { return context.AddProperty(View(key), value); });
}

std::int64_t BeatmapCBridge::BeatmapAddPropertyString(void* ctx, const char* key,
                                                      const char* value) noexcept {
    // A null value arrives as empty text; it does not delete the property, which has its own
    // callback below.
    return Run(ctx, kCallbackFailed,
               [&](BeatmapContext& context) { return context.AddProperty(View(key), View(value)); });
}

std::int64_t BeatmapCBridge::BeatmapDeleteProperty(void* ctx, const char* key) noexcept {
    return Run(ctx, kCallbackFailed,
               [&](BeatmapContext& context) { return context.DeleteProperty(View(key)); });
}

void* BeatmapCBridge::BeatmapAllocateAndGetEnvironmentEnvelop(void* ctx, const char* key) noexcept {
    // The cast makes Run's result type void*; a plain nullptr would deduce std::nullptr_t.
    return Run(ctx, static_cast<void*>(nullptr), [&](BeatmapContext& context) -> void* {
        const auto envelope = context.AllocateAndGetEnvironmentEnvelop(View(key));
        // Null here means that no envelope was returned. An exception also answers null, but Run
        // records that failure too.
        return envelope ? envelope->NativePtr() : nullptr;
    });
}

std::int64_t BeatmapCBridge::BeatmapDestroyEnvironmentEnvelop(void* ctx, void* envelope) noexcept {
    return Run(ctx, kCallbackFailed,
               [&](BeatmapContext& context) { return context.DestroyEnvironmentEnvelop(envelope); });
}

} // namespace Corvik::Beatmaps
