// The splash and title controllers.
#include "src/Bootstrap/Title/TitleScreens.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/Agreements/AgreementManager.h"
#include "src/Bootstrap/Startup/BootstrapNotifications.h"
#include "src/DeepLink/DeepLinkService.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/Rpc/Region/RegionLocale.h"
#include "src/Storage/VexStore.h"
#include "src/UI/MessageBox.h"
#include "src/Util/InputUtils.h"

namespace Title {

namespace {

// Boot notices as message boxes.
class MessageBoxPresenter final : public Bootstrap::INotificationPresenter {
public:
    void Show(const Bootstrap::Notification& notification, std::function<void()> confirmed) override {
        UI::MessageBox::Show(notification.Title, notification.Content, std::move(confirmed),
                             notification.ConfirmButton);
    }
};

constexpr const char* ReadWarningsKey = "ReadWarnings";

} // namespace

TitleServices TitleServices::Defaults() {
    TitleServices s;
    s.ReadWarnings = [] {
        try {
            return Storage::VexStore::SecretStore().GetBool(ReadWarningsKey, false);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("ReadWarnings: ") + e.what());
            return false;
        }
    };
    s.SetReadWarnings = [] {
        try {
            Storage::VexStore::SecretStore().SetBool(ReadWarningsKey, true);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("ReadWarnings: ") + e.what());
        }
    };
    s.IsCN = [] {
        try {
            return Region::LocaleManager::IsCN();
        } catch (const std::exception&) {
            return false;
        }
    };
    s.CollectAndPopupNotifications = [](std::function<void()> done) {
        static MessageBoxPresenter presenter;
        Bootstrap::BootstrapNotifications::CollectAndPopup(presenter, std::move(done),
                                                           Bootstrap::LateNotices::FromConfiguration(false));
    };
    s.PlayInterfaceSound = [](const std::string& sound) { Engine::Log::Info("interface sound: " + sound); };
    s.HasAchievedComplete = [](const std::string& chartId) { return GameLock::HasAchievedComplete(chartId); };
    s.SetSettingsPreSelectPage = [](const std::string& page) { Engine::Log::Info("settings page: " + page); };
    s.RunScene = [](const std::string& scene, const std::string&, DeepLink::LinkLoading) {
        Engine::SceneManager::LoadSceneAsync(scene);
    };
    s.WakeUpLink = [] { DeepLink::VexDeepLink::WakeUpLink(); };
    s.IsClicked = [] { return Util::InputUtils::IsClicked(); };
    return s;
}

TitleServices& TitleServices::Current() {
    static TitleServices services = Defaults();
    return services;
}

// ---- splash ----

void LoginController::Awake() {
    if (Login) {
        GetGameObject()->SetActive(false);
        if (StartupAni)
            StartupAni->SetActive(true);
        return;
    }
    canSkip_ = TitleServices::Current().ReadWarnings();
    Login = true;
}

void LoginController::Update() {
    auto& services = TitleServices::Current();
    if (!canSkip_ || !isJuceLOGODone_ || (services.IsCN() && !chinaRegionSkip_))
        return;
    IsSplashScreenDone = true;
    if (services.IsClicked()) {
        canSkip_ = false;
        if (Animator)
            Animator->Play("LoginAnimation", 0, 0.99f);
    }
}

void LoginController::PostCheck() {
    GetGameObject()->SetActive(false);
    TitleServices::Current().SetReadWarnings();
    if (Agreements::AgreementManager::IsAllAgreementAccepted([this] { AgreementPostAction(); }))
        CheckOutNotifications();
}

void LoginController::AgreementPostAction() {
    if (Agreements::AgreementManager::IsAllAgreementAccepted([this] { AgreementPostAction(); }))
        CheckOutNotifications();
}

void LoginController::CheckOutNotifications() {
    Engine::GameObject* startup = StartupAni;
    TitleServices::Current().CollectAndPopupNotifications([startup] {
        if (startup)
            startup->SetActive(true);
    });
}

// ---- title ----

void LaunchScreenController::Update() {
    if (TitleServices::Current().IsClicked())
        Click();
}

void LaunchScreenController::Click() {
    if (!skiped_) {
        if (Animator)
            Animator->Play("StartupAnimation", 0, 0.8484849f);
        skiped_ = true;
    } else if (!played_) {
        TitleServices::Current().PlayInterfaceSound(StartSound);
        played_ = true;
        if (Animator)
            Animator->Play("StartGame", 0, 0.0f);
    }
}

void LaunchScreenController::LoadFirstScene() {
    auto& services = TitleServices::Current();
    if (launchOverrideAction_) {
        auto action = std::move(launchOverrideAction_);
        launchOverrideAction_ = nullptr;
        action();
        return;
    }
    if (services.HasAchievedComplete(TutorialChart)) {
        services.RunScene(FirstScene, "", DeepLink::LinkLoading::Default);
    } else {
        services.SetSettingsPreSelectPage("Offset");
        services.RunScene("Settings", "PlayScene", DeepLink::LinkLoading::BlackLoading);
    }
    services.WakeUpLink();
}

} // namespace Title
