// The player-road harness: a private X server, the real game, XTest input and screenshots.
#include "tests/support/PlayerRoad.h"

#include "tests/support/XTestPresser.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

#ifndef ORVANE_BINARY
#error "the road tests need ORVANE_BINARY, the path of the built orvane"
#endif

namespace TestSupport {

namespace {

// The game makes and destroys windows while the road lists them: a window gone between the listing
// and the question about it is skipped, not a reason to end the road (Xlib's own handler exits).
int SkipGoneWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch)
        return 0;
    // Other X errors are printed for the log and the road still goes on: Xlib ignores the value a
    // handler returns, and returning at all is what keeps the process alive.
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error %d (%s) of request %d\n", error->error_code, text, error->request_code);
    return 0;
}

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long a key or button stays down: long enough for a frame of the game to see it down.
constexpr auto PressHold = 60ms;
// The base step of the waits: windows and logs are looked at every 40 ms, process exits at half of
// it (20 ms), screens at double (80 ms) as a grab costs more.
constexpr auto Poll = 40ms;

extern "C" char** environ;

// Starts a program in a process group of its own that dies with this process; its stdout and
// stderr go to logFd (kept when -1). Returns the child's id, or -1.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int logFd,
            const std::filesystem::path& folder, int keepFd = -1) {
    // Everything that allocates is prepared before the fork. In the child another thread's lock on
    // the heap would stay held for good, so building these lists there could hang it. The pointers
    // lead into argv and env, which the child has as its own copy until exec replaces it. Both
    // lists end with a null pointer, as execve demands.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> vars;
    for (const auto& v : env)
        vars.push_back(const_cast<char*>(v.c_str()));
    vars.push_back(nullptr);
    const std::string dir = folder.string();
    // Remembered before the fork so that the child can tell whether its parent is still the same
    // one.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // The child: only async-signal-safe calls from here to exec.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers a parent that dies after prctl. One that died between fork and prctl
    // sends nothing, but the child then has a new parent, so it notices here and leaves.
    if (::getppid() != parent)
        ::_exit(127);
    // dup2 gives copies without close-on-exec, so a log opened with O_CLOEXEC still reaches the
    // program as its stdout and stderr.
    if (logFd >= 0) {
        ::dup2(logFd, 1);
        ::dup2(logFd, 2);
    }
    int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0)
        ::dup2(devnull, 0);
    // The child inherits the test's open files, such as its X connection. They are closed here,
    // the original logFd among them since 1 and 2 already hold copies. keepFd is spared so that
    // the program can be handed one descriptor by number, as Xvfb is for -displayfd.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            ::close(fd);
    // An empty folder keeps the current one. A failed chdir or exec shows up to the parent as exit
    // code 127, not as a failed Spawn.
    if (!dir.empty() && ::chdir(dir.c_str()) != 0)
        ::_exit(127);
    ::execve(args[0], args.data(), vars.data());
    ::_exit(127);
}

// Ends a process group: SIGTERM, then SIGKILL when it lingers; reaps the leader.
void EndGroup(pid_t pid, std::optional<int>& exit) {
    // The guard matters beyond saving work: kill with pid -1 would signal every process the user
    // may signal, and 0 the test's own group. Once exit is set the pid has been reaped and may
    // belong to another process. Below, the leader is signalled by its own id as well, because it
    // makes its group itself after the fork and may not have done so yet.
    if (pid <= 0 || exit)
        return;
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    const auto deadline = Clock::now() + 3s;
    int status = 0;
    while (Clock::now() < deadline) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // A normal end is stored as its exit code, an end by signal as the negative signal
            // number: exit(3) gives 3, SIGTERM gives -15.
            exit = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            ::kill(-pid, SIGKILL); // whatever it started goes too
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    // This wait blocks, which is fine after SIGKILL as a process cannot catch or ignore it.
    // Without the wait the child would stay a zombie.
    if (::waitpid(pid, &status, 0) == pid)
        exit = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

bool Executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

// Looks through the folders of PATH in order and returns the first executable match, or an empty
// string when there is none. An unset PATH falls back to the two usual folders.
std::string FindInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + name;
        if (Executable(candidate))
            return candidate;
    }
    return {};
}

// Turns a free-form name into a single file name, so that a slash cannot lead into another folder:
// "main menu/1" becomes "main_menu_1". The cast is needed because isalnum is undefined for
// negative char values.
std::string SafeName(std::string name) {
    for (char& c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            c = '_';
    return name;
}

} // namespace

