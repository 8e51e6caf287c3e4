// The replay error box.
#include "src/Util/GameRules/PlayBackUtils.h"

#include "src/Format/Localizer.h"
#include "src/Util/GameRules/GameRuleServices.h"

#include "engine/core/Log.h"

namespace Util::GameRules {

// Turns a failed replay into a localised message. ReportError builds the title and content and
// passes them to the installed message box together with a callback for its closing.
std::string PlayBackUtils::ErrorContent(std::string_view scoreId, std::string_view error) {
    return Format::Localizer::Get("playback.corruption.tip",
                                  {{"scoreId", std::string(scoreId)}, {"errorCode", std::string(error)}});
}

void PlayBackUtils::ReportError(const Corvik::Storage::Model::ScoreModel& score, std::string_view error,
                                bool backToMainMenu) {
    const std::string title = Format::Localizer::Get("nouns.general.info");
    const std::string content = ErrorContent(score.OnlineID, error);
    // Captures only the flag, by value, and looks the services up again when it runs, since score
    // and error may be gone by then.
    std::function<void()> onClosed = [backToMainMenu] {
        const auto& services = GameRuleServices::Current();
        if (backToMainMenu && services.LeaveResultScreen)
            services.LeaveResultScreen();
    };
    const auto& services = GameRuleServices::Current();
    if (!services.ShowMessageBox) {
        Engine::Log::Error(title + ": " + content);
        // Without a box nothing would call this later, so the result screen is left at once.
        onClosed();
        return;
    }
    services.ShowMessageBox(title, content, "General.Confirm", std::move(onClosed));
}

} // namespace Util::GameRules
