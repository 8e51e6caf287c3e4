// The SDL window, GL context, event pump and the backends it installs.
#include "engine/render/sdl/SdlDriver.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Cursor.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/sdl/SdlKeys.h"

#include "engine/input/Input.h"
#include "engine/render/sdl/X11InputStamper.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>

namespace Engine {

// Runs an SDL2 window with an OpenGL 3.3 core context and turns its events into engine input.
// Create builds the window, context and device, Start installs the backends that other engine code
// reaches them through, and Stop takes these out again. Events travel in two steps: TakeEvents
// moves them from SDL into a held list with a time stamp, from several points of the frame, and
// PumpEvents later passes them to Handle, which converts them for Deliver. WindowState is the
// state that the driver and the window backend share, so it must outlive both uses.
class SdlDriver::WindowState {
public:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SdlDriverOptions options;
    // True only when SDL accepted a swap interval of 1, not merely when vertical sync was asked
    // for. Render and PacesFrames depend on that difference.
    bool vsyncActive = false;
    // Mirrors SDL's own text input state, so PumpEvents calls SDL only on a change. It starts
    // false because Create stops text input.
    bool textInputOn = false;
    // Events taken from SDL and not yet handled, with their stamps; the batch being handled.
    struct Held {
        // A full copy, since the event is handled after SDL's queue has let go of it.
        // SDL_SYSWMEVENT entries are never held; TakeEvents uses them up at once.
        SDL_Event event;
        std::int64_t stamp;
    };
    std::vector<Held> held;
    std::vector<Held> replay;
    // The arrival stamps of key and button events, on X11 with XInput 2.
    std::unique_ptr<X11InputStamper> stamper;
    // The X event SDL reported just before the event it turns into (key and button events only).
    std::optional<X11InputOrigin> origin;
    // SDL finger ids → small engine finger ids (lowest free first).
    std::vector<std::pair<SDL_FingerID, int>> fingers;

