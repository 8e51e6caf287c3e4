// Particle emission, simulation and billboards.
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/DefaultResources.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr float Gravity = 9.81f;
// Longest step simulated at once; a longer frame is cut into steps so particles stay stable.
constexpr float MaxStep = 0.1f;
} // namespace

ParticleSystem::ParticleSystem() : seed_(static_cast<std::uint32_t>(InstanceId() * 2654435761u)), rng_(0) {
    SetSharedMaterial(DefaultResources::ParticleMaterial());
    SetRandomSeed(seed_);
}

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
    return static_cast<float>(r >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    if (main_.playOnAwake)
        Play();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (!playing_ || stopped_) {
        time_ = 0;
        emitAccumulator_ = 0;
    }
    playing_ = true;
    stopped_ = false;
}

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

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::Simulate(float seconds) {
    if (paused_ || !(seconds > 0))
        return;
    while (seconds > 0) {
        const float step = std::min(seconds, MaxStep);
        Advance(step);
        seconds -= step;
    }
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= std::max(0, main_.maxParticles))
        return;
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
        const float r = shape_.radius * std::sqrt(Random01());
        direction = {std::cos(a), std::sin(a), 0};
        position = direction * r;
        break;
    }
    case ParticleShapeType::Sphere: {
        const float z = Random01() * 2 - 1;
        const float a = Random01() * twoPi;
        const float s = std::sqrt(std::max(0.0f, 1 - z * z));
        direction = {s * std::cos(a), s * std::sin(a), z};
        position = direction * (shape_.radius * std::cbrt(Random01()));
        break;
    }
    case ParticleShapeType::Cone: {
        const float a = Random01() * twoPi;
        const float r = std::sqrt(Random01());
        // The base disc lies in the XZ plane; the spread grows with the distance from the axis.
        position = Vector3{std::cos(a), 0, std::sin(a)} * (shape_.radius * r);
        const float tilt = shape_.angle * Mathf::Deg2Rad * r;
        direction = Vector3{std::cos(a) * std::sin(tilt), std::cos(tilt), std::sin(a) * std::sin(tilt)};
        break;
    }
    case ParticleShapeType::Box:
        position = {(Random01() - 0.5f) * shape_.boxSize.x, (Random01() - 0.5f) * shape_.boxSize.y,
                    (Random01() - 0.5f) * shape_.boxSize.z};
        break;
    }
    Particle p;
    const float speed = Pick(main_.startSpeed);
    if (main_.simulationSpace == ParticleSimulationSpace::World) {
        p.position = GetTransform()->TransformPoint(position);
        p.velocity = GetTransform()->TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    p.size = Pick(main_.startSize);
    p.rotation = Pick(main_.startRotation);
    p.lifetime = std::max(1e-4f, Pick(main_.startLifetime));
    p.color = Color::Lerp(main_.startColor.min, main_.startColor.max, Random01());
    particles_.push_back(p);
}

void ParticleSystem::Advance(float dt) {
    // Existing particles age and move first; particles emitted in this step start at age zero.
    Vector3 gravity{0, -Gravity * main_.gravityModifier, 0};
    if (main_.simulationSpace == ParticleSimulationSpace::Local && main_.gravityModifier != 0)
        gravity = GetTransform()->Rotation().Inverse() * gravity;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    if (!IsEmitting())
        return;
    const float previous = time_;
    time_ += dt;
    emitAccumulator_ += emission_.rateOverTime * dt;
    const int count = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= static_cast<float>(count);
    Emit(count);
    auto fireBursts = [&](float from, float to) {
        for (const Burst& b : emission_.bursts)
            if (b.time >= from && b.time < to)
                Emit(b.count);
    };
    const float duration = std::max(main_.duration, 1e-3f);
    if (time_ < duration) {
        fireBursts(previous, time_);
        return;
    }
    fireBursts(previous, duration);
    if (main_.looping) {
        time_ = std::fmod(time_ - duration, duration);
        fireBursts(0, time_);
    } else {
        time_ = duration;
        stopped_ = true;
    }
}

Bounds ParticleSystem::WorldBounds() const {
    const Matrix4x4& m = GetTransform()->LocalToWorldMatrix();
    const bool local = main_.simulationSpace == ParticleSimulationSpace::Local;
    if (particles_.empty())
        return Bounds(GetTransform()->Position(), {});
    Bounds b(local ? m.MultiplyPoint3x4(particles_[0].position) : particles_[0].position, {});
    float largest = 0;
    for (const Particle& p : particles_) {
        b.Encapsulate(local ? m.MultiplyPoint3x4(p.position) : p.position);
        largest = std::max(largest, p.size);
    }
    const float sizeScale =
        overLifetime_.enabled ? std::max(overLifetime_.startSize, overLifetime_.endSize) : 1;
    const float pad = largest * sizeScale * 0.75f; // half the diagonal of a rotated quad
    b.extents += Vector3{pad, pad, pad};
    return b;
}

void ParticleSystem::CollectDrawItems(DrawItemSink& sink, const RenderContext&) {
    if (particles_.empty() || !SharedMaterial())
        return;
    const auto& texture = SharedMaterial()->MainTexture();
    sink.Add(0, SharedMaterial().get(), texture ? texture.get() : Texture2D::WhiteTexture().get());
}

void ParticleSystem::WriteGeometry(int, GeometryWriter& out, const RenderContext& context) {
    const Matrix4x4& m = GetTransform()->LocalToWorldMatrix();
    const bool local = main_.simulationSpace == ParticleSimulationSpace::Local;
    const Vector4 uv{0, 0, 1, 1};
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        Color color = p.color;
        float size = p.size;
        if (overLifetime_.enabled) {
            color = color * Color::Lerp(overLifetime_.startColor, overLifetime_.endColor, t);
            size *= overLifetime_.startSize + (overLifetime_.endSize - overLifetime_.startSize) * t;
        }
        const Vector3 center = local ? m.MultiplyPoint3x4(p.position) : p.position;
        const float half = size * 0.5f;
        const float c = std::cos(p.rotation * Mathf::Deg2Rad), s = std::sin(p.rotation * Mathf::Deg2Rad);
        const Vector3 right = (context.cameraRight * c + context.cameraUp * s) * half;
        const Vector3 up = (context.cameraUp * c - context.cameraRight * s) * half;
        const Vector3 corners[4] = {center - right - up, center - right + up, center + right + up,
                                    center + right - up};
        out.Quad(corners, uv, Color32::FromColor(color));
    }
}

} // namespace Engine
