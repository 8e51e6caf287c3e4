// GamePlay::PlayFieldState: the play-loop values the field reads while it draws.
#pragma once

namespace GamePlay {

// Written by the play loop each frame before the field pass.
struct PlayFieldState {
    // The play failed and the fail animation has completed: lines and notes turn transparent.
    static inline bool FailAnimationDone = false;
    // The chart has finished; notes fade out over one second from ChartFinishedTime.
    static inline bool ChartFinished = false;
    static inline float ChartFinishedTime = 0;
    // The frame's delta time (the held hold's glow).
    static inline float DeltaTime = 0;
};

} // namespace GamePlay
