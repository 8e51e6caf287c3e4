// One cancellation source per engine object, cancelled by its destroy listener.
#include "engine/tasks/ObjectCancellation.h"

#include <mutex>
#include <unordered_map>

namespace Engine {

namespace {
// Keeps one cancellation source per living object, keyed by instance id. The first request for an
// object stores a source and adds a destroy listener; later requests find the entry and return a
// token of the same source. The listener takes the entry out of the map and cancels it.
struct OwnerSources {
    std::mutex mutex;
    std::unordered_map<std::int64_t, CancellationTokenSource> byInstance;
};

OwnerSources& Sources() {
    // Allocated once and not deleted, so destroy listeners that run during program exit still find
    // the map and its mutex.
    static OwnerSources* sources = new OwnerSources();
    return *sources;
}

CancellationToken CanceledToken() {
    static const CancellationToken token = [] {
        CancellationTokenSource source;
        source.Cancel();
        return source.Token();
    }();
    return token;
}
} // namespace

CancellationToken GetCancellationTokenOnDestroy(Object& object) {
    if (!object.IsAlive())
        return CanceledToken();
    OwnerSources& sources = Sources();
    const std::int64_t id = object.InstanceId();
    {
        std::lock_guard lock(sources.mutex);
        if (auto it = sources.byInstance.find(id); it != sources.byInstance.end())
            return it->second.Token();
    }
    CancellationTokenSource source;
    {
        std::lock_guard lock(sources.mutex);
        sources.byInstance.emplace(id, source);
    }
    object.AddDestroyListener([id] {
        CancellationTokenSource source;
        {
            std::lock_guard lock(Sources().mutex);
            auto it = Sources().byInstance.find(id);
            if (it == Sources().byInstance.end())
                return;
            source = it->second;
            Sources().byInstance.erase(it);
        }
        // Cancel runs the callbacks on this thread, so the mutex must be free by now: a callback
        // that requests another object's token locks it again.
        source.Cancel();
    });
    return source.Token();
}

} // namespace Engine
