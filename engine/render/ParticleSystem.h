// Engine::ParticleSystem: emits, moves and draws simple particles (hit sparkles, rain, dust).
#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace Engine {

// A value picked uniformly between two bounds for each particle (equal bounds: a constant).
struct MinMaxFloat {
    float min = 0;
    float max = 0;
    MinMaxFloat() = default;
    MinMaxFloat(float constant) : min(constant), max(constant) {}
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};

// A colour picked between two colours (channel-wise, one random blend) for each particle.
struct MinMaxColor {
    Color min = Color::White();
    Color max = Color::White();
    MinMaxColor() = default;
    MinMaxColor(Color constant) : min(constant), max(constant) {}
    MinMaxColor(Color a, Color b) : min(a), max(b) {}
};

// Where particles start and which way they fly, in the system's local space.
enum class ParticleShapeType : std::uint8_t {
    Point,  // at the origin, in a random direction of the XY plane
    Circle, // in a disc of Radius in the XY plane, flying outwards
    Sphere, // in a ball of Radius, flying outwards
    Cone,   // on a disc of Radius, flying along +Y spread by up to Angle degrees
    Box,    // in a box of BoxSize, flying along +Y
};

// Whether particles move with the object after they were emitted.
enum class ParticleSimulationSpace : std::uint8_t { Local, World };

// Simulates particles each frame (in Update, with the scaled frame time) and draws them as
// camera-facing quads with its material (by default a soft additive dot). Randomness comes from
// RandomSeed, so a run with the same seed and frame times gives the same particles.
class ParticleSystem final : public Renderer {
public:
    // Life of the system and the particles' starting values.
    struct MainModule {
        float duration = 5;      // seconds of one emission cycle
        bool looping = true;     // start a new cycle after each one
        bool playOnAwake = true; // start playing when the component wakes
        MinMaxFloat startLifetime{5};
        MinMaxFloat startSpeed{5};
        MinMaxFloat startSize{1};     // world units
        MinMaxFloat startRotation{0}; // degrees about the view axis
        MinMaxColor startColor;
        float gravityModifier = 0; // times 9.81 units/s² downwards (world −Y)
        int maxParticles = 1000;
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    };
    // A number of particles emitted at once at a time of the cycle.
    struct Burst {
        float time = 0;
        int count = 0;
    };
    // How many particles appear.
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10; // particles per second
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        ParticleShapeType shapeType = ParticleShapeType::Cone;
        float radius = 1;
        float angle = 25;
        Vector3 boxSize{1, 1, 1};
    };
    // Colour and size multipliers that go linearly from start to end over each particle's life.
    struct OverLifetimeModule {
        bool enabled = false;
        Color startColor = Color::White();
        Color endColor = Color::White();
        float startSize = 1;
        float endSize = 1;
    };

    // One live particle, in the simulation space.
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size = 1;
        float rotation = 0;
        float lifetime = 1;
        float age = 0;
    };

    ParticleSystem();

    MainModule& Main() { return main_; }
    EmissionModule& Emission() { return emission_; }
    ShapeModule& Shape() { return shape_; }
    OverLifetimeModule& OverLifetime() { return overLifetime_; }
    std::uint32_t RandomSeed() const { return seed_; }
    // Restarts the random sequence from seed.
    void SetRandomSeed(std::uint32_t seed);

    // Starts (or resumes) emitting from the start of a cycle (resumes where it was when paused).
    void Play();
    // Stops emitting; live particles finish their lives unless clear is set.
    void Stop(bool clear = false);
    // Freezes emission and movement.
    void Pause();
    // Removes every live particle.
    void Clear();
    // Emits count particles now, playing or not.
    void Emit(int count);
    // Advances the simulation by seconds (as a frame would).
    void Simulate(float seconds);

    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    bool IsEmitting() const { return playing_ && !stopped_ && emission_.enabled; }
    // True while emitting or while particles live.
    bool IsAlive() const { return IsEmitting() || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Seconds into the current cycle.
    float CycleTime() const { return time_; }

    Bounds WorldBounds() const override;
    void CollectDrawItems(DrawItemSink& sink, const RenderContext& context) override;
    void WriteGeometry(int part, GeometryWriter& out, const RenderContext& context) override;

protected:
    void Awake() override;
    void Update() override;

private:
    float Random01();
    float Pick(const MinMaxFloat& v) { return v.min + (v.max - v.min) * Random01(); }
    void EmitOne();
    void Advance(float dt);

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    OverLifetimeModule overLifetime_;
    std::uint32_t seed_;
    std::uint64_t rng_;
    std::vector<Particle> particles_;
    float time_ = 0;
    float emitAccumulator_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool stopped_ = false;
};

} // namespace Engine
