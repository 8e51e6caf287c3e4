// The dispatcher's queue and per-frame run.
#include "src/General/MainThreadDispatcher.h"

#include "engine/core/GameObject.h"

#include <deque>
#include <mutex>

namespace General {

namespace {
// Keeps one process-wide queue of posted actions and one reference to the object that drains it.
// Posting and counting touch the queue under its mutex, while Update takes the whole content in
// one short lock and works from a local list. Actions posted before Initialize simply wait until
// the object exists and updates.
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> actions;
};
// Built on first use, which the language makes thread-safe, so the first post may come from any
// thread.
Queue& TheQueue() {
    static Queue queue;
    return queue;
}
Engine::Ref<MainThreadDispatcher>& Live() {
    static Engine::Ref<MainThreadDispatcher> live;
    return live;
}
} // namespace

void MainThreadDispatcher::Initialize() {
    if (Live())
        return;
    Engine::GameObject* object = Engine::GameObject::Create("[MainThreadDispatcher]");
    Live() = object->AddComponent<MainThreadDispatcher>();
    object->SetActive(true);
    Engine::GameObject::DontDestroyOnLoad(object);
}

void MainThreadDispatcher::Dispatch(std::function<void()> action) {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    queue.actions.push_back(std::move(action));
}

std::size_t MainThreadDispatcher::PendingCount() {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    return queue.actions.size();
}

void MainThreadDispatcher::Update() {
    Queue& queue = TheQueue();
    std::deque<std::function<void()>> taken;
    {
        std::lock_guard lock(queue.mutex);
        // Running actions under the lock would deadlock as soon as one called Dispatch, since
        // std::mutex is not recursive.
        taken.swap(queue.actions);
    }
    while (!taken.empty()) {
        std::function<void()> action = std::move(taken.front());
        // Removed before it runs, so a throwing action is not put back: of A, B, C with B
        // throwing, only C returns.
        taken.pop_front();
        try {
            if (action)
                action();
        } catch (...) {
            // The rest goes back to the head of the queue, before anything posted meanwhile.
            std::lock_guard lock(queue.mutex);
            queue.actions.insert(queue.actions.begin(), std::make_move_iterator(taken.begin()),
                                 std::make_move_iterator(taken.end()));
            throw;
        }
    }
}

} // namespace General
