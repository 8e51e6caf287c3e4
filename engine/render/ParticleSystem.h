// Engine::ParticleSystem: emits, moves and draws particles (hit sparkles, rain, snow, fireworks,
// trails), with over-lifetime modules, trails, sub-emitters and texture-sheet animation.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Mesh;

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

// How a MinMaxCurve gives its value.
enum class ParticleCurveMode : std::uint8_t {
    Constant,     // `constant`
    TwoConstants, // between `constantMin` and `constantMax`, at a blend each particle keeps for life
    Curve,        // `curve` times `curveMultiplier`
};

// One key of a curve: the value at a position from 0 to 1.
struct ParticleCurveKey {
    float time = 0;
    float value = 0;
};

// A value over a position from 0 to 1 (a particle's age over its lifetime, a place along a trail
// from its head to its tail).
struct MinMaxCurve {
    ParticleCurveMode mode = ParticleCurveMode::Constant;
    float constant = 0;
    float constantMin = 0;
    float constantMax = 0;
    // Keys in time order; linear between keys, held before the first and after the last; no keys: 0.
    std::vector<ParticleCurveKey> curve;
    float curveMultiplier = 1;

    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value) {}
    MinMaxCurve(float lo, float hi) : mode(ParticleCurveMode::TwoConstants), constantMin(lo), constantMax(hi) {}
    static MinMaxCurve FromCurve(std::vector<ParticleCurveKey> keys, float multiplier = 1);

    // The value at t for a particle whose own blend is random01.
    float Evaluate(float t, float random01) const {
        return mode == ParticleCurveMode::Constant ? constant : EvaluateVarying(t, random01);
    }

private:
    float EvaluateVarying(float t, float random01) const;
};

// Colours over a position from 0 to 1, linear between keys; no keys: white.
struct ParticleGradient {
    struct Key {
        float time = 0;
        Color color = Color::White();
    };
    std::vector<Key> keys;
    ParticleGradient() = default;
    ParticleGradient(Color from, Color to) : keys{{0, from}, {1, to}} {}
    Color Evaluate(float t) const;
};

// Where particles start and which way they fly, in the system's local space.
enum class ParticleShapeType : std::uint8_t {
    Point,  // at the origin, in a random direction of the XY plane
    Circle, // in a disc of Radius in the XY plane, flying outwards
    Sphere, // in a ball of Radius, flying outwards
    Cone,   // on a disc of Radius, flying along +Y spread by up to Angle degrees
    Box,    // in a box of BoxSize, flying along +Y
};

// Whether particles move with the object after they were emitted (and, for the velocity and force
// modules, whose axes their values are given in).
enum class ParticleSimulationSpace : std::uint8_t { Local, World };

// When a sub-emitter emits.
enum class ParticleSubEmitterType : std::uint8_t { Birth, Death };

class ParticleSystem;

