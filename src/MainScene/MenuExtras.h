// MainScene::BuildMainMenu and AddMenuExtras: the main menu's canvas (black panel, title) with its
// controller, and what it gets beyond that canvas — the backdrop with its picture and rain, the
// garden button, the score-change notice.
#pragma once

namespace MainScene {

class MainSceneUIController;

// The object name of the menu's settings button.
inline constexpr const char* SettingsButtonName = "SettingsButton";

// Adds to a menu whose CanvasObject and Panel are set: a backdrop canvas drawn under the menu's
// (the night picture as BgTrans, and the rain), unless the menu has a BackgroundCanvas already; a
// "Garden" button that opens the garden; a settings button (SongListSeams::OpenSettings); an
// object with the ScoreChangeTip component.
void AddMenuExtras(MainSceneUIController& menu);

// The menu in the active scene: the canvas "MainSceneUI" with the transparent black panel and the
// title, its controller, and the extras above. Returns the controller.
MainSceneUIController* BuildMainMenu();

} // namespace MainScene
