// The particle objects of the "zidazodaveve" boss charts and their controllers.
#include "src/Anomalies/Providers/RegnParticles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace Anomalies {

namespace {

using Engine::Color;
using Engine::MinMaxCurve;
using Engine::ParticleSystem;

// c moved by share of the way to target.
float Towards(float c, float target, float share) { return c + (target - c) * share; }

// The play field spans about 17.8 × 10 world units around the origin; the systems sit above it
// and shoot their particles downwards.
ParticleSystem* Emitter(Engine::GameObject& root, Engine::Vector3 position) {
    root.GetTransform()->SetPosition(position);
    auto* system = root.AddComponent<ParticleSystem>();
    system->Shape().shapeType = Engine::ParticleShapeType::Box;
    return system;
}

// A child system that only emits for its parent's sub-emitter module.
ParticleSystem* Splash(Engine::GameObject& root, Engine::ParticleSubEmitterType type, int count) {
    auto* child = Engine::GameObject::Create("Splash", root.GetTransform());
    auto* splash = child->AddComponent<ParticleSystem>();
    splash->Emission().rateOverTime = 0;
    splash->Shape().shapeType = Engine::ParticleShapeType::Circle;
    splash->Shape().radius = 0.05f;
    splash->Main().startLifetime = {0.25f, 0.45f};
    splash->Main().startSpeed = {0.8f, 2.0f};
    splash->Main().startSize = {0.05f, 0.1f};
    splash->Main().simulationSpace = Engine::ParticleSimulationSpace::World;
    splash->OverLifetime().enabled = true;
    splash->OverLifetime().endColor = {1, 1, 1, 0};
    auto* parent = root.GetComponent<ParticleSystem>();
    parent->SubEmitters().emitters.push_back({Engine::Ref<ParticleSystem>(splash), type, count});
    return splash;
}

void BuildDreamRain(Engine::GameObject& root) {
    ParticleSystem* rain = Emitter(root, {0, 6, 0});
    rain->Shape().boxSize = {20, 0.2f, 4};
    rain->Main().startLifetime = 2.2f;
    rain->Main().startSpeed = {-6.5f, -4.5f};
    rain->Main().startSize = {0.1f, 0.22f};
    rain->Main().startColor = {Color{0.7f, 0.75f, 1, 0.8f}, Color{0.95f, 0.8f, 1, 0.9f}};
    rain->Main().maxParticles = 1500;
    rain->Emission().rateOverTime = 90;
    rain->VelocityOverLifetime().enabled = true;
    rain->VelocityOverLifetime().z = MinMaxCurve(0, 0);
    rain->CustomData().enabled = true;
    Splash(root, Engine::ParticleSubEmitterType::Death, 3)->Main().startColor = Color{0.85f, 0.85f, 1, 0.8f};
    root.AddComponent<DreamRainControler>()->particleSystem = rain;
}

void BuildRegn(Engine::GameObject& root) {
    ParticleSystem* regn = Emitter(root, {0, 6.5f, 0});
    regn->Shape().boxSize = {22, 0.2f, 2};
    regn->Main().startLifetime = 1.0f;
    regn->Main().startSpeed = {-16, -12};
    regn->Main().startSize = {0.05f, 0.08f};
    regn->Main().startColor = Color{0.6f, 0.75f, 1, 0.7f};
    regn->Main().maxParticles = 800;
    regn->Emission().rateOverTime = 160;
    // Streaks: a short strip behind each drop.
    regn->Trails().enabled = true;
    regn->Trails().lifetime = 0.05f;
    regn->Trails().minVertexDistance = 0.1f;
    regn->Trails().widthOverTrail = 0.035f;
    regn->Trails().colorOverTrail = {Color{0.7f, 0.85f, 1, 0.8f}, Color{0.7f, 0.85f, 1, 0}};
    root.AddComponent<RegnParticleControler>()->particleSystem = regn;
}

void BuildTrail(Engine::GameObject& root) {
    ParticleSystem* trail = Emitter(root, {-2, 7, 0});
    trail->Shape().boxSize = {16, 0.5f, 1};
    trail->Main().startLifetime = 2.0f;
    trail->Main().startSpeed = {-5, -3};
    trail->Main().startSize = {0.12f, 0.2f};
    trail->Main().startColor = {Color{1, 0.75f, 0.95f, 1}, Color{0.75f, 0.8f, 1, 1}};
    trail->Main().maxParticles = 600;
    trail->Emission().rateOverTime = 8;
    trail->Trails().enabled = true;
    trail->Trails().lifetime = 0.4f;
    trail->Trails().widthOverTrail = 0.12f;
    trail->Trails().colorOverTrail = {Color{1, 1, 1, 1}, Color{1, 1, 1, 0}};
    trail->VelocityOverLifetime().enabled = true;
    trail->ForceOverLifetime().enabled = true;
    trail->CustomData().enabled = true;
    trail->CustomData().custom1[0] = 1;
    Splash(root, Engine::ParticleSubEmitterType::Birth, 2)->Main().startColor = Color{1, 0.9f, 1, 0.9f};
    root.AddComponent<TrailParticleControler>()->particleSystem = trail;
}

} // namespace

