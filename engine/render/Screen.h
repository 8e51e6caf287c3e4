// Engine::Screen: the game window's size, full-screen mode, vertical sync and the display's modes.
#pragma once

#include "engine/core/Event.h"
#include "engine/platform/Platform.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// One mode of a display.
struct Resolution {
    int width = 0;
    int height = 0;
    double refreshRate = 0; // Hz, 0 when unknown
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

// How the window covers the display.
enum class FullScreenMode : std::uint8_t {
    ExclusiveFullScreen, // the display switches to the window's resolution
    FullScreenWindow,    // a borderless window over the whole display at its own resolution
    Windowed,
};

// Where window settings go; the SDL driver installs its window, headless runs keep the values.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    virtual Resolution CurrentResolution() const = 0;
    virtual std::vector<Resolution> Resolutions() const = 0;
    virtual void SetResolution(int width, int height, FullScreenMode mode, double refreshRate) = 0;
    virtual FullScreenMode GetFullScreenMode() const = 0;
    virtual bool VSync() const = 0;
    virtual void SetVSync(bool on) = 0;
    virtual std::string Title() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
};

// The window as game code sees it. Width, Height, Dpi and SafeArea are the platform's screen facts
// (the window's drawing surface while a window is open); the rest acts on the window. Main thread.
class Screen {
public:
    static int Width() { return Platform::ScreenWidth(); }
    static int Height() { return Platform::ScreenHeight(); }
    static float Dpi() { return Platform::Dpi(); }
    static Rect SafeArea() { return Platform::SafeArea(); }

    // The display's current mode, and every mode it offers (largest first).
    static Resolution CurrentResolution();
    static std::vector<Resolution> Resolutions();
    // Resizes the window (windowed) or changes the mode; refreshRate 0 keeps the display's.
    static void SetResolution(int width, int height, FullScreenMode mode, double refreshRate = 0);
    static FullScreenMode GetFullScreenMode();
    static void SetFullScreenMode(FullScreenMode mode);
    static bool FullScreen() { return GetFullScreenMode() != FullScreenMode::Windowed; }
    // Full screen uses FullScreenWindow; off goes back to a window of the current size.
    static void SetFullScreen(bool on);
    // Presenting waits for the display's refresh.
    static bool VSync();
    static void SetVSync(bool on);
    static std::string Title();
    static void SetTitle(const std::string& title);

    // Replaces the backend; nullptr restores the headless one.
    static void SetBackend(std::shared_ptr<WindowBackend> backend);

    // (width, height) once the screen's size changed, and (safe area) once the safe area did:
    // checked at the start of each frame's Input phase (before input is applied) from the first
    // use of either event on, against the facts of the frame before.
    static Event<int, int>& ResolutionChanged();
    static Event<Rect>& SafeAreaChanged();
};

} // namespace Engine
