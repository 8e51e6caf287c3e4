// The start-of-play guard.
#include "src/SongList/SongListStartGuard.h"

namespace SongList {

bool SongListStartGuard::Run(const std::function<void()>& launch) {
    if (inProgress_)
        return false;
    // Set before the call, so a launch that calls Run again gets false instead of starting twice.
    inProgress_ = true;
    try {
        launch();
    } catch (...) {
        inProgress_ = false;
        throw;
    }
    return true;
}

} // namespace SongList
