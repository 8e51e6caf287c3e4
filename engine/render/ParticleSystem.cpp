// Particle emission, simulation, trails, sub-emitters and geometry.
#include "engine/render/ParticleSystem.h"

#include "engine/render/ParallelChunks.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/DefaultResources.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {
// Runs a particle system from emission to vertices. Simulate cuts time into steps, and Advance
// moves the living particles, emits new ones and then passes queued births and deaths to the
// sub-emitters. Particles lie densely in one array, with the trail of particle i in slot i, so
// removal has to move both. Changes to the particles raise stamp_, and CountGeometry reuses its
// counts while that stands still. Drawing counts first and then writes, either into a writer's
// block or, with custom data on, into two meshes.
constexpr float Gravity = 9.81f;
// Longest step simulated at once; a longer frame is cut into steps so particles stay stable.
constexpr float MaxStep = 0.1f;
// Points a trail keeps at most; beyond it the oldest go first.
constexpr int MaxTrailPoints = 512;
// A power of two: doubling leads from 8 to exactly 512, and a ring position wraps with & (capacity
// - 1), which fails for other sizes.
constexpr int FirstTrailCapacity = 8;
constexpr float PrewarmStep = 0.0625f;

// Fills either vertex type; the custom value is dropped at compile time for a type that has no
// custom1 member.
template <typename V>
void Put(V& v, Vector3 position, Color32 color, Vector2 uv, const Vector4& custom) {
    v.position = position;
    v.color = color;
    v.uv = uv;
    if constexpr (requires { v.custom1; })
        v.custom1 = custom;
}

// Color32::FromColor without the library call: the same rounding for the clamped 0..1 range.
inline std::uint8_t Quantise(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    // Adding a half before the cut rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1
    // gives 255.5, cut to 255.
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}
inline Color32 ToColor32(const Color& c) {
    return {Quantise(c.r), Quantise(c.g), Quantise(c.b), Quantise(c.a)};
}

// A rotation as its three turned axes, cheaper per vector than the quaternion.
struct Basis {
    Vector3 x, y, z;
    explicit Basis(const Quaternion& q) : x(q * Vector3{1, 0, 0}), y(q * Vector3{0, 1, 0}), z(q * Vector3{0, 0, 1}) {}
    Vector3 operator*(Vector3 v) const { return x * v.x + y * v.y + z * v.z; }
};

// Lets the writers skip the four custom curves per particle for vertex types that could not store
// the result.
template <typename V> constexpr bool CarriesCustomData = requires(V v) { v.custom1; };

// A null matrix means that the point is already in the output space.
Vector3 Apply(const Matrix4x4* m, Vector3 p) {
    return m ? m->MultiplyPoint3x4(p) : p;
}

// Turns a module's vector from its own space into the simulation space.
Vector3 IntoSimulation(Vector3 v, ParticleSimulationSpace from, ParticleSimulationSpace simulation,
                       const Basis& rotation, const Basis& inverse) {
    if (from == simulation)
        return v;
    // Rotation alone is applied, so the object's scale and position do not alter a force or
    // velocity.
    return from == ParticleSimulationSpace::World ? inverse * v : rotation * v;
}
} // namespace

MinMaxCurve MinMaxCurve::FromCurve(std::vector<ParticleCurveKey> keys, float multiplier) {
    MinMaxCurve c;
    c.mode = ParticleCurveMode::Curve;
    c.curve = std::move(keys);
    c.curveMultiplier = multiplier;
    return c;
}

// t is the place along the curve and random01 the place between two constants. A particle passes
// the same random01 each time, so its value keeps its place in the range instead of flickering.
float MinMaxCurve::EvaluateVarying(float t, float random01) const {
    switch (mode) {
    case ParticleCurveMode::Constant:
        return constant;
    case ParticleCurveMode::TwoConstants:
        return constantMin + (constantMax - constantMin) * random01;
    case ParticleCurveMode::Curve:
        break;
    }
    if (curve.empty())
        return 0;
    // Before the first key and after the last the end values hold; nothing is extrapolated.
    if (t <= curve.front().time)
        return curve.front().value * curveMultiplier;
    // Finds the first key at or after t, which needs keys sorted by time. With keys (0, 0) and (1,
    // 10), multiplier 2 and t 0.25, f is 0.25 and the result 2.5 * 2 = 5. Two keys at one time
    // make a step: the earlier value holds at that time, the later one right after it.
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const ParticleCurveKey& b = curve[i];
        if (t <= b.time) {
            const ParticleCurveKey& a = curve[i - 1];
            const float span = b.time - a.time;
            const float f = span > 0 ? (t - a.time) / span : 1;
            return (a.value + (b.value - a.value) * f) * curveMultiplier;
        }
    }
    return curve.back().value * curveMultiplier;
}

// Works as the curve does: sorted keys, end colours held outside them, a linear blend between
// neighbours. No keys give white, which leaves a colour multiplied by it unchanged.
Color ParticleGradient::Evaluate(float t) const {
    if (keys.empty())
        return Color::White();
    if (t <= keys.front().time)
        return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            return Color::Lerp(keys[i - 1].color, keys[i].color, span > 0 ? (t - keys[i - 1].time) / span : 1);
        }
    }
    return keys.back().color;
}

