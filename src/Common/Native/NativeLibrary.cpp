// Finding and opening native libraries, and reading their symbols.
#include "src/Common/Native/NativeLibrary.h"

#include "engine/content/InstallLayout.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace Common::Native {

// Opens a shared library at the first symbol lookup and keeps its handle for later ones. Symbol()
// asks Handle(), which walks the list from Candidates() in order and stores the first file that
// opens in handle_. The mutex covers only this search.
NativeLibrary::NativeLibrary(std::string name, std::string fileName, std::string buildFolder)
    : name_(std::move(name)), fileName_(std::move(fileName)), buildFolder_(std::move(buildFolder)) {}

std::vector<std::string> NativeLibrary::Candidates(const std::string& fileName,
                                                   const std::string& buildFolder) {
    std::vector<std::string> candidates;
    auto addIn = [&](const std::filesystem::path& folder) {
        // An empty folder joined with fileName would be the bare name, which would reach the
        // loader's own search too early.
        if (!folder.empty()) {
            candidates.push_back((folder / fileName).string());
        }
    };
    if (const auto bin = Engine::InstallLayout::ExecutableFolder(); !bin.empty()) {
        addIn(bin);
        addIn(Engine::InstallLayout::NativeFolderFrom(bin));
        addIn(bin.parent_path() / "lib");
    }
    if (const char* folder = std::getenv("ORVANE_NATIVE_DIR"); folder != nullptr && folder[0] != '\0') {
        addIn(folder);
    }
    addIn(buildFolder);
    candidates.push_back(fileName);
    return candidates;
}

void* NativeLibrary::Handle() {
    // Pairs with the release store below, so once the library is open callers take no lock.
    if (void* handle = handle_.load(std::memory_order_acquire)) {
        return handle;
    }
    std::lock_guard lock(mutex_);
    // Another thread may have opened the library while this one waited for the mutex.
    if (void* handle = handle_.load(std::memory_order_acquire)) {
        return handle;
    }
    std::string errors;
    for (const auto& candidate : Candidates(fileName_, buildFolder_)) {
        // A path is tried only when the file is there; a bare name goes to the loader's search.
        if (candidate.find('/') != std::string::npos && ::access(candidate.c_str(), F_OK) != 0) {
            continue;
        }
        // RTLD_NOW resolves the library's undefined symbols here, so a file with unmet
        // dependencies fails now and the next candidate gets its turn.
        if (void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            handle_.store(handle, std::memory_order_release);
            return handle;
        }
        // Files that are absent were skipped above, so the final message lists only real load
        // attempts.
        if (const char* error = ::dlerror()) {
            errors += "; ";
            errors += error;
        }
    }
    const std::string file = fileName_ == name_ ? std::string() : " (" + fileName_ + ")";
    throw NativeLibraryException("cannot load native library " + name_ + file + errors);
}

void* NativeLibrary::Symbol(const char* symbol) {
    void* handle = Handle();
    ::dlerror();
    void* address = ::dlsym(handle, symbol);
    // A symbol that exists but has a null address counts as missing too.
    if (address == nullptr) {
        throw NativeLibraryException("native library " + name_ + " has no entry point " + symbol);
    }
    return address;
}

} // namespace Common::Native
