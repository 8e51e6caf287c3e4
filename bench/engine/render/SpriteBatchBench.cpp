// 10 000 sprites of 4 textures drawn each frame, through OpenGL (Xvfb/llvmpipe in CI) and through
// the null device. The counters split each frame's CPU time into our code (culling, sorting,
// batching, vertex building: "ours_us") and the device calls ("device_us", uploads and draws in the
// GL driver).
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/null/NullGraphicsDevice.h"
#include "engine/render/sdl/SdlDriver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Engine;

// Fills the view with sprites through BuildScene, then renders it repeatedly while adding up the
// two time shares that the pipeline reports for each frame. The BM_ functions differ only in the
// three flags they pass to RunFrames: real or null device, moving or still sprites, mixed or
// default sorting orders. MakeDriver turns the first flag into a driver, which the application
// takes over before the scene is built. Statistics describe the latest frame, so they are read
// right after each RenderFrame.
constexpr int SpriteCount = 10000;
constexpr int TextureCount = 4;

// Plain pointers that keep nothing alive; they are used only until Shutdown.
struct Scene {
    std::vector<Transform*> transforms;
};

// A 1280 × 720 view filled with small sprites; orders spread over 0..3 so that batches must be
// sorted, not just drawn in creation order.
Scene BuildScene(bool interleaveOrders) {
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(360);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int t = 0; t < TextureCount; ++t) {
        auto texture = std::make_shared<Texture2D>(32, 32);
        // The red value tells the textures apart: 0, 60, 120 and 180. A sixth texture would give
        // 300, which no longer fits in the byte.
        std::vector<Color32> pixels(32 * 32, Color32{static_cast<std::uint8_t>(60 * t), 128, 255, 255});
        texture->SetPixels32(pixels);
        texture->Apply();
        // Two pixels per unit make each sprite 32 / 2 = 16 units wide, or 16 pixels in this view
        // of 720 units on 720 pixels.
        sprites.push_back(Sprite::Create(texture, {0, 0, 32, 32}, {0.5f, 0.5f}, 2));
    }
    Scene scene;
    std::srand(1);
    for (int i = 0; i < SpriteCount; ++i) {
        auto* go = GameObject::Create("Note");
        // Centres fall within -640..639 and -360..359, inside the view. A braced list is evaluated
        // left to right, so x always takes the first random number and the layout repeats from run
        // to run.
        go->GetTransform()->SetPosition(
            {static_cast<float>(std::rand() % 1280 - 640), static_cast<float>(std::rand() % 720 - 360), 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        // Neighbours in creation order never share a texture, so drawing in that order would break
        // the batch at every sprite.
        r->SetSprite(sprites[static_cast<std::size_t>(i % TextureCount)]);
        // Orders run from 0 to 6. As 7 and 4 have no common factor, every order holds sprites of
        // all four textures, which gives 28 pairs of order and texture.
        if (interleaveOrders)
            r->SetSortingOrder(i % 7);
        scene.transforms.push_back(go->GetTransform());
    }
    return scene;
}

// Creating the SDL driver can throw, which RunFrames catches and reports as a skipped benchmark.
// The null driver needs no display, so the environment is not looked at for it.
std::unique_ptr<Driver> MakeDriver(bool gl) {
    if (!gl)
        return std::make_unique<NullRenderDriver>(1280, 720);
    SdlDriverOptions options;
    options.Hidden = true;
    options.VSync = false;
    options.Width = 1280;
    options.Height = 720;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        options.VideoDriver = "offscreen";
    return SdlDriver::Create(options);
}

void RunFrames(benchmark::State& state, bool gl, bool moving, bool interleave) {
    std::unique_ptr<Driver> driver;
    try {
        driver = MakeDriver(gl);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Application::Initialize(ApplicationOptions{.VirtualClock = true}, std::move(driver));
    Scene scene = BuildScene(interleave);
    GraphicsDevice& device = *GraphicsDevice::Current();
    // Warm up: uploads, shader compilation, buffers reaching their size.
    for (int i = 0; i < 3; ++i)
        RenderPipeline::Instance().RenderFrame(device);
    // Leaves no warm-up work queued on the device when timing starts.
    device.Finish();

    std::int64_t ours = 0, submit = 0;
    float phase = 0;
    for (auto _ : state) {
        if (moving) {
            // Every note moves each frame, as on the play field.
            phase += 0.5f;
            // This loop counts towards the iteration time but runs before RenderFrame, so its own
            // cost is not part of the summed shares.
            for (Transform* t : scene.transforms) {
                Vector3 p = t->LocalPosition();
                // A note at 360 still moves to 360.5 and only then jumps to -360. Even at 360.5
                // its lower edge is at 352.5, so it still reaches into the view and the number of
                // visible sprites holds.
                p.y = p.y > 360 ? -360 : p.y + 0.5f;
                t->SetLocalPosition(p);
            }
        }
        RenderPipeline::Instance().RenderFrame(device);
        const RenderStats& stats = Graphics::LastFrameStats();
        ours += stats.prepareNanoseconds;
        submit += stats.submitNanoseconds;
        benchmark::DoNotOptimize(stats.batches);
    }
    // Waits once after the loop rather than in every frame, so the iterations measure handing work
    // to the device, not its completion.
    device.Finish();
    const double frames = static_cast<double>(state.iterations());
    // Total nanoseconds become microseconds per frame: 2,000,000,000 ns over 1,000 frames give
    // 2,000.
    state.counters["ours_us"] = benchmark::Counter(static_cast<double>(ours) / frames / 1000.0);
    state.counters["device_us"] = benchmark::Counter(static_cast<double>(submit) / frames / 1000.0);
    // This and the sprite count come from the last frame only, unlike the two averages above.
    state.counters["draw_calls"] = Graphics::LastFrameStats().DrawCalls();
    state.counters["sprites"] = Graphics::LastFrameStats().renderersVisible;
    benchmark::DoNotOptimize(phase);
    Application::Shutdown();
}

void BM_SpritesOpenGl(benchmark::State& state) {
    RunFrames(state, true, false, false);
}
void BM_SpritesOpenGlMoving(benchmark::State& state) {
    RunFrames(state, true, true, false);
}
void BM_SpritesOpenGlInterleavedOrders(benchmark::State& state) {
    RunFrames(state, true, false, true);
}
// Without a GL driver behind the calls, this time is close to the cost of culling, sorting and
// batching alone.
void BM_SpritesNullDevice(benchmark::State& state) {
    RunFrames(state, false, false, false);
}
void BM_SpritesNullDeviceMoving(benchmark::State& state) {
    RunFrames(state, false, true, false);
}

BENCHMARK(BM_SpritesOpenGl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesOpenGlMoving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesOpenGlInterleavedOrders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesNullDevice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesNullDeviceMoving)->Unit(benchmark::kMillisecond);

} // namespace
