// The render time of the tracked camera, pushed into the song clock.
#include "src/Audio/RenderLatencyTracker.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "src/Audio/AudioTimeUpdater.h"

namespace Audio {

// Times the renders of the camera on the same game object. Awake subscribes to two camera events:
// PreCull notes the start in renderStart_, and PostRender pushes the time since then to the song
// clock. OnDestroy drops both subscriptions by the ids kept from Awake.
void RenderLatencyTracker::Awake() {
    auto* camera = GetGameObject()->GetComponent<Engine::Camera>();
    if (camera == nullptr) {
        return;
    }
    preCull_ = camera->PreCull().Subscribe([this](Engine::Camera&) { renderStart_ = Engine::Clock::NowNanoseconds(); });
    postRender_ = camera->PostRender().Subscribe([this](Engine::Camera&) {
        if (AudioTimeUpdater* clock = AudioTimeUpdater::Instance()) {
            // The subtraction is done on whole nanoseconds before converting, so precision is not
            // lost on large clock values; 4,000,000 ns gives 0.004 s.
            clock->PushRenderLatency(
                static_cast<float>(static_cast<double>(Engine::Clock::NowNanoseconds() - renderStart_) * 1e-9));
        }
    });
}

void RenderLatencyTracker::OnDestroy() {
    if (auto* camera = GetGameObject()->GetComponent<Engine::Camera>()) {
        // The callbacks capture this, so they must not outlive the component.
        camera->PreCull().Unsubscribe(preCull_);
        camera->PostRender().Unsubscribe(postRender_);
    }
}

} // namespace Audio
