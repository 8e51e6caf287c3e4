// Cost of the UI update (layout, mesh rebuilds, batches) for a canvas of 2,000 images and 500
// labels with one element changing per frame, of a whole frame drawn through the null device, and
// of registering and unregistering many update elements (labels).
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/null/NullGraphicsDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIResources.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// 2,000 images in 40 rows of 50 and 500 labels over them; with layout, the images sit in a grid
// group instead of being placed by hand.
struct Screen {
    Canvas* canvas = nullptr;
    std::vector<Image*> images;
    std::vector<Label*> labels;
    std::vector<LayoutElement*> elements;

    explicit Screen(bool layout) {
        GameObject* go = GameObject::CreateUI("Canvas");
        canvas = go->AddComponent<Canvas>();
        go->AddComponent<CanvasScaler>();
        GameObject* grid = GameObject::CreateUI("Grid", canvas->GetTransform());
        grid->GetRectTransform()->SetSizeDelta({1900, 1060});
        if (layout) {
            auto* group = grid->AddComponent<GridLayoutGroup>();
            group->SetCellSize({36, 24});
            group->SetSpacing({2, 2});
            group->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
            group->SetConstraintCount(50);
        }
        for (int i = 0; i < 2000; ++i) {
            GameObject* cell = GameObject::CreateUI("Image", grid->GetTransform());
            cell->GetRectTransform()->SetSizeDelta({36, 24});
            cell->GetRectTransform()->SetAnchoredPosition(
                {float(i % 50) * 38 - 931, float(i / 50) * 26 - 507});
            auto* image = cell->AddComponent<Image>();
            image->SetSprite(UIResources::RoundedRectSprite());
            image->SetType(i % 3 == 0 ? ImageType::Sliced : ImageType::Simple);
            images.push_back(image);
            if (layout)
                elements.push_back(cell->AddComponent<LayoutElement>());
        }
        for (int i = 0; i < 500; ++i) {
            GameObject* text = GameObject::CreateUI("Label", canvas->GetTransform());
            text->GetRectTransform()->SetSizeDelta({180, 30});
            text->GetRectTransform()->SetAnchoredPosition(
                {float(i % 10) * 190 - 855, float(i / 10) * 21 - 520});
            auto* label = text->AddComponent<Label>();
            label->SetFontSize(18);
            label->SetText("Song " + std::to_string(i) + " <b>Hard</b> 12");
            labels.push_back(label);
        }
        Canvas::ForceUpdateCanvases();
        Canvas::ForceUpdateCanvases();
    }
};

void Report(benchmark::State& state) {
    const UIUpdateStats& s = Canvas::LastUpdateStats();
    state.counters["rebuilt"] = s.graphicsRebuilt;
    state.counters["rewritten"] = s.entriesRewritten;
    state.counters["partitions"] = s.partitions;
    state.counters["layouts"] = s.layoutRoots;
    state.counters["batches"] = s.batches;
    state.counters["vertices"] = s.vertices;
}

// A colour that differs from the one an element got on its previous visit (elements are
// visited again every 2,000 or 500 frames).
Color Shade(int frame) {
    return {static_cast<float>(frame % 7) / 7.0f, 0.8f, 0.6f, 1};
}

// What changes each frame.
enum Change { Nothing, ImageColor, ImageMove, LabelColor, LabelText, LayoutSize };

void BM_CanvasUpdate(benchmark::State& state) {
    const auto change = static_cast<Change>(state.range(0));
    Application::Initialize(ApplicationOptions{.VirtualClock = true});
    {
        Screen screen(change == LayoutSize);
        int frame = 0;
        for (auto _ : state) {
            ++frame;
            switch (change) {
            case Nothing:
                break;
            case ImageColor:
                screen.images[static_cast<std::size_t>(frame * 37 % 2000)]->SetColor(Shade(frame));
                break;
            case ImageMove:
                screen.images[static_cast<std::size_t>(frame * 37 % 2000)]
                    ->GetRectTransform()
                    ->SetAnchoredPosition({float(frame % 97), float(frame % 89)});
                break;
            case LabelColor:
                screen.labels[static_cast<std::size_t>(frame * 7 % 500)]->SetColor(Shade(frame));
                break;
            case LabelText:
                screen.labels[static_cast<std::size_t>(frame * 7 % 500)]->SetText("Score " +
                                                                                  std::to_string(frame));
                break;
            case LayoutSize:
                screen.elements[static_cast<std::size_t>(frame * 37 % 2000)]->SetMinWidth(float(frame % 3));
                break;
            }
            Canvas::ForceUpdateCanvases();
        }
        Report(state);
    }
    Application::Shutdown();
}
BENCHMARK(BM_CanvasUpdate)
    ->ArgName("change")
    ->Arg(Nothing)
    ->Arg(ImageColor)
    ->Arg(ImageMove)
    ->Arg(LabelColor)
    ->Arg(LabelText)
    ->Arg(LayoutSize)
    ->Unit(benchmark::kMicrosecond);