// The seed comes from the instance id until SetRandomSeed is called with another. The zero given
// to rng_ is just a placeholder, since a zero state would yield zeros forever; SetRandomSeed
// replaces it before the first draw.
ParticleSystem::ParticleSystem() : seed_(static_cast<std::uint32_t>(InstanceId() * 2654435761u)), rng_(0) {
    SetSharedMaterial(DefaultResources::ParticleMaterial());
    trailMaterial_ = DefaultResources::SpriteMaterial();
    SetRandomSeed(seed_);
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::SetRandomSeed(std::uint32_t seed) {
    seed_ = seed;
    // A zero state would stay zero; the odd constant keeps the generator going for any seed.
    rng_ = (static_cast<std::uint64_t>(seed) << 1) ^ 0x9E3779B97F4A7C15ull;
}

float ParticleSystem::Random01() {
    // xorshift64*: the same sequence with every compiler and standard library.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const std::uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    // The top 24 bits are kept, as many as a float holds exactly, so the result lies in [0, 1) and
    // never rounds up to 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    if (main_.playOnAwake)
        Play();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

// Three cases: a paused system goes on where it was, a running one is left alone, and a new or
// stopped one restarts its clocks. Particles still alive from before a Stop are not removed by the
// restart.
void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    const bool fresh = !playing_ || stopped_;
    if (fresh) {
        time_ = 0;
        emitAccumulator_ = 0;
        distanceAccumulator_ = 0;
        // Forgets where the object was, so that a move made while stopped does not emit particles
        // over distance.
        hasLastPosition_ = false;
    }
    playing_ = true;
    stopped_ = false;
    if (fresh && main_.prewarm && main_.looping) {
        // One whole cycle at once, so the system starts full; the cycle clock ends where it began.
        // Steps of 1/16 s add up exactly to the cycle.
        for (float left = std::max(main_.duration, 1e-3f); left > 0;) {
            // With a duration of 1 this takes 16 steps. Advance is called directly, without
            // Simulate, so the step size is chosen here.
            const float step = std::min(left, PrewarmStep);
            Advance(step);
            left -= step;
        }
        hasLastPosition_ = false;
    }
}

// Ends emission but lets living particles play out, unless clear is set. playing_ stays true; Play
// recognises the stop by stopped_ and starts afresh.
void ParticleSystem::Stop(bool clear) {
    stopped_ = true;
    paused_ = false;
    if (clear)
        Clear();
}

void ParticleSystem::Pause() {
    if (playing_)
        paused_ = true;
}

// Queued sub-emitter events go too, so nothing is born later from removed particles. The trail
// rings keep their old contents; EmitOne empties a slot before it is used again.
void ParticleSystem::Clear() {
    particles_.clear();
    pendingEmits_.clear();
    ++stamp_;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne(nullptr);
}

void ParticleSystem::EmitAt(Vector3 worldPosition, int count) {
    for (int i = 0; i < count; ++i)
        EmitOne(&worldPosition);
}

void ParticleSystem::Simulate(float seconds) {
    // Written as !(seconds > 0) so that a NaN time is turned away along with zero and negative
    // ones.
    if (paused_ || !(seconds > 0))
        return;
    while (seconds > 0) {
        // A frame of 0.25 s runs as about 0.1, 0.1 and 0.05.
        const float step = std::min(seconds, MaxStep);
        Advance(step);
        seconds -= step;
    }
}

Vector3 ParticleSystem::WorldPositionOf(const Particle& p) const {
    return main_.simulationSpace == ParticleSimulationSpace::World ? p.position
                                                                     : GetTransform()->TransformPoint(p.position);
}

// Adds one particle, or none when the maximum is reached. origin is a world position that stands
// in for the object's own; null means the object itself. The random draws are made in a fixed
// order, so adding, removing or moving one changes what a given seed produces from there on.
void ParticleSystem::EmitOne(const Vector3* origin) {
    if (static_cast<int>(particles_.size()) >= std::max(0, main_.maxParticles))
        return;
    // Reserves for the full maximum at once, so adding particles does not reallocate again and
    // again. The return above leaves a maximum greater than zero here, so the cast cannot wrap.
    if (particles_.capacity() < static_cast<std::size_t>(main_.maxParticles))
        particles_.reserve(static_cast<std::size_t>(main_.maxParticles));
    Vector3 position{}, direction{0, 1, 0};
    const float twoPi = 2 * Mathf::PI;
    switch (shape_.shapeType) {
    case ParticleShapeType::Point: {
        const float a = Random01() * twoPi;
        direction = {std::cos(a), std::sin(a), 0};
        break;
    }
    case ParticleShapeType::Circle: {
        const float a = Random01() * twoPi;
        // The square root spreads points evenly over the disc: a quarter of the area lies within
        // half the radius, and a draw of 0.25 gives just that half. Without it they would crowd at
        // the centre.
        const float r = shape_.radius * std::sqrt(Random01());
        direction = {std::cos(a), std::sin(a), 0};
        position = direction * r;
        break;
    }
    case ParticleShapeType::Sphere: {
        // An even height z together with an even angle gives directions spread evenly over the
        // sphere, with no crowding at the poles.
        const float z = Random01() * 2 - 1;
        const float a = Random01() * twoPi;
        const float s = std::sqrt(std::max(0.0f, 1 - z * z));
        direction = {s * std::cos(a), s * std::sin(a), z};
        // The cube root does for the volume what the square root does for the disc: a draw of
        // 0.125 gives half the radius, which encloses an eighth of the volume.
        position = direction * (shape_.radius * std::cbrt(Random01()));
        break;
    }
    case ParticleShapeType::Cone: {
        const float a = Random01() * twoPi;
        const float r = std::sqrt(Random01());
        // The base disc lies in the XZ plane; the spread grows with the distance from the axis.
        position = Vector3{std::cos(a), 0, std::sin(a)} * (shape_.radius * r);
        // With an angle of 30 degrees, a particle at the centre flies straight along Y, one at
        // half the radius leans 15 degrees and one at the rim the full 30.
        const float tilt = shape_.angle * Mathf::Deg2Rad * r;
        direction = Vector3{std::cos(a) * std::sin(tilt), std::cos(tilt), std::sin(a) * std::sin(tilt)};
        break;
    }
    case ParticleShapeType::Box:
        // The direction keeps its initial value, so particles from a box fly along the Y axis.
        // Braces fix the order of the three draws as x, y, z, which a function call's arguments
        // would not.
        position = {(Random01() - 0.5f) * shape_.boxSize.x, (Random01() - 0.5f) * shape_.boxSize.y,
                    (Random01() - 0.5f) * shape_.boxSize.z};
        break;
    }
    const Transform* transform = GetTransform();
    Particle p;
    const float speed = Pick(main_.startSpeed);
    // In world space the object's placement is baked in at birth and later moves leave the
    // particle behind. In local space nothing is baked in, and the particle follows the object.
    if (main_.simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform->TransformPoint(position);
        if (origin)
            p.position += *origin - transform->Position();
        p.velocity = transform->TransformDirection(direction) * speed;
    } else {
        p.position = origin ? transform->InverseTransformPoint(*origin) + position : position;
        p.velocity = direction * speed;
    }
    p.size = Pick(main_.startSize);
    p.rotation = Pick(main_.startRotation);
    // The lower limit keeps age / lifetime, used by the simulation and the writers, from dividing
    // by zero.
    p.lifetime = std::max(1e-4f, Pick(main_.startLifetime));
    p.color = Color::Lerp(main_.startColor.min, main_.startColor.max, Random01());
    // Drawn once and kept for life: it picks the particle's place within each two-constant range
    // evaluated later.
    p.random = Random01();
    p.startFrame = static_cast<int>(std::floor(Pick(sheet_.startFrame)));
    if (trails_.enabled) {
        // The current size is the index the particle gets from push_back below, which keeps slot
        // and index equal.
        p.trailSlot = AcquireTrailSlot(static_cast<int>(particles_.size()));
        p.trailLifetime = trails_.lifetime.Evaluate(0, p.random);
        // The slot may still hold the trail of a dead particle, so it is emptied before the first
        // point goes in.
        trailRings_[static_cast<std::size_t>(p.trailSlot)] = {};
        KeepTrailPoint(p);
    }
    particles_.push_back(p);
    ++stamp_;
    if (subEmitters_.enabled) {
        // Births are queued, not fired, so emitting never runs another system from inside this
        // one. After an Emit made between steps the events wait for the next Advance.
        for (std::size_t i = 0; i < subEmitters_.emitters.size(); ++i)
            if (subEmitters_.emitters[i].type == ParticleSubEmitterType::Birth)
                pendingEmits_.push_back({WorldPositionOf(p), static_cast<int>(i)});
    }
}

int ParticleSystem::AcquireTrailSlot(int index) {
    // Particle i keeps its trail in slot i, so trails are read in the order particles are.
    if (trailCapacity_ == 0)
        trailCapacity_ = FirstTrailCapacity;
    // Makes room for the maximum number of particles in one go, or more if the index needs it. The
    // points per slot do not change here, so the trails already kept stay at their offsets.
    if (static_cast<int>(trailRings_.size()) <= index) {
        const std::size_t slots = std::max<std::size_t>(static_cast<std::size_t>(index) + 1,
                                                        static_cast<std::size_t>(std::max(0, main_.maxParticles)));
        trailRings_.resize(slots);
        trailPoints_.resize(slots * static_cast<std::size_t>(trailCapacity_));
    }
    return index;
}

// Removes in constant time by moving the last particle into the gap, so the order of particles is
// not kept. A caller walking the array must look at index i again.
void ParticleSystem::RemoveParticle(std::size_t i) {
    Particle& last = particles_.back();
    if (i + 1 < particles_.size() && last.trailSlot >= 0) {
        // The last particle takes this place, and its trail the slot of this place.
        const std::size_t cap = static_cast<std::size_t>(trailCapacity_);
        // The whole slot is copied, not just the points in use, because a ring may start anywhere
        // in its slot and its first index is taken over unchanged.
        std::copy_n(trailPoints_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(last.trailSlot) * cap),
                    cap, trailPoints_.begin() + static_cast<std::ptrdiff_t>(i * cap));
        trailRings_[i] = trailRings_[static_cast<std::size_t>(last.trailSlot)];
        last.trailSlot = static_cast<int>(i);
    }
    particles_[i] = last;
    particles_.pop_back();
}

