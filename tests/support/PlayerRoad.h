// TestSupport::PlayerRoad: the real orvane program in a window on a private X server, played the
// way a player plays it. The road starts its own Xvfb display (no window manager), runs the game
// with private XDG folders and the dummy audio driver, presses keys and clicks through XTest,
// and reads the game through what a player sees (screenshots of the root window) and what it
// prints (its log). Nothing here calls into the game's objects.
//
// Every process a road starts is ended with the road (even when the test failed half-way), and
// dies with the test process.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

class XTestPresser;

struct Rgb {
    std::uint8_t R = 0, G = 0, B = 0;
    // The largest channel difference to another colour.
    int Distance(Rgb other) const;
    // The mean of the channels (0 black … 255 white).
    int Brightness() const { return (R + G + B) / 3; }
};

struct Area {
    int X = 0, Y = 0, W = 0, H = 0;
};

// One picture of the screen, or of a part of it; it is read in screen coordinates either way (a
// pixel outside the part reads black).
class Shot {
public:
    Shot() = default;
    Shot(int width, int height, std::vector<std::uint8_t> rgb) : width_(width), height_(height), rgb_(std::move(rgb)) {}
    Shot(Area part, std::vector<std::uint8_t> rgb)
        : x_(part.X), y_(part.Y), width_(part.W), height_(part.H), rgb_(std::move(rgb)) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return rgb_.empty(); }
    Rgb At(int x, int y) const;
    // The share (0…1) of the pixels of an area that satisfy a test.
    double Share(Area area, const std::function<bool(Rgb)>& test) const;
    // The share of an area's pixels within tolerance of a colour.
    double ShareNear(Area area, Rgb colour, int tolerance = 24) const;
    // The share of an area's pixels brighter than a level (text, lit buttons).
    double ShareBrighterThan(Area area, int level) const;
    // The mean colour of an area.
    Rgb Mean(Area area) const;
    // Whether nearly the whole screen is one flat colour (a blank or frozen loading screen).
    bool MostlyFlat(int tolerance = 12, double share = 0.98) const;
    // Writes the picture as a PNG; false when the file could not be written.
    bool SavePng(const std::filesystem::path& file) const;

private:
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    std::vector<std::uint8_t> rgb_;
};

// A started orvane process: its log (stdout and stderr together) and its end.
class GameProcess {
public:
    GameProcess(pid_t pid, std::filesystem::path log) : pid_(pid), log_(std::move(log)) {}
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t Pid() const { return pid_; }
    const std::filesystem::path& LogFile() const { return log_; }
    // The whole log so far.
    std::string Log() const;
    // Waits for a line containing text that comes after the previous wait's match (so a road's
    // waits follow one another in the log); true when it came in time. The process ending first
    // fails the wait at once.
    bool WaitForLog(const std::string& text, std::chrono::milliseconds timeout);
    // Whether text is anywhere in the log (no waiting, no cursor).
    bool LogHas(const std::string& text) const;
    // Waits for the process to end: its exit code, or -signal when a signal ended it; nullopt when
    // it still runs after the timeout.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);
    bool Running();
    // Ends the process and what it started (SIGTERM, then SIGKILL).
    void Kill();

private:
    bool Reap(bool block);
    pid_t pid_;
    std::filesystem::path log_;
    std::size_t cursor_ = 0;
    std::optional<int> exit_;
};

class PlayerRoad {
public:
    static constexpr int ScreenWidth = 1280;
    static constexpr int ScreenHeight = 720;

    // A road named after the test; its screenshots and logs go to
    // <test output>/road-shots/<name>/. Starts the X server (the test is skipped when Xvfb or
    // XTest is missing, or the game is not built).
    explicit PlayerRoad(const std::string& name);
    ~PlayerRoad();
    PlayerRoad(const PlayerRoad&) = delete;
    PlayerRoad& operator=(const PlayerRoad&) = delete;

    // False (with the reason in SkipReason) when the road cannot run on this machine.
    bool Ready() const { return ready_; }
    const std::string& SkipReason() const { return skip_; }

    // The private home of the game: XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
    // XDG_RUNTIME_DIR are folders below it, made before the first start.
    const std::filesystem::path& Home() const { return home_; }
    std::filesystem::path ConfigHome() const { return home_ / "config"; }
    std::filesystem::path DataHome() const { return home_ / "data"; }
    std::filesystem::path ConfigFile() const { return ConfigHome() / "orvane" / "config.toml"; }
    const std::filesystem::path& ShotFolder() const { return shots_; }
    // For a failed road: a screenshot "at-failure" and the last lines of each game log on stderr.
    void ReportFailure();
    // Environment variables for the next starts (an empty value removes the variable).
    void SetEnv(const std::string& name, const std::string& value) { env_[name] = value; }

    // Starts `orvane args…`; the process stays the road's until the road ends.
    GameProcess& Start(const std::vector<std::string>& args = {});
    // The last started process.
    GameProcess& Game();

    // Input through the X server, as a player's keyboard and mouse.
    void Key(unsigned long keysym);
    void KeyDown(unsigned long keysym);
    void KeyUp(unsigned long keysym);
    void Click(int x, int y);
    // Clicks at (x, y) until the game logs text (each click waits up to `every` for it); false when
    // the timeout passes first.
    bool ClickUntilLog(int x, int y, const std::string& text, std::chrono::milliseconds timeout,
                       std::chrono::milliseconds every = std::chrono::milliseconds(1200));
    // The same, reading the log of a given process of the road (not the last started one).
    bool ClickUntilLog(GameProcess& game, int x, int y, const std::string& text, std::chrono::milliseconds timeout,
                       std::chrono::milliseconds every = std::chrono::milliseconds(1200));
    void MovePointer(int x, int y);
    // Gives the keyboard focus to the game's window, or takes it away to a window of the road's
    // own (as a player switching to another program).
    bool FocusGame();
    void FocusAway();

    // The screen now; Screenshot also writes it as NN-name.png.
    Shot Grab();
    // A part of the screen now: far quicker than the whole, for loops that must keep up with a play.
    Shot Grab(Area part);
    Shot Screenshot(const std::string& name);
    // Grabs the screen until a test holds for it, or the timeout; the last picture is written as
    // NN-name.png either way. True when the test held.
    bool WaitForScreen(const std::string& name, const std::function<bool(const Shot&)>& test,
                       std::chrono::milliseconds timeout, Shot* last = nullptr);
    // Waits until the game's window is mapped on the screen.
    bool WaitForWindow(std::chrono::milliseconds timeout);

    // Ends every process the road started (the game, then the X server).
    void EndAll();

private:
    bool StartServer();
    std::vector<std::string> Environment() const;
    unsigned long FindGameWindow();

    bool ready_ = false;
    std::string skip_;
    std::string name_;
    std::filesystem::path home_;
    std::filesystem::path shots_;
    std::map<std::string, std::string> env_;
    pid_t server_ = -1;
    std::string display_;
    void* xdisplay_ = nullptr;
    unsigned long awayWindow_ = 0;
    std::unique_ptr<XTestPresser> presser_;
    std::vector<std::unique_ptr<GameProcess>> games_;
    int shotCount_ = 0;
};

// A message box's button: the box's accent blue, in rows that are a button's (the title's
// underline is one long row of it). None when no box shows.
std::optional<Area> FindBoxButton(const Shot& s);

} // namespace TestSupport
