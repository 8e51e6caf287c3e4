// Engine file helpers for every layer that stores files: atomic replacement and private folders.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace Engine {

// Raised when a file or folder cannot be written; the message names it and gives the system's reason.
class FileWriteException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces the file at path with bytes so that readers, and the next run after a crash or a power
// loss, see either the old contents or the new ones, never a mix or an empty file. The bytes go to
// a hidden temporary file in the same folder, which is flushed to disk and renamed over path; the
// folder is flushed afterwards so that the rename itself is durable. Missing parent folders are
// created with mode 0700. An existing file keeps its permission bits; a new file gets 0666 less
// the umask. On failure it throws FileWriteException, leaves the old file as it was and removes
// the temporary file. Safe to call from any thread; concurrent writers of one path each leave a
// complete file, the last rename wins.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Creates folder and its missing parents with mode 0700, the rule for folders an application
// makes in the user's data, config and cache folders. Existing folders keep their mode. Throws
// FileWriteException when a folder cannot be made or a path component is not a folder.
void CreatePrivateDirectories(const std::filesystem::path& folder);

// Takes group and other access away from folder when it is a folder of this user that grants any
// (an application's own folder made 0755 by an older version or by hand). Nothing for a missing
// folder, a symbolic link or another user's folder; FileWriteException when chmod fails.
void MakeFolderPrivate(const std::filesystem::path& folder);

// Removes the temporary files WriteFileAtomically leaves in folder when its process is killed
// mid-write (".<name>.tmp-<pid>-<n>"), when that process is no longer running. Not recursive;
// returns how many were removed. Errors are ignored: a leftover that cannot go stays.
std::size_t RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

// Points inside WriteFileAtomically at which a test can end the process to act out a crash.
enum class AtomicWriteStage {
    TemporaryFileWritten, // the temporary file is complete and flushed; the target is untouched
    Renamed,              // the temporary file has replaced the target; the folder is not flushed yet
};

// Installs a callback run at each stage of every atomic write (tests only; empty to remove).
void SetAtomicWriteHookForTesting(std::function<void(const std::filesystem::path&, AtomicWriteStage)> hook);

} // namespace Engine
