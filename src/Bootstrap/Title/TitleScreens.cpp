// The splash and title controllers.
#include "src/Bootstrap/Title/TitleScreens.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/Agreements/AgreementManager.h"
#include "src/Audio/SndPlayer.h"
#include "src/Bootstrap/Startup/BootstrapNotifications.h"
#include "src/DeepLink/DeepLinkService.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Rpc/Region/RegionLocale.h"
#include "src/Storage/VexStore.h"
#include "src/UI/MessageBox.h"
#include "src/Util/InputUtils.h"

#include <algorithm>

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

// The entries capture nothing and look their service up when called, so building the table touches
// none of them.
TitleServices TitleServices::Defaults() {
    TitleServices s;
    s.ReadWarnings = [] {
        // A failed read counts as not yet read, which leaves the splash unskippable.
        try {
            return Storage::VexStore::SecretStore().GetBool(ReadWarningsKey, false);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("ReadWarnings: ") + e.what());
            return false;
        }
    };
    s.SetReadWarnings = [] {
        // A failure is only logged, so PostCheck still goes on to the agreements.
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
        // Static, so it outlives this call while notices may still be waiting for their
        // confirmation.
        static MessageBoxPresenter presenter;
        Bootstrap::BootstrapNotifications::CollectAndPopup(presenter, std::move(done),
                                                           Bootstrap::LateNotices::Current());
    };
    s.PlayInterfaceSound = [](const std::string& sound) {
        // Sound names may be written with backslashes; content paths take '/'.
        std::string path = sound;
        std::replace(path.begin(), path.end(), '\\', '/');
        if (auto* player = Audio::SndPlayer::Instance())
            player->Play(path, Sonvare::Model::VolumePreset::UIVolume, -1);
        else
            Engine::Log::Info("interface sound (no sound player): " + sound);
    };
    s.HasAchievedComplete = [](const std::string& chartId) { return GameLock::HasAchievedComplete(chartId); };
    s.SetSettingsPreSelectPage = [](const std::string& page) { Engine::Log::Info("settings page: " + page); };
    s.RunScene = [](const std::string& scene, const std::string&, DeepLink::LinkLoading) {
        Engine::SceneManager::LoadSceneAsync(scene);
    };
    s.WakeUpLink = [] { DeepLink::VexDeepLink::WakeUpLink(); };
    s.IsClicked = [] { return Util::InputUtils::IsClicked(); };
    s.IsBossUnlocked = [](const std::string& boss, const std::string& difficulty) {
        return GameLock::GameLockConfig::IsBossUnlocked(boss, difficulty);
    };
    s.IsMainChapter1Finished = [] { return GameLock::IsMainChapter1Finished(); };
    s.IsLastSelectingChapter = [](const std::string& chapterID) {
        return LaunchScreenBackgroundSelector::IsLastSelectingChapter(chapterID);
    };
    return s;
}

// Built on first use and handed out as a mutable reference. The controllers fetch it anew in their
// methods, so a replaced entry takes effect from the next call.
TitleServices& TitleServices::Current() {
    static TitleServices services = Defaults();
    return services;
}

// ---- splash ----

void LoginController::Awake() {
    // Login is static and outlives the scene, so a later splash in the same process puts itself
    // away here. StartupAni may still be null at this point, as it is assigned after the component
    // is added.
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
    // Skipping needs the warnings read on an earlier run and the audio logo event, at 2.5 s; in
    // the CN region also LOGODone, at 3.0 s.
    if (!canSkip_ || !isJuceLOGODone_ || (services.IsCN() && !chinaRegionSkip_))
        return;
    // Set as soon as skipping is allowed, without waiting for a click.
    IsSplashScreenDone = true;
    if (services.IsClicked()) {
        // Cleared first, so another click cannot throw the animation back. 0.99 of 6.6 s is about
        // 6.53 s, when the last texts have faded (6.5 s) but the end event that calls PostCheck is
        // still ahead.
        canSkip_ = false;
        if (Animator)
            Animator->Play("LoginAnimation", 0, 0.99f);
    }
}

