// Corvik::Binding::LibCBinding: the C library's getuid and chmod, bound by name like the libCorvik entry
// points.
#pragma once

#include <cstdint>
#include <string>

namespace Corvik::Binding {

// Two C library calls looked up in "libc.so.6" at their first call. The game calls neither.
struct LibCBinding {
    static std::uint32_t GetUid();
    // chmod(path, mode): 0, or -1 with errno set.
    static std::int32_t Chmod(const std::string& path, std::uint32_t mode);
};

} // namespace Corvik::Binding
