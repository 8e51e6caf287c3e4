// Corvik::Binding::NativeLibrary and EntryPoint: native libraries opened and entry points bound at their
// first call.
#pragma once

#include "src/Common/Native/NativeLibrary.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace Corvik::Binding {

// A native library that cannot be loaded, or an entry point it does not have.
class NativeLibraryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A shared library opened by name on first use. The file is looked for next to the running
// executable, then in ../lib from it, then in $ORVANE_NATIVE_DIR, then in the build tree's library
// folder, then by the system's loader path. A failed load is not remembered: the next use tries again.
class NativeLibrary {
public:
    // name without "lib" prefix handling: "libCorvik" opens "libCorvik.so"; fileName, when given,
    // is the file to open instead ("libc.so.6").
    explicit NativeLibrary(std::string name, std::string fileName = {});
    NativeLibrary(const NativeLibrary&) = delete;
    NativeLibrary& operator=(const NativeLibrary&) = delete;

    const std::string& Name() const { return library_.Name(); }
    // The address of an exported symbol; throws NativeLibraryException naming the library or
    // the symbol when either is missing.
    void* Symbol(const char* symbol);

private:
    Common::Native::NativeLibrary library_;
};

template <typename Signature> class EntryPoint;

// One entry point of a native library, looked up at its first call; the address is cached
// atomically, since first calls may race (they find the same address).
template <typename R, typename... Args> class EntryPoint<R(Args...)> {
public:
    constexpr EntryPoint(NativeLibrary& (*library)(), const char* name) : library_(library), name_(name) {}

    R operator()(Args... args) const {
        void* address = address_.load(std::memory_order_acquire);
        if (address == nullptr) {
            address = library_().Symbol(name_);
            address_.store(address, std::memory_order_release);
        }
        return reinterpret_cast<R (*)(Args...)>(address)(args...);
    }
    const char* Name() const { return name_; }
    // True once the address has been looked up.
    bool IsBound() const { return address_.load(std::memory_order_acquire) != nullptr; }

private:
    NativeLibrary& (*library_)();
    const char* name_;
    mutable std::atomic<void*> address_{nullptr};
};

} // namespace Corvik::Binding
