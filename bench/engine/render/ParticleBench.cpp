// 10 000 particles with trails, one frame each iteration: the CPU simulation step and the geometry
// of quads and trail strips. Counters: "allocs_per_frame" (heap allocations in steady state, to be
// 0), "simulate_us" and "geometry_us" (the frame split), "vertices" (per frame), "trail_points"
// (average points per trail).
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/null/NullGraphicsDevice.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace Engine;

constexpr int ParticleCount = 10000;
constexpr float Frame = 1.0f / 60;

// A fountain that holds 10 000 particles: 2 s lives at 5 000 a second, each with a trail of about
// six points (0.3 s at 2 to 3 units a second, a point every 0.1 unit), moved by velocity and force
// over lifetime and faded by colour over lifetime.
ParticleSystem* BuildSystem(bool customData) {
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(10);

    auto* ps = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
    ps->SetRandomSeed(1);
    auto& main = ps->Main();
    main.maxParticles = ParticleCount;
    main.startLifetime = {1.9f, 2.1f};
    main.startSpeed = {2, 3};
    main.startSize = {0.05f, 0.1f};
    main.startColor = {Color{1, 0.8f, 0.6f, 1}, Color{0.6f, 0.8f, 1, 1}};
    main.gravityModifier = 0.1f;
    main.simulationSpace = ParticleSimulationSpace::World;
    ps->Emission().rateOverTime = 5500;
    ps->Shape().shapeType = ParticleShapeType::Sphere;
    ps->Shape().radius = 0.5f;
    ps->OverLifetime().enabled = true;
    ps->OverLifetime().endColor = {1, 1, 1, 0};
    ps->VelocityOverLifetime().enabled = true;
    ps->VelocityOverLifetime().z = {-1, 1};
    ps->VelocityOverLifetime().speedModifier = MinMaxCurve::FromCurve({{0, 1}, {1, 0.5f}});
    ps->ForceOverLifetime().enabled = true;
    ps->ForceOverLifetime().x = 0.5f;
    auto& trails = ps->Trails();
    trails.enabled = true;
    trails.lifetime = 0.3f;
    trails.minVertexDistance = 0.1f;
    trails.widthOverTrail = MinMaxCurve::FromCurve({{0, 0.05f}, {1, 0}});
    trails.colorOverTrail = ParticleGradient({1, 1, 1, 1}, {1, 1, 1, 0});
    if (customData) {
        ps->CustomData().enabled = true;
        ps->CustomData().custom1[0] = 1;
    }
    return ps;
}

class CountingSink final : public DrawItemSink {
public:
    void Add(int part, const Material*, const Texture*) override { parts[count++] = part; }
    int parts[4] = {};
    int count = 0;
};

double AverageTrailPoints(const ParticleSystem& ps) {
    double points = 0;
    for (int i = 0; i < ps.ParticleCount(); ++i)
        points += ps.TrailPointCount(i);
    return ps.ParticleCount() > 0 ? points / ps.ParticleCount() : 0;
}

// Simulation and geometry of one frame, as the render pipeline asks for it, without the pipeline.
void RunSystem(benchmark::State& state, bool customData) {
    Application::Initialize(ApplicationOptions{.VirtualClock = true},
                            std::make_unique<NullRenderDriver>(1280, 720));
    ParticleSystem* ps = BuildSystem(customData);
    RenderContext context;
    std::vector<SpriteVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::int64_t simulateNs = 0, geometryNs = 0;
    auto frame = [&] {
        const auto start = std::chrono::steady_clock::now();
        ps->Simulate(Frame);
        const auto simulated = std::chrono::steady_clock::now();
        vertices.clear();
        indices.clear();
        GeometryWriter writer(vertices, indices);
        benchmark::DoNotOptimize(ps->WorldBounds());
        CountingSink sink;
        ps->CollectDrawItems(sink, context);
        if (ps->DrawnMesh(0) == nullptr)
            for (int i = 0; i < sink.count; ++i)
                ps->WriteGeometry(sink.parts[i], writer, context);
        const auto done = std::chrono::steady_clock::now();
        simulateNs += std::chrono::duration_cast<std::chrono::nanoseconds>(simulated - start).count();
        geometryNs += std::chrono::duration_cast<std::chrono::nanoseconds>(done - simulated).count();
    };
    // Fill up to a steady state: every particle alive, buffers at their size.
    for (int i = 0; i < 300; ++i)
        frame();
    simulateNs = geometryNs = 0;
    const std::int64_t before = TestSupport::Allocations();
    for (auto _ : state)
        frame();
    const std::int64_t allocations = TestSupport::Allocations() - before;
    const double frames = static_cast<double>(state.iterations());
    state.counters["simulate_us"] = benchmark::Counter(static_cast<double>(simulateNs) / frames / 1000.0);
    state.counters["geometry_us"] = benchmark::Counter(static_cast<double>(geometryNs) / frames / 1000.0);
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
    state.counters["particles"] = ps->ParticleCount();
    state.counters["trail_points"] = AverageTrailPoints(*ps);
    state.counters["vertices"] = customData ? ps->DrawnMesh(0)->VertexCount() + ps->DrawnMesh(1)->VertexCount()
                                            : static_cast<double>(vertices.size());
    Application::Shutdown();
}

void BM_Particles10kTrails(benchmark::State& state) {
    RunSystem(state, false);
}
// The same with the geometry built on the calling thread alone (the split's reference).
void BM_Particles10kTrailsOneThread(benchmark::State& state) {
    const int split = ParticleSystem::ParallelGeometryMinParticles;
    ParticleSystem::ParallelGeometryMinParticles = std::numeric_limits<int>::max();
    RunSystem(state, false);
    ParticleSystem::ParallelGeometryMinParticles = split;
}
// The same drawn as a mesh carrying custom data stream 1.
void BM_Particles10kTrailsCustomData(benchmark::State& state) {
    RunSystem(state, true);
}

// A whole frame on the null device: the update in the frame loop and the render pipeline's culling,
// sorting and batching around the same geometry.
void BM_Particles10kTrailsFrameNullDevice(benchmark::State& state) {
    Application::Initialize(ApplicationOptions{.VirtualClock = true},
                            std::make_unique<NullRenderDriver>(1280, 720));
    ParticleSystem* ps = BuildSystem(false);
    for (int i = 0; i < 300; ++i)
        Application::Step();
    const std::int64_t before = TestSupport::Allocations();
    for (auto _ : state)
        Application::Step();
    const std::int64_t allocations = TestSupport::Allocations() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["particles"] = ps->ParticleCount();
    Application::Shutdown();
}

BENCHMARK(BM_Particles10kTrails)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles10kTrailsOneThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles10kTrailsCustomData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles10kTrailsFrameNullDevice)->Unit(benchmark::kMillisecond);

} // namespace
