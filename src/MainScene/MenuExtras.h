// MainScene::AddMenuExtras: what the built menu gets beyond its own canvas — the backdrop with its
// picture and rain, the garden button, the score-change notice.
#pragma once

namespace MainScene {

class MainSceneUIController;

// Adds to a menu whose CanvasObject and Panel are set: a backdrop canvas drawn under the menu's
// (the night picture as BgTrans, and the rain), unless the menu has a BackgroundCanvas already; a
// "Garden" button that opens the garden; an object with the ScoreChangeTip component.
void AddMenuExtras(MainSceneUIController& menu);

} // namespace MainScene
