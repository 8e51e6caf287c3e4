// Stamp − press of real key presses: an XTest client presses a key at random moments of 60 Hz
// frames while the game's main thread works; the game's input listener reads each event's stamp.
// Reports mean, p95 and max of stamp − press in milliseconds, with the raw-event thread and with
// the pump alone. Needs an X display: run under xvfb-run -a -s "-screen 0 1920x1080x24".
#include "tests/support/XTestPresser.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/sdl/SdlDriver.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int Presses = 200;
constexpr std::int64_t SendLimit = 250'000; // nanoseconds

// The game's own work in each frame, spent on the main thread.
class BusyFrame final : public Engine::Behaviour {
public:
    std::int64_t workNanos = 0;

protected:
    void Update() override {
        const std::int64_t until = Engine::Clock::NowNanoseconds() + workNanos;
        while (Engine::Clock::NowNanoseconds() < until) {
        }
    }
};

void BM_KeyStampMinusPress(benchmark::State& state) {
    const bool rawStamps = state.range(0) != 0;
    const auto workNanos = static_cast<std::int64_t>(state.range(1)) * 1'000'000;
    auto presser = TestSupport::XTestPresser::Open();
    if (!presser) {
        state.SkipWithError("no X display with XTest (run under xvfb-run)");
        return;
    }
    std::unique_ptr<Engine::SdlDriver> driver;
    try {
        driver = Engine::SdlDriver::Create(
            {.Width = 640, .Height = 480, .VSync = false, .RawInputStamps = rawStamps});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Engine::SdlDriver* sdl = driver.get();
    Engine::Application::Initialize({.TargetFrameRate = 60}, std::move(driver));
    Engine::GameObject::Create("Work")->AddComponent<BusyFrame>()->workNanos = workNanos;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        SDL_RaiseWindow(window);
        SDL_SetWindowInputFocus(window);
        int x = 0, y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        presser->MovePointer(x + 320, y + 240);
    }
    Engine::Application::RunFrames(30);

    std::vector<std::int64_t> stamps;
    Engine::Input::AddEventListener([&](const Engine::InputEvent& e) {
        if (e.Type == Engine::InputEventType::KeyDown && e.Key == Engine::KeyCode::A && !e.Repeat)
            stamps.push_back(e.Timestamp);
    });

    std::vector<double> lateness;
    for (auto _ : state) {
        stamps.clear();
        std::vector<std::int64_t> presses;
        presses.reserve(Presses);
        // How long sending each press took (the clock is read before it is sent). A send that took
        // longer than SendLimit (the press thread was not running) measures the harness, not the
        // engine: such presses are left out of the figures and counted.
        std::vector<std::int64_t> sends;
        sends.reserve(Presses);
        std::mutex pressesMutex;
        std::atomic<std::size_t> pressed{0}; // what the frame loop reads of the player's list
        std::atomic<bool> done{false};
        std::thread player([&] {
            std::mt19937 random(1234);
            std::uniform_int_distribution<int> gap(25'000, 60'000); // microseconds between presses
            for (int i = 0; i < Presses; ++i) {
                std::this_thread::sleep_for(std::chrono::microseconds(gap(random)));
                const std::int64_t before = Engine::Clock::NowNanoseconds();
                presser->Key(true);
                const std::int64_t after = Engine::Clock::NowNanoseconds();
                {
                    std::lock_guard lock(pressesMutex);
                    presses.push_back(before);
                    sends.push_back(after - before);
                }
                ++pressed;
                std::this_thread::sleep_for(std::chrono::milliseconds(12));
                presser->Key(false);
            }
            done = true;
        });
        // After the last press, late events get a second of frames.
        int grace = 60;
        while ((!done || stamps.size() < pressed) && grace > 0) {
            Engine::Application::Step();
            if (done)
                --grace;
        }
        player.join();
        if (stamps.size() != presses.size()) {
            state.SkipWithError("a press did not reach the game (is the window focused?)");
            break;
        }
        int slowSends = 0;
        for (std::size_t i = 0; i < presses.size(); ++i) {
            if (sends[i] > SendLimit) {
                ++slowSends;
                continue;
            }
            lateness.push_back(static_cast<double>(stamps[i] - presses[i]) * 1e-6);
        }
        state.counters["slow_sends_left_out"] = slowSends;
    }
    Engine::Application::Shutdown();
    if (lateness.empty())
        return;
    std::sort(lateness.begin(), lateness.end());
    const double mean =
        std::accumulate(lateness.begin(), lateness.end(), 0.0) / static_cast<double>(lateness.size());
    state.counters["mean_ms"] = mean;
    state.counters["p95_ms"] =
        lateness[static_cast<std::size_t>(0.95 * static_cast<double>(lateness.size() - 1))];
    state.counters["max_ms"] = lateness.back();
    state.counters["min_ms"] = lateness.front();
    state.counters["raw_thread"] = sdl && rawStamps ? 1 : 0;
}
// Args: raw-event thread on (1) or pump only (0); milliseconds of game work per frame.
BENCHMARK(BM_KeyStampMinusPress)
    ->ArgNames({"raw", "work_ms"})
    ->Args({1, 4})
    ->Args({1, 12})
    ->Args({0, 4})
    ->Args({0, 12})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
