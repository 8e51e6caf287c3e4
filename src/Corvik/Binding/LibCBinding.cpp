// The C library bound by name.
#include "src/Corvik/Binding/LibCBinding.h"

#include "src/Corvik/Binding/NativeLibrary.h"

#include <sys/types.h>

namespace Corvik::Binding {

namespace {

// Gives the file name outright, because the default of name plus ".so" would be "libc.so" rather
// than the versioned runtime library.
NativeLibrary& LibC() {
    static NativeLibrary library("libc", "libc.so.6");
    return library;
}

// Constant-initialized with just a function pointer and a name, so calls from other static
// initializers work.
constinit EntryPoint<uid_t()> getuidEntry{&LibC, "getuid"};
constinit EntryPoint<int(const char*, mode_t)> chmodEntry{&LibC, "chmod"};

} // namespace

std::uint32_t LibCBinding::GetUid() {
    return getuidEntry();
}

std::int32_t LibCBinding::Chmod(const std::string& path, std::uint32_t mode) {
    return chmodEntry(path.c_str(), static_cast<mode_t>(mode));
}

} // namespace Corvik::Binding
