// The screen-filter pipeline's hot paths. The frame update: 64 active filters inside their windows,
// each with 8 eased controls on its values (the budget is 50 µs a frame). The render chain: 4
// filters at 1280 × 720 through OpenGL (Xvfb/llvmpipe in CI) against 4 plain full-screen copies in
// the same run; each frame waits for the device.
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Filters/Filters.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/BeatmapLoader.h"

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlDriver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Anomalies::Filters;
using Util::EaseUtils;

// A shader pass without a shader: updated like any custom filter.
class UpdatedFilter final : public CustomFilter {
public:
    // Registers _Value0 to _Value7. BM_FilterFrameUpdate builds the same names for its controls,
    // so the two loops must keep the same prefix and count.
    UpdatedFilter() {
        for (int i = 0; i < 8; ++i)
            RegisterShaderValue("_Value" + std::to_string(i), 0.0f);
    }
};

void BM_FilterFrameUpdate(benchmark::State& state) {
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    // Delay is static and outlives a single benchmark, so it is set here instead of relying on
    // what ran earlier.
    Charts::BeatmapLoader::Delay = 0;
    auto* manager = Engine::GameObject::Create("Camera")->AddComponent<FilterManager>();
    for (int f = 0; f < 64; ++f) {
        BaseFilter* filter = manager->PrepareFilter([] { return std::make_unique<UpdatedFilter>(); },
                                                    "f" + std::to_string(f), {}, 0, 1e6f);
        // One control per registered value gives 64 × 8 = 512 controls, each easing from 0 to 1
        // over the filter's whole window.
        for (int v = 0; v < 8; ++v)
            filter->AddValueControl("_Value" + std::to_string(v),
                                    std::make_shared<ValueControl>(0.0f, 1e6f, FilterValue(0.0f), FilterValue(1.0f),
                                                                   EaseUtils::EasePress::Sine,
                                                                   EaseUtils::EaseType::IO));
    }
    // Time starts inside the 0 to 1e6 windows and cannot run out of them, however many iterations
    // are made: adding 1/60 to a float stops changing it at 524288.
    float t = 1;
    for (auto _ : state) {
        manager->FrameUpdate(t, 1.0f / 60);
        t += 1.0f / 60;
    }
    Engine::Application::Shutdown();
}
BENCHMARK(BM_FilterFrameUpdate)->Unit(benchmark::kMicrosecond);

constexpr int Width = 1280, Height = 720;

class PlainCopy final : public Engine::ImageEffect {
public:
    void OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination) override {
        Engine::Graphics::Blit(source, destination);
    }
};

// Both render benchmarks share this body, so scene, warm-up and timing are the same and only the
// four effects on the camera differ.
void RunFrames(benchmark::State& state, bool filters) {
    Engine::SdlDriverOptions options;
    options.Hidden = true;
    options.VSync = false;
    options.Width = Width;
    options.Height = Height;
    // An unset or empty DISPLAY selects the offscreen video driver; otherwise the default driver
    // is used with a hidden window.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        options.VideoDriver = "offscreen";
    std::unique_ptr<Engine::Driver> driver;
    // The driver is created before the application is initialized, so a failure can mark the
    // benchmark as skipped and return without a matching Shutdown.
    try {
        driver = Engine::SdlDriver::Create(options);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true}, std::move(driver));
    Engine::Resources::SetRoot(ORVANE_BENCH_CONTENT_DIR);
    Charts::BeatmapLoader::Delay = 0;
    // Time 1 lies inside the 0 to 100 windows given to the filters below.
    Audio::AudioTimeUpdater::SetTime(1);
    auto* cameraObject = Engine::GameObject::Create("Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    // The orthographic size is half the view height: 360 gives a view 720 units high and, at this
    // aspect ratio, 1280 wide. The 320 × 180 texture at 0.25 pixels per unit covers exactly that
    // area.
    camera->SetOrthographicSize(Height / 2.0f);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    auto texture = std::make_shared<Engine::Texture2D>(Width / 4, Height / 4);
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(Width / 4) * (Height / 4));
    // A fixed seed gives both benchmarks the same picture.
    std::srand(1);
    for (auto& p : pixels)
        p = {static_cast<std::uint8_t>(std::rand() % 200), 90, 120, 255};
    texture->SetPixels32(pixels);
    texture->Apply();
    Engine::GameObject::Create("Picture")
        ->AddComponent<Engine::SpriteRenderer>()
        ->SetSprite(Engine::Sprite::Create(texture, Engine::Rect(0, 0, Width / 4.0f, Height / 4.0f), {0.5f, 0.5f},
                                           0.25f));
    if (filters) {
        auto* manager = cameraObject->AddComponent<FilterManager>();
        manager->PrepareFilter([] { return std::make_unique<GrayScale>(); }, "a", {}, 0, 100);
        manager->PrepareFilter([] { return std::make_unique<Vignette>(); }, "b", {}, 0, 100);
        manager->PrepareFilter([] { return std::make_unique<SineWarp>(); }, "c", {}, 0, 100);
        manager->PrepareFilter([] { return std::make_unique<Outline>(); }, "d", {}, 0, 100);
        // Writes the value directly, with no control attached; values with other names keep what
        // their filter gave them.
        for (auto& [name, filter] : manager->Filters)
            for (auto& [value, v] : filter->shaderValues)
                if (value == "_Intensity" || value == "_Opacity")
                    v.currentValue = 0.5f;
    } else {
        for (int i = 0; i < 4; ++i)
            cameraObject->AddComponent<PlainCopy>();
    }
    Engine::Application::Step();
    Engine::GraphicsDevice& device = *Engine::GraphicsDevice::Current();
    // Three untimed frames take first-use costs out of the measurement, and Finish drains their
    // work before timing starts.
    for (int i = 0; i < 3; ++i)
        Engine::RenderPipeline::Instance().RenderFrame(device);
    device.Finish();
    for (auto _ : state) {
        Engine::RenderPipeline::Instance().RenderFrame(device);
        // Without this wait, an iteration could end with its commands merely queued, and the time
        // would not cover the drawing.
        device.Finish();
    }
    // Read before Shutdown, while the engine is still up; it covers the last frame only, not the
    // sum over iterations.
    state.counters["blits"] = Engine::Graphics::LastFrameStats().blits;
    Engine::Application::Shutdown();
}

void BM_FilterChainFour(benchmark::State& state) { RunFrames(state, true); }
void BM_FourPlainCopies(benchmark::State& state) { RunFrames(state, false); }
// Wall time is used because waiting for the device may cost this thread little CPU time. The plain
// copies are registered first, so by default the baseline runs and prints before the filter chain.
BENCHMARK(BM_FourPlainCopies)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_FilterChainFour)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

} // namespace
