// SongList::SongListStartGuard: one start of play at a time from the song list. The guard is set
// while a launch runs and stays set once it has handed over to the play (the scene is leaving);
// a launch that throws clears it again, so the player can retry without reloading the scene.
#pragma once

#include <functional>

namespace SongList {

class SongListStartGuard {
public:
    // Runs launch unless a start is in progress (then false, nothing run). Rethrows what launch
    // throws, after clearing the guard.
    bool Run(const std::function<void()>& launch);
    bool InProgress() const { return inProgress_; }
    // When the song list is shown again (back from the play).
    void Reset() { inProgress_ = false; }

private:
    bool inProgress_ = false;
};

} // namespace SongList
