// Common::Infrastructures::Singleton: the process-wide holder of one lazily created instance.
#pragma once

namespace Common::Infrastructures {

// Base of process-wide services in the form `class X : public Singleton<X>`; X is reached through
// Singleton<X>::Instance(). The base has no data, so deriving from it costs nothing.
//
// The first Instance() call, from any thread, default-constructs the one T; concurrent first calls
// wait for that construction and receive the same object. A constructor that throws passes its
// exception to the caller and nothing is remembered: the next call tries again. The instance lives
// until the process ends and is never destroyed, so services may use each other at exit.
// T needs a default constructor that Singleton<T> can reach (public, or befriend Singleton<T>).
template <typename T> class Singleton {
public:
    Singleton() = default;

    // The one T of the process.
    static T& Instance() {
        static T* const instance = new T();
        return *instance;
    }
};

} // namespace Common::Infrastructures
