// Util::GameRules::GameRuleServices: what the shared game rules ask of the screens and systems
// above them (song selection, unlocks, modifiers, the catalogue, message boxes, the result
// screen). Each owner installs its part when it starts; until then a query answers as a fresh
// game would (nothing unlocked, no modifier on, no chart, no record) and a message box is logged
// instead of shown.
#pragma once

#include "src/Util/GameRules/GameRuleTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Util::GameRules {

struct GameRuleServices {
    // The difficulty name selected in song selection.
    std::function<std::string()> CurrentDifficulty;
    // Whether the save holds the boss mark for the difficulty or a harder one.
    std::function<bool(const std::string& bossMark, const std::string& difficulty)> IsBossUnlocked;
    // Whether a modifier is on in the current modifier state.
    std::function<bool(Modifier)> IsModifierOn;
    // The id of the first chart of the song whose difficulty name equals difficulty.
    std::function<std::optional<std::string>(const std::string& songId, const std::string& difficulty)> ChartIdOf;
    // Whether the chart's best record holds any of the statuses.
    std::function<bool(const std::string& chartId, const std::vector<SummaryStatus>& statuses)> HasAchievedStatus;
    // Shows a one-button message box; onClosed runs once the box is gone.
    std::function<void(const std::string& title, const std::string& content, const std::string& buttonKey,
                       std::function<void()> onClosed)>
        ShowMessageBox;
    // Leaves the result screen when one is open.
    std::function<void()> LeaveResultScreen;

    // The installed services (each member may be empty).
    static const GameRuleServices& Current();
    // Installs services; members left empty keep their fresh-game answers.
    static void Install(GameRuleServices services);
};

} // namespace Util::GameRules