// Doubles the points per slot for all trails, since they share one buffer with a single capacity.
// Each ring is unrolled to start at 0: a full ring of 8 with first at 5 is copied in the order 5,
// 6, 7, 0 to 4.
void ParticleSystem::GrowTrails() {
    const int capacity = std::min(MaxTrailPoints, trailCapacity_ * 2);
    std::vector<TrailPoint> grown(trailRings_.size() * static_cast<std::size_t>(capacity));
    for (std::size_t s = 0; s < trailRings_.size(); ++s) {
        TrailRing& ring = trailRings_[s];
        for (int i = 0; i < ring.count; ++i)
            grown[s * static_cast<std::size_t>(capacity) + static_cast<std::size_t>(i)] =
                PointAt(static_cast<int>(s), (ring.first + i) );
        ring.first = 0;
    }
    // Buffer and capacity change together and after the copying, because the loop above still
    // reads points by the old layout.
    trailPoints_.swap(grown);
    trailCapacity_ = capacity;
}

// Adds the particle's present position to its trail after dropping points that are too old. Points
// are kept in order of age, so the check can stop at the first one young enough. With a trail
// lifetime of 1 and a particle age of 2.5, points stored before age 1.5 go.
void ParticleSystem::KeepTrailPoint(Particle& p) {
    TrailRing* ring = &trailRings_[static_cast<std::size_t>(p.trailSlot)];
    // Points older than the trail's lifetime go.
    while (ring->count > 0 && p.age - PointAt(p.trailSlot, ring->first).age > p.trailLifetime) {
        ring->first = (ring->first + 1) & (trailCapacity_ - 1);
        --ring->count;
    }
    if (ring->count > 0) {
        const TrailPoint& newest = PointAt(p.trailSlot, (ring->first + ring->count - 1) );
        const float min = trails_.minVertexDistance;
        // Compares squares to save a root. A skipped point leaves no gap in the drawing, as the
        // strip starts at the particle itself.
        if ((p.position - newest.position).SqrMagnitude() < min * min)
            return;
    }
    if (ring->count == trailCapacity_) {
        // The largest ring drops its oldest point to make room; smaller ones grow first and lose
        // nothing.
        if (trailCapacity_ < MaxTrailPoints) {
            GrowTrails();
            ring = &trailRings_[static_cast<std::size_t>(p.trailSlot)];
        } else {
            ring->first = (ring->first + 1) & (trailCapacity_ - 1);
            --ring->count;
        }
    }
    PointAt(p.trailSlot, (ring->first + ring->count) ) = {p.position, p.age};
    ++ring->count;
}

