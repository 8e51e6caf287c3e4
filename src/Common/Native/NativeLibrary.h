// Common::Native::NativeLibrary: a shared library found by the game's search rules, opened at its first
// use, and the addresses of its symbols.
#pragma once

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace Common::Native {

// A native library that cannot be loaded, or an entry point it does not have.
class NativeLibraryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A shared library opened by file name on first use. The file is looked for next to the running
// executable, in an installed game's library folder (../lib/orvane from its bin/), in ../lib from
// it, in $ORVANE_NATIVE_DIR, in the build tree's library folder (when given), and last through the
// system loader's own search. A failed load is not remembered: the next
// use tries again. Thread-safe.
class NativeLibrary {
public:
    // name is how errors call the library; fileName is the file to open; buildFolder, when not empty,
    // is the build tree's library folder.
    NativeLibrary(std::string name, std::string fileName, std::string buildFolder = {});
    NativeLibrary(const NativeLibrary&) = delete;
    NativeLibrary& operator=(const NativeLibrary&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& FileName() const { return fileName_; }
    // The address of an exported symbol; throws NativeLibraryException naming the library, or the
    // library and the entry point, when either is missing.
    void* Symbol(const char* symbol);

private:
    // The places tried for fileName, in search order; a bare name is left to the system loader.
    static std::vector<std::string> Candidates(const std::string& fileName, const std::string& buildFolder);
    void* Handle();

    std::string name_;
    std::string fileName_;
    std::string buildFolder_;
    std::mutex mutex_;
    std::atomic<void*> handle_{nullptr};
};

} // namespace Common::Native