    // Returns -1 for an unknown finger unless create is set. Handle sets it only for a finger
    // going down, so a stray motion or lift cannot start a touch.
    int FingerId(SDL_FingerID id, bool create) {
        for (auto& [sdl, engine] : fingers)
            if (sdl == id)
                return engine;
        if (!create)
            return -1;
        // Tries 0, 1, 2 and so on until no held finger has the number. With 0, 1 and 2 down and 1
        // lifted, the next new finger gets 1 again.
        int candidate = 0;
        while (
            std::any_of(fingers.begin(), fingers.end(), [&](const auto& f) { return f.second == candidate; }))
            ++candidate;
        fingers.emplace_back(id, candidate);
        return candidate;
    }
    void ForgetFinger(SDL_FingerID id) {
        std::erase_if(fingers, [&](const auto& f) { return f.first == id; });
    }
    void Drawable(int& w, int& h) const { SDL_GL_GetDrawableSize(window, &w, &h); }
    // The result is the new vsyncActive, so turning it off also returns false; a caller must look
    // at its own argument to tell that from a failure.
    bool ApplyVSync(bool on) {
        vsyncActive = on && SDL_GL_SetSwapInterval(1) == 0;
        if (!on)
            SDL_GL_SetSwapInterval(0);
        return vsyncActive;
    }
};

namespace {

// Falls back to display 0 when there is no window or SDL cannot tell which display it is on, so
// callers can use the index without a check.
int DisplayOf(SDL_Window* window) {
    const int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
    return index < 0 ? 0 : index;
}

// Screen facts from the window and its display.
class SdlDisplay final : public DisplayInfoBackend {
public:
    explicit SdlDisplay(SDL_Window* window) : window_(window) {}
    // Pixels of the drawing surface, not window points. The two differ on a scaled display because
    // the window is opened with SDL_WINDOW_ALLOW_HIGHDPI.
    int ScreenWidth() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return w;
    }
    int ScreenHeight() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return h;
    }
    // 96 stands in when SDL fails or reports a density of zero, so the result is always above
    // zero.
    float Dpi() const override {
        float ddpi = 0;
        return SDL_GetDisplayDPI(DisplayOf(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0 ? ddpi : 96.0f;
    }
    // SDL reports a rate of 0 when it does not know it; that and a failed query both give 60, so a
    // caller may divide by the result.
    double RefreshRate() const override {
        SDL_DisplayMode mode;
        return SDL_GetCurrentDisplayMode(DisplayOf(window_), &mode) == 0 && mode.refresh_rate > 0
                   ? mode.refresh_rate
                   : 60.0;
    }
    // The whole drawing surface counts as usable: no cutouts or system bars are subtracted.
    Rect SafeArea() const override {
        return {0, 0, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())};
    }

private:
    // Borrowed from the driver, which destroys the window; Stop uninstalls this backend before
    // that happens.
    SDL_Window* window_;
};

class SdlClipboard final : public ClipboardBackend {
public:
    std::string GetText() override {
        // SDL allocates the text and the caller must release it with SDL_free, so it is copied
        // first. A null result becomes an empty string.
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }
    // The copy into a string is needed because a string_view need not end in a null byte, which
    // SDL relies on.
    void SetText(std::string_view text) override { SDL_SetClipboardText(std::string(text).c_str()); }
};

// The window's mouse cursor: an SDL colour cursor made from the picture, or SDL's default.
class SdlCursor final : public CursorBackend {
public:
    ~SdlCursor() override {
        SDL_SetCursor(SDL_GetDefaultCursor());
        if (cursor_)
            SDL_FreeCursor(cursor_);
    }
    // A null image, an empty one or a failed conversion all end at SDL's default cursor, and
    // cursor_ is then null. Only the failed conversion is logged.
    void Show(const CursorImage* image) override {
        SDL_Cursor* made = nullptr;
        if (image && image->Width > 0 && image->Height > 0) {
            // SDL copies the pixels into the cursor; the surface only borrows them meanwhile.
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<Color32*>(image->Pixels.data()), image->Width, image->Height, 32, image->Width * 4,
                SDL_PIXELFORMAT_RGBA32);
            if (surface) {
                made = SDL_CreateColorCursor(surface, image->Hotspot.x, image->Hotspot.y);
                SDL_FreeSurface(surface);
            }
            if (!made)
                Log::Warning("The cursor picture cannot be used: {}", SDL_GetError());
        }
        // The new cursor is set before the old one is freed, so the cursor in use is never the one
        // being released.
        SDL_SetCursor(made ? made : SDL_GetDefaultCursor());
        if (cursor_)
            SDL_FreeCursor(cursor_);
        cursor_ = made;
    }
    void SetVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

private:
    SDL_Cursor* cursor_ = nullptr;
};

} // namespace

