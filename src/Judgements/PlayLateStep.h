// Judgements::PlayLateStep: the late step of a play frame in its one order: clock, input and judgement, field.
#pragma once

#include <cstdint>

namespace Audio {
class AudioTimeUpdater;
}

namespace Judgements {

class JudgeInputManager;

// Runs, in this order: the song clock's refresh (and the music's start), the input device's
// reports and the judgement, the field pass (chart animation, lines, notes), then pushes the
// real time the late work took (on the clock's own real-time source) into the clock's latency
// window. Attached, it runs in the
// engine's LateUpdate phase each frame with the frame's delta time.
class PlayLateStep {
public:
    PlayLateStep(Audio::AudioTimeUpdater& clock, JudgeInputManager& inputs);
    ~PlayLateStep();
    PlayLateStep(const PlayLateStep&) = delete;
    PlayLateStep& operator=(const PlayLateStep&) = delete;

    // One late step. chartPlaying: a chart is being played (the music may start); paused: the
    // pause screen is shown (no judgement).
    void Run(float deltaTime, bool chartPlaying = true, bool paused = false);

    // Runs every frame from the engine's LateUpdate phase until Detach (or destruction).
    void Attach();
    void Detach();

    bool Paused = false;
    bool ChartPlaying = true;

private:
    Audio::AudioTimeUpdater& clock_;
    JudgeInputManager& inputs_;
    std::uint64_t hook_ = 0;
};

} // namespace Judgements