void RegnParticles::RegisterTemplates() {
    if (!Engine::Templates::Exists(DreamRain)) Engine::Templates::Register(DreamRain, BuildDreamRain);
    if (!Engine::Templates::Exists(Regn)) Engine::Templates::Register(Regn, BuildRegn);
    if (!Engine::Templates::Exists(Trail)) Engine::Templates::Register(Trail, BuildTrail);
}

void DreamRainControler::Update() {
    if (State == -1) {
        Engine::Object::Destroy(GetGameObject());
        return;
    }
    if (particleSystem == nullptr) return;
    if (State == 1) particleSystem->Main().startLifetime = 8.8f;
    if (State == 2) {
        auto& rate = particleSystem->Emission().rateOverTime;
        rate = Towards(rate, 0, 0.05f);
        auto& z = particleSystem->VelocityOverLifetime().z;
        z = MinMaxCurve(Towards(z.constantMin, -3, 0.05f), Towards(z.constantMax, -1, 0.05f));
        particleSystem->CustomData().custom1[0] = 1;
        particleSystem->SubEmitters().enabled = true;
    }
}

void RegnParticleControler::Update() {
    if (State == -1) {
        Engine::Object::Destroy(GetGameObject());
        return;
    }
    if (particleSystem != nullptr && State == 1) particleSystem->Emission().rateOverTime = 0;
}

void TrailParticleControler::Update() {
    if (particleSystem != nullptr) particleSystem->CustomData().custom1[0] = Brightness;
    if (State == -1) {
        Engine::Object::Destroy(GetGameObject());
        return;
    }
    if (particleSystem == nullptr) return;
    auto& main = particleSystem->Main();
    auto& force = particleSystem->ForceOverLifetime();
    Engine::Transform* transform = GetGameObject()->GetTransform();
    if (State == 1) main.startLifetime = 3.5f;
    if (State == 2) {
        force.x = 7;
        force.z = 17;
        State = 3;
        transform->SetPosition({2, 8, 0});
        transform->Rotate({0, 180, 0});
    }
    if (State == 3) {
        main.startLifetime = 1.1f;
        auto& rate = particleSystem->Emission().rateOverTime;
        rate = Towards(rate, 16, 0.02f);
        auto& trails = particleSystem->Trails();
        trails.lifetime = Towards(trails.lifetime.constant, 0.15f, 0.02f);
        trails.widthOverTrail = Towards(trails.widthOverTrail.constant, 0.1f, 0.002f);
    }
    if (State == 4) main.startLifetime = 5.0f;
    if (State == 5) {
        particleSystem->SubEmitters().enabled = true;
        particleSystem->Emission().rateOverTime = 3;
        auto& speed = particleSystem->VelocityOverLifetime().speedModifier;
        speed = Towards(speed.constant, 0.06f, 0.015f);
        force.x = 0;
        force.z = 10;
        transform->SetPosition({0, 7, 0});
    }
}

} // namespace Anomalies