void LoginController::PostCheck() {
    // The splash is deactivated, not destroyed: the agreement callback below holds this controller
    // and needs it alive.
    GetGameObject()->SetActive(false);
    TitleServices::Current().SetReadWarnings();
    if (Agreements::AgreementManager::IsAllAgreementAccepted([this] { AgreementPostAction(); }))
        CheckOutNotifications();
}

void LoginController::AgreementPostAction() {
    // Checks everything again and passes itself on once more, so the notices come only after a
    // check that finds all agreements accepted.
    if (Agreements::AgreementManager::IsAllAgreementAccepted([this] { AgreementPostAction(); }))
        CheckOutNotifications();
}

void LoginController::CheckOutNotifications() {
    // The callback captures the title object rather than this controller, so it depends only on
    // the title still existing.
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
    // Two flags make three stages: skip the intro, start the game, ignore further clicks. The
    // intro's end event also sets skiped_, so after a full intro the first click already starts
    // the game.
    if (!skiped_) {
        // 0.8484849 of 3.3 s is 2.8 s: the black fade is gone and the logo is full, while the tap
        // text is still fading in, at 0.375.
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
        // Taken out and cleared before it runs, so it serves one start only and an override
        // registered from inside the action is kept. This path runs neither the scene choice nor
        // WakeUpLink.
        auto action = std::move(launchOverrideAction_);
        launchOverrideAction_ = nullptr;
        action();
        return;
    }
    if (services.HasAchievedComplete(TutorialChart)) {
        services.RunScene(FirstScene, "", DeepLink::LinkLoading::Default);
    } else {
        // Chosen before the scene is requested, so the page is already set when Settings opens.
        services.SetSettingsPreSelectPage("Offset");
        services.RunScene("Settings", "PlayScene", DeepLink::LinkLoading::BlackLoading);
    }
    services.WakeUpLink();
}

// ---- the title's background choice ----

bool LaunchScreenBackgroundSelector::IsLastSelectingChapter(const std::string& chapterID) {
    const auto save = PlayerFile::PlayerFile::Instance();
    if (!save)
        return false;
    if (save->LastSelectChapterID == chapterID)
        return true;
    // Otherwise the song decides: the preference looked up is that of the last selected chapter,
    // not of chapterID, and its last song may also be listed in chapterID.
    const auto& preferences = save->ChapterSelectPreferences;
    const auto preference = std::find_if(preferences.begin(), preferences.end(), [&](const auto& p) {
        return p.ChapterID == save->LastSelectChapterID;
    });
    if (preference == preferences.end())
        return false;
    const std::string song = preference->LastSelectSongID.value_or("");
    if (!General::Catalogue::BeatmapUtils::IsSongExist(song))
        return false;
    const auto chapter = General::Catalogue::BeatmapUtils::GetChapter(chapterID);
    if (!chapter)
        return false;
    // Null song entries are skipped.
    return std::any_of(chapter->Songs.begin(), chapter->Songs.end(),
                       [&](const auto& s) { return s && s->SongID == song; });
}

void LaunchScreenBackgroundSelector::Awake() {
    // The choice is made once, from the fields and progress as they are now, so the backgrounds
    // must be assigned before this runs.
    auto& services = TitleServices::Current();
    Engine::GameObject* chosen = nullptr;
    // The save file and catalogue are consulted only if the boss is unlocked.
    if (services.IsBossUnlocked("rei", "Drizzle") && services.IsLastSelectingChapter("SideStory1")) {
        Engine::Log::Info("显示 支线一 首页图");
        chosen = SideStory1;
    } else if (services.IsMainChapter1Finished()) {
        Engine::Log::Info("显示 第一章 首页图");
        chosen = MainStory1;
    } else {
        Engine::Log::Info("显示 序章 首页图");
        chosen = Prologue;
    }
    if (!chosen)
        chosen = Prologue;
    // The others go off before the chosen one goes on, so this method never has two switched on
    // together.
    for (Engine::GameObject* background : {Prologue, MainStory1, SideStory1})
        if (background && background != chosen)
            background->SetActive(false);
    // Null only when the prologue is missing too; then nothing is shown and Shown() returns null.
    if (chosen)
        chosen->SetActive(true);
    shown_ = chosen;
}

} // namespace Title
