// Fool::FoolCameraFit: fits the eat game's orthographic camera to the screen — the view keeps the
// width of a 16:9 screen, a narrower screen can be limited to a 16:9 band in the middle, and a
// wider one to a centred band, with the note anchors raised and the sliced sprites shortened by
// the height the view lost.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace Engine {
class SpriteRenderer;
class Transform;
} // namespace Engine

namespace Fool {

class FoolCameraFit : public Engine::Behaviour {
public:
    static constexpr float Aspect16x9 = 1.7777778f;

    bool LimitCameraHeight = false;
    bool LimitCameraWidth = false;
    std::vector<Engine::Transform*> NoteAnchors;
    std::vector<Engine::SpriteRenderer*> SlicedSprites;

    // What the fit does to a camera of an orthographic size on a screen.
    struct Fit {
        float OrthographicSize = 0;
        Engine::Rect Viewport{0, 0, 1, 1};
        float LostHeight = 0; // world height the view lost (h0 - h1); only moved when wider than 16:9
        bool Wider = false;
    };
    static Fit Compute(float orthographicSize, float screenWidth, float screenHeight, bool limitHeight,
                       bool limitWidth);

protected:
    void Awake() override;
};

} // namespace Fool
