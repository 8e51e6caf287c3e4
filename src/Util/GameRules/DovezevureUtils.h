// Util::GameRules::DovezevureUtils: whether the special song is played in its anomaly version now.
#pragma once

#include <string_view>

namespace Util::GameRules {

struct DovezevureUtils {
    // The special song's id.
    static constexpr std::string_view SongId = "2ec0d732-d2e1-4ed8-b2c4-acab52f9cbd7";

    // With D the difficulty selected in song selection: when the boss mark "rei" is unlocked for
    // D, whether Nightmare is on and the request does not come from the UI; otherwise false while
    // SweetDream is off, else whether the song's chart of difficulty D has a best record with
    // FirstTry. Main thread.
    static bool CanCurrentStateEnterAnomalyVer(bool requireFromUI);
};

} // namespace Util::GameRules
