// Title::LoginController and LaunchScreenController: the splash (logos, warnings, agreements, boot
// notices) and the title screen, whose first tap skips its intro and second tap starts the game.
#pragma once

#include "engine/core/Component.h"
#include "src/DeepLink/DeepLinkHandlerManager.h"

#include <functional>
#include <string>

namespace Engine {
class Animator;
class GameObject;
} // namespace Engine

namespace Bootstrap {
class INotificationPresenter;
}

namespace Title {

// What the screens call outside themselves. Each has a default over the game's services (see
// Defaults); tests and the program replace single entries.
struct TitleServices {
    std::function<bool()> ReadWarnings;    // secret store "ReadWarnings", default false
    std::function<void()> SetReadWarnings; // stores true under it
    std::function<bool()> IsCN;            // the region flag
    std::function<void(std::function<void()>)> CollectAndPopupNotifications;
    std::function<void(const std::string& sound)> PlayInterfaceSound;
    std::function<bool(const std::string& chartId)> HasAchievedComplete;
    std::function<void(const std::string& page)> SetSettingsPreSelectPage;
    std::function<void(const std::string& scene, const std::string& previous, DeepLink::LinkLoading)>
        RunScene;
    std::function<void()> WakeUpLink;
    // True when the primary button or touch was pressed this frame.
    std::function<bool()> IsClicked;
    // Progress read by the title background's choice.
    std::function<bool(const std::string& boss, const std::string& difficulty)> IsBossUnlocked;
    std::function<bool()> IsMainChapter1Finished;
    std::function<bool(const std::string& chapterID)> IsLastSelectingChapter;

    static TitleServices Defaults();
    static TitleServices& Current();
};

// The splash. Its animator plays "LoginAnimation", whose events call JuceLOGODone, LOGODone and,
// at its end, PostCheck.
class LoginController : public Engine::Behaviour {
public:
    static inline bool Login = false;
    static inline bool IsSplashScreenDone = false;

    Engine::Animator* Animator = nullptr;
    Engine::GameObject* StartupAni = nullptr;

    void JuceLOGODone() { isJuceLOGODone_ = true; }
    void LOGODone() { chinaRegionSkip_ = true; }
    void PostCheck();
    void AgreementPostAction();
    void CheckOutNotifications();

    bool CanSkip() const { return canSkip_; }

protected:
    void Awake() override;
    void Update() override;

private:
    bool isJuceLOGODone_ = false;
    bool canSkip_ = false;
    bool chinaRegionSkip_ = false;
};

// The title. Its animator holds "StartupAnimation" (whose end calls Skiped) and "StartGame"
// (whose end calls LoadFirstScene).
class LaunchScreenController : public Engine::Behaviour {
public:
    static constexpr const char* TutorialChart = "364be32e-f685-4efb-80b5-64281c93939d";
    static constexpr const char* StartSound = "UI_Buttons_Pack2\\Button_2_Pack2";

    Engine::Animator* Animator = nullptr;
    std::string FirstScene = "MainScene";

    static void OverrideLaunchAction(std::function<void()> action) {
        launchOverrideAction_ = std::move(action);
    }

    void Click();
    void Skiped() { skiped_ = true; }
    void LoadFirstScene();

    bool IsSkiped() const { return skiped_; }
    bool IsPlayed() const { return played_; }

protected:
    // Taps: a click in this frame is Click.
    void Update() override;

private:
    static inline std::function<void()> launchOverrideAction_;
    bool skiped_ = false;
    bool played_ = false;
};

// Shows exactly one of the title's backgrounds: side story 1's once its boss "rei" is unlocked on
// "Drizzle" and the player last chose that chapter, else main story 1's once that chapter is
// finished, else the prologue's. A chosen background the scene does not have falls back to the
// prologue's.
class LaunchScreenBackgroundSelector : public Engine::Behaviour {
public:
    Engine::GameObject* Prologue = nullptr;
    Engine::GameObject* MainStory1 = nullptr;
    Engine::GameObject* SideStory1 = nullptr;

    // Whether the player's last chapter choice is chapterID, or a chapter whose last chosen song
    // (a known one) belongs to chapterID; reads the save file and the catalogue.
    static bool IsLastSelectingChapter(const std::string& chapterID);
    Engine::GameObject* Shown() const { return shown_; }

protected:
    void Awake() override;

private:
    Engine::GameObject* shown_ = nullptr;
};

} // namespace Title
