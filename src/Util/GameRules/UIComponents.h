// Util::GameRules small UI components that templates attach to their objects: a scene-switch
// button, the introduction button and the player's name label.
#pragma once

#include "src/Util/GameRules/GameRuleServices.h"

#include "engine/core/Component.h"

#include <string>

namespace Util::GameRules {

// A button that switches scenes; fields are set in the template.
class SceneSwitchHelper : public Engine::Behaviour {
public:
    // The scene to open.
    std::string Scene;
    // The scene to return to; empty for none.
    std::string LastScene;
    // The loading template's name; empty for the default loading view.
    std::string LoadingTemplate;

    // The button's click handler.
    void OnClick();
    // The switch OnClick asks for.
    GameRuleServices::SceneSwitch Switch() const;
};

// The button that opens the game's introduction, offered once automatically after the tutorial
// chart was completed.
class IntroductionBtn : public Engine::Behaviour {
public:
    // The tutorial chart whose completed record triggers the automatic offer.
    static constexpr const char* TutorialChartId = "364be32e-f685-4efb-80b5-64281c93939d";
    // The secret-store flag that records the offer.
    static constexpr const char* OfferedFlag = "Introduction";

    // Offer the introduction automatically (set in the template).
    bool PopupIntroduction = false;
    // The automatic offer was made in this process.
    static bool AutoPopup;

    // The click handler: on a mobile device the "Introduction" scene with the black loading,
    // elsewhere a one-button box "PCTip.Title" / "PCTip.Content" / "General.Confirm".
    void PopupTip();

protected:
    // The automatic offer: once per player, at the first screen with such a button after the
    // tutorial chart was completed.
    void Start() override;
};

// Shows the loaded save file's nickname in the label on its object when it wakes.
class PlayerNameText : public Engine::Behaviour {
protected:
    void Awake() override;
};

} // namespace Util::GameRules
