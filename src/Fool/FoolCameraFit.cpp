// The eat game's camera fit.
#include "src/Fool/FoolCameraFit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

namespace Fool {

// Scales the camera so that the visible width stays that of a 16:9 view, then adapts scene objects
// to the changed height. Compute only calculates; Awake applies its result to the camera on the
// same object. A size of 5 on a 2:1 screen becomes about 4.44, so the view loses about 1.11 of its
// height of 10.
FoolCameraFit::Fit FoolCameraFit::Compute(float orthographicSize, float screenWidth, float screenHeight,
                                          bool limitHeight, bool limitWidth) {
    Fit fit;
    const float h0 = 2 * orthographicSize;
    const float aspect = screenWidth / screenHeight;
    fit.OrthographicSize = orthographicSize / (aspect / Aspect16x9);
    const float h1 = 2 * fit.OrthographicSize;
    if (aspect < Aspect16x9 && limitHeight) {
        const float r = screenWidth * 0.5625f / screenHeight;
        // On a 4:3 screen r is 0.75, which gives a band from 0.125 to 0.875 of the height.
        fit.Viewport = {0, (1 - r) / 2, 1, r};
    }
    if (aspect > Aspect16x9) {
        if (limitWidth) {
            const float g = screenHeight * Aspect16x9 / screenWidth;
            fit.Viewport = {(1 - g) / 2, 0, g, 1};
        }
        fit.Wider = true;
        fit.LostHeight = h0 - h1;
    }
    return fit;
}

void FoolCameraFit::Awake() {
    auto* camera = GetGameObject()->GetComponent<Engine::Camera>();
    if (!camera)
        return;
    const Fit fit = Compute(camera->OrthographicSize(), static_cast<float>(Engine::Screen::Width()),
                            static_cast<float>(Engine::Screen::Height()), LimitCameraHeight, LimitCameraWidth);
    camera->SetOrthographicSize(fit.OrthographicSize);
    camera->SetViewportRect(fit.Viewport);
    if (!fit.Wider)
        return;
    for (auto* anchor : NoteAnchors) {
        Engine::Vector3 p = anchor->Position();
        // The view shrinks around its centre, so its bottom edge rises by half the lost height.
        p.y += fit.LostHeight / 2;
        anchor->SetPosition(p);
    }
    for (auto* sprite : SlicedSprites) {
        Engine::Vector2 size = sprite->Size();
        size.y -= fit.LostHeight;
        sprite->SetSize(size);
    }
}

} // namespace Fool
