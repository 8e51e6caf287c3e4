// Per-frame cost of the rain at intensity 1 over a 1920 × 1080 canvas: every drop moved, the
// streaks' mesh built again and the canvas's batches refreshed, as each frame of a rainy screen does.
#include "src/GraphicComponents/RainController.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RainFrameAtFullIntensity(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    Engine::Application::Initialize(
        Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = 1.0f / 60});
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Rain");
    Engine::GameObject* go = Engine::GameObject::CreateUI("Rain", canvas->GetGameObject()->GetTransform());
    go->GetRectTransform()->SetSizeDelta({1920, 1080});
    go->AddComponent<GraphicComponents::RainController>()->SetRainIntensity(1);
    Engine::Application::Step();
    for (auto _ : state)
        Engine::Application::Step();
    state.SetItemsProcessed(state.iterations() * GraphicComponents::RainController::MaxDrops);
    Engine::Application::Shutdown();
}
BENCHMARK(BM_RainFrameAtFullIntensity);

} // namespace
