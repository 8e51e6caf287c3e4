// Finding and opening libSonvare.so, and reading its symbols.
#include "src/Sonvare/Binding/NativeLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace Sonvare::Binding {

namespace {

std::vector<std::string> Candidates(const std::string& fileName) {
    std::vector<std::string> candidates;
    auto in = [&](const std::filesystem::path& folder) {
        if (!folder.empty())
            candidates.push_back((folder / fileName).string());
    };
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        in(executable.parent_path());
        in(executable.parent_path().parent_path() / "lib");
    }
    if (const char* folder = std::getenv("ORVANE_NATIVE_DIR"); folder != nullptr && folder[0] != '\0')
        in(folder);
#ifdef ORVANE_SONVARE_BUILD_DIR
    in(ORVANE_SONVARE_BUILD_DIR);
#endif
    candidates.push_back(fileName);
    return candidates;
}

} // namespace

NativeLibrary& SonvareLibrary() {
    static NativeLibrary library("libSonvare.so");
    return library;
}

void* NativeLibrary::Handle() {
    if (void* handle = handle_.load(std::memory_order_acquire))
        return handle;
    std::lock_guard lock(mutex_);
    if (void* handle = handle_.load(std::memory_order_acquire))
        return handle;
    std::string errors;
    for (const auto& candidate : Candidates(fileName_)) {
        // A path is tried only when the file is there; a bare name goes to the loader's search.
        if (candidate.find('/') != std::string::npos && ::access(candidate.c_str(), F_OK) != 0)
            continue;
        if (void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            handle_.store(handle, std::memory_order_release);
            return handle;
        }
        if (const char* error = ::dlerror())
            errors += std::string("; ") + error;
    }
    throw NativeLibraryException("cannot load native library " + fileName_ + errors);
}

void* NativeLibrary::Symbol(const char* name) {
    void* handle = Handle();
    ::dlerror();
    void* address = ::dlsym(handle, name);
    if (address == nullptr)
        throw NativeLibraryException("native library " + fileName_ + " has no entry point " + name);
    return address;
}

} // namespace Sonvare::Binding
