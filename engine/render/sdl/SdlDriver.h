// Engine::SdlDriver: the desktop back end of the frame loop: an SDL2 window with an OpenGL 3.3
// context, the event pump feeding input, focus and pause, and drawing through the render pipeline.
#pragma once

#include "engine/core/Driver.h"
#include "engine/render/Screen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

union SDL_Event;

namespace Engine {

class GlDevice;
class SdlWindowBackend;
struct InputEvent;

// Raised when no window or GL context can be had (no display, no GL 3.3).
class SdlDriverException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the window is opened.
struct SdlDriverOptions {
    std::string Title = "Orvane";
    // Window size in screen coordinates (windowed), or the mode size (exclusive full screen).
    int Width = 1280;
    int Height = 720;
    bool Resizable = true;
    FullScreenMode Mode = FullScreenMode::Windowed;
    bool VSync = true;
    // A window that is never shown (tests, screenshots, CI).
    bool Hidden = false;
    // SDL's video driver ("x11", "wayland", "offscreen" for EGL without a display); empty lets SDL choose.
    std::string VideoDriver;
    // On X11: stamp key and button events on arrival with the XInput 2 raw-event thread (off:
    // stamped when pumped, at least every half millisecond while the frame loop waits, and no
    // later than the X server's time of them).
    bool RawInputStamps = true;
};

// The window, its GL device and the event pump.
//
// Input timing: every key and mouse-button event carries the Clock::NowNanoseconds instant it
// reached the process. On X11 with XInput 2 an X11InputStamper thread reads the raw device events
// on a connection of its own and stamps them as they arrive (while the window has focus); the
// window's own event, taken later from SDL, takes that stamp. A key or button event taken later
// than the X server's millisecond of it (a local server's times are on our steady clock) is
// brought back to the end of that millisecond. Everything else is stamped when taken from SDL: in PumpEvents, right after the
// buffer swap, while waiting for a vertical-sync swap to be taken (polled, one frame in flight),
// and every half millisecond while the frame loop waits for the next frame (WaitUntil). Taken
// events are held and handed to the input system at the next Input phase, which applies them in
// timestamp order. Window events (focus, minimise, resize, quit) are acted on in the Input phase
// too: focus → SetFocused, minimise/restore → SetPaused(true/false), close → Quit(0).
// SDL text input is on only while Input::TextInputEnabled() (a text field has focus); the input
// method's composition goes to Input::SetComposition.
class SdlDriver final : public Driver {
public:
    // Opens the window and the GL context; throws SdlDriverException.
    static std::unique_ptr<SdlDriver> Create(const SdlDriverOptions& options = {});
    // A system message box of its own with one OK button, shown without a driver (before or
    // instead of a window); returns once it is dismissed. False when none could be shown.
    static bool ShowSimpleMessageBox(const std::string& title, const std::string& text);
    ~SdlDriver() override;

    std::string_view Name() const override { return "sdl"; }
    bool IsHeadless() const override { return false; }
    // Installs the GL device, the screen, display and clipboard backends.
    void Start() override;
    void Stop() override;
    void PumpEvents() override;
    void Render() override;
    bool PacesFrames() const override;
    void WaitUntil(std::int64_t deadlineNanos) override;
    // True when key and button events are stamped on arrival by the raw-event thread.
    bool StampsArrivals() const;

    // The SDL video driver in use ("x11", "offscreen", …) and the GL description.
    const std::string& VideoDriver() const { return videoDriver_; }
    std::string GlDescription() const;
    GlDevice& Device() { return *device_; }
    // Window size in pixels of its drawing surface.
    int DrawableWidth() const;
    int DrawableHeight() const;

    // Where converted input events go; by default the engine's input queue. Tests replace it.
    void SetInputSink(std::function<void(const InputEvent&)> sink) { sink_ = std::move(sink); }

private:
    friend class SdlWindowBackend;
    class WindowState;
    SdlDriver() = default;
    void TakeEvents();
    void Handle(const ::SDL_Event& event, std::int64_t stamp);
    void Deliver(const InputEvent& event);

    std::unique_ptr<WindowState> window_;
    std::unique_ptr<GlDevice> device_;
    std::string videoDriver_;
    std::function<void(const InputEvent&)> sink_;
    bool pausedByMinimise_ = false;
    bool started_ = false;
};

} // namespace Engine
