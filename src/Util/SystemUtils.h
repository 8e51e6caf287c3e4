// Util::NetworkUtils, DirectoryUtil, ExceptionUtil, StopWatchUtil and ListExtension: small
// services without game rules and without shared state; any thread.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace Util {

struct NetworkUtils {
    // A TCP port on 127.0.0.1 that was free a moment ago: bound to port 0, read, released. Another
    // program may take it before the caller binds it. Throws std::system_error when no socket can
    // be bound.
    static std::int32_t GetAvailablePort();
};

struct DirectoryUtil {
    // Creates path with any missing parents when it does not exist.
    static void MkdirP(const std::filesystem::path& path);
    // Deletes the directory with everything in it (nothing when it does not exist).
    static void RmR(const std::filesystem::path& path);
};

struct ExceptionUtil {
    // The message, a line break, then for each nested exception (std::nested_exception) in
    // turn " --->", a line break and its message; empty for no exception.
    static std::string DumpAllMessages(const std::exception_ptr& e);
    static std::string DumpAllMessages(const std::exception& e);
};

struct StopWatchUtil {
    // The elapsed time in milliseconds with two decimals in the current culture ("12.35").
    static std::string ElapsedMillionSecondsEx(std::chrono::steady_clock::duration elapsed);
};

struct ListExtension {
    // A sorted copy of list (unstable order among equal elements); list itself is unchanged.
    template <typename T, typename Compare>
    static std::vector<T> Sorted(const std::vector<T>& list, Compare compare) {
        std::vector<T> copy = list;
        std::sort(copy.begin(), copy.end(), compare);
        return copy;
    }
};

} // namespace Util
