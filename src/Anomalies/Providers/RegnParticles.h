// Anomalies::DreamRainControler, RegnParticleControler and TrailParticleControler: the particle
// objects of the "zidazodaveve" boss charts, each following a state shared by all its instances
// that the provider's timings set (−1 makes every live instance destroy its own object). The
// templates "Anomalies/Regn/DreamRain", "Anomalies/Regn/RegnParticles" and
// "Anomalies/Regn/TrailParticle" carry one controller each on their particle system.
//
// Each step runs once a frame; every check reads the state afresh, so a step that changes it falls
// through into the checks after it in the same frame. The per-frame fractions assume the 60 frames
// a second the boss charts hold.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace Engine {
class ParticleSystem;
}

namespace Anomalies {

// −1: destroyed. 1: long-lived drops (8.8 s). 2: the drops thin out towards none, drift towards
// the viewer, glow (custom data 1.x = 1) and splash (sub-emitters on).
class DreamRainControler final : public Engine::Behaviour {
public:
    static inline std::int32_t State = 0;
    Engine::ParticleSystem* particleSystem = nullptr;

protected:
    void Update() override;
};

// −1: destroyed. 1: no new streaks.
class RegnParticleControler final : public Engine::Behaviour {
public:
    static inline std::int32_t State = 0;
    Engine::ParticleSystem* particleSystem = nullptr;

protected:
    void Update() override;
};

// Always: custom data 1.x = Brightness. −1: destroyed. 1: 3.5 s lives. 2: pushed sideways and
// towards the viewer, moved to (2, 8, 0), turned about its vertical axis, then state 3. 3: short
// lives, denser and thinner trails. 4: 5 s lives. 5: sparks, a slow drift from (0, 7, 0).
class TrailParticleControler final : public Engine::Behaviour {
public:
    static inline std::int32_t State = 0;
    static inline float Brightness = 1;
    Engine::ParticleSystem* particleSystem = nullptr;

protected:
    void Update() override;
};

struct RegnParticles {
    static constexpr const char* DreamRain = "Anomalies/Regn/DreamRain";
    static constexpr const char* Regn = "Anomalies/Regn/RegnParticles";
    static constexpr const char* Trail = "Anomalies/Regn/TrailParticle";
    // Registers the three templates (once).
    static void RegisterTemplates();
};

} // namespace Anomalies
