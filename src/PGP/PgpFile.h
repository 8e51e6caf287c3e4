// PGP::PgpFile: reading a file that must carry a valid detached signature next to it.
#pragma once

#include "src/PGP/PgpKey.h"

#include "engine/tasks/Task.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace PGP {

struct PgpFile {
    // The bytes of the file at path after its signature in path + ".asc" (armoured or binary)
    // verified against signingKeys (and parentKeys when given). Both files are read on the thread
    // pool; the task completes on the main thread. Faults with InvalidDataException
    // "Signature verification failed for file: <path>", or the file system's error for a
    // missing file.
    static Engine::Task<std::vector<std::uint8_t>> ReadAllBytes(std::filesystem::path path, KeyRing signingKeys,
                                                                KeyRing parentKeys = nullptr);
    // The same check done on the calling thread.
    static std::vector<std::uint8_t> ReadAllBytesNow(const std::filesystem::path& path,
                                                     const PgpPublicKeyRingBundle& signingKeys,
                                                     const PgpPublicKeyRingBundle* parentKeys = nullptr);
};

} // namespace PGP
