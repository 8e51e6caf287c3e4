// Scene components deciding once by region, system, progress, language and device.
#include "src/Bootstrap/Components/ConditionComponents.h"

#include "src/GameLock/GameLockConfig.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Rpc/Region/RegionLocale.h"
#include "src/Translation/LanguageManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace Components {

namespace {

void SetLabel(Engine::Component& component, const std::string& text) {
    if (auto* label = component.GetGameObject()->GetComponent<Engine::Label>())
        label->SetText(text);
}

} // namespace

std::function<bool()>& RegionIsCN() {
    static std::function<bool()> isCN = [] {
        try {
            return Region::LocaleManager::IsCN();
        } catch (const std::exception&) {
            return false;
        }
    };
    return isCN;
}

void VisibleConditionChannel::Start() {
    const bool cn = RegionIsCN()();
    bool visible = false;
    if (ShowOn == GameVersions::ChinaMainland)
        visible = cn;
    else if (ShowOn == GameVersions::International)
        visible = !cn;
    GetGameObject()->SetActive(visible);
}

VisibleConditionOS::OSEnum VisibleConditionOS::Current() {
#if defined(_WIN32)
    return OSEnum::Windows;
#elif defined(__ANDROID__)
    return OSEnum::Android;
#elif defined(__APPLE__)
    return OSEnum::MacOS;
#else
    return OSEnum::Linux;
#endif
}

void VisibleConditionOS::Awake() {
    if (std::find(ShowOn.begin(), ShowOn.end(), Current()) == ShowOn.end())
        GetGameObject()->SetActive(false);
}

void VisibleTaptapArchive::Start() {
    GetGameObject()->SetActive(RegionIsCN()());
}

std::function<bool()>& MenuCharaVisibility::IsMainChapter1Finished() {
    static std::function<bool()> finished = [] { return GameLock::IsMainChapter1Finished(); };
    return finished;
}

void MenuCharaVisibility::Awake() {
    GetGameObject()->SetActive(Condition == Chapter::MainChapter1 && IsMainChapter1Finished()());
}

void RegionBasedTextSwitcher::Start() {
    SetLabel(*this, RegionIsCN()() ? Chinese : English);
}

void NicknameComponent::Awake() {
    const auto save = PlayerFile::PlayerFile::Instance();
    if (!save) {
        Engine::Log::Warning("nickname: no save file is loaded");
        return;
    }
    SetLabel(*this, save->Nickname);
}

void ImageTranslationSwitcher::Awake() {
    auto* image = GetGameObject()->GetComponent<Engine::Image>();
    if (!image)
        return;
    const auto language = Translation::Lang::Language();
    const auto config = std::find_if(Configs.begin(), Configs.end(),
                                     [&](const ImageConfig& c) { return c.Language == language; });
    // Without a sprite of this language the image keeps what it shows.
    if (config == Configs.end())
        return;
    image->SetSprite(config->Sprite);
    image->SetNativeSize();
}

void TransformPlatformConfig::Awake() {
    auto* rect = GetGameObject()->GetRectTransform();
    if (AnchoredPosition.Overrides && rect)
        rect->SetAnchoredPosition(AnchoredPosition.CurrentPlatformValue());
    if (LocalScale.Overrides) {
        const Engine::Vector2 scale = LocalScale.CurrentPlatformValue();
        GetGameObject()->GetTransform()->SetLocalScale({scale.x, scale.y, 1});
    }
}

} // namespace Components
