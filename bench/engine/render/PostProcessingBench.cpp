// The post-processing stack at 1280 × 720 through OpenGL (Xvfb/llvmpipe in CI): the full stack
// (bloom, colour grading, vignette, chromatic aberration) against one plain full-screen copy of
// the camera's image, and a stack whose effects are all neutral against no stack at all. Each
// frame waits for the device, so the times include the drawing.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/postprocessing/PostProcessLayer.h"
#include "engine/render/postprocessing/PostProcessVolume.h"
#include "engine/render/sdl/SdlDriver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Engine;

// Each benchmark hands a Stack value to RunFrames, which creates the driver, starts the
// application, lets BuildScene fill it, steps once and then drives the render pipeline directly.
// The picture and camera are the same for every Stack, so a difference in time comes from what is
// attached to the camera. The order is fixed: the driver goes into Initialize before objects are
// created, and the device is fetched from GraphicsDevice::Current afterwards. Shutdown ends each
// run, so the next one starts with its own application.
constexpr int Width = 1280, Height = 720;

// None leaves the camera bare and PlainBlit adds only PlainCopy. Neutral and Full attach the same
// layer, volume and five effects; only Full then overrides their strengths.
enum class Stack { None, PlainBlit, Neutral, Full };

// A plain copy of the camera's image: what any one full-screen pass costs at least.
class PlainCopy final : public ImageEffect {
public:
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        Graphics::Blit(source, destination);
    }
};

void BuildScene(Stack stack) {
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(true);
    // The size is half the view's height, so 360 makes one world unit one pixel of the 720 high
    // image.
    camera->SetOrthographicSize(Height / 2.0f);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    // A full-screen picture with bright dots, so that bloom has something to work on.
    auto texture = std::make_shared<Texture2D>(Width / 4, Height / 4);
    std::vector<Color32> pixels(static_cast<std::size_t>(Width / 4) * (Height / 4));
    // A fixed seed gives each Stack the same dots, which keeps the runs comparable.
    std::srand(1);
    // About one pixel in 50 is white. The others have a red of at most 159, about 0.62 of full,
    // which stays under the 0.8 bloom threshold of the full stack.
    for (auto& p : pixels)
        p = std::rand() % 50 == 0 ? Color32{255, 255, 255, 255}
                                  : Color32{static_cast<std::uint8_t>(std::rand() % 160), 90, 120, 255};
    texture->SetPixels32(pixels);
    texture->Apply();
    auto* sprite = GameObject::Create("Picture")->AddComponent<SpriteRenderer>();
    // At 0.25 pixels per unit the 320 × 180 texture covers 320 / 0.25 = 1280 by 180 / 0.25 = 720
    // units, exactly the camera's view.
    sprite->SetSprite(Sprite::Create(texture, Rect(0, 0, Width / 4.0f, Height / 4.0f), {0.5f, 0.5f}, 0.25f));

    if (stack == Stack::PlainBlit)
        cameraObject->AddComponent<PlainCopy>();
    if (stack == Stack::Neutral || stack == Stack::Full) {
        cameraObject->AddComponent<PostProcessLayer>();
        auto* volume = GameObject::Create("PostProcess")->AddComponent<PostProcessVolume>();
        volume->SetIsGlobal(true);
        auto& profile = *volume->Profile();
        // These references are used after further AddSettings calls, so the profile must keep its
        // settings in place while it grows.
        auto& bloom = profile.AddSettings<Bloom>();
        auto& grading = profile.AddSettings<ColorGrading>();
        auto& vignette = profile.AddSettings<Vignette>();
        auto& aberration = profile.AddSettings<ChromaticAberration>();
        // Lens distortion is switched on but keeps its default strength in both stacks, Full
        // included.
        profile.AddSettings<LensDistortion>().enabled.Override(true);
        bloom.enabled.Override(true);
        grading.enabled.Override(true);
        vignette.enabled.Override(true);
        aberration.enabled.Override(true);
        if (stack == Stack::Full) {
            bloom.intensity.Override(3);
            bloom.threshold.Override(0.8f);
            grading.saturation.Override(-30);
            grading.contrast.Override(10);
            vignette.intensity.Override(0.4f);
            aberration.intensity.Override(0.5f);
        }
    }
}

void RunFrames(benchmark::State& state, Stack stack) {
    SdlDriverOptions options;
    options.Hidden = true;
    options.VSync = false;
    options.Width = Width;
    options.Height = Height;
    const char* display = std::getenv("DISPLAY");
    // An unset and an empty DISPLAY are treated alike: SDL then renders through its offscreen
    // video driver.
    if (!display || !*display)
        options.VideoDriver = "offscreen";
    std::unique_ptr<Driver> driver;
    try {
        driver = SdlDriver::Create(options);
    } catch (const std::exception& e) {
        // Nothing has been initialised yet, so returning here needs no Shutdown.
        state.SkipWithError(e.what());
        return;
    }
    Application::Initialize(ApplicationOptions{.VirtualClock = true}, std::move(driver));
    BuildScene(stack);
    Application::Step(); // wakes the components
    GraphicsDevice& device = *GraphicsDevice::Current();
    // Untimed frames take the one-off costs of first use out of the measurement.
    for (int i = 0; i < 3; ++i)
        RenderPipeline::Instance().RenderFrame(device);
    // Drains the warm-up work, which the first timed frame would otherwise wait for in its own
    // Finish.
    device.Finish();
    for (auto _ : state) {
        RenderPipeline::Instance().RenderFrame(device);
        device.Finish();
    }
    // Counts the last frame alone, not a sum over the iterations.
    state.counters["blits"] = Graphics::LastFrameStats().blits;
    Application::Shutdown();
}

void BM_PostProcessNoStack(benchmark::State& state) {
    RunFrames(state, Stack::None);
}
void BM_PostProcessPlainBlit(benchmark::State& state) {
    RunFrames(state, Stack::PlainBlit);
}
void BM_PostProcessNeutralStack(benchmark::State& state) {
    RunFrames(state, Stack::Neutral);
}
void BM_PostProcessFullStack(benchmark::State& state) {
    RunFrames(state, Stack::Full);
}

// Wall time is used because the main thread's CPU time would miss drawing done on other threads or
// waited for in Finish.
BENCHMARK(BM_PostProcessNoStack)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PostProcessNeutralStack)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PostProcessPlainBlit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PostProcessFullStack)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
