// The dispose-once rule, the disposed error and the type name of disposable objects.
#include "src/Common/Native/DisposableObject.h"

#include "engine/core/Log.h"
#include "src/Common/Native/ObjectDisposedException.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Common::Native {

// Runs an object's release at most once, whether it starts from Dispose() or from a destructor.
// Both paths enter Dispose(bool), where an atomic exchange lets the first caller through.
// Finalize() wraps it to log exceptions, which must not leave a destructor. If a derived
// destructor has already finalised, the call here finds the signal set and returns.
DisposableObject::~DisposableObject() {
    Finalize();
}

void DisposableObject::Dispose(bool disposing) {
    if (disposeSignaled_.exchange(true, std::memory_order_acq_rel))
        return;
    // Set before the hooks run, so ThrowIfDisposed() already throws during the release, and a hook
    // that throws leaves the object disposed.
    SetIsDisposed(true);
    if (!isEnabledDispose_)
        return;
    if (disposing)
        DisposeManaged();
    DisposeUnmanaged();
}

void DisposableObject::Finalize() noexcept {
    try {
        Dispose(false);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    } catch (...) {
        Engine::Log::Exception(std::current_exception());
    }
}

void DisposableObject::DisposeUnmanaged() {
    if (allocatedMemory_ != nullptr) {
        std::free(allocatedMemory_);
        allocatedMemory_ = nullptr;
    }
}

std::size_t DisposableObject::HashCode() const {
    return reinterpret_cast<std::uintptr_t>(this);
}

std::string DisposableObject::FullTypeName() const {
    // typeid on the dereferenced object gives its dynamic type, because the class has virtual
    // functions.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a block from malloc, hence std::free as the deleter; if it fails, the
    // mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

void DisposableObject::ThrowIfDisposed() const {
    if (!IsDisposed())
        return;
    std::string name = FullTypeName();
    std::string message = "Accessing disposed object of type " + name + ". " +
                          fmt::format("Object Hash: {:X}, ", static_cast<std::uint64_t>(HashCode()));
    throw ObjectDisposedException(std::move(name), message);
}

} // namespace Common::Native
