// A frame of the screen-filter pipeline under a real choreography: the rain-and-glitch song's 27
// filters with their few hundred controls, in its first section (beats 69 to 101), where eight
// filters are inside their windows and every pulse's controls are walked each frame.
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Providers/ShuuNoHazamaAP.h"
#include "src/Charts/BeatmapLoader.h"

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RainSongSectionFrame(benchmark::State& state) {
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    Engine::Resources::SetRoot(ORVANE_BENCH_CONTENT_DIR);
    Charts::BeatmapLoader::Delay = 0;
    auto* manager = Engine::GameObject::Create("Camera")->AddComponent<Anomalies::Filters::FilterManager>();
    Anomalies::ShuuNoHazamaAP provider;
    provider.Initialize({});
    const float from = provider.ToRealTime(70);
    const float to = provider.ToRealTime(100);
    float t = from;
    for (auto _ : state) {
        manager->FrameUpdate(t, 1.0f / 60);
        t += 1.0f / 60;
        // Back to the section's start with the controls re-armed, as a retry does.
        if (t > to) {
            t = from;
            manager->RearmValueControls();
        }
    }
    Engine::Application::Shutdown();
}
BENCHMARK(BM_RainSongSectionFrame)->Unit(benchmark::kMicrosecond);

} // namespace