// ---- pictures ----

int Rgb::Distance(Rgb other) const {
    // The largest difference of the three channels, not their sum: (10, 20, 30) and (15, 18, 42)
    // differ by 5, 2 and 12, so the distance is 12.
    return std::max({std::abs(R - other.R), std::abs(G - other.G), std::abs(B - other.B)});
}

// Takes screen coordinates, also for a shot of a part of the screen: the part's corner is
// subtracted first. A point outside the shot gives a default Rgb instead of failing.
Rgb Shot::At(int x, int y) const {
    x -= x_;
    y -= y_;
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    // Rows run from the top without padding, three bytes a pixel: in a shot 100 wide, the local
    // point (2, 1) starts at byte (1 * 100 + 2) * 3 = 306.
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

// Clips the area to the shot and returns the matching fraction of what is left, so parts outside
// do not lower the share. With a shot from x 0, an area with X -10 and W 30 is read from 0 up to
// 20. When nothing is left the result is 0, not a division by zero.
double Shot::Share(Area area, const std::function<bool(Rgb)>& test) const {
    const int x0 = std::clamp(area.X, x_, x_ + width_), y0 = std::clamp(area.Y, y_, y_ + height_);
    const int x1 = std::clamp(area.X + area.W, x_, x_ + width_), y1 = std::clamp(area.Y + area.H, y_, y_ + height_);
    long total = 0, hits = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            ++total;
            hits += test(At(x, y)) ? 1 : 0;
        }
    return total ? static_cast<double>(hits) / static_cast<double>(total) : 0.0;
}

// The tolerance is inclusive, while the level in ShareBrighterThan is not: a pixel exactly at the
// level does not count there.
double Shot::ShareNear(Area area, Rgb colour, int tolerance) const {
    return Share(area, [&](Rgb c) { return c.Distance(colour) <= tolerance; });
}

double Shot::ShareBrighterThan(Area area, int level) const {
    return Share(area, [&](Rgb c) { return c.Brightness() > level; });
}

// Borrows Share as a walk over the clipped pixels and ignores the fraction it returns. The
// division drops the remainder, so 10 and 15 average to 12. An area outside the shot gives a
// default Rgb.
Rgb Shot::Mean(Area area) const {
    long r = 0, g = 0, b = 0, n = 0;
    Share(area, [&](Rgb c) {
        r += c.R;
        g += c.G;
        b += c.B;
        ++n;
        return true;
    });
    if (!n)
        return {};
    return {static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n), static_cast<std::uint8_t>(b / n)};
}

// Finds the dominant colour from every 8th pixel of every 8th row, then checks at full resolution
// how much of the shot lies near it. An empty shot counts as flat, which also keeps the sample
// below from being empty.
bool Shot::MostlyFlat(int tolerance, double share) const {
    if (Empty())
        return true;
    // The most common colour of a coarse sample stands for the screen's.
    std::map<std::uint32_t, int> counts;
    for (int y = 0; y < height_; y += 8)
        for (int x = 0; x < width_; x += 8) {
            const Rgb c = At(x_ + x, y_ + y);
            // Each channel keeps its upper four bits, so slightly different shades fall into one
            // bucket: (84, 158, 245) gives 5, 9 and 15, the key 0x59f.
            ++counts[(c.R >> 4) << 8 | (c.G >> 4) << 4 | (c.B >> 4)];
        }
    const auto top = std::max_element(counts.begin(), counts.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; });
    // The bucket is turned back into the colour at its middle: key 0x59f becomes (88, 152, 248). A
    // real colour can lie up to 8 away from that middle, so a tolerance below 8 may miss even a
    // screen of one colour.
    const Rgb colour{static_cast<std::uint8_t>(((top->first >> 8) & 15) * 16 + 8),
                     static_cast<std::uint8_t>(((top->first >> 4) & 15) * 16 + 8),
                     static_cast<std::uint8_t>((top->first & 15) * 16 + 8)};
    return ShareNear({x_, y_, width_, height_}, colour, tolerance) >= share;
}

