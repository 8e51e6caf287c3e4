// Audio::RenderLatencyTracker: adds the render time of its camera to the song clock's latency window.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace Audio {

// A component on a camera of the play scene: from before the camera culls to after it has
// rendered, the time goes into the newest latency sample of the song clock (when one exists).
class RenderLatencyTracker : public Engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    std::uint64_t preCull_ = 0;
    std::uint64_t postRender_ = 0;
    std::int64_t renderStart_ = 0;
};

} // namespace Audio
