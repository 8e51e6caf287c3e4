// Engine::SystemInfo: what the machine is: operating system, processor, memory and graphics device, as text
// for reports.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The graphics device as its driver names it.
struct GraphicsDeviceInfo {
    std::string Name;    // GL_RENDERER, "Null Device" headless
    std::string Vendor;  // GL_VENDOR
    std::string Version; // GL_VERSION
};

// Facts about the machine for logs and telemetry. The system facts are read once, at the first
// call; the graphics device is reported by the window driver once it has a context. Thread-safe.
class SystemInfo {
public:
    // The distribution and kernel, e.g. "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-13-amd64 x86_64)".
    static const std::string& OperatingSystem();
    // The processor's model name, e.g. "AMD EPYC 7B13"; the machine type when it is not known.
    static const std::string& ProcessorType();
    // Logical processors.
    static int ProcessorCount();
    // The machine's maker and model from the firmware tables (e.g. "LENOVO 20XW"); "" when the
    // system does not tell (containers, virtual machines without them).
    static const std::string& DeviceModel();
    // Physical memory in MiB.
    static int SystemMemorySize();
    static GraphicsDeviceInfo GraphicsDevice();
    // Called by the window driver; a default (headless) info when it stops.
    static void SetGraphicsDevice(GraphicsDeviceInfo info);
    // All of the above on one line.
    static std::string Summary();

    // The readers of the system files, for tests: PRETTY_NAME of an os-release text (else NAME,
    // else ""), and the first "model name" of a /proc/cpuinfo text (else "").
    static std::string PrettyNameOfOsRelease(std::string_view osRelease);
    static std::string ModelNameOfCpuInfo(std::string_view cpuInfo);
};

} // namespace Engine