// Ages each particle, removes the dead, and moves the rest by dt. Forces and gravity change the
// stored velocity and so build up, while the velocity module acts on a copy and affects this step
// alone.
void ParticleSystem::MoveParticles(float dt) {
    const Transform* transform = GetTransform();
    const Quaternion turn = transform->Rotation();
    const Basis rotation(turn), inverse(turn.Inverse());
    const ParticleSimulationSpace space = main_.simulationSpace;
    Vector3 gravity{0, -Gravity * main_.gravityModifier, 0};
    // Gravity points down in the world, so for local simulation it is turned into the object's
    // space; otherwise a tilted object would tilt its gravity.
    if (space == ParticleSimulationSpace::Local && main_.gravityModifier != 0)
        gravity = turn.Inverse() * gravity;
    ++stamp_;
    // Worked out once, so that a dying particle need not search the list when no emitter listens
    // for deaths.
    const bool deathEmitters =
        subEmitters_.enabled &&
        std::any_of(subEmitters_.emitters.begin(), subEmitters_.emitters.end(),
                    [](const SubEmitter& e) { return e.type == ParticleSubEmitterType::Death; });
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        // Reaching the lifetime exactly counts as death, so t below stays under 1.
        if (p.age >= p.lifetime) {
            if (deathEmitters) {
                // The event must be queued before RemoveParticle, which puts another particle in
                // the place p refers to.
                for (std::size_t e = 0; e < subEmitters_.emitters.size(); ++e)
                    if (subEmitters_.emitters[e].type == ParticleSubEmitterType::Death)
                        pendingEmits_.push_back({WorldPositionOf(p), static_cast<int>(e)});
            }
            RemoveParticle(i);
            // i is not advanced: the particle moved into this place has not been aged yet.
            continue;
        }
        const float t = p.age / p.lifetime;
        if (force_.enabled) {
            const Vector3 f{force_.x.Evaluate(t, p.random), force_.y.Evaluate(t, p.random),
                            force_.z.Evaluate(t, p.random)};
            p.velocity += IntoSimulation(f, force_.space, space, rotation, inverse) * dt;
        }
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest, with a modifier of 1 and dt 0.1, the speed becomes 0.981 and the particle falls
        // 0.0981.
        p.velocity += gravity * dt;
        Vector3 v = p.velocity;
        if (velocity_.enabled) {
            const Vector3 extra{velocity_.x.Evaluate(t, p.random), velocity_.y.Evaluate(t, p.random),
                                velocity_.z.Evaluate(t, p.random)};
            v += IntoSimulation(extra, velocity_.space, space, rotation, inverse);
            // The modifier scales the whole motion of the step, the particle's own velocity as
            // well as the extra one.
            v *= velocity_.speedModifier.Evaluate(t, p.random);
        }
        p.position += v * dt;
        if (trails_.enabled) {
            // Met when trails are switched on after the particle was born: its trail starts here,
            // in the slot that matches its index.
            if (p.trailSlot < 0) {
                p.trailSlot = AcquireTrailSlot(static_cast<int>(i));
                trailRings_[static_cast<std::size_t>(p.trailSlot)] = {};
            }
            p.trailLifetime = trails_.lifetime.Evaluate(t, p.random);
            KeepTrailPoint(p);
        }
        ++i;
    }
}

// Runs the queued events in the other systems. Births that these cause are queued there in turn,
// so a chain of systems does not recurse.
void ParticleSystem::FireSubEmitters() {
    if (!subEmitters_.enabled) {
        pendingEmits_.clear();
        return;
    }
    for (const PendingEmit& e : pendingEmits_) {
        // An event stores an index, and the list of emitters may have become shorter since it was
        // queued.
        if (e.subEmitter >= static_cast<int>(subEmitters_.emitters.size()))
            continue;
        const SubEmitter& s = subEmitters_.emitters[static_cast<std::size_t>(e.subEmitter)];
        // The target may be gone, which gives null. The system itself is excluded because its
        // births would append to pendingEmits_ while this loop walks it.
        ParticleSystem* system = s.system.Get();
        if (system && system != this)
            system->EmitAt(e.worldPosition, s.emitCount);
    }
    pendingEmits_.clear();
}

void ParticleSystem::Advance(float dt) {
    // Existing particles age and move first; particles emitted in this step start at age zero.
    MoveParticles(dt);
    if (IsEmitting()) {
        const float previous = time_;
        time_ += dt;
        emitAccumulator_ += emission_.rateOverTime * dt;
        // The fraction is carried over, so low rates still come out right. At 10 a second and
        // steps of 0.016 s the sum grows by 0.16; the seventh step reaches 1.12, emits one and
        // keeps 0.12.
        const int count = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= static_cast<float>(count);
        Emit(count);

        const Vector3 here = GetTransform()->Position();
        // The first step after a start has no earlier position to measure from, so it just records
        // one.
        if (emission_.rateOverDistance > 0 && hasLastPosition_) {
            distanceAccumulator_ += emission_.rateOverDistance * (here - lastPosition_).Magnitude();
            const int n = static_cast<int>(distanceAccumulator_);
            distanceAccumulator_ -= static_cast<float>(n);
            // Spread along the way moved, the last one where the object is now.
            for (int k = 1; k <= n; ++k) {
                // With n = 2 the origins are halfway along the path and at its end. A fast object
                // thus leaves an even line instead of a clump in each frame.
                const Vector3 origin = Vector3::Lerp(lastPosition_, here, static_cast<float>(k) / n);
                EmitOne(&origin);
            }
        }
        lastPosition_ = here;
        hasLastPosition_ = true;

        // The range includes its start but not its end, so a burst that falls on the border of two
        // steps fires in the second one and not twice.
        auto fireBursts = [&](float from, float to) {
            for (const Burst& b : emission_.bursts)
                if (b.time >= from && b.time < to)
                    Emit(b.count);
        };
        // Kept above zero, because fmod below divides by it.
        const float duration = std::max(main_.duration, 1e-3f);
        if (time_ < duration) {
            fireBursts(previous, time_);
        } else {
            // The step that crosses the end is split: with duration 1, going from 0.95 by 0.1
            // fires the bursts in 0.95 to 1, then sets the clock to 0.05 and fires those in 0 to
            // 0.05.
            fireBursts(previous, duration);
            if (main_.looping) {
                time_ = std::fmod(time_ - duration, duration);
                fireBursts(0, time_);
            } else {
                time_ = duration;
                // Emission ends here, but MoveParticles at the top of each step does not depend on
                // it, so the remaining particles live out their time.
                stopped_ = true;
            }
        }
    }
    // Comes last and outside the emission block, so deaths are passed on even after emission has
    // ended.
    FireSubEmitters();
}