// The window settings of Screen.
class SdlWindowBackend final : public WindowBackend {
public:
    // Holds a reference into the driver, so it may be used only while the driver lives.
    explicit SdlWindowBackend(SdlDriver::WindowState& s) : s_(s) {}
    // Gives a default Resolution when SDL cannot read the mode.
    Resolution CurrentResolution() const override {
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(DisplayOf(s_.window), &mode) != 0)
            return {};
        return {mode.w, mode.h, static_cast<double>(mode.refresh_rate)};
    }
    std::vector<Resolution> Resolutions() const override {
        std::vector<Resolution> out;
        const int display = DisplayOf(s_.window);
        // Negative on an error, in which case the loop does not run and the list is empty.
        const int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(display, i, &mode) == 0) {
                const Resolution r{mode.w, mode.h, static_cast<double>(mode.refresh_rate)};
                // SDL lists a mode once per pixel format, so the same size and rate can come up
                // several times. Only the first is kept, which preserves SDL's order.
                if (std::find(out.begin(), out.end(), r) == out.end())
                    out.push_back(r);
            }
        }
        return out;
    }
    void SetResolution(int width, int height, FullScreenMode mode, double refreshRate) override {
        SDL_Window* w = s_.window;
        switch (mode) {
        case FullScreenMode::Windowed:
            // Full screen is left first so that the size goes to the ordinary window.
            SDL_SetWindowFullscreen(w, 0);
            SDL_SetWindowSize(w, width, height);
            break;
        case FullScreenMode::FullScreenWindow:
            // This mode takes the desktop's own size, so width, height and refreshRate are
            // ignored.
            SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
            break;
        case FullScreenMode::ExclusiveFullScreen: {
            SDL_DisplayMode want{}, got{};
            want.w = width;
            want.h = height;
            // SDL wants whole hertz, so the rate is rounded to the nearest: 59.94 becomes 60 and
            // 143.4 becomes 143. A rate of 0 stays 0, which leaves the choice to SDL.
            want.refresh_rate = static_cast<int>(refreshRate + 0.5);
            // The mode is set before the switch to full screen so that the switch already uses it.
            // When nothing fits, the switch still happens with the mode the window had.
            if (SDL_GetClosestDisplayMode(DisplayOf(w), &want, &got))
                SDL_SetWindowDisplayMode(w, &got);
            else
                Log::Warning("No display mode close to {}x{}; keeping the current one", width, height);
            SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN);
            break;
        }
        }
        s_.options.Mode = mode;
    }
    FullScreenMode GetFullScreenMode() const override {
        const Uint32 flags = SDL_GetWindowFlags(s_.window);
        // The desktop flag contains the plain full-screen bit, so it is compared as a whole mask
        // and tested first. Testing the plain bit first would report a full-screen window as
        // exclusive.
        if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP)
            return FullScreenMode::FullScreenWindow;
        if (flags & SDL_WINDOW_FULLSCREEN)
            return FullScreenMode::ExclusiveFullScreen;
        return FullScreenMode::Windowed;
    }
    bool VSync() const override { return s_.vsyncActive; }
    void SetVSync(bool on) override {
        s_.options.VSync = on;
        // ApplyVSync returns false when switching off too, so the second test keeps the warning to
        // requests that really failed.
        if (!s_.ApplyVSync(on) && on)
            Log::Warning("Vertical sync is not available: {}", SDL_GetError());
    }
    std::string Title() const override { return SDL_GetWindowTitle(s_.window); }
    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(s_.window, title.c_str()); }

private:
    SdlDriver::WindowState& s_;
};

// The null parent is what lets this work with no window open.
bool SdlDriver::ShowSimpleMessageBox(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) == 0;
}

