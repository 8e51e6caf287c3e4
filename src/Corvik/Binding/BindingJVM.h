// Corvik::Binding::BindingJVM: the Android-side helpers of libCorvik, which a desktop build does not have.
#pragma once

#include <stdexcept>
#include <string>

namespace Corvik::Binding {

// An operation that only exists on another platform.
class PlatformNotSupportedException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Calls into the Android classes "com.tavimoth.corvik.Corvang" and "com.tavimoth.corvik.PathUtil".
// There is no Java VM on desktop Linux: both throw PlatformNotSupportedException.
struct BindingJVM {
    static std::string GetLocale();
    static std::string GetFileDir();
};

} // namespace Corvik::Binding