int ParticleSystem::TrailPointCount(int index) const {
    if (index < 0 || index >= ParticleCount())
        return 0;
    const int slot = particles_[static_cast<std::size_t>(index)].trailSlot;
    return slot < 0 ? 0 : trailRings_[static_cast<std::size_t>(slot)].count;
}

float ParticleSystem::TrailLength(int index) const {
    // A count above zero also shows that the index is in range and the particle has a slot, so
    // both can be used below unchecked.
    if (TrailPointCount(index) == 0)
        return 0;
    const Particle& p = particles_[static_cast<std::size_t>(index)];
    const TrailRing& ring = trailRings_[static_cast<std::size_t>(p.trailSlot)];
    float length = 0;
    Vector3 last = p.position;
    // Walks from the particle back through the points, newest to oldest, so the stretch between
    // the particle and its newest point is included. The length is in units of the simulation
    // space.
    for (int i = ring.count - 1; i >= 0; --i) {
        const Vector3 q = PointAt(p.trailSlot, (ring.first + i) ).position;
        length += (last - q).Magnitude();
        last = q;
    }
    return length;
}

Bounds ParticleSystem::WorldBounds() const {
    const Matrix4x4& m = GetTransform()->LocalToWorldMatrix();
    const bool local = main_.simulationSpace == ParticleSimulationSpace::Local;
    if (particles_.empty())
        return Bounds(GetTransform()->Position(), {});
    // The box of the simulation-space points, then carried into the world.
    Vector3 lo = particles_[0].position, hi = lo;
    auto grow = [&](Vector3 q) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    };
    float largest = 0;
    const bool trails = trails_.enabled;
    for (const Particle& p : particles_) {
        grow(p.position);
        largest = std::max(largest, p.size);
        if (trails && p.trailSlot >= 0) {
            const TrailRing& ring = trailRings_[static_cast<std::size_t>(p.trailSlot)];
            if (ring.count > 0)
                grow(PointAt(p.trailSlot, ring.first).position);
        }
    }
    Bounds b = Bounds::FromMinMax(lo, hi);
    if (local)
        b = b.Transformed(m);
    // Size changes linearly from start to end, so its greatest factor is at one of the two.
    const float sizeScale =
        overLifetime_.enabled ? std::max(overLifetime_.startSize, overLifetime_.endSize) : 1;
    float pad = largest * sizeScale * 0.75f; // half the diagonal of a rotated quad
    if (trails) {
        // Trails bend, so their middle may lie outside the box of their ends: widen by the width.
        const MinMaxCurve& w = trails_.widthOverTrail;
        // All fields of the curve are taken in whatever its mode, which may widen the box more
        // than needed but never less than the active mode asks. Absolute values cover negative
        // widths.
        float widest = std::max(std::fabs(w.constant), std::max(std::fabs(w.constantMin), std::fabs(w.constantMax)));
        for (const ParticleCurveKey& k : w.curve)
            widest = std::max(widest, std::fabs(k.value * w.curveMultiplier));
        pad = std::max(pad, widest);
    }
    // Added after the transform, since quad corners are offset along the camera's axes and
    // particle size is therefore measured in world units, not scaled with the object.
    b.extents += Vector3{pad, pad, pad};
    return b;
}

// Returns the points of the strip, or 0 when there are fewer than the two a segment needs. Five
// kept points with the newest under the particle give 1 + 5 - 1 = 5; one such point gives 0.
// CountGeometry sizes the buffers by this number and WriteTrails fills them by it, so both must go
// on using it.
int ParticleSystem::TrailDrawPoints(const Particle& p) const {
    if (p.trailSlot < 0)
        return 0;
    const TrailRing& ring = trailRings_[static_cast<std::size_t>(p.trailSlot)];
    if (ring.count == 0)
        return 0;
    // The particle itself heads the strip; a point kept where it stands now is not drawn twice.
    const TrailPoint& newest = PointAt(p.trailSlot, (ring.first + ring.count - 1) );
    const bool atHead = (newest.position - p.position).SqrMagnitude() < 1e-12f;
    const int n = 1 + ring.count - (atHead ? 1 : 0);
    return n >= 2 ? n : 0;
}

// Small systems stay in one chunk, as sharing them out would cost more than it saves. Larger ones
// get one chunk for each GeometryChunkParticles, rounded up and limited to MaxGeometryChunks.
int ParticleSystem::GeometryChunks() const {
    const int n = ParticleCount();
    if (n < std::max(1, ParallelGeometryMinParticles))
        return 1;
    return std::clamp((n + GeometryChunkParticles - 1) / GeometryChunkParticles, 1, MaxGeometryChunks);
}

