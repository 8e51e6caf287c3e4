// Anomalies::MusicDoneWait: a scene object's wait for the end of the song, then a delay, then an
// action (once). The play scene's song decides "playing"; the object ends itself after the action.
#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace Anomalies {

class MusicDoneWait final : public Engine::Behaviour {
public:
    std::function<bool()> SongPlaying;
    float DelaySeconds = 0;
    std::function<void()> Action;
    // Seconds waited since the song stopped.
    float Waited() const { return waited_; }

    // Advances the wait by one frame of deltaTime seconds.
    void Step(float deltaTime);

protected:
    void Update() override;

private:
    float waited_ = 0;
    bool done_ = false;
};

} // namespace Anomalies
