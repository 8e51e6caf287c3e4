// The scene-switch button, the introduction button and the player's name label.
#include "src/Util/GameRules/UIComponents.h"

#include "src/Format/Localizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Label.h"

namespace Util::GameRules {

namespace {

// Connects small interface components to the hooks in GameRuleServices::Current(), testing each
// hook before calling it because it may not be installed. Scene changes from the switch button and
// from the introduction on mobile both pass through Run, which logs when no switch is available.
void Run(const GameRuleServices::SceneSwitch& request) {
    const auto& services = GameRuleServices::Current();
    if (!services.RunScene) {
        Engine::Log::Error("no scene switch is installed; cannot open " + request.Scene);
        return;
    }
    services.RunScene(request);
}

} // namespace

GameRuleServices::SceneSwitch SceneSwitchHelper::Switch() const {
    GameRuleServices::SceneSwitch request;
    request.Scene = Scene;
    // An empty LastScene leaves PreviousScene at its default rather than storing an empty name.
    if (!LastScene.empty())
        request.PreviousScene = LastScene;
    if (!LoadingTemplate.empty()) {
        request.LoadingKind = GameRuleServices::SceneSwitch::Loading::Template;
        request.LoadingTemplate = LoadingTemplate;
    }
    return request;
}

void SceneSwitchHelper::OnClick() {
    Run(Switch());
}

bool IntroductionBtn::AutoPopup = false;

void IntroductionBtn::Start() {
    const auto& services = GameRuleServices::Current();
    // AutoPopup is static, so one offer silences every such button for the rest of the process.
    if (!PopupIntroduction || AutoPopup)
        return;
    // Returning here sets no flag, so a player who has not finished the tutorial is checked again
    // at the next Start.
    if (!services.HasAchievedComplete || !services.HasAchievedComplete(TutorialChartId))
        return;
    // A missing read hook counts as already offered, which avoids an offer in every process when
    // the record cannot be read.
    if (!services.ReadSecretFlag || services.ReadSecretFlag(OfferedFlag, false))
        return;
    // Both flags are set before the popup, so the offer counts as made however the player answers
    // it.
    if (services.WriteSecretFlag)
        services.WriteSecretFlag(OfferedFlag, true);
    AutoPopup = true;
    PopupTip();
}

void IntroductionBtn::PopupTip() {
    if (Engine::Platform::IsMobile()) {
        GameRuleServices::SceneSwitch request;
        request.Scene = "Introduction";
        request.LoadingKind = GameRuleServices::SceneSwitch::Loading::Black;
        Run(request);
        return;
    }
    const auto& services = GameRuleServices::Current();
    const std::string title = Format::Localizer::Get("PCTip.Title");
    const std::string content = Format::Localizer::Get("PCTip.Content");
    if (!services.ShowMessageBox) {
        Engine::Log::Error(title + ": " + content);
        return;
    }
    services.ShowMessageBox(title, content, "General.Confirm", {});
}

void PlayerNameText::Awake() {
    const auto& services = GameRuleServices::Current();
    // The name is read once on waking; an object without a label is left alone, and a missing hook
    // gives an empty text.
    if (auto* label = GetGameObject()->GetComponent<Engine::Label>())
        label->SetText(services.PlayerNickname ? services.PlayerNickname() : std::string());
}

} // namespace Util::GameRules