std::unique_ptr<SdlDriver> SdlDriver::Create(const SdlDriverOptions& options) {
    std::unique_ptr<SdlDriver> driver(new SdlDriver());
    driver->window_ = std::make_unique<WindowState>();
    WindowState& s = *driver->window_;
    s.options = options;
    // SDL reads this hint while it starts video, so it must be set before SDL_InitSubSystem.
    if (!options.VideoDriver.empty())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, options.VideoDriver.c_str());
    // A rhythm game must not lose key releases to a focus change or draw events for the mouse
    // from touches twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw SdlDriverException(fmt::format("cannot start SDL video: {}", SDL_GetError()));
    driver->videoDriver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";

    // SDL picks the window's pixel format from these attributes when the window is created, so
    // they must all be set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.Mode == FullScreenMode::FullScreenWindow)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    else if (options.Mode == FullScreenMode::ExclusiveFullScreen)
        flags |= SDL_WINDOW_FULLSCREEN;
    // A width or height of zero or less is raised to 1.
    s.window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, options.Width), std::max(1, options.Height), flags);
    if (!s.window) {
        // Some servers offer no alpha in the window's visual; try again without asking for it.
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        s.window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(1, options.Width), std::max(1, options.Height), flags);
    }
    if (!s.window) {
        // The text is copied before the cleanup because further SDL calls may overwrite SDL's
        // error message.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw SdlDriverException(fmt::format("cannot open a window ({}): {}", driver->videoDriver_, error));
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(s.window);
        // The driver's destructor runs as the exception leaves and releases whatever is not null,
        // so a window destroyed here must be cleared.
        s.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw SdlDriverException(
            fmt::format("cannot create an OpenGL 3.3 core context ({}): {}", driver->videoDriver_, error));
    }
    // The context is current from its creation, which the device needs for its GL calls. A failure
    // is rethrown as SdlDriverException so that callers have one type to catch; both pointers are
    // cleared for the destructor, as above.
    try {
        driver->device_ = std::make_unique<GlDevice>();
    } catch (const std::exception& e) {
        SDL_GL_DeleteContext(s.context);
        SDL_DestroyWindow(s.window);
        s.context = nullptr;
        s.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw SdlDriverException(e.what());
    }
    s.ApplyVSync(options.VSync);
    // Room for a usual batch up front. PumpEvents swaps the two vectors and clears them without
    // giving up their storage, so taking events rarely allocates.
    s.held.reserve(256);
    s.replay.reserve(256);
    if (driver->videoDriver_ == "x11") {
        // The X event behind each SDL event carries the server's time of it and names the raw
        // event whose arrival stamp it takes.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        if (options.RawInputStamps) {
            // Start gives null when the stamper cannot run, and the driver then goes on without
            // it. The present focus is passed in by hand because Handle only reports later
            // changes.
            s.stamper = X11InputStamper::Start();
            if (s.stamper)
                s.stamper->SetFocused((SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS) != 0);
            else
                Log::Warning("XInput 2 is not available: input is stamped when pumped");
        }
    }
    // Text input (and an input method that could take game keys) only while a text field has focus.
    SDL_StopTextInput();
    // Gives the device a size before the first resize event or frame.
    int w = 0, h = 0;
    s.Drawable(w, h);
    driver->device_->SetBackBufferSize(w, h);
    return driver;
}

