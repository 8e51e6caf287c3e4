// Sonvare::Binding::NativeLibrary and EntryPoint: libSonvare opened, and its entry points bound, at first
// call.
#pragma once

#include "src/Common/Native/NativeLibrary.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace Sonvare::Binding {

// libSonvare.so cannot be loaded, or lacks an entry point.
class NativeLibraryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A shared library opened by file name at its first use. It is looked for next to the running
// executable, in ../lib from it, in $ORVANE_NATIVE_DIR, in the build tree's library folder, and last
// through the system loader's own search. A failed load is not remembered: the next use tries again.
class NativeLibrary {
public:
    explicit NativeLibrary(std::string fileName);
    NativeLibrary(const NativeLibrary&) = delete;
    NativeLibrary& operator=(const NativeLibrary&) = delete;

    const std::string& FileName() const { return library_.FileName(); }
    // The address of an exported symbol; raises NativeLibraryException naming what is missing.
    void* Symbol(const char* name);

private:
    Common::Native::NativeLibrary library_;
};

// libSonvare.so.
NativeLibrary& SonvareLibrary();

template <typename Signature> class EntryPoint;

// One libSonvare entry point, looked up by name at its first call. First calls may race: each finds
// the same address, which is kept atomically.
template <typename R, typename... Args> class EntryPoint<R(Args...)> {
public:
    constexpr explicit EntryPoint(const char* name) : name_(name) {}

    R operator()(Args... args) const {
        void* address = address_.load(std::memory_order_acquire);
        if (address == nullptr) {
            address = SonvareLibrary().Symbol(name_);
            address_.store(address, std::memory_order_release);
        }
        return reinterpret_cast<R (*)(Args...)>(address)(args...);
    }
    const char* Name() const { return name_; }

private:
    const char* name_;
    mutable std::atomic<void*> address_{nullptr};
};

} // namespace Sonvare::Binding
