// Native libraries opened on first use and their symbols.
#include "src/Corvik/Binding/NativeLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace Corvik::Binding {

namespace {

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

std::vector<std::string> Candidates(const std::string& fileName) {
    std::vector<std::string> candidates;
    auto addIn = [&](const std::filesystem::path& folder) {
        if (!folder.empty()) {
            candidates.push_back((folder / fileName).string());
        }
    };
    addIn(ExecutableFolder());
    if (const char* dir = std::getenv("ORVANE_NATIVE_DIR"); dir != nullptr && dir[0] != '\0') {
        addIn(dir);
    }
#ifdef ORVANE_NATIVE_BUILD_DIR
    addIn(ORVANE_NATIVE_BUILD_DIR);
#endif
    candidates.push_back(fileName);
    return candidates;
}

} // namespace

NativeLibrary::NativeLibrary(std::string name, std::string fileName)
    : name_(std::move(name)), fileName_(fileName.empty() ? name_ + ".so" : std::move(fileName)) {}

void* NativeLibrary::Handle() {
    if (void* handle = handle_.load(std::memory_order_acquire)) {
        return handle;
    }
    std::lock_guard lock(mutex_);
    if (void* handle = handle_.load(std::memory_order_acquire)) {
        return handle;
    }
    std::string errors;
    for (const auto& candidate : Candidates(fileName_)) {
        // A bare name goes to the loader's search; a path is only tried when the file exists.
        if (candidate.find('/') != std::string::npos && ::access(candidate.c_str(), F_OK) != 0) {
            continue;
        }
        if (void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            handle_.store(handle, std::memory_order_release);
            return handle;
        }
        if (const char* error = ::dlerror()) {
            errors += "; ";
            errors += error;
        }
    }
    throw NativeLibraryException("cannot load native library " + name_ + " (" + fileName_ + ")" + errors);
}

void* NativeLibrary::Symbol(const char* symbol) {
    void* handle = Handle();
    ::dlerror();
    void* address = ::dlsym(handle, symbol);
    if (address == nullptr) {
        throw NativeLibraryException("native library " + name_ + " has no entry point " + symbol);
    }
    return address;
}

} // namespace Corvik::Binding
