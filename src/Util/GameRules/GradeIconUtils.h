// Util::GameRules::GradeIconUtils and SummaryLevelUtils: the grade icons of a result (plain, full
// combo, all perfect) and the colour gradient of an all-perfect grade.
#pragma once

#include "src/Util/GameRules/GameRuleTypes.h"

#include "engine/ui/Label.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Util::GameRules {

// The 25 icons are the built-in sprites "Level/<grade>", "Level/FC<grade>" and "Level/AP<grade>"
// (no FC or AP form for R), loaded together on the first request and kept for the process. A
// missing icon throws the content loader's error at that first request. Main thread.
struct GradeIconUtils {
    // The icon of the grade and the best status of the list: RhythmOfRain, else AllPerfect, else
    // FullCombo, else Complete.
    static std::shared_ptr<Engine::Sprite> GetLevelIcon(SummaryLevel level,
                                                        const std::vector<SummaryStatus>& statuses);
    static std::shared_ptr<Engine::Sprite> GetLevelIcon(SummaryLevel level, SummaryStatus status);
    // By a grade text of a record (older records write "FC", "AP", "FCM", "APM"); a text with no
    // icon logs "failed to get level icon for key: <key>, fallback to A" and gives the icon "A".
    static std::shared_ptr<Engine::Sprite> GetLevelIcon(std::string_view level, SummaryStatus status);

    // The icon keys the overloads above choose, without loading anything.
    static std::string IconKey(SummaryLevel level, const std::vector<SummaryStatus>& statuses);
    static std::string IconKey(SummaryLevel level, SummaryStatus status);
    // The key of a grade text; it may name no icon (see GetLevelIcon).
    static std::string IconKey(std::string_view level, SummaryStatus status);
    // Whether key is one of the 25 icon keys.
    static bool IsIconKey(std::string_view key);
};

struct SummaryLevelUtils {
    // Top corners take the top colour, bottom corners the bottom colour, fully opaque:
    // R (145,197,250)/(154,106,250), M (230,218,254)/(154,106,250), others (142,197,252)/(224,195,252).
    static Engine::VertexGradient GetAPColor(SummaryLevel level);
};

} // namespace Util::GameRules
