// Corvik::FS: directory pickers, the file manager, and the Android files folder.
#pragma once

#include "src/Corvik/Binding/CorvikCTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvik::FS {

// The desktop's directory picker and file manager. The game does not call them.
struct CorvikFS {
    // The chosen folder; empty (and "CorvikOpenDirectory Error: {status}" logged at information
    // level) when the user cancelled or no picker is available.
    static std::string CorvikOpenDirectorySync();
    // The raw status of CorvikFSSelectDirectoryAsync; when it is 0 or more the callback comes
    // exactly once, later, on another thread.
    static std::int64_t CorvikOpenDirectoryAsync(void* extraPtr,
                                                 Binding::CorvikCTypes::FolderSelectorCallback callback);
    // The raw status of CorvikFSOpenDirectoryAndSelect: opens path (or, when selected, the
    // folder that holds it) in the file manager.
    static std::int64_t FSOpenDirectoryAndSelect(std::string_view path, bool selected);
};

// The Android app's private files folder; a desktop build has none and throws
// PlatformNotSupportedException.
struct PathUtil {
    static std::string AndroidFileDir();
};

} // namespace Corvik::FS
