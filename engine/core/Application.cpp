// The frame loop: phase order, clocks, pacing and application events.
#include "engine/core/Application.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"


namespace Engine {

namespace {
// Runs the game frame by frame over one static AppState that every Application method shares.
// Initialize sets the clock and driver, Step takes one frame through its phases, and Run,
// RunFrames and RunUntil repeat Step until a limit or a quit request. Quit only sets a flag that
// these loops read between frames, so the current frame finishes first. Shutdown fires the quit
// events, then tears down scenes, time and the driver, after which Initialize can start a new run.
struct AppState {
    bool initialized = false;
    ApplicationOptions options;
    std::unique_ptr<Driver> driver;
    bool quitRequested = false;
    bool quitFired = false;
    int exitCode = 0;
    bool focused = true;
    bool paused = false;
    std::int64_t lastFrameStart = 0;
    std::int64_t nextFrameDue = 0;
    double fixedAccumulator = 0;
    Event<bool> focusChanged;
    Event<bool> pauseChanged;
    Event<> quitting;
};

AppState& State() {
    static AppState state;
    return state;
}

// Keeps an exception from a driver call or quit handler from leaving the frame loop; what names
// the step when the thrown object is not a std::exception.
template <typename F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Write(LogType::Exception, std::string("unknown exception in ") + what);
    }
}

// Waits until the next frame is due; the driver polls (and takes input)
// while it waits rather than sleeping for the whole wait.
void PaceFrame(AppState& s) {
    const int fps = s.options.TargetFrameRate;
    if (fps <= 0 || Clock::IsVirtual())
        return;
    const std::int64_t period = 1'000'000'000LL / fps;
    std::int64_t now = Clock::NowNanoseconds();
    // At 100 fps the period is 10 ms. With the last due time at 30 ms, a frame ready at 36 ms
    // waits until 40 ms, keeping the rhythm; one ready at 45 ms is over a period late, so the
    // schedule restarts there and the next due time is 55 ms.
    if (s.nextFrameDue == 0 || now - s.nextFrameDue > period)
        s.nextFrameDue = now; // first frame, or fell behind: do not try to catch up
    s.nextFrameDue += period;
    s.driver->WaitUntil(s.nextFrameDue);
}
} // namespace

void Application::Initialize(const ApplicationOptions& options, std::unique_ptr<Driver> driver) {
    auto& s = State();
    SetMainThread();
    s.options = options;
    s.driver = driver ? std::move(driver) : std::make_unique<HeadlessDriver>();
    s.quitRequested = false;
    s.quitFired = false;
    s.exitCode = 0;
    s.fixedAccumulator = 0;
    s.nextFrameDue = 0;
    Clock::UseVirtualClock(options.VirtualClock);
    // Read after the clock is chosen, so that the first frame's delta is measured on the clock in
    // use.
    s.lastFrameStart = Clock::NowNanoseconds();
    s.initialized = true;
    // Started last, when the options, clock and flags are already in place for any call the driver
    // makes back.
    s.driver->Start();
}

bool Application::IsInitialized() { return State().initialized; }

Driver& Application::GetDriver() {
    auto& s = State();
    // Made on demand, so a reference can be had before Initialize. Initialize replaces the driver
    // and Shutdown destroys it, so do not keep the reference across either.
    if (!s.driver)
        s.driver = std::make_unique<HeadlessDriver>();
    return *s.driver;
}

const ApplicationOptions& Application::Options() { return State().options; }

