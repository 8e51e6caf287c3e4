// Util::GameRules::ModifierUtils: the named sets of play modifiers that special charts allow or
// forbid, and the lists of all modifiers.
#pragma once

#include "src/Util/GameRules/GameRuleTypes.h"

#include <vector>

namespace Util::GameRules {

struct ModifierUtils {
    // DiffExactPerfect, PerfectionismI, PerfectionismII, PerfectionismIII, Mirror.
    static const std::vector<Modifier> Basic;
    // Basic and SweetDream.
    static const std::vector<Modifier> BasicWithGarden;
    // AutoPlay, Downpour.
    static const std::vector<Modifier> Destructive;
    // Invisible, Dance.
    static const std::vector<Modifier> Challenge;
    // PerfectionismI, PerfectionismII, PerfectionismIII.
    static const std::vector<Modifier> PossibleRetry;
    static const std::vector<Modifier> Empty;
    // DiffExactPerfect, PerfectionismI..III, AutoPlay, Nightmare, Mirror, SweetDream.
    static const std::vector<Modifier> StrictMode;
    // Every modifier in ascending value order (16).
    static const std::vector<Modifier>& All();
    // Every modifier but SweetDream in ascending value order (15).
    static const std::vector<Modifier>& AllExpectGarden();
};

} // namespace Util::GameRules
