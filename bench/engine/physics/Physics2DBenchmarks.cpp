// Point queries over a play field of 2,000 colliders: still, and with every collider moving each frame.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>

using namespace Engine;

namespace {

constexpr int ColliderCount = 2000;
constexpr int QueriesPerFrame = 20;

// Lines (turned boxes on layer 0) and notes (boxes and circles on layer 13)
// spread over a 1920 × 1080 field under one scrolling parent.
struct Field {
    Transform* root = nullptr;
    std::array<Vector2, QueriesPerFrame> points{};

    Field() {
        Application::Initialize(ApplicationOptions{.VirtualClock = true});
        root = GameObject::Create("field")->GetTransform();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-960, 960), y(-540, 540), angle(0, 360);
        for (int i = 0; i < ColliderCount; ++i) {
            auto* go = GameObject::Create("c", root);
            go->GetTransform()->SetLocalPosition({x(rng), y(rng), 0});
            go->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, angle(rng)));
            if (i % 20 == 0) {
                go->AddComponent<BoxCollider2D>()->SetSize({900, 200});
            } else if (i % 2 == 0) {
                go->SetLayer(13);
                go->AddComponent<BoxCollider2D>()->SetSize({60, 60});
            } else {
                go->SetLayer(13);
                go->AddComponent<CircleCollider2D>()->SetRadius(40);
            }
        }
        for (auto& p : points)
            p = {x(rng), y(rng)};
    }
    ~Field() { Application::Shutdown(); }
};

// One frame of judgement: for each of 20 input points, a line query and a note query.
void QueryFrame(const Field& field, std::span<Collider2D*> buffer) {
    for (const Vector2& p : field.points) {
        benchmark::DoNotOptimize(Physics2D::OverlapPointNonAlloc(p, buffer, 1));
        benchmark::DoNotOptimize(Physics2D::OverlapPointNonAlloc(p, buffer, 1 << 13));
    }
}

void BM_PointQueriesStillField(benchmark::State& state) {
    Field field;
    std::array<Collider2D*, 100> buffer{};
    for (auto _ : state)
        QueryFrame(field, buffer);
    state.SetItemsProcessed(state.iterations() * QueriesPerFrame * 2);
}
BENCHMARK(BM_PointQueriesStillField)->Unit(benchmark::kMicrosecond);

void BM_PointQueriesScrollingField(benchmark::State& state) {
    Field field;
    std::array<Collider2D*, 100> buffer{};
    float offset = 0;
    for (auto _ : state) {
        // Every collider's world placement changes, as when the chart scrolls
        // (back and forth, so the hits stay alike).
        offset = offset == 0 ? 0.5f : 0;
        field.root->SetLocalPosition({0, offset, 0});
        QueryFrame(field, buffer);
    }
    state.SetItemsProcessed(state.iterations() * QueriesPerFrame * 2);
}
BENCHMARK(BM_PointQueriesScrollingField)->Unit(benchmark::kMicrosecond);

// As above, with placements brought up to date once per frame instead of per query.
void BM_PointQueriesScrollingFieldSyncedOncePerFrame(benchmark::State& state) {
    Field field;
    Physics2D::SetAutoSyncTransforms(false);
    std::array<Collider2D*, 100> buffer{};
    float offset = 0;
    for (auto _ : state) {
        offset = offset == 0 ? 0.5f : 0;
        field.root->SetLocalPosition({0, offset, 0});
        Physics2D::SyncTransforms();
        QueryFrame(field, buffer);
    }
    Physics2D::SetAutoSyncTransforms(true);
    state.SetItemsProcessed(state.iterations() * QueriesPerFrame * 2);
}
BENCHMARK(BM_PointQueriesScrollingFieldSyncedOncePerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