void Application::Step() {
    auto& s = State();
    // Without a prior Initialize, or after Shutdown, a frame starts a headless run on the virtual
    // clock.
    if (!s.initialized)
        Initialize(ApplicationOptions{.VirtualClock = true});
    auto& objects = ObjectRegistry::Get();

    // 1. Time.
    double delta;
    if (Clock::IsVirtual()) {
        // Rounded to whole nanoseconds: 1/60 s becomes 16,666,667. The delta is computed from this
        // rounded step, so it agrees with what the clock advanced.
        const auto step = static_cast<std::int64_t>(s.options.FixedFrameStep * 1e9 + 0.5);
        Clock::AdvanceVirtual(step);
        delta = static_cast<double>(step) * 1e-9;
        s.lastFrameStart = Clock::NowNanoseconds();
    } else {
        const std::int64_t now = Clock::NowNanoseconds();
        delta = static_cast<double>(now - s.lastFrameStart) * 1e-9;
        s.lastFrameStart = now;
    }
    Time::BeginFrame(delta);
    PlayerLoop::Run(FramePhase::Initialization);

    // 2. Input.
    Guarded("input", [&] { s.driver->PumpEvents(); });
    PlayerLoop::Run(FramePhase::Input);

    // 3. Fixed steps, at most as many as the capped frame time holds.
    s.fixedAccumulator += Time::DeltaTime();
    const double fixed = Time::FixedDeltaTime();
    int steps = 0;
    // The 1e-9 tolerance keeps floating-point error from delaying a step that is due. An
    // accumulated 0.05 s with a fixed step of 0.02 s runs two steps and carries 0.01 s into the
    // next frame.
    while (s.fixedAccumulator + 1e-9 >= fixed && steps < 16) {
        s.fixedAccumulator -= fixed;
        ++steps;
        Time::SetInFixedTimeStep(true);
        objects.RunFixedUpdates();
        PlayerLoop::Run(FramePhase::FixedUpdate);
        Time::SetInFixedTimeStep(false);
    }
    // Reaching the cap drops the remaining time, so a backlog of fixed steps cannot slow the
    // following frames too.
    if (steps == 16)
        s.fixedAccumulator = 0;

    // 4. Update.
    objects.RunStarts();
    objects.RunUpdates();
    PlayerLoop::Run(FramePhase::Update);

    // 5. Late update.
    objects.RunLateUpdates();
    PlayerLoop::Run(FramePhase::LateUpdate);

    // 6. End of frame.
    objects.ProcessPendingDestroys();
    objects.ReleaseDestroyed();
    PlayerLoop::Run(FramePhase::EndOfFrame);

    // 7. Render and pacing.
    Guarded("render", [&] { s.driver->Render(); });
    PlayerLoop::Run(FramePhase::Render);
    PaceFrame(s);
}

int Application::Run() {
    auto& s = State();
    while (!s.quitRequested)
        Step();
    Shutdown();
    // Still valid here because Shutdown leaves exitCode alone; Initialize resets it.
    return s.exitCode;
}

void Application::RunFrames(int n) {
    for (int i = 0; i < n && !State().quitRequested; ++i)
        Step();
}

bool Application::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before each frame and once more after the last, so a condition that already holds
        // runs no frame, and one met by the final frame still counts. It also wins over a quit
        // request made in the same frame.
        if (condition())
            return true;
        if (State().quitRequested)
            return false;
        Step();
    }
    return condition();
}

void Application::Quit(int exitCode) {
    auto& s = State();
    s.quitRequested = true;
    s.exitCode = exitCode;
}

bool Application::IsQuitRequested() { return State().quitRequested; }
int Application::ExitCode() { return State().exitCode; }
int Application::TargetFrameRate() { return State().options.TargetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().options.TargetFrameRate = fps; }
bool Application::IsFocused() { return State().focused; }
bool Application::IsPaused() { return State().paused; }

void Application::SetFocused(bool focused) {
    auto& s = State();
    if (s.focused == focused)
        return;
    // Stored before anyone is told, so a handler that asks IsFocused sees the new value. Repeated
    // reports of the same state stop above and raise no event.
    s.focused = focused;
    ObjectRegistry::Get().BroadcastFocus(focused);
    s.focusChanged.Invoke(focused);
}

void Application::SetPaused(bool paused) {
    auto& s = State();
    if (s.paused == paused)
        return;
    s.paused = paused;
    ObjectRegistry::Get().BroadcastPause(paused);
    s.pauseChanged.Invoke(paused);
}

Event<bool>& Application::FocusChanged() { return State().focusChanged; }
Event<bool>& Application::PauseChanged() { return State().pauseChanged; }
Event<>& Application::Quitting() { return State().quitting; }

void Application::Shutdown() {
    auto& s = State();
    // A second Shutdown skips the quit events and the driver, which is already gone, and only
    // repeats the resets below.
    if (!s.quitFired && s.initialized) {
        s.quitFired = true;
        ObjectRegistry::Get().BroadcastQuit();
        Guarded("quit handlers", [&] { s.quitting.Invoke(); });
        Guarded("driver stop", [&] { s.driver->Stop(); });
    }
    SceneManager::Reset();
    Time::Reset();
    s.initialized = false;
    s.driver.reset();
    s.focused = true;
    s.paused = false;
}

} // namespace Engine
