// Window settings through the installed backend.
#include "engine/render/Screen.h"

#include "engine/core/PlayerLoop.h"

namespace Engine {

namespace {
// Headless: remembers what it is told.
class HeadlessWindow final : public WindowBackend {
public:
    // Takes the size from Platform on each call, so a headless run reports whatever the platform
    // reports at that moment.
    Resolution CurrentResolution() const override {
        return {Platform::ScreenWidth(), Platform::ScreenHeight(), Platform::RefreshRate()};
    }
    std::vector<Resolution> Resolutions() const override { return {CurrentResolution()}; }
    // Keeps only the mode. The size and refresh rate go unused because CurrentResolution reads
    // them from Platform, so asking for 1280x720 does not change what it returns.
    void SetResolution(int, int, FullScreenMode mode, double) override { mode_ = mode; }
    FullScreenMode GetFullScreenMode() const override { return mode_; }
    bool VSync() const override { return vsync_; }
    void SetVSync(bool on) override { vsync_ = on; }
    std::string Title() const override { return title_; }
    void SetTitle(const std::string& title) override { title_ = title; }

private:
    FullScreenMode mode_ = FullScreenMode::Windowed;
    bool vsync_ = true;
    std::string title_ = "Orvane";
};

// The screen facts of the last check, and the events fired when they change.
struct Watch {
    // Set once the frame hook is in place. Until then the facts below are zeros and must not be
    // compared with the real screen.
    bool installed = false;
    int width = 0;
    int height = 0;
    Rect safeArea;
    Event<int, int> resolutionChanged;
    Event<Rect> safeAreaChanged;
};

Watch& TheWatch() {
    static Watch watch;
    return watch;
}

// Both facts are read before either event fires, so a handler of the first event cannot alter what
// the second check compares.
void CheckForChanges() {
    Watch& w = TheWatch();
    const int width = Platform::ScreenWidth(), height = Platform::ScreenHeight();
    const Rect safe = Platform::SafeArea();
    if (width != w.width || height != w.height) {
        // Stored ahead of Invoke, so one change is reported once, even if a handler throws. A
        // change of both width and height gives a single event.
        w.width = width;
        w.height = height;
        w.resolutionChanged.Invoke(width, height);
    }
    if (!(safe == w.safeArea)) {
        w.safeArea = safe;
        w.safeAreaChanged.Invoke(safe);
    }
}

// The first call takes the present facts as the baseline, so the first check does not report the
// starting size as a change from 0x0. Using either event starts the watch for both.
Watch& WatchedScreen() {
    Watch& w = TheWatch();
    if (!w.installed) {
        w.installed = true;
        w.width = Platform::ScreenWidth();
        w.height = Platform::ScreenHeight();
        w.safeArea = Platform::SafeArea();
        // Before the input system's hook, so that pointer positions of this frame meet the new size.
        PlayerLoop::AddHook(FramePhase::Input, -2000, [] { CheckForChanges(); });
    }
    return w;
}

// Returns a reference so that SetBackend can swap the pointer in place. It is never null: it
// starts headless, and SetBackend puts a headless window in place of nullptr.
std::shared_ptr<WindowBackend>& Slot() {
    static std::shared_ptr<WindowBackend> backend = std::make_shared<HeadlessWindow>();
    return backend;
}
} // namespace

Resolution Screen::CurrentResolution() {
    return Slot()->CurrentResolution();
}
std::vector<Resolution> Screen::Resolutions() {
    return Slot()->Resolutions();
}
void Screen::SetResolution(int width, int height, FullScreenMode mode, double refreshRate) {
    Slot()->SetResolution(width, height, mode, refreshRate);
}
FullScreenMode Screen::GetFullScreenMode() {
    return Slot()->GetFullScreenMode();
}
void Screen::SetFullScreenMode(FullScreenMode mode) {
    // The backend takes the mode only together with a size, so the present size is passed along.
    SetResolution(Width(), Height(), mode, 0);
}
void Screen::SetFullScreen(bool on) {
    // Turning it on while in ExclusiveFullScreen also switches to the borderless mode.
    SetFullScreenMode(on ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
}
bool Screen::VSync() {
    return Slot()->VSync();
}
void Screen::SetVSync(bool on) {
    Slot()->SetVSync(on);
}
std::string Screen::Title() {
    return Slot()->Title();
}
void Screen::SetTitle(const std::string& title) {
    Slot()->SetTitle(title);
}

void Screen::SetBackend(std::shared_ptr<WindowBackend> backend) {
    // Nothing is copied from the old backend: a new headless window starts windowed, with vertical
    // sync on and its own title.
    Slot() = backend ? std::move(backend) : std::make_shared<HeadlessWindow>();
}

Event<int, int>& Screen::ResolutionChanged() {
    return WatchedScreen().resolutionChanged;
}

Event<Rect>& Screen::SafeAreaChanged() {
    return WatchedScreen().safeAreaChanged;
}

} // namespace Engine