// A whole frame with one image changing, drawn through the null device (culling, sorting and
// copying the batches into the pipeline's stream included).
void BM_FrameWithNullRenderer(benchmark::State& state) {
    Application::Initialize(ApplicationOptions{.VirtualClock = true},
                            std::make_unique<NullRenderDriver>(1920, 1080));
    {
        Screen screen(false);
        Application::Step();
        int frame = 0;
        for (auto _ : state) {
            ++frame;
            screen.images[static_cast<std::size_t>(frame * 37 % 2000)]->SetColor(Shade(frame));
            Application::Step();
        }
        Report(state);
    }
    Application::Shutdown();
}
BENCHMARK(BM_FrameWithNullRenderer)->Unit(benchmark::kMicrosecond);

// One pointer raycast against the 2,500 graphics, as the event system makes for the mouse each frame.
void BM_RaycastLargeCanvas(benchmark::State& state) {
    Application::Initialize(ApplicationOptions{.VirtualClock = true});
    {
        Screen screen(false);
        screen.canvas->GetGameObject()->AddComponent<GraphicRaycaster>();
        auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        Canvas::ForceUpdateCanvases();
        PointerEventData pointer(events);
        pointer.Position = {700, 400};
        std::vector<RaycastResult> hits;
        for (auto _ : state) {
            events->RaycastAll(pointer, hits);
            benchmark::DoNotOptimize(hits.data());
        }
        state.counters["hits"] = static_cast<double>(hits.size());
    }
    Application::Shutdown();
}
BENCHMARK(BM_RaycastLargeCanvas)->Unit(benchmark::kMicrosecond);

// Registers count elements of the UI update and unregisters them again, in the order they were
// registered (time per element: flat in count when neither searches the list).
void BM_RegisterUnregisterElements(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Application::Initialize(ApplicationOptions{.VirtualClock = true});
    {
        std::vector<ICanvasElement> elements(count);
        for (auto _ : state) {
            for (ICanvasElement& e : elements)
                Canvas::RegisterCanvasElement(&e);
            for (ICanvasElement& e : elements)
                Canvas::UnregisterCanvasElement(&e);
        }
        Canvas::ForceUpdateCanvases();
        state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    }
    Application::Shutdown();
}
BENCHMARK(BM_RegisterUnregisterElements)->Arg(1'000)->Arg(8'000)->Arg(32'000)->Unit(benchmark::kMicrosecond);

// Disables count labels on a canvas and enables them again, with a UI update after each half (a
// list screen hiding and showing its rows): time per label flat in count.
void BM_DisableEnableLabels(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Application::Initialize(ApplicationOptions{.VirtualClock = true});
    {
        GameObject* go = GameObject::CreateUI("Canvas");
        go->AddComponent<Canvas>();
        std::vector<Label*> labels;
        labels.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            GameObject* text = GameObject::CreateUI("Label", go->GetTransform());
            labels.push_back(text->AddComponent<Label>());
            labels.back()->SetText("Row");
        }
        Canvas::ForceUpdateCanvases();
        for (auto _ : state) {
            for (Label* label : labels)
                label->SetEnabled(false);
            Canvas::ForceUpdateCanvases();
            for (Label* label : labels)
                label->SetEnabled(true);
            Canvas::ForceUpdateCanvases();
        }
        state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    }
    Application::Shutdown();
}
BENCHMARK(BM_DisableEnableLabels)->Arg(1'000)->Arg(8'000)->Arg(32'000)->Unit(benchmark::kMicrosecond);

} // namespace