// Gives the buffer sizes and, as a side effect, the chunk count and trail starts that WritePart
// reads, so it must run before WritePart. The result is kept until the stamp, the trail switch or
// the chunk count changes.
void ParticleSystem::CountGeometry(int& quadVertices, int& quadIndices, int& trailVertices,
                                   int& trailIndices) const {
    const int chunks = GeometryChunks();
    if (countedStamp_ != stamp_ || countedTrails_ != trails_.enabled || countedChunks_ != chunks) {
        Counts c;
        const int n = ParticleCount();
        c.quadVertices = 4 * n;
        c.quadIndices = 6 * n;
        chunkStarts_[0] = {};
        if (trails_.enabled) {
            // These borders must equal those in WritePart, n * chunk / chunks. Ten particles in
            // three chunks split at 3 and 6. Each start is the sum of all trail sizes before it,
            // which lets a chunk write without waiting for the others.
            int chunk = 0, chunkEnd = n / chunks;
            for (int i = 0; i < n; ++i) {
                while (i == chunkEnd && chunk + 1 < chunks) {
                    chunkStarts_[static_cast<std::size_t>(++chunk)] = {c.trailVertices, c.trailIndices};
                    // The product is formed in 64 bits, since particles times chunks could pass
                    // the range of an int.
                    chunkEnd = static_cast<int>(static_cast<std::int64_t>(n) * (chunk + 1) / chunks);
                }
                const int points = TrailDrawPoints(particles_[static_cast<std::size_t>(i)]);
                if (points > 0) {
                    // Each point becomes two vertices and each gap between points two triangles: 5
                    // points give 10 vertices and 24 indices.
                    c.trailVertices += 2 * points;
                    c.trailIndices += 6 * (points - 1);
                }
            }
            // Gives the remaining chunks, whose border the loop did not reach, an empty range at
            // the end.
            while (chunk + 1 < chunks)
                chunkStarts_[static_cast<std::size_t>(++chunk)] = {c.trailVertices, c.trailIndices};
        }
        chunkStarts_[static_cast<std::size_t>(chunks)] = {c.trailVertices, c.trailIndices};
        counts_ = c;
        countedStamp_ = stamp_;
        countedTrails_ = trails_.enabled;
        countedChunks_ = chunks;
    }
    quadVertices = counts_.quadVertices;
    quadIndices = counts_.quadIndices;
    trailVertices = counts_.trailVertices;
    trailIndices = counts_.trailIndices;
}

template <typename V>
void ParticleSystem::WritePart(int part, V* vertices, std::uint32_t* indices, const OutputFrame& frame) const {
    const int n = ParticleCount();
    // Taken from the count, not worked out again, so that it matches the stored starts.
    const int chunks = countedChunks_;
    auto range = [&](int chunk) {
        const int begin = static_cast<int>(static_cast<std::int64_t>(n) * chunk / chunks);
        const int end = static_cast<int>(static_cast<std::int64_t>(n) * (chunk + 1) / chunks);
        // Quads have a fixed size, so WriteQuads finds its place from begin; trails vary in length
        // and need the stored start. Either way the chunks write to separate stretches, as
        // ParallelChunks demands.
        if (part == 0) {
            WriteQuads(vertices, indices, frame, begin, end);
        } else {
            const TrailStart& start = chunkStarts_[static_cast<std::size_t>(chunk)];
            WriteTrails(vertices + start.vertices, indices + start.indices, frame, begin, end,
                        static_cast<std::uint32_t>(start.vertices));
        }
    };
    if (chunks <= 1)
        range(0);
    else
        ParallelChunks(chunks, range);
}

Color ParticleSystem::ParticleColor(const Particle& p, float t) const {
    if (!overLifetime_.enabled)
        return p.color;
    return p.color * Color::Lerp(overLifetime_.startColor, overLifetime_.endColor, t);
}

// Writes particles begin to end as quads facing the camera. vertices and indices point at the
// start of the whole part; the method moves to its own place, four vertices and six indices for
// each particle before it.
template <typename V>
void ParticleSystem::WriteQuads(V* vertices, std::uint32_t* indices, const OutputFrame& frame, int begin,
                                int end) const {
    const bool sheet = sheet_.enabled;
    const int tilesX = std::max(1, sheet_.numTilesX), tilesY = std::max(1, sheet_.numTilesY);
    const int frames = tilesX * tilesY;
    vertices += 4 * static_cast<std::ptrdiff_t>(begin);
    indices += 6 * static_cast<std::ptrdiff_t>(begin);
    std::uint32_t base = 4 * static_cast<std::uint32_t>(begin);
    for (int index = begin; index < end; ++index) {
        const Particle& p = particles_[static_cast<std::size_t>(index)];
        const float t = p.age / p.lifetime;
        float size = p.size;
        if (overLifetime_.enabled)
            size *= overLifetime_.startSize + (overLifetime_.endSize - overLifetime_.startSize) * t;
        const Color32 color = ToColor32(ParticleColor(p, t));
        Vector4 uv{0, 0, 1, 1};
        if (sheet) {
            // The fraction of the cycles picks the frame: a curve value of 0.5 with 3 cycles is
            // 1.5, its fraction 0.5, and of 8 frames that is number 4. The min guards against
            // rounding up to the frame count.
            const float cycles = sheet_.frameOverTime.Evaluate(t, p.random) * static_cast<float>(sheet_.cycleCount);
            const float within = cycles - std::floor(cycles);
            int f = p.startFrame + std::min(frames - 1, static_cast<int>(within * static_cast<float>(frames)));
            f %= frames;
            // The remainder of a negative number is negative in C++, so a negative start frame is
            // brought back into the sheet.
            if (f < 0)
                f += frames;
            const int col = f % tilesX, row = f / tilesX;
            // Frames count from the top left while v grows upwards, hence the 1 - row. On a sheet
            // of 4 by 2, frame 5 is column 1, row 1: u from 0.25 to 0.5 and v from 0 to 0.5.
            uv = {static_cast<float>(col) / tilesX, 1 - static_cast<float>(row + 1) / tilesY,
                  static_cast<float>(col + 1) / tilesX, 1 - static_cast<float>(row) / tilesY};
        }
        Vector4 custom{};
        if constexpr (CarriesCustomData<V>)
            custom = {customData_.custom1[0].Evaluate(t, p.random), customData_.custom1[1].Evaluate(t, p.random),
                      customData_.custom1[2].Evaluate(t, p.random), customData_.custom1[3].Evaluate(t, p.random)};
        const Vector3 center = Apply(frame.toOutput, p.position);
        const float half = size * 0.5f;
        const float c = std::cos(p.rotation * Mathf::Deg2Rad), s = std::sin(p.rotation * Mathf::Deg2Rad);
        // Turns the camera's axes within the screen plane, counter-clockwise for positive angles.
        // At 90 degrees right becomes up, and up becomes left.
        const Vector3 right = (frame.right * c + frame.up * s) * half;
        const Vector3 up = (frame.up * c - frame.right * s) * half;
        Put(vertices[0], center - right - up, color, {uv.x, uv.y}, custom);
        Put(vertices[1], center - right + up, color, {uv.x, uv.w}, custom);
        Put(vertices[2], center + right + up, color, {uv.z, uv.w}, custom);
        Put(vertices[3], center + right - up, color, {uv.z, uv.y}, custom);
        vertices += 4;
        // The corners run bottom left, top left, top right, bottom right, so both triangles turn
        // clockwise as the camera sees them. Swapping two of them would flip the facing.
        indices[0] = base;
        indices[1] = base + 1;
        indices[2] = base + 2;
        indices[3] = base;
        indices[4] = base + 2;
        indices[5] = base + 3;
        indices += 6;
        base += 4;
    }
}

