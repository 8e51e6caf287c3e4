// GraphicComponents::PersParticle, PolygonColliderBtn and ResourceIDTest: particle effects that
// follow one shared state set by a special chart's scripted events, any object with a collider
// acting as a button, and an inert developer component.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <memory>

namespace Engine {
class ParticleSystem;
class TextAsset;
} // namespace Engine
namespace General::Catalogue {
struct BeatmapObject;
}

namespace GraphicComponents {

// Each frame, by State: −1 destroys the object; 0 emits 20 a second at start speed 25; 1 emits
// 60 a second at speed 50; 2 stops emitting (speed kept); other values change nothing.
class PersParticle : public Engine::Behaviour {
public:
    static inline std::int32_t State = 0;
    Engine::ParticleSystem* ParticleSystem = nullptr;

protected:
    void Update() override;
};

// Invokes OnClick when a press that began over the object's collider ends over it.
class PolygonColliderBtn : public Engine::Behaviour {
public:
    Engine::Event<> OnClick;

protected:
    void Update() override;

private:
    bool IsUnderPointer() const;
    bool pressed_ = false;
};

// Editor-set fields read by nothing; waking does nothing.
class ResourceIDTest : public Engine::Behaviour {
public:
    std::shared_ptr<const Engine::TextAsset> Target;
    std::shared_ptr<const General::Catalogue::BeatmapObject> Beatmap;
};

} // namespace GraphicComponents
