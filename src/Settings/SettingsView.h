// Settings::SettingsView: the settings screen (tabs, header, scrolled page, close button), as a popup or the
// "Settings" scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Label;
class ScrollRect;
} // namespace Engine

namespace Settings {

class SettingsBoostrapper;

class SettingsView : public Engine::Behaviour {
public:
    static inline SettingsView* Instance = nullptr;
    static constexpr float FadeSeconds = 0.25f;

    bool IsolatedSceneMode = false;
    bool quiting = false;
    SettingsBoostrapper* Bootstrapper = nullptr;
    Engine::CanvasGroup* PageGroup = nullptr;
    Engine::ScrollRect* ScrollView = nullptr;
    Engine::GameObject* TabColumn = nullptr;
    Engine::Button* QuitButton = nullptr;
    std::vector<Engine::Button*> TabButtons;
    Engine::GameObject* LoadingScreen = nullptr;
    Engine::Label* LoadingTitle = nullptr;

    // Builds the screen under a new canvas in the current scene and starts it (the popup form;
    // a non-empty pageID is shown first).
    static SettingsView* Popup(const std::string& pageID);
    // Builds the screen; isolated for the stand-alone scene.
    static SettingsView* Build(bool isolated);
    // Registers the stand-alone "Settings" scene (open it after setting SettingsBoostrapper::PreSelectPage).
    static void RegisterScene();

    void ShowLoading(const std::string& title);
    void HideLoading();
    // Unloads the shown page; destroys the screen (popup), or in the stand-alone scene starts the
    // tutorial while it is pending and otherwise leaves the scene. Once.
    void Quit();

    void Update() override;
    void OnDestroy() override;

private:
    void RebuildTabs();
    void SelectFirstElement();
    void KeepSelectionVisible();
    // The running page fade: its phase time and the work between its halves.
    float fadeTime_ = -1;
    std::function<void()> fadeMiddle_;
    bool fadeMiddleDone_ = false;
    Engine::Ref<Engine::GameObject> focusedRow_;
    Engine::Ref<Engine::GameObject> lastFocus_;
};

} // namespace Settings
