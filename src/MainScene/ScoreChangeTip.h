// MainScene::ScoreChangeTip: tells a player whose save still holds records of the older score
// list, once per save, that the score calculation has changed.
#pragma once

#include "engine/core/Component.h"

namespace MainScene {

// A component of the menu's scene; it acts once, before its first frame.
class ScoreChangeTip : public Engine::Behaviour {
public:
    // The save-file mark set when the notice has been queued.
    static constexpr const char* Mark = "score.change.v3.tip";

protected:
    void Start() override;
};

} // namespace MainScene
