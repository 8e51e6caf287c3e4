// The small scene components.
#include "src/Bootstrap/Components/SceneComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/PlatformControl/PlatformUtil.h"
#include "src/Translation/LanguageManager.h"

namespace Components {

void VisibleConditionPlatform::Awake() {
    const bool pc = PlatformControl::PlatformUtil::IsPC();
    if ((showType == ShowType::MobileOnly && pc) || (showType == ShowType::PCOnly && !pc))
        GetGameObject()->SetActive(false);
}

void PEWarningTextController::Start() {
    if (auto* label = GetGameObject()->GetComponent<Engine::Label>())
        label->SetText(Translation::Lang::Get("PEWarning.Title") + "\n\n" +
                       Translation::Lang::Get("PEWarning.Content"));
}

std::int32_t DynamicXMargin::MarginFor(float canvasWidth) {
    const std::int32_t half = static_cast<std::int32_t>(canvasWidth) / 2;
    return static_cast<std::int32_t>(static_cast<float>(half - 373) * 8.0f / 9.0f);
}

void DynamicXMargin::Update() {
    const std::int32_t screen = Engine::Screen::Width();
    if (screen == width_)
        return;
    width_ = screen;
    if (!canvas || !layout)
        return;
    const std::int32_t margin = MarginFor(canvas->GetRect().width);
    auto padding = layout->Padding();
    padding.left = margin;
    padding.right = margin;
    layout->SetPadding(padding);
}

std::function<bool(const std::string&)>& SettingSceneQuitBtn::HasAchievedComplete() {
    static std::function<bool(const std::string&)> query = [](const std::string& chart) {
        return GameLock::HasAchievedComplete(chart);
    };
    return query;
}

std::function<void(const std::string&, const std::string&)>& SettingSceneQuitBtn::LaunchGameplay() {
    static std::function<void(const std::string&, const std::string&)> launch;
    return launch;
}

void SettingSceneQuitBtn::Click() {
    if (HasAchievedComplete()(TutorialChart))
        Default.Invoke();
    else
        OnNeedTutorial.Invoke();
}

void SettingSceneQuitBtn::StartTutorial() {
    if (auto& launch = LaunchGameplay())
        launch(TutorialChart, "MainScene");
}

} // namespace Components
