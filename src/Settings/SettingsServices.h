// Settings::SettingsServices: what the settings screen asks of the layers it does not own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Settings {

// Statistics of the last summarised play, shown on the offset page.
struct LastPlayStatistics {
    // Seconds; negative when the player hit early on average.
    float AverageBias = 0;
    std::string SongTitle;
    std::string DifficultyLabel;
    // The histogram: (bias in seconds, share 0..1) per bar.
    std::vector<std::pair<float, float>> Bias;
};

// Seams the game's other layers install at start-up; unset members do nothing (or report none).
struct SettingsServices {
    // The hit sound of a Tap note judged Exact (PlayJudgements.PlayHitSnd; it honours
    // GameSettings::DisableHitSnd and GameSettings::HitSndSet).
    std::function<void()> PlayTapHitSound;
    // Launches the tutorial chart; the offset page's quit button calls it while the tutorial has
    // not been completed (IsTutorialPending).
    std::function<void()> StartTutorial;
    std::function<bool()> IsTutorialPending;
    // The last play's timing statistics, none before the first summary.
    std::function<std::optional<LastPlayStatistics>()> LastPlay;
    // Turns notifications on (asks for permission) or off (cancels every scheduled one).
    std::function<void(bool)> SetNotificationEnabled;
    // Returns from the stand-alone "Settings" scene (Cutscene.Run("<return>", "MainScene")).
    std::function<void()> LeaveScene;

    static SettingsServices& Instance();
};

} // namespace Settings
