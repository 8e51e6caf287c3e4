// Particle presets on the shared state and collider buttons.
#include "src/GraphicComponents/SceneComponents/SceneComponents.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace GraphicComponents {

// State is static, so one change steers all instances at once. While it is −1, an instance created
// later also destroys itself in its first Update.
void PersParticle::Update() {
    switch (State) {
    case -1:
        Engine::Object::Destroy(GetGameObject());
        return;
    case 0:
        if (ParticleSystem) {
            ParticleSystem->Emission().rateOverTime = 20;
            ParticleSystem->Main().startSpeed = 25;
        }
        return;
    case 1:
        if (ParticleSystem) {
            ParticleSystem->Emission().rateOverTime = 60;
            ParticleSystem->Main().startSpeed = 50;
        }
        return;
    case 2:
        // Only the rate drops to 0: particles already in the air live out their time.
        if (ParticleSystem)
            ParticleSystem->Emission().rateOverTime = 0;
        return;
    default:
        return;
    }
}

bool PolygonColliderBtn::IsUnderPointer() const {
    const Engine::Camera* camera = Engine::Camera::Main();
    auto* collider = GetComponent<Engine::Collider2D>();
    // Without a main camera or a collider nothing counts as hit, so OnClick cannot fire.
    if (!camera || !collider)
        return false;
    const Engine::Vector3 world = camera->ScreenToWorldPoint(Engine::Input::MousePosition());
    return collider->OverlapPoint({world.x, world.y});
}

void PolygonColliderBtn::Update() {
    // The press is handled before the release, so a tap that starts and ends within one frame
    // still clicks.
    if (Engine::Input::GetMouseButtonDown(0))
        pressed_ = IsUnderPointer();
    if (Engine::Input::GetMouseButtonUp(0)) {
        const bool click = pressed_ && IsUnderPointer();
        // Cleared on every release, before OnClick runs, so one press gives at most one click.
        pressed_ = false;
        if (click && !OnClick.Empty())
            OnClick.Invoke();
    }
}

} // namespace GraphicComponents
