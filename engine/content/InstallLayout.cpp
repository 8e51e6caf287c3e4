// The installed layout relative to the executable.
#include "engine/content/InstallLayout.h"

#ifndef ORVANE_INSTALL_CONTENT_FROM_BIN
#error "ORVANE_INSTALL_CONTENT_FROM_BIN must give the installed content folder relative to bin/"
#endif
#ifndef ORVANE_INSTALL_NATIVE_FROM_BIN
#error "ORVANE_INSTALL_NATIVE_FROM_BIN must give the installed library folder relative to bin/"
#endif

namespace Engine::InstallLayout {

// Finds the executable's folder through the /proc/self/exe link and derives the content and
// library folders from it by relative paths fixed at compile time. An unreadable link gives an
// empty path rather than an exception, and ChooseContentRoot then falls through to the build
// folder unless the environment names one.
std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

std::filesystem::path ContentFolderFrom(const std::filesystem::path& binFolder) {
    // Normalised as text without touching the disk, so the folder need not exist: "/opt/g/bin"
    // with "../share" gives "/opt/g/share".
    return (binFolder / ORVANE_INSTALL_CONTENT_FROM_BIN).lexically_normal();
}

std::filesystem::path NativeFolderFrom(const std::filesystem::path& binFolder) {
    return (binFolder / ORVANE_INSTALL_NATIVE_FROM_BIN).lexically_normal();
}

std::filesystem::path ChooseContentRoot(const char* fromEnvironment, const std::filesystem::path& binFolder,
                                        const std::filesystem::path& buildFolder) {
    if (fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    // Joined to an empty folder, the relative path would be looked up from the working directory.
    if (!binFolder.empty()) {
        const auto installed = ContentFolderFrom(binFolder);
        std::error_code error;
        if (std::filesystem::is_directory(installed, error))
            return installed;
    }
    return buildFolder;
}

} // namespace Engine::InstallLayout