// Takes things down in the reverse of the order they depend on each other: backends, device,
// stamper, context, window, SDL. A driver whose Create threw also comes through here, hence the
// null checks.
SdlDriver::~SdlDriver() {
    if (started_)
        Stop();
    // Must come before the context is deleted, since the device was made in that context.
    device_.reset();
    if (window_) {
        window_->stamper.reset();
        if (window_->context)
            SDL_GL_DeleteContext(window_->context);
        if (window_->window)
            SDL_DestroyWindow(window_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

std::string SdlDriver::GlDescription() const {
    return device_->Description();
}

int SdlDriver::DrawableWidth() const {
    int w = 0, h = 0;
    window_->Drawable(w, h);
    return w;
}

int SdlDriver::DrawableHeight() const {
    int w = 0, h = 0;
    window_->Drawable(w, h);
    return h;
}

void SdlDriver::Start() {
    // A second Start without a Stop between them does nothing.
    if (started_)
        return;
    started_ = true;
    RegisterRenderContentLoaders();
    // The events this driver queues are applied by the input system's frame hook.
    InputSystem::Install();
    Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    GraphicsDevice::SetCurrent(device_.get());
    Platform::SetDisplayInfoBackend(std::make_shared<SdlDisplay>(window_->window));
    Platform::SetClipboardBackend(std::make_shared<SdlClipboard>());
    Screen::SetBackend(std::make_shared<SdlWindowBackend>(*window_));
    Cursor::SetBackend(std::make_shared<SdlCursor>());
    // glGetString may return null, and building a std::string from null is undefined, so null
    // becomes an empty string.
    const auto glText = [](GLenum what) {
        const auto* text = reinterpret_cast<const char*>(glGetString(what));
        return std::string(text ? text : "");
    };
    SystemInfo::SetGraphicsDevice({glText(GL_RENDERER), glText(GL_VENDOR), glText(GL_VERSION)});
    Log::Info("Window: {} ({}), {}x{} pixels, {}", window_->options.Title, videoDriver_, DrawableWidth(),
              DrawableHeight(), device_->Description());
}

void SdlDriver::Stop() {
    if (!started_)
        return;
    started_ = false;
    // Cleared only if it is still this driver's device; one installed by other code in the
    // meantime stays.
    if (GraphicsDevice::Current() == device_.get())
        GraphicsDevice::SetCurrent(nullptr);
    Platform::SetDisplayInfoBackend(nullptr);
    Platform::SetClipboardBackend(nullptr);
    Screen::SetBackend(nullptr);
    Cursor::SetBackend(nullptr);
    SystemInfo::SetGraphicsDevice({});
}

bool SdlDriver::PacesFrames() const {
    // Follows what SDL accepted: if vertical sync was requested but refused, this is false and the
    // swap is not taken to limit the frame rate.
    return window_->vsyncActive;
}

bool SdlDriver::StampsArrivals() const {
    return window_->stamper != nullptr;
}

void SdlDriver::Deliver(const InputEvent& event) {
    // A sink replaces the queue rather than listening in: with one set, nothing reaches Input.
    if (sink_) {
        sink_(event);
        return;
    }
    Input::QueueEvent(event);
}

namespace {
// Names the X event kind an SDL event must have come from, so TakeEvents can match the two. A
// wheel step counts as ButtonDown because X reports wheel steps as button presses. Other types
// give nullopt and keep the time they were taken.
std::optional<X11InputKind> KindOf(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN: return X11InputKind::KeyDown;
    case SDL_KEYUP: return X11InputKind::KeyUp;
    case SDL_MOUSEBUTTONDOWN: return X11InputKind::ButtonDown;
    case SDL_MOUSEBUTTONUP: return X11InputKind::ButtonUp;
    case SDL_MOUSEWHEEL: return X11InputKind::ButtonDown;
    default: return std::nullopt;
    }
}
} // namespace

// Only collects and stamps; nothing is acted on here, so WaitUntil and Render can call it in the
// middle of a frame. The held order is the order SDL gave.
void SdlDriver::TakeEvents() {
    auto& s = *window_;
    SDL_PumpEvents();
    // Read once after the pump, so it is the latest time an event of this batch can have arrived.
    const std::int64_t now = Clock::NowNanoseconds();
    SDL_Event e;
    // SDL_PeepEvents does not pump again, unlike SDL_PollEvent, so the loop takes only what is
    // queued and every event in it fits the one time read above.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (e.type == SDL_SYSWMEVENT) {
            // SDL reports the X event first, then the events it makes of it.
            s.origin = X11InputStamper::OriginOf(e);
            continue;
        }
        std::int64_t stamp = now;
        // An origin counts only if its kind matches the event, and an event without a kind never
        // matches. The earlier of the two estimates wins: taken at 12.0 ms, with 10.0 ms from the
        // server time and 9.4 ms from the stamper, the event is stamped 9.4 ms.
        if (s.origin && KindOf(e) == s.origin->kind) {
            stamp = X11InputStamper::ArrivalStamp(now, s.origin->serverTime);
            if (s.stamper)
                if (const auto arrived = s.stamper->Take(*s.origin))
                    stamp = std::min(stamp, *arrived);
        }
        // Cleared after every ordinary event, matched or not, so an origin can serve only the
        // event right behind it. A text event that follows its key event is therefore stamped with
        // the batch time.
        s.origin.reset();
        s.held.push_back({e, stamp});
    }
}

void SdlDriver::PumpEvents() {
    auto& s = *window_;
    const bool wantText = Input::TextInputEnabled();
    // Acts only when the wish changes. On switching off, the composition is emptied as well, so
    // that half-composed text is not left behind.
    if (wantText != s.textInputOn) {
        s.textInputOn = wantText;
        if (wantText) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
            Input::SetComposition({}, 0);
        }
    }
    TakeEvents();
    // The batch leaves the held list before any of it is handled: an event is handled once, and a
    // handler that throws costs only its own event.
    s.replay.clear();
    // A handler that leads back to TakeEvents adds to held, not to the vector being walked, so the
    // loop's iterators stay valid and the new events wait for the next call.
    std::swap(s.replay, s.held);
    for (const auto& h : s.replay) {
        try {
            Handle(h.event, h.stamp);
        } catch (const std::exception& ex) {
            Log::Exception(ex);
        } catch (...) {
            Log::Write(LogType::Exception, "unknown exception while handling a window event");
        }
    }
    s.replay.clear();
}

