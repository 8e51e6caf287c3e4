// System facts from /etc/os-release, uname, /proc/cpuinfo and sysconf.
#include "engine/platform/SystemInfo.h"

#include <fmt/format.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace Engine {

namespace {

// Collects facts about the machine from system files and kernel calls and serves them as text and
// numbers. The first getter that needs a system fact runs TheFacts(), which gathers them in one
// pass and keeps the result for the rest of the process. The graphics device takes another path:
// it is set from outside and can change, so it lives in its own variable behind a mutex. Summary()
// joins both sources into one line.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The result is a view into the caller's text, so it must be used or copied while that text is
// alive.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The value of a KEY=value line of os-release: quotes removed, backslash escapes undone.
std::string OsReleaseValue(std::string_view value) {
    value = Trim(value);
    // The size check keeps a lone quote character from matching itself as both opening and closing
    // quote.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Skips the backslash and keeps the character after it; a backslash at the very end has
        // nothing to escape and stays.
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

struct Facts {
    std::string os;
    std::string cpu;
    std::string model;
    int cpus = 0;
    int memoryMiB = 0;
};

// The function-local static is initialised once even when several threads make the first call
// together, and is not written afterwards, so readers need no lock.
const Facts& TheFacts() {
    static const Facts facts = [] {
        Facts f;
        std::string distribution = SystemInfo::PrettyNameOfOsRelease(ReadFile("/etc/os-release"));
        // An unreadable file reads as empty text, which yields an empty name and leads to this
        // second location.
        if (distribution.empty())
            distribution = SystemInfo::PrettyNameOfOsRelease(ReadFile("/usr/lib/os-release"));
        utsname u{};
        const bool haveUname = uname(&u) == 0;
        const std::string kernel =
            haveUname ? fmt::format("{} {} {}", u.sysname, u.release, u.machine) : "Linux";
        f.os = distribution.empty() ? kernel : fmt::format("{} ({})", distribution, kernel);
        f.cpu = SystemInfo::ModelNameOfCpuInfo(ReadFile("/proc/cpuinfo"));
        // Some processors list no "model name" line, so the machine type from uname stands in.
        if (f.cpu.empty())
            f.cpu = haveUname ? u.machine : "unknown";
        const std::string vendor(Trim(ReadFile("/sys/devices/virtual/dmi/id/sys_vendor")));
        const std::string product(Trim(ReadFile("/sys/devices/virtual/dmi/id/product_name")));
        f.model = vendor.empty() ? product : product.empty() ? vendor : vendor + " " + product;
        f.cpus = static_cast<int>(std::thread::hardware_concurrency());
        const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
        // sysconf gives -1 on failure, which leaves the size at 0. The product is formed as long
        // long: 4194304 pages of 4096 bytes make 16384 MiB.
        if (pages > 0 && pageSize > 0)
            f.memoryMiB = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
        return f;
    }();
    return facts;
}

std::mutex g_graphicsMutex;
GraphicsDeviceInfo HeadlessGraphics() {
    return {"Null Device", "", ""};
}
GraphicsDeviceInfo g_graphics = HeadlessGraphics();

} // namespace

// Keys may come in either order, so both are gathered before choosing; a repeated key takes its
// last value.
std::string SystemInfo::PrettyNameOfOsRelease(std::string_view text) {
    std::string pretty, name;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        const std::string_view l = Trim(line);
        if (l.starts_with("PRETTY_NAME="))
            pretty = OsReleaseValue(l.substr(12));
        else if (l.starts_with("NAME="))
            name = OsReleaseValue(l.substr(5));
    }
    return pretty.empty() ? name : pretty;
}

std::string SystemInfo::ModelNameOfCpuInfo(std::string_view text) {
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // Splitting at the first colon keeps later colons in the value, and the key must match
        // whole once its padding tabs are trimmed.
        if (Trim(std::string_view(line).substr(0, colon)) == "model name")
            return std::string(Trim(std::string_view(line).substr(colon + 1)));
    }
    return {};
}

const std::string& SystemInfo::OperatingSystem() {
    return TheFacts().os;
}
const std::string& SystemInfo::DeviceModel() {
    return TheFacts().model;
}
const std::string& SystemInfo::ProcessorType() {
    return TheFacts().cpu;
}
int SystemInfo::ProcessorCount() {
    return TheFacts().cpus;
}
int SystemInfo::SystemMemorySize() {
    return TheFacts().memoryMiB;
}

GraphicsDeviceInfo SystemInfo::GraphicsDevice() {
    std::lock_guard lock(g_graphicsMutex);
    return g_graphics;
}

void SystemInfo::SetGraphicsDevice(GraphicsDeviceInfo info) {
    std::lock_guard lock(g_graphicsMutex);
    // An empty Name means that no device is present, and the headless entry replaces all three
    // fields.
    g_graphics = info.Name.empty() ? HeadlessGraphics() : std::move(info);
}

std::string SystemInfo::Summary() {
    // One copy taken under the lock keeps name, vendor and version from the same report.
    const GraphicsDeviceInfo gpu = GraphicsDevice();
    return fmt::format("{}; {} × {}; {} MiB; {}{}{}", OperatingSystem(), ProcessorCount(), ProcessorType(),
                       SystemMemorySize(), gpu.Name, gpu.Vendor.empty() ? "" : " (" + gpu.Vendor + ")",
                       gpu.Version.empty() ? "" : ", " + gpu.Version);
}

} // namespace Engine