// Writes each trail as a ribbon turned towards the camera. Unlike WriteQuads it gets pointers
// already moved to the chunk's place; base is the number of the first vertex there, as indices
// count from the start of the whole part.
template <typename V>
void ParticleSystem::WriteTrails(V* vertices, std::uint32_t* indices, const OutputFrame& frame, int begin,
                                 int end, std::uint32_t base) const {
    const MinMaxCurve& width = trails_.widthOverTrail;
    const bool constantWidth = width.mode == ParticleCurveMode::Constant;
    const bool plainColor = trails_.colorOverTrail.keys.empty();
    // A width curve and the colour gradient are one function of the age share along the trail for
    // every particle: sampled once per call into tables read with a linear blend of the two
    // nearest samples, instead of a curve search per strip point.
    constexpr int Samples = 64;
    // A two-constant width differs from particle to particle, so it cannot share the table and is
    // evaluated for each point.
    const bool widthTable = width.mode == ParticleCurveMode::Curve;
    std::array<float, Samples + 1> halfWidths{};
    std::array<Color, Samples + 1> colours{};
    for (int i = 0; i <= Samples; ++i) {
        const float f = static_cast<float>(i) / Samples;
        if (widthTable)
            halfWidths[static_cast<std::size_t>(i)] = 0.5f * width.Evaluate(f, 0);
        if (!plainColor)
            colours[static_cast<std::size_t>(i)] = trails_.colorOverTrail.Evaluate(f);
    }
    // Locals, so that the vertex stores cannot make the compiler read these again.
    const Vector3 forward = frame.forward, right = frame.right;
    const Matrix4x4* toOutput = frame.toOutput;
    for (int index = begin; index < end; ++index) {
        const Particle& p = particles_[static_cast<std::size_t>(index)];
        const int n = TrailDrawPoints(p);
        if (n == 0)
            continue;
        const TrailRing& ring = trailRings_[static_cast<std::size_t>(p.trailSlot)];
        const float life = p.age / p.lifetime;
        const Color particleColor = trails_.inheritParticleColor ? ParticleColor(p, life) : Color::White();
        const Color32 plain = ToColor32(particleColor);
        Vector4 custom{};
        if constexpr (CarriesCustomData<V>)
            custom = {customData_.custom1[0].Evaluate(life, p.random),
                      customData_.custom1[1].Evaluate(life, p.random),
                      customData_.custom1[2].Evaluate(life, p.random),
                      customData_.custom1[3].Evaluate(life, p.random)};
        const float random = p.random, age = p.age;
        const int slot = p.trailSlot;
        const float half0 = 0.5f * width.Evaluate(0, random);
        // The limit avoids a division by zero for trails with no lifetime.
        const float ageScale = 1 / std::max(p.trailLifetime, 1e-6f);
        const float uStep = 1 / static_cast<float>(n - 1);
        // Point k of the strip: 0 the particle, then the kept points from the newest (the newest is
        // left out when the particle stands on it).
        const int skip = ring.count - (n - 1);
        // The index is not wrapped here: the ring may run past the end of its slot, and PointAt
        // takes such positions. For k = n - 1 it comes down to ring.first, the oldest point.
        const int newest = ring.first + ring.count - 1 - skip;
        auto pointAt = [&](int k) -> const TrailPoint& { return PointAt(slot, newest - (k - 1)); };
        Vector3 here = Apply(toOutput, p.position);
        float ageHere = age;
        Vector3 prev = here;
        Vector3 next = Apply(toOutput, pointAt(1).position);
        float ageNext = pointAt(1).age;
        for (int k = 0; k < n; ++k) {
            // prev is the particle itself at the head, next the point itself at the tail.
            const Vector3 along = prev - next;
            // Perpendicular to both the strip and the view, so the ribbon shows its full width.
            // Using the neighbours on both sides averages the direction at a bend and keeps the
            // joint smooth.
            Vector3 side = Vector3::Cross(along, forward);
            const float lengthSq = side.SqrMagnitude();
            // When the strip runs straight along the view or its points coincide, the cross
            // product is nearly zero and cannot be normalised; the camera's right axis serves
            // instead.
            side = lengthSq > 1e-16f ? side * (1 / std::sqrt(lengthSq)) : right;
            // The share of the trail's lifetime that has passed since the point was stored: 0 at
            // the particle, 1 where points are about to be dropped.
            const float f = std::clamp((age - ageHere) * ageScale, 0.0f, 1.0f);
            const float x = f * Samples;
            // Limited so that at + 1 exists: f = 1 gives x = 64, so i is 63 and blend 1, which
            // reads the last of the 65 samples.
            const int i = std::min(static_cast<int>(x), Samples - 1);
            const float blend = x - static_cast<float>(i);
            const auto at = static_cast<std::size_t>(i);
            const float half = constantWidth ? half0
                               : widthTable ? halfWidths[at] + (halfWidths[at + 1] - halfWidths[at]) * blend
                                            : 0.5f * width.Evaluate(f, random);
            const Color32 color =
                plainColor ? plain : ToColor32(Color::Lerp(colours[at], colours[at + 1], blend) * particleColor);
            // Texture u runs evenly by point number, not by distance or age: five points get 0,
            // 0.25, 0.5, 0.75 and 1.
            const float u = static_cast<float>(k) * uStep;
            const Vector3 offset = side * half;
            Put(vertices[0], here - offset, color, {u, 0}, custom);
            Put(vertices[1], here + offset, color, {u, 1}, custom);
            vertices += 2;
            // The last point ends the strip, so there is one segment fewer than there are points.
            // Each joins this pair of vertices to the next pair.
            if (k + 1 < n) {
                const std::uint32_t a = base + 2 * static_cast<std::uint32_t>(k);
                indices[0] = a;
                indices[1] = a + 1;
                indices[2] = a + 3;
                indices[3] = a;
                indices[4] = a + 3;
                indices[5] = a + 2;
                indices += 6;
            }
            // Shifts the window of three points by one, so each point is fetched and transformed
            // once. Past the last point next stays equal to here, which makes the tail use its one
            // remaining neighbour.
            prev = here;
            here = next;
            ageHere = ageNext;
            if (k + 2 < n) {
                const TrailPoint& q = pointAt(k + 2);
                next = Apply(toOutput, q.position);
                ageNext = q.age;
            } else {
                next = here;
            }
        }
        base += 2 * static_cast<std::uint32_t>(n);
    }
}

