// The popup queue and the popup camera stack.
#include "src/UI/Popup/PopupSequence.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace UI {

namespace {
// Holds two process-wide states in function-local statics: a queue in which one open action at a
// time has the lock, and the popup cameras with the depth the next one will get. Enqueue runs an
// action or parks it, and PopupNext passes the lock on or frees it. A closing PopupUI unregisters
// its camera before it calls PopupNext, so the next popup's depth is worked out without it.
struct QueueState {
    std::deque<std::function<void()>> actions;
    bool locking = false;
};
QueueState& Queue() {
    static QueueState state;
    return state;
}
struct CameraState {
    std::vector<PopupCamera*> cameras;
    float currentDepth = PopupCamera::BASE_DEPTH;
};
CameraState& Cameras() {
    static CameraState state;
    return state;
}
} // namespace

void PopupSequence::Enqueue(std::function<void()> openAction) {
    QueueState& q = Queue();
    if (q.locking) {
        q.actions.push_back(std::move(openAction));
        return;
    }
    // Locked before the action runs, so an Enqueue made from inside it waits its turn.
    q.locking = true;
    try {
        openAction();
    } catch (...) {
        // Nothing is showing that would call PopupNext.
        PopupNext();
        throw;
    }
}

void PopupSequence::PopupNext() {
    QueueState& q = Queue();
    while (!q.actions.empty()) {
        std::function<void()> next = std::move(q.actions.front());
        // Removed before it runs, because the action may itself change the queue.
        q.actions.pop_front();
        try {
            next();
            // The lock stays held, now for the popup just opened.
            return;
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
    }
    q.locking = false;
}

bool PopupSequence::Locking() { return Queue().locking; }
std::size_t PopupSequence::Queued() { return Queue().actions.size(); }
void PopupSequence::Reset() { Queue() = QueueState{}; }

const std::vector<PopupCamera*>& PopupCamera::Cameras() { return UI::Cameras().cameras; }

float PopupCamera::CurrentDepth() { return UI::Cameras().currentDepth; }

Engine::Camera* PopupCamera::CurrentCamera() {
    const auto& cameras = UI::Cameras().cameras;
    if (cameras.size() < 2)
        return Engine::Camera::Main();
    // Awake appends, so the last entry is the newest popup and this is the one beneath it.
    return cameras[cameras.size() - 2]->camera_;
}

void PopupCamera::Awake() {
    CameraState& s = UI::Cameras();
    camera_ = GetComponent<Engine::Camera>();
    depth_ = s.currentDepth;
    if (camera_)
        camera_->SetDepth(depth_);
    s.currentDepth += 1;
    s.cameras.push_back(this);
    registered_ = true;
}

void PopupCamera::Unregister() {
    if (removed_ || !registered_)
        return;
    // PopupUI's close and OnDestroy both come here; the second call must change nothing.
    removed_ = true;
    CameraState& s = UI::Cameras();
    std::erase(s.cameras, this);
    if (s.cameras.empty()) {
        s.currentDepth = BASE_DEPTH;
    } else {
        // Follows the highest camera left, not the count: of 10, 11 and 12, removing 11 keeps the
        // next depth at 13, removing 12 makes it 12.
        float top = s.cameras.front()->depth_;
        for (PopupCamera* c : s.cameras)
            top = std::max(top, c->depth_);
        s.currentDepth = top + 1;
    }
}

void PopupCamera::OnDestroy() { Unregister(); }

} // namespace UI