bool Shot::SavePng(const std::filesystem::path& file) const {
    if (Empty())
        return false;
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // libpng reports an error by jumping back to this setjmp with a value other than 0. The block
    // is then skipped with ok still false, and the cleanup below runs either way.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        // A low zlib level: larger files in exchange for quicker saving.
        png_set_compression_level(png, 3);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height_; ++y)
            png_write_row(png, const_cast<png_bytep>(rgb_.data() + static_cast<std::size_t>(y) * width_ * 3));
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose stands first so that the file is closed even after a failed write. It also flushes
    // the last buffered bytes, so a full disk may show up here.
    return std::fclose(out) == 0 && ok;
}

// ---- processes ----

GameProcess::~GameProcess() { Kill(); }

std::string GameProcess::Log() const {
    std::ifstream in(log_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool GameProcess::LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }

// Searches from just behind the previous match, so waiting twice for the same text needs two
// occurrences. In "ready\nready\n" the first call moves cursor_ to 5 and the second finds the one
// at 6. A wait that fails leaves cursor_ where it was. The log is read before the deadline is
// checked, so even a timeout of 0 looks once.
bool GameProcess::WaitForLog(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const std::string log = Log();
        const std::size_t at = log.find(text, std::min(cursor_, log.size()));
        if (at != std::string::npos) {
            cursor_ = at + text.size();
            return true;
        }
        // An ended game writes no more, so the wait stops here without using up its timeout. The
        // log is read again because lines may have been added between the read above and the end.
        if (!Running()) {
            // The last lines may have come with the end.
            const std::string last = Log();
            const std::size_t found = last.find(text, std::min(cursor_, last.size()));
            if (found != std::string::npos) {
                cursor_ = found + text.size();
                return true;
            }
            return false;
        }
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(Poll);
    }
}

// Collects the exit status once and keeps it in exit_, since a second waitpid for a reaped child
// would fail. Without block it returns false at once while the game runs. The status is coded as
// in EndGroup, with signals negative.
bool GameProcess::Reap(bool block) {
    if (exit_)
        return true;
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (done != pid_)
        return false;
    exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    ::kill(-pid_, SIGKILL); // what it left behind goes with it
    return true;
}

bool GameProcess::Running() { return !Reap(false); }

// Waits without ending the game: on a timeout the result is empty and the process runs on. A game
// that has already ended gives its code at once.
std::optional<int> GameProcess::WaitExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!Reap(false)) {
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(Poll / 2);
    }
    return exit_;
}

// May be called again, as EndAll and the destructor both do: with exit_ set, EndGroup returns
// before sending a signal.
void GameProcess::Kill() { EndGroup(pid_, exit_); }

// ---- the road ----

PlayerRoad::PlayerRoad(const std::string& name) : name_(SafeName(name)) {
    // Each step that fails leaves its reason in skip_ and ready_ false, and the destructor clears
    // up whatever had been made by then.
    if (!Executable(ORVANE_BINARY)) {
        skip_ = std::string("the game is not built: ") + ORVANE_BINARY;
        return;
    }
    shots_ = std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "road-shots" / name_;
    std::error_code ignored;
    // Clears the pictures and logs of an earlier run. Two roads of the same name would share this
    // folder, and the later one would empty it.
    std::filesystem::remove_all(shots_, ignored);
    std::filesystem::create_directories(shots_);
    // mkdtemp replaces the six X in place, so it needs a writable string, which afterwards holds
    // the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / ("orvane-road-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        skip_ = "no temporary folder";
        return;
    }
    home_ = pattern;
    // Open to the owner alone, as the XDG rules require of the runtime folder.
    for (const char* sub : {"config", "data", "cache", "runtime"}) {
        std::filesystem::create_directories(home_ / sub);
        std::filesystem::permissions(home_ / sub, std::filesystem::perms::owner_all);
    }
    if (!StartServer())
        return;
    ready_ = true;
}