void ParticleSystem::CollectDrawItems(DrawItemSink& sink, const RenderContext& context) {
    if (particles_.empty())
        return;
    // Must happen on each collection, since the quads depend on the camera in the context as well
    // as on the particles.
    if (customData_.enabled)
        BuildMeshes(context);
    if (SharedMaterial()) {
        const auto& texture = SharedMaterial()->MainTexture();
        // The first argument is the part number, 0 for quads and 1 for trails, as WriteGeometry
        // and DrawnMesh read it. A material without a texture gets the white one, which leaves
        // colours as they are.
        sink.Add(0, SharedMaterial().get(), texture ? texture.get() : Texture2D::WhiteTexture().get());
    }
    if (trails_.enabled && trailMaterial_) {
        int qv, qi, tv, ti;
        CountGeometry(qv, qi, tv, ti);
        // A system can have trails switched on and still no strip of two points, for instance just
        // after the first births.
        if (ti > 0) {
            const auto& texture = trailMaterial_->MainTexture();
            sink.Add(1, trailMaterial_.get(), texture ? texture.get() : Texture2D::WhiteTexture().get());
        }
    }
}

void ParticleSystem::WriteGeometry(int part, GeometryWriter& out, const RenderContext& context) {
    int qv, qi, tv, ti;
    // Needed for more than the sizes: it also brings up to date the chunk data that WritePart
    // uses.
    CountGeometry(qv, qi, tv, ti);
    OutputFrame frame;
    const Matrix4x4& m = GetTransform()->LocalToWorldMatrix();
    // The output here is world space, so world particles need no matrix. frame points at m, which
    // must outlive the writing.
    if (main_.simulationSpace == ParticleSimulationSpace::Local)
        frame.toOutput = &m;
    frame.right = context.cameraRight;
    frame.up = context.cameraUp;
    frame.forward = context.cameraForward;
    if (part == 0 && qi > 0) {
        const auto block = out.Allocate(qv, qi);
        WritePart(0, block.vertices, block.indices, frame);
    } else if (part == 1 && ti > 0) {
        const auto block = out.Allocate(tv, ti);
        WritePart(1, block.vertices, block.indices, frame);
    }
}

void ParticleSystem::BuildMeshes(const RenderContext& context) {
    static constexpr VertexAttributeDescriptor layout[] = {
        {VertexAttribute::Position, VertexAttributeFormat::Float32, 3},
        {VertexAttribute::Color, VertexAttributeFormat::UNorm8, 4},
        {VertexAttribute::TexCoord0, VertexAttributeFormat::Float32, 2},
        {VertexAttribute::TexCoord1, VertexAttributeFormat::Float32, 4},
    };
    // Position 12, colour 4, uv 8 and custom 16 bytes make 40, matching the layout above. Padding
    // or a new member would shift the attributes, and this stops the build.
    static_assert(sizeof(CustomVertex) == 40);
    if (!quadMesh_) {
        quadMesh_ = std::make_shared<Mesh>();
        trailMesh_ = std::make_shared<Mesh>();
    }
    // Meshes are drawn with the object's matrix: vertices go into its local space.
    const Transform* transform = GetTransform();
    const Matrix4x4 worldToLocal = transform->WorldToLocalMatrix();
    OutputFrame frame;
    // The reverse of WriteGeometry: here local particles are already in the output space and world
    // ones must be converted.
    if (main_.simulationSpace == ParticleSimulationSpace::World)
        frame.toOutput = &worldToLocal;
    // The camera's axes are converted too, so that the object's matrix turns them back and the
    // quads still face the camera at their own size.
    frame.right = worldToLocal.MultiplyVector(context.cameraRight);
    frame.up = worldToLocal.MultiplyVector(context.cameraUp);
    frame.forward = worldToLocal.MultiplyVector(context.cameraForward);
    int qv, qi, tv, ti;
    CountGeometry(qv, qi, tv, ti);
    // Both meshes are built in the same two scratch vectors, which keep their memory between
    // frames. Each mesh must have copied its data before the next fill overwrites them.
    auto fill = [&](Mesh& mesh, int vertexCount, int indexCount, auto write) {
        meshVertices_.resize(static_cast<std::size_t>(vertexCount));
        meshIndices_.resize(static_cast<std::size_t>(indexCount));
        write(meshVertices_.data(), meshIndices_.data());
        mesh.SetVertexBufferParams(vertexCount, layout);
        // 32-bit indices, as four vertices a particle pass number 65535 once there are more than
        // 16384 particles.
        mesh.SetIndexBufferParams(indexCount, IndexFormat::UInt32);
        if (vertexCount == 0 || indexCount == 0)
            return; // an empty mesh draws nothing (and holds no buffer to copy into)
        mesh.SetVertexBufferData(std::span<const CustomVertex>(meshVertices_));
        mesh.SetIndexBufferData(std::span<const std::uint32_t>(meshIndices_));
    };
    fill(*quadMesh_, qv, qi, [&](CustomVertex* v, std::uint32_t* i) { WritePart(0, v, i, frame); });
    fill(*trailMesh_, tv, ti, [&](CustomVertex* v, std::uint32_t* i) { WritePart(1, v, i, frame); });
}

// Null while custom data is off, even if meshes remain from earlier, because they would show old
// particles; the geometry then comes from WriteGeometry.
const Mesh* ParticleSystem::DrawnMesh(int part) const {
    if (!customData_.enabled || !quadMesh_)
        return nullptr;
    return part == 0 ? quadMesh_.get() : trailMesh_.get();
}

} // namespace Engine
