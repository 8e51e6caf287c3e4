/*
 * Adds up frame time only while the song is not playing, and runs a one-time action once the delay
 * has passed.
 */
#include "src/Anomalies/Providers/MusicDoneWait.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Anomalies {

void MusicDoneWait::Update() { Step(Engine::Time::DeltaTime()); }

void MusicDoneWait::Step(float deltaTime) {
    if (done_) {
        return;
    }
    if (SongPlaying && SongPlaying()) {
        return;
    }
    waited_ += deltaTime;
    if (waited_ < DelaySeconds) {
        return;
    }
    // Set before the action runs, so a Step made from inside it returns at once.
    done_ = true;
    if (auto action = std::move(Action)) {
        action();
    }
}

} // namespace Anomalies