PlayerRoad::~PlayerRoad() {
    // The processes end before their home is removed, or they could still write into it. The shots
    // lie outside home_ and stay for reading after the test.
    EndAll();
    if (!home_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
}

// Lets Xvfb choose a free display number and report it through a pipe, so that roads running side
// by side do not clash. A failure after the spawn leaves the server to the destructor.
bool PlayerRoad::StartServer() {
    const std::string xvfb = FindInPath("Xvfb");
    if (xvfb.empty()) {
        skip_ = "Xvfb is not installed";
        return false;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        skip_ = "no pipe";
        return false;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    const std::string screen = std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24";
    const int serverLog = ::open((shots_ / "xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The write end of the pipe passes to the server as keepFd, and -noreset keeps the server from
    // resetting when its last client leaves. The parent closes its own copy right after: while
    // that was open, the read below would not see end of file if Xvfb died, and would wait out the
    // deadline.
    server_ = Spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp",
                     "-noreset", "+extension", "GLX"},
                    env, serverLog, {}, fds[1]);
    ::close(fds[1]);
    if (serverLog >= 0)
        ::close(serverLog);
    std::string number;
    const auto deadline = Clock::now() + 15s;
    while (Clock::now() < deadline) {
        // Short polls keep the deadline in force while the server is silent. The number is read
        // byte by byte up to the newline, so "7\n" leads to the display ":7"; end of file means
        // the server has gone.
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        if (::read(fds[0], &c, 1) != 1)
            break;
        if (c == '\n')
            break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        skip_ = "Xvfb did not start (see " + (shots_ / "xvfb.log").string() + ")";
        return false;
    }
    display_ = ":" + number;
    xdisplay_ = XOpenDisplay(display_.c_str());
    // The handler holds for the whole process, not just for this display.
    XSetErrorHandler(SkipGoneWindows);
    presser_ = XTestPresser::Open(display_.c_str());
    if (!xdisplay_ || !presser_) {
        skip_ = "the X server " + display_ + " has no XTest";
        return false;
    }
    return true;
}

// Later steps win over earlier ones: the inherited variables, the removals, the road's own values,
// and last the test's env_.
std::vector<std::string> PlayerRoad::Environment() const {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::size_t eq = entry.find('=');
        // Splits at the first equals sign, as a value may contain more: "A=b=c" is A with the
        // value "b=c".
        if (eq != std::string::npos)
            vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // Nothing of the machine's session reaches the game.
    for (const char* name : {"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY", "ORVANE_LOG",
                             "ORVANE_CONTENT_DIR", "ORVANE_NATIVE_DIR", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        vars.erase(name);
    vars["DISPLAY"] = display_;
    vars["HOME"] = home_.string();
    vars["XDG_CONFIG_HOME"] = ConfigHome().string();
    vars["XDG_DATA_HOME"] = DataHome().string();
    vars["XDG_CACHE_HOME"] = (home_ / "cache").string();
    vars["XDG_RUNTIME_DIR"] = (home_ / "runtime").string();
    vars["SDL_AUDIODRIVER"] = "dummy";
    // Takes effect because LC_ALL and LC_MESSAGES were removed above; they would override LANG.
    vars["LANG"] = "C.UTF-8";
    // An empty value removes the variable instead of setting it to an empty string.
    for (const auto& [name, value] : env_) {
        if (value.empty())
            vars.erase(name);
        else
            vars[name] = value;
    }
    std::vector<std::string> env;
    for (const auto& [name, value] : vars)
        env.push_back(name + "=" + value);
    return env;
}

// The logs are numbered from 1 in starting order, and ReportFailure relies on there being no gap.
// The returned reference stays valid after further starts, because games_ holds pointers and
// growing it does not move the games.
GameProcess& PlayerRoad::Start(const std::vector<std::string>& args) {
    const std::filesystem::path log = shots_ / ("game-" + std::to_string(games_.size() + 1) + ".log");
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<std::string> argv{ORVANE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = Spawn(argv, Environment(), fd, home_);
    if (fd >= 0)
        ::close(fd);
    games_.push_back(std::make_unique<GameProcess>(pid, log));
    return *games_.back();
}

// The game started last; needs an earlier Start, as back() on an empty list is undefined.
GameProcess& PlayerRoad::Game() { return *games_.back(); }

void PlayerRoad::KeyDown(unsigned long keysym) { presser_->KeySym(keysym, true); }
void PlayerRoad::KeyUp(unsigned long keysym) { presser_->KeySym(keysym, false); }

void PlayerRoad::Key(unsigned long keysym) {
    KeyDown(keysym);
    std::this_thread::sleep_for(PressHold);
    KeyUp(keysym);
    std::this_thread::sleep_for(PressHold);
}

void PlayerRoad::MovePointer(int x, int y) { presser_->MovePointer(x, y); }

// The pause after the move gives the game a frame with the pointer in place before the button goes
// down. One click takes about 180 ms.
void PlayerRoad::Click(int x, int y) {
    presser_->MovePointer(x, y);
    std::this_thread::sleep_for(PressHold);
    presser_->Button(1, true);
    std::this_thread::sleep_for(PressHold);
    presser_->Button(1, false);
    std::this_thread::sleep_for(PressHold);
}

bool PlayerRoad::ClickUntilLog(int x, int y, const std::string& text, std::chrono::milliseconds timeout,
                               std::chrono::milliseconds every) {
    return ClickUntilLog(Game(), x, y, text, timeout, every);
}

bool PlayerRoad::ClickUntilLog(GameProcess& game, int x, int y, const std::string& text,
                               std::chrono::milliseconds timeout, std::chrono::milliseconds every) {
    // A click can come before the game is ready for it, so it is repeated until the log answers.
    // Several clicks may therefore land, and the spot should be one where that does no harm. The
    // deadline is checked between rounds, so the call can overrun by one click and one wait of
    // every.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        Click(x, y);
        if (game.WaitForLog(text, every))
            return true;
    }
    return false;
}

unsigned long PlayerRoad::FindGameWindow() {
    auto* display = static_cast<Display*>(xdisplay_);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    // XQueryTree lists children from the bottom of the stack to the top, so counting down finds
    // the topmost match first. The loop's form lets an unsigned index stop at 0 without wrapping.
    for (unsigned i = count; i-- > 0;) {
        // The road's own window for FocusAway is not the game's.
        if (children[i] == awayWindow_)
            continue;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes))
            continue;
        // The size limit passes over small helper windows, and the map state those not shown.
        if (attributes.map_state == IsViewable && attributes.width >= 200 && attributes.height >= 200) {
            found = children[i];
            break;
        }
    }
    if (children)
        XFree(children);
    return found;
}

bool PlayerRoad::WaitForWindow(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (FindGameWindow() != 0)
            return true;
        std::this_thread::sleep_for(Poll);
    }
    return false;
}

bool PlayerRoad::FocusGame() {
    auto* display = static_cast<Display*>(xdisplay_);
    const unsigned long window = FindGameWindow();
    if (!window)
        return false;
    // The road starts no window manager, so the focus is set directly. XSync waits until the
    // server has handled the request, so keys sent afterwards go to the new window.
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    return true;
}

void PlayerRoad::FocusAway() {
    auto* display = static_cast<Display*>(xdisplay_);
    // The window is made once and reused until EndAll. It covers one pixel in the bottom right
    // corner, to hide next to nothing of the game, and must be mapped first because X refuses the
    // focus to a window that is not viewable.
    if (!awayWindow_) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        awayWindow_ = XCreateWindow(display, DefaultRootWindow(display), ScreenWidth - 1, ScreenHeight - 1, 1, 1,
                                    0, CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
        XMapRaised(display, awayWindow_);
        XSync(display, False);
    }
    XSetInputFocus(display, awayWindow_, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

Shot PlayerRoad::Grab() { return Grab(Area{0, 0, ScreenWidth, ScreenHeight}); }

Shot PlayerRoad::Grab(Area part) {
    auto* display = static_cast<Display*>(xdisplay_);
    // The corner is clamped before the size, as the size is limited to the room left: 50 wide at
    // 10 before the right edge becomes 10. XGetImage would fail on an area reaching beyond the
    // screen.
    part.X = std::clamp(part.X, 0, ScreenWidth);
    part.Y = std::clamp(part.Y, 0, ScreenHeight);
    part.W = std::clamp(part.W, 0, ScreenWidth - part.X);
    part.H = std::clamp(part.H, 0, ScreenHeight - part.Y);
    if (!display || part.W == 0 || part.H == 0)
        return {};
    const Window root = DefaultRootWindow(display);
    XImage* image = XGetImage(display, root, part.X, part.Y, static_cast<unsigned>(part.W),
                              static_cast<unsigned>(part.H), AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(part.W) * part.H * 3);
    // In the common layout the bytes of a pixel lie as blue, green, red and one unused, and can be
    // copied straight from memory. Other layouts go through XGetPixel, a slower call per pixel.
    const bool fast = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000 &&
                      image->green_mask == 0xff00 && image->blue_mask == 0xff;
    for (int y = 0; y < part.H; ++y) {
        // Rows are stepped by bytes_per_line, as the server may pad them.
        const auto* row = reinterpret_cast<const std::uint8_t*>(image->data) + static_cast<std::size_t>(y) * image->bytes_per_line;
        for (int x = 0; x < part.W; ++x) {
            std::uint8_t* out = rgb.data() + (static_cast<std::size_t>(y) * part.W + x) * 3;
            if (fast) {
                out[0] = row[x * 4 + 2];
                out[1] = row[x * 4 + 1];
                out[2] = row[x * 4];
            } else {
                const unsigned long pixel = XGetPixel(image, x, y);
                out[0] = static_cast<std::uint8_t>((pixel & image->red_mask) >> 16);
                out[1] = static_cast<std::uint8_t>((pixel & image->green_mask) >> 8);
                out[2] = static_cast<std::uint8_t>(pixel & image->blue_mask);
            }
        }
    }
    XDestroyImage(image);
    // The shot keeps the clamped part, so that its pixels can be asked for in screen coordinates.
    return Shot(part, std::move(rgb));
}

Shot PlayerRoad::Screenshot(const std::string& name) {
    Shot shot = Grab();
    char prefix[16];
    // The counter is shared with WaitForScreen, so the files sort in the order they were taken,
    // such as "03-main_menu.png".
    std::snprintf(prefix, sizeof prefix, "%02d-", ++shotCount_);
    shot.SavePng(shots_ / (prefix + SafeName(name) + ".png"));
    return shot;
}

bool PlayerRoad::WaitForScreen(const std::string& name, const std::function<bool(const Shot&)>& test,
                               std::chrono::milliseconds timeout, Shot* last) {
    const auto deadline = Clock::now() + timeout;
    Shot shot;
    bool held = false;
    // Grabs and tests before looking at the deadline, so the screen is tried at least once even
    // with a timeout of 0.
    for (;;) {
        shot = Grab();
        if (!shot.Empty() && test(shot)) {
            held = true;
            break;
        }
        if (Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(Poll * 2);
    }
    // The last picture is saved whether the test held or not, so a timed-out wait leaves behind
    // what the screen showed.
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d-", ++shotCount_);
    shot.SavePng(shots_ / (prefix + SafeName(name) + ".png"));
    if (last)
        *last = std::move(shot);
    return held;
}

void PlayerRoad::EndAll() {
    // The order matters: the games go first, then the connections, the server last. Xlib ends the
    // whole process when it finds its connection broken, so the display must be closed while the
    // server still runs. The members are reset on the way, so a second call does nothing more.
    for (auto& game : games_)
        game->Kill();
    presser_.reset();
    if (xdisplay_) {
        auto* display = static_cast<Display*>(xdisplay_);
        if (awayWindow_)
            XDestroyWindow(display, awayWindow_);
        XCloseDisplay(display);
        xdisplay_ = nullptr;
        awayWindow_ = 0;
    }
    std::optional<int> serverExit;
    EndGroup(server_, serverExit);
    server_ = -1;
}

void PlayerRoad::ReportFailure() {
    // Needs the display still open: after EndAll the grab is empty and no picture is written.
    Screenshot("at-failure");
    for (int i = 1;; ++i) {
        const auto log = ShotFolder() / ("game-" + std::to_string(i) + ".log");
        if (!std::filesystem::exists(log))
            break;
        std::ifstream in(log);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Prints the last 4000 bytes at most, so the first line may be cut: a log of 10000 is
        // shown from 6000 on.
        std::cerr << "---- " << log.string() << " (last lines)\n"
                  << all.substr(all.size() > 4000 ? all.size() - 4000 : 0) << "\n";
    }
}

// Looks for rows with a fitting number of blue pixels and returns the box around them. The
// coordinates start at 0, so the shot should begin at the screen's top-left corner.
std::optional<Area> FindBoxButton(const Shot& s) {
    constexpr Rgb BoxButtonBlue{84, 158, 245};
    int x0 = s.Width(), y0 = s.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < s.Height(); ++y) {
        int count = 0, first = -1, last = -1;
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y).Distance(BoxButtonBlue) <= 20) {
                ++count;
                if (first < 0)
                    first = x;
                last = x;
            }
        // Blue pixels are counted across the row without having to touch, so a label inside the
        // button does not break it. Rows with fewer than 40 are taken for stray pixels, and those
        // with more than 400 for something wider than a button.
        if (count < 40 || count > 400)
            continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    // No fitting row, or a span of fewer than 17 rows, is not a button.
    if (x1 < 0 || y1 - y0 < 16)
        return std::nullopt;
    // Both ends are inclusive, hence the + 1: columns 100 to 219 are 120 wide.
    return Area{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

} // namespace TestSupport