// Events are taken at least once, even if the deadline has already passed. They are only held here
// and wait for PumpEvents.
void SdlDriver::WaitUntil(std::int64_t deadlineNanos) {
    // Pumps at least every half millisecond while waiting, so events are stamped close to their
    // arrival even where the raw-event thread is not available.
    for (;;) {
        TakeEvents();
        const std::int64_t left = deadlineNanos - Clock::NowNanoseconds();
        if (left <= 0)
            return;
        // The last sleep is cut to what remains: with 1.2 ms left the steps are about 0.5, 0.5 and
        // 0.2 ms. A sleep may overrun, so the return can be slightly late but never early.
        std::this_thread::sleep_for(std::chrono::nanoseconds(std::min<std::int64_t>(left, 500'000)));
    }
}

void SdlDriver::Handle(const SDL_Event& e, std::int64_t stamp) {
    auto& s = *window_;
    int windowW = 1, windowH = 1, drawW = 1, drawH = 1;
    SDL_GetWindowSize(s.window, &windowW, &windowH);
    s.Drawable(drawW, drawH);
    // Pixels per window point, with the divisor kept at 1 or more. For a 1280x720 window with a
    // 2560x1440 surface both are 2, and the point (100, 50) becomes the pixel (200, 1340).
    const float sx = static_cast<float>(drawW) / static_cast<float>(std::max(1, windowW));
    const float sy = static_cast<float>(drawH) / static_cast<float>(std::max(1, windowH));
    // Window points (origin top left) to pixels from the bottom left.
    auto toPixels = [&](float x, float y) { return Vector2(x * sx, static_cast<float>(drawH) - y * sy); };
    InputEvent ev;
    ev.Timestamp = stamp;
    switch (e.type) {
    case SDL_QUIT:
        Application::Quit(0);
        return;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            if (s.stamper)
                s.stamper->SetFocused(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            // The input system hears of focus through Application::FocusChanged and queues its own
            // Focus event (which also releases held keys on a loss).
            Application::SetFocused(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            return;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            // The flag records that the pause came from here. A game that was already paused is
            // left alone, and so stays paused when the window comes back.
            if (!Application::IsPaused()) {
                pausedByMinimise_ = true;
                Application::SetPaused(true);
            }
            return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            // A returning window may report more than one of these events. The first clears the
            // flag and resumes; the rest find it false and do nothing.
            if (pausedByMinimise_) {
                pausedByMinimise_ = false;
                Application::SetPaused(false);
            }
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Uses the pixel size read above, because the sizes carried by the event are in window
            // points.
            device_->SetBackBufferSize(drawW, drawH);
            return;
        default:
            return;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        ev.Type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
        // The scancode names the key's physical place, so bindings stay put whatever the keyboard
        // layout. Keys with no engine code are dropped below.
        ev.Key = KeyCodeFromScancode(e.key.keysym.scancode);
        ev.Repeat = e.key.repeat != 0;
        if (ev.Key != KeyCode::None)
            Deliver(ev);
        return;
    case SDL_TEXTINPUT: {
        ev.Type = InputEventType::Text;
        // SDL sends at most 31 bytes of whole characters per event, which is what one event holds.
        const std::size_t length = std::min(std::strlen(e.text.text), InputEvent::TextCapacity);
        // The terminator is written at index length, so TextBytes needs one byte more than
        // TextCapacity.
        std::memcpy(ev.TextBytes, e.text.text, length);
        ev.TextBytes[length] = '\0';
        ev.TextLength = static_cast<std::uint8_t>(length);
        Deliver(ev);
        return;
    }
    case SDL_TEXTEDITING:
        // The input method's text being composed, shown by the focused text field until committed.
        Input::SetComposition(e.edit.text, e.edit.start);
        return;
    case SDL_MOUSEMOTION:
        // Drops mouse events that SDL makes up from touches, since the finger cases below already
        // deliver those.
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            return;
        ev.Type = InputEventType::MouseMove;
        ev.Position = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        Deliver(ev);
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID)
            return;
        // SDL numbers left 1, middle 2, right 3, then extras; ours are left 0, right 1, middle 2.
        static constexpr int map[] = {-1, 0, 2, 1, 3, 4};
        // SDL counts from 1, so index 0 is marked unused. Right, 3 in SDL, becomes 1; the first
        // extra, 4, becomes 3; from 6 on one is subtracted, so 7 becomes 6 and 8 becomes 7, which
        // the next test drops.
        const int button = e.button.button < 6 ? map[e.button.button] : e.button.button - 1;
        if (button < 0 || button > 6)
            return;
        ev.Type =
            e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseButtonDown : InputEventType::MouseButtonUp;
        ev.Button = button;
        // Relies on the mouse key codes following Mouse0 without gaps, up to button 6.
        ev.Key = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
        ev.Position = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        Deliver(ev);
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID)
            return;
        // With a flipped direction SDL reports reversed values, so they are turned back to one
        // common sign. The precise fields keep fractions of a step from smooth-scrolling devices.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        ev.Type = InputEventType::MouseWheel;
        ev.Delta = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
        Deliver(ev);
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const bool down = e.type == SDL_FINGERDOWN, up = e.type == SDL_FINGERUP;
        // Looked up before the finger is forgotten below, so the Ended event still carries the
        // number its Began had. After that the number is free for the next finger.
        const int finger = s.FingerId(e.tfinger.fingerId, down);
        if (finger < 0)
            return;
        if (up)
            s.ForgetFinger(e.tfinger.fingerId);
        ev.Type = InputEventType::Touch;
        ev.FingerId = finger;
        ev.Phase = down ? TouchPhase::Began : up ? TouchPhase::Ended : TouchPhase::Moved;
        // Touch coordinates are 0..1 over the window, origin top left.
        ev.Position = {e.tfinger.x * static_cast<float>(drawW),
                       (1.0f - e.tfinger.y) * static_cast<float>(drawH)};
        // A device that reports no pressure gives 0, which is passed on as full pressure.
        ev.Pressure = e.tfinger.pressure > 0 ? e.tfinger.pressure : 1.0f;
        Deliver(ev);
        return;
    }
    default:
        return;
    }
}

void SdlDriver::Render() {
    auto& s = *window_;
    int w = 0, h = 0;
    s.Drawable(w, h);
    // Read anew each frame, so the drawing matches the surface even while a resize event is still
    // held.
    device_->SetBackBufferSize(w, h);
    RenderPipeline::Instance().RenderFrame(*device_);
    // Must run between drawing and swapping: after the swap the back buffer's contents are
    // undefined.
    Screenshot::ServeRequests(*device_);
    SDL_GL_SwapWindow(s.window);
    if (s.vsyncActive) {
        // One frame in flight: wait for the swap to be taken by polling a fence, taking events
        // meanwhile, instead of blocking in the next frame's first GL call.
        if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) {
            // Waits at most 100 ms, so a swap that is held up cannot stall the frame loop for
            // good.
            const std::int64_t giveUp = Clock::NowNanoseconds() + 100'000'000;
            // A timeout of 0 makes this a poll. The flush bit on the first call sends the fence to
            // the GPU, without which it might never signal; later polls need no flush.
            GLenum status = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 0);
            // Any status but a timeout ends the wait, a failed wait included. Events are taken
            // about every 250 microseconds, so their stamps stay close to their arrival.
            while (status == GL_TIMEOUT_EXPIRED && Clock::NowNanoseconds() < giveUp) {
                TakeEvents();
                std::this_thread::sleep_for(std::chrono::microseconds(250));
                status = glClientWaitSync(fence, 0, 0);
            }
            glDeleteSync(fence);
        }
    }
    // Runs with or without vertical sync, so input that came in while drawing is stamped now
    // rather than at the next pump.
    TakeEvents();
}

} // namespace Engine
