// Benchmark of the list view: one frame of a 10,000-item list scrolled one screen, rows recycled; counts heap
// allocations.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "src/Tweska/Core/VexListView.h"
#include "src/Tweska/Core/VexListViewItem.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// Scrolls a long list by one 1080-unit screen per frame, steps the engine, and reports allocations
// per frame and the rows on display. BenchRow is the row component the template adds; it only
// reads its bound int when refreshed, so little row work hides the list's own cost. The template
// is registered before the list names it, and warm-up frames run before the allocation count
// starts.
class BenchRow : public Tweska::Core::VexListViewItem {
public:
    void OnSelect(Engine::PointerEventData*) override {}
    void UpdateAppearance() override { benchmark::DoNotOptimize(Binding().Get<int>()); }
};

void ScrollOneScreenPerFrame(benchmark::State& state) {
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    Engine::Templates::Register(
        "Bench/Row",
        [](Engine::GameObject& root) {
            // Both anchors sit on the same point, so the size delta is the row's actual size, 1920
            // by 100.
            root.GetRectTransform()->SetAnchorMin({0, 1});
            root.GetRectTransform()->SetAnchorMax({0, 1});
            root.GetRectTransform()->SetSizeDelta({1920, 100});
            root.AddComponent<BenchRow>();
        },
        true);
    auto* go = Engine::GameObject::CreateUI("List");
    go->GetRectTransform()->SetSizeDelta({1920, 1080});
    auto* list = go->AddComponent<Tweska::Core::VexListView>();
    list->SetItemTemplate("Bench/Row");
    for (int i = 0; i < 10000; ++i)
        list->Add(i);
    float min = 0, max = 0;
    list->GetPositionBoundary(min, max);
    float position = 0;
    auto frame = [&] {
        position += 1080;
        // Past the end the scroll jumps back to the top, so any number of iterations keeps moving
        // the list.
        if (position > max)
            position = 0;
        list->SlideTo(position, true);
        Engine::Application::Step();
    };
    // Keeps the allocations of the first frames out of the count taken below.
    for (int i = 0; i < 30; ++i)
        frame();
    const std::int64_t before = TestSupport::Allocations();
    for (auto _ : state)
        frame();
    state.counters["allocations_per_frame"] =
        static_cast<double>(TestSupport::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(list->GetDisplayingItems().size());
    // The library may call this function several times while choosing an iteration count, so each
    // call must undo its setup. The list is read before this point.
    Engine::Templates::Clear();
    Engine::Application::Shutdown();
}
BENCHMARK(ScrollOneScreenPerFrame);

} // namespace
