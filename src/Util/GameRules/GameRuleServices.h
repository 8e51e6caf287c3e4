// Util::GameRules::GameRuleServices: what the shared game rules and small UI components ask of the
// screens and systems above them (song selection, unlocks, modifiers, the catalogue, the save
// file, the secret store, message boxes, scene switches, the result screen). Each owner installs
// its part when it starts; until then a query answers as a fresh game would (nothing unlocked, no
// modifier on, no chart, no record, no flag, no nickname) and a message box or scene switch is
// logged instead of done.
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
    std::function<std::optional<std::string>(const std::string& songId, const std::string& difficulty)>
        ChartIdOf;
    // Whether the chart's best record holds any of the statuses.
    std::function<bool(const std::string& chartId, const std::vector<SummaryStatus>& statuses)>
        HasAchievedStatus;
    // Shows a one-button message box; onClosed runs once the box is gone.
    std::function<void(const std::string& title, const std::string& content, const std::string& buttonKey,
                       std::function<void()> onClosed)>
        ShowMessageBox;
    // Leaves the result screen when one is open.
    std::function<void()> LeaveResultScreen;

    // How a scene switch shows its loading: the default loading view, the black one, or a named
    // loading template.
    struct SceneSwitch {
        enum class Loading { Default, Black, Template };
        std::string Scene;
        // The scene "<return>" leads back to; none when empty.
        std::optional<std::string> PreviousScene;
        Loading LoadingKind = Loading::Default;
        std::string LoadingTemplate;
    };
    // Switches scenes (the scene switch of the start-up services).
    std::function<void(const SceneSwitch&)> RunScene;
    // Whether the chart's best record holds Complete, FullCombo, AllPerfect or RhythmOfRain.
    std::function<bool(const std::string& chartId)> HasAchievedComplete;
    // A boolean of the secret store, and writing one.
    std::function<bool(const std::string& key, bool fallback)> ReadSecretFlag;
    std::function<void(const std::string& key, bool value)> WriteSecretFlag;
    // The loaded save file's nickname.
    std::function<std::string()> PlayerNickname;

    // The installed services (each member may be empty).
    static const GameRuleServices& Current();
    // Installs services; members left empty keep their fresh-game answers.
    static void Install(GameRuleServices services);
};

} // namespace Util::GameRules
