// Engine::InstallLayout: where an installed game's files lie relative to its executable, and which
// content folder a run reads.
#pragma once

#include <filesystem>

namespace Engine::InstallLayout {

// The folder of the running executable; empty when it cannot be known.
std::filesystem::path ExecutableFolder();

// The content folder of a game installed with its executable in binFolder
// (<prefix>/bin -> <prefix>/share/orvane/content with the default layout).
std::filesystem::path ContentFolderFrom(const std::filesystem::path& binFolder);
// The folder of its native libraries (<prefix>/bin -> <prefix>/lib/orvane).
std::filesystem::path NativeFolderFrom(const std::filesystem::path& binFolder);

// The built-in content folder of a run: fromEnvironment when set and not empty, else the installed
// content folder of binFolder when that folder exists, else buildFolder (the build tree's).
std::filesystem::path ChooseContentRoot(const char* fromEnvironment, const std::filesystem::path& binFolder,
                                        const std::filesystem::path& buildFolder);

} // namespace Engine::InstallLayout