// Simulates particles each frame (in Update, with the scaled frame time) and draws them as
// camera-facing quads with its material (by default a soft additive dot), trails as camera-facing
// strips with the trail material (by default texture × vertex colour, alpha blended). Randomness
// comes from RandomSeed, so a run with the same seed and frame times gives the same particles.
//
// Vertices carry position, colour and uv; while the custom data module is enabled the system is
// drawn as its own mesh whose vertices also carry custom data stream 1 as a vec4 at attribute
// location 3 (in the object's local space, like any mesh), so shaders may read it:
//   layout(location = 3) in vec4 _Custom1;
// Without it, particles of systems sharing a material and texture are drawn in one batch.
class ParticleSystem final : public Renderer {
public:
    // Life of the system and the particles' starting values.
    struct MainModule {
        float duration = 5;      // seconds of one emission cycle
        bool looping = true;     // start a new cycle after each one
        bool prewarm = false;    // a looping system starts as if it had already run one cycle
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
        float rateOverTime = 10;    // particles per second
        float rateOverDistance = 0; // particles per world unit the object moves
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
    // A velocity added to each particle's own over its life (units per second, not accumulated),
    // and a factor on the sum.
    struct VelocityOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve x, y, z;
        MinMaxCurve speedModifier{1};
        ParticleSimulationSpace space = ParticleSimulationSpace::Local;
    };
    // An acceleration on each particle over its life (units per second²).
    struct ForceOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve x, y, z;
        ParticleSimulationSpace space = ParticleSimulationSpace::Local;
    };
    // A strip behind each particle through the places it passed. A point is kept when the particle
    // is at least minVertexDistance from the last kept one (and at its birth), and goes once it is
    // `lifetime` seconds old (that curve read over the particle's life, so a change applies to live
    // trails too). widthOverTrail and colorOverTrail run from the particle (0) to a point as old as
    // the lifetime (1); u runs along the strip from 0 at the particle to 1 at its oldest point, v
    // across it. The trail dies with its particle.
    struct TrailModule {
        bool enabled = false;
        MinMaxCurve lifetime{1};
        float minVertexDistance = 0.2f;
        MinMaxCurve widthOverTrail{1}; // world units
        ParticleGradient colorOverTrail;
        bool inheritParticleColor = true; // times the particle's colour
    };
    // Other particle systems that emit where a particle is born or dies. The other system emits
    // `emitCount` particles with its own start values and shape, its shape placed at the particle.
    // Particles emitted this way start no sub-emitters of their own until that system's next step.
    struct SubEmitter {
        Ref<ParticleSystem> system;
        ParticleSubEmitterType type = ParticleSubEmitterType::Birth;
        int emitCount = 1;
    };
    struct SubEmittersModule {
        bool enabled = false;
        std::vector<SubEmitter> emitters;
    };
    // Custom data stream 1: four values over each particle's life handed to the shader.
    struct CustomDataModule {
        bool enabled = false;
        std::array<MinMaxCurve, 4> custom1;
    };
    // Draws each particle with one tile of a sheet of numTilesX × numTilesY frames, frame 0 at the
    // top left, then along the row. frameOverTime (0 to 1 over the whole sheet) runs cycleCount times
    // over a particle's life, from the particle's start frame.
    struct TextureSheetAnimationModule {
        bool enabled = false;
        int numTilesX = 1;
        int numTilesY = 1;
        MinMaxCurve frameOverTime = MinMaxCurve::FromCurve({{0, 0}, {1, 1}});
        MinMaxFloat startFrame{0}; // frames, rounded down
        int cycleCount = 1;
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
        float random = 0;        // the particle's blend for two-constant curves
        float trailLifetime = 0; // seconds, as of the last step
        int startFrame = 0;
        int trailSlot = -1;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    MainModule& Main() { return main_; }
    EmissionModule& Emission() { return emission_; }
    ShapeModule& Shape() { return shape_; }
    OverLifetimeModule& OverLifetime() { return overLifetime_; }
    VelocityOverLifetimeModule& VelocityOverLifetime() { return velocity_; }
    ForceOverLifetimeModule& ForceOverLifetime() { return force_; }
    TrailModule& Trails() { return trails_; }
    SubEmittersModule& SubEmitters() { return subEmitters_; }
    CustomDataModule& CustomData() { return customData_; }
    TextureSheetAnimationModule& TextureSheetAnimation() { return sheet_; }
    std::uint32_t RandomSeed() const { return seed_; }
    // Restarts the random sequence from seed.
    void SetRandomSeed(std::uint32_t seed);

    // The material of the trails; starts as the sprite material.
    const std::shared_ptr<Material>& TrailMaterial() const { return trailMaterial_; }
    void SetTrailMaterial(std::shared_ptr<Material> material) { trailMaterial_ = std::move(material); }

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
    // Systems with at least this many particles build their quads and trail strips in chunks of
    // GeometryChunkParticles, shared with the thread pool's workers; the vertices are the same as
    // those built on one thread.
    static inline int ParallelGeometryMinParticles = 4096;
    static constexpr int GeometryChunkParticles = 2048;
    static constexpr int MaxGeometryChunks = 8;
    const std::vector<Particle>& Particles() const { return particles_; }
    // Seconds into the current cycle.
    float CycleTime() const { return time_; }
    // The points kept behind particle index (0 without a trail), and the strip's length from the
    // particle through them in simulation-space units.
    int TrailPointCount(int index) const;
    float TrailLength(int index) const;

    Bounds WorldBounds() const override;
    void CollectDrawItems(DrawItemSink& sink, const RenderContext& context) override;
    void WriteGeometry(int part, GeometryWriter& out, const RenderContext& context) override;
    const Mesh* DrawnMesh(int part) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    struct TrailPoint {
        Vector3 position;
        float age; // the particle's age when it was kept
    };
    struct TrailRing {
        int first = 0; // oldest point
        int count = 0;
    };
    struct PendingEmit {
        Vector3 worldPosition;
        int subEmitter;
    };
    // Vertex of the mesh drawn while custom data is on.
    struct CustomVertex {
        Vector3 position;
        Color32 color;
        Vector2 uv;
        Vector4 custom1;
    };

    float Random01();
    float Pick(const MinMaxFloat& v) { return v.min + (v.max - v.min) * Random01(); }
    // One particle; origin replaces the object's world position when set (sub-emitters, emission
    // over distance).
    void EmitOne(const Vector3* origin);
    void EmitAt(Vector3 worldPosition, int count);
    void Advance(float dt);
    void MoveParticles(float dt);
    void FireSubEmitters();
    Vector3 WorldPositionOf(const Particle& p) const;
    int AcquireTrailSlot(int index);
    void RemoveParticle(std::size_t index);
    void GrowTrails();
    void KeepTrailPoint(Particle& p);
    // Point i of a slot's ring, counted from its storage start (wrapped; capacities are powers of 2).
    TrailPoint& PointAt(int slot, int i) {
        return trailPoints_[static_cast<std::size_t>(slot * trailCapacity_ + (i & (trailCapacity_ - 1)))];
    }
    const TrailPoint& PointAt(int slot, int i) const {
        return trailPoints_[static_cast<std::size_t>(slot * trailCapacity_ + (i & (trailCapacity_ - 1)))];
    }
    // Vertex and index counts of the billboards and of the trails.
    void CountGeometry(int& quadVertices, int& quadIndices, int& trailVertices, int& trailIndices) const;
    // Where vertices go: positions from the simulation space through toOutput (none: unchanged),
    // and the camera's axes in that space.
    struct OutputFrame {
        const Matrix4x4* toOutput = nullptr;
        Vector3 right, up, forward;
    };
    int TrailDrawPoints(const Particle& p) const;
    Color ParticleColor(const Particle& p, float t) const;
    // The geometry of particles [begin, end). Quads: vertices and indices point at the whole
    // part's buffers (particle i owns 4 vertices and 6 indices). Trails: they point at the range's
    // first strip, whose first vertex is number base of the part.
    template <typename V>
    void WriteQuads(V* vertices, std::uint32_t* indices, const OutputFrame& frame, int begin, int end) const;
    template <typename V>
    void WriteTrails(V* vertices, std::uint32_t* indices, const OutputFrame& frame, int begin, int end,
                     std::uint32_t base) const;
    // Part 0 (quads) or 1 (trails) of every particle, in chunks when the system is large.
    template <typename V> void WritePart(int part, V* vertices, std::uint32_t* indices, const OutputFrame& frame) const;
    int GeometryChunks() const;
    void BuildMeshes(const RenderContext& context);

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    OverLifetimeModule overLifetime_;
    VelocityOverLifetimeModule velocity_;
    ForceOverLifetimeModule force_;
    TrailModule trails_;
    SubEmittersModule subEmitters_;
    CustomDataModule customData_;
    TextureSheetAnimationModule sheet_;
    std::shared_ptr<Material> trailMaterial_;
    std::uint32_t seed_;
    std::uint64_t rng_;
    std::vector<Particle> particles_;
    float time_ = 0;
    float emitAccumulator_ = 0;
    float distanceAccumulator_ = 0;
    Vector3 lastPosition_;
    bool hasLastPosition_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool stopped_ = false;

    // Trails: particle i with a trail owns slot i of trailCapacity_ points, used as a ring.
    std::vector<TrailPoint> trailPoints_;
    std::vector<TrailRing> trailRings_;
    int trailCapacity_ = 0;

    std::vector<PendingEmit> pendingEmits_;

    // Geometry counts of the last count, valid while nothing was simulated or emitted since.
    struct Counts {
        int quadVertices = 0, quadIndices = 0, trailVertices = 0, trailIndices = 0;
    };
    mutable Counts counts_;
    mutable std::uint64_t countedStamp_ = 0;
    mutable bool countedTrails_ = false;
    // Trail vertices and indices before each geometry chunk (and after the last), of the last count.
    struct TrailStart {
        int vertices = 0, indices = 0;
    };
    mutable std::array<TrailStart, MaxGeometryChunks + 1> chunkStarts_{};
    mutable int countedChunks_ = 0;
    std::uint64_t stamp_ = 1; // bumped by every change of the particles

    // The custom-data mesh path.
    std::shared_ptr<Mesh> quadMesh_;
    std::shared_ptr<Mesh> trailMesh_;
    std::vector<CustomVertex> meshVertices_;
    std::vector<std::uint32_t> meshIndices_;
};

} // namespace Engine
