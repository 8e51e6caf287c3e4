// Engine::Platform: facts about the machine the game runs on: its folders, browser, clipboard and screen.
#pragma once

#include "engine/core/Math.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

// Raised when a platform fact cannot be found out (no home folder, an unsafe runtime folder).
class PlatformException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where clipboard text comes from and goes to; the window layer installs the desktop's.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    virtual std::string GetText() = 0;
    virtual void SetText(std::string_view text) = 0;
};

// Where screen facts come from; the window layer installs one that asks the display.
class DisplayInfoBackend {
public:
    virtual ~DisplayInfoBackend() = default;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual float Dpi() const = 0;
    virtual double RefreshRate() const = 0;
    // The part of the screen not covered by notches or rounded corners, in pixels from the
    // bottom-left corner.
    virtual Rect SafeArea() const = 0;
};

// Static facts and services of the running platform. Folder functions follow the XDG base
// directory rules: a variable that is unset, empty or not an absolute path is ignored and the
// default under the home folder ($HOME, else the user database) is used. Thread-safe, as long as
// the environment is not changed while they run.
class Platform {
public:
    // "Linux".
    static std::string_view Name();
    static bool IsDesktop();
    static bool IsMobile();

    // $XDG_DATA_HOME/orvane, default ~/.local/share/orvane: saves, preferences, databases.
    static std::filesystem::path DataPath();
    // $XDG_CONFIG_HOME/orvane, default ~/.config/orvane.
    static std::filesystem::path ConfigPath();
    // $XDG_CACHE_HOME/orvane, default ~/.cache/orvane: files that may be deleted at any time.
    static std::filesystem::path CachePath();
    // The three folders above are created with mode 0700 (with missing parents) when first asked
    // for; a folder that cannot be made is logged as an error and its path still returned, so
    // that the write that needs it fails with its own error.

    // The system's temporary folder: $TMPDIR when absolute, else /tmp. Not created.
    static std::filesystem::path TemporaryPath();
    // $XDG_RUNTIME_DIR when set and absolute; else the folder "orvane-<uid>" in TemporaryPath(),
    // created with mode 0700. Throws PlatformException when that folder exists but is not a real
    // folder owned by this user (someone else could read or replace what we put there).
    static std::filesystem::path RuntimePath();
    // The running program's file (/proc/self/exe); empty when it cannot be read.
    static std::filesystem::path ExecutablePath();

    // Opens a web address in the system browser (xdg-open) in the background and returns true
    // when xdg-open was started. The url is passed as one argument, never through a shell, and the
    // process is not waited for and leaves no zombie. Returns false, with a warning, when xdg-open
    // is not on PATH, or when the url is not an http: or https: address with a host (file:,
    // javascript: and every other scheme would let a link open local files or programs) or holds
    // control characters.
    static bool OpenURL(std::string_view url);

    // The clipboard's text; the headless default keeps it in memory.
    static std::string GetClipboardText();
    static void SetClipboardText(std::string_view text);
    // Replaces the clipboard backend; nullptr restores the in-memory default.
    static void SetClipboardBackend(std::shared_ptr<ClipboardBackend> backend);

    // Screen facts of the display the game runs on; the headless default is 1920×1080, 96 dpi,
    // 60 Hz with the whole screen safe.
    static int ScreenWidth();
    static int ScreenHeight();
    static float Dpi();
    static double RefreshRate();
    static Rect SafeArea();
    // Replaces the display info backend; nullptr restores the headless default.
    static void SetDisplayInfoBackend(std::shared_ptr<DisplayInfoBackend> backend);
};

} // namespace Engine
