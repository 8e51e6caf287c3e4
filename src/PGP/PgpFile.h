// PGP::PgpFile: reading a file that must carry a valid detached signature next to it.
#pragma once

#include "src/PGP/PgpKey.h"

#include "engine/tasks/Task.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace PGP {

struct PgpFile {
    // The bytes of the file at path after its signature in path + ".asc" (armoured or binary)
    // verified against signingKeys (and parentKeys when given). Both files are read on the thread
    // pool; the task completes on the main thread. Faults with InvalidDataException
    // "Signature verification failed for file: <path>", or the file system's error for a
    // missing file.
    static Engine::Task<std::vector<std::uint8_t>>
    ReadAllBytes(std::filesystem::path path, KeyRing signingKeys, KeyRing parentKeys = nullptr);
    // Reads the entry at a path of an archive (such as an ASAR file): the whole entry's bytes, or
    // none when the archive has no entry there.
    using ArchiveEntryReader =
        std::function<std::optional<std::vector<std::uint8_t>>(const std::string& path)>;
    // The bytes of the archive entry at path after the entry path + ".asc" verified as above.
    // Faults with std::filesystem::filesystem_error (no such file) for a missing entry or
    // signature and InvalidDataException "Signature verification failed for file: <path>".
    static Engine::Task<std::vector<std::uint8_t>> ReadAllBytes(ArchiveEntryReader archive, std::string path,
                                                                KeyRing signingKeys,
                                                                KeyRing parentKeys = nullptr);
    static std::vector<std::uint8_t> ReadAllBytesNow(const ArchiveEntryReader& archive,
                                                     const std::string& path,
                                                     const PgpPublicKeyRingBundle& signingKeys,
                                                     const PgpPublicKeyRingBundle* parentKeys = nullptr);
    // The same check done on the calling thread.
    static std::vector<std::uint8_t> ReadAllBytesNow(const std::filesystem::path& path,
                                                     const PgpPublicKeyRingBundle& signingKeys,
                                                     const PgpPublicKeyRingBundle* parentKeys = nullptr);
};

} // namespace PGP
