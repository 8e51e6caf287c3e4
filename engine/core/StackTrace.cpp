// Stack traces with function names, source files and lines, read from the debug information with libdw.
#include "engine/core/Log.h"

#include <cxxabi.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace Engine {

namespace {

// The separate debug file of a module, looked up on this machine only: in its build-id place under
// /usr/lib/debug, as debug-symbol packages install it. libdw's standard lookup would go on to a
// debuginfod server, starting curl and OpenSSL inside a log call and, where the user has a server
// configured, waiting on the network for every module it cannot find. Modules that carry their own
// debug information (ours) need no separate file.
int FindLocalDebuginfo(Dwfl_Module* module, void**, const char*, Dwarf_Addr, const char*, const char*,
                       GElf_Word, char** debuginfoFileName) {
    const unsigned char* bits = nullptr;
    GElf_Addr vaddr = 0;
    const int length = dwfl_module_build_id(module, &bits, &vaddr);
    if (length < 2)
        return -1;
    std::string path = "/usr/lib/debug/.build-id/";
    for (int i = 0; i < length; ++i) {
        path += fmt::format("{:02x}", bits[i]);
        if (i == 0)
            path += '/';
    }
    path += ".debug";
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
        *debuginfoFileName = strdup(path.c_str());
    return fd;
}

// One libdw session over the modules of this process, made at the first trace and refreshed when a
// frame lies in no known module (a library loaded since).
class Symbolizer {
public:
    ~Symbolizer() {
        if (dwfl_)
            dwfl_end(dwfl_);
    }

    std::string Describe(std::uintptr_t address) {
        std::lock_guard lock(mutex_);
        Dwfl_Module* module = Module(address);
        if (!module && Reload())
            module = Module(address);
        if (!module)
            return fmt::format("0x{:x}", address);
        const char* symbol = dwfl_module_addrname(module, address);
        std::string out = symbol ? Demangle(symbol) : fmt::format("0x{:x}", address);
        int lineNumber = 0;
        if (const char* file = SourceOf(module, address, lineNumber)) {
            out += fmt::format(" at {}:{}", file, lineNumber);
        } else {
            const char* name =
                dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
            if (name)
                out += fmt::format(" in {}", name);
        }
        return out;
    }

private:
    // The source file and line of an address, or null. Without an address-range table (clang
    // leaves it out) the compile units are searched for the one holding the address.
    static const char* SourceOf(Dwfl_Module* module, std::uintptr_t address, int& lineNumber) {
        if (Dwfl_Line* line = dwfl_module_getsrc(module, address))
            return dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr);
        Dwarf_Addr bias = 0;
        for (Dwarf_Die* cu = dwfl_module_nextcu(module, nullptr, &bias); cu;
             cu = dwfl_module_nextcu(module, cu, &bias)) {
            if (dwarf_haspc(cu, address - bias) != 1)
                continue;
            Dwarf_Line* line = dwarf_getsrc_die(cu, address - bias);
            if (!line || dwarf_lineno(line, &lineNumber) != 0)
                return nullptr;
            return dwarf_linesrc(line, nullptr, nullptr);
        }
        return nullptr;
    }

    Dwfl_Module* Module(std::uintptr_t address) {
        if (!dwfl_ && !Reload())
            return nullptr;
        return dwfl_addrmodule(dwfl_, address);
    }

    bool Reload() {
        if (dwfl_)
            dwfl_end(dwfl_);
        static char* debuginfoPath = nullptr;
        static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, FindLocalDebuginfo, nullptr,
                                                 &debuginfoPath};
        dwfl_ = dwfl_begin(&callbacks);
        if (!dwfl_)
            return false;
        if (dwfl_linux_proc_report(dwfl_, getpid()) != 0 || dwfl_report_end(dwfl_, nullptr, nullptr) != 0) {
            dwfl_end(dwfl_);
            dwfl_ = nullptr;
            return false;
        }
        return true;
    }

    static std::string Demangle(const char* symbol) {
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> name(
            abi::__cxa_demangle(symbol, nullptr, nullptr, &status), &std::free);
        return status == 0 && name ? std::string(name.get()) : std::string(symbol);
    }

    std::mutex mutex_;
    Dwfl* dwfl_ = nullptr;
};

Symbolizer& TheSymbolizer() {
    // Never destroyed: traces may be logged while the process exits.
    static Symbolizer* symbolizer = new Symbolizer();
    return *symbolizer;
}

} // namespace

std::string CaptureStackTrace(int skipFrames) {
    void* frames[32];
    const int n = backtrace(frames, 32);
    std::string out;
    for (int i = skipFrames; i < n; ++i) {
        // A return address points after its call: look up the call itself.
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]) - (i > 0 ? 1 : 0);
        out += TheSymbolizer().Describe(address);
        out += '\n';
    }
    return out;
}

} // namespace Engine
