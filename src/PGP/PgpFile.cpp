// Signed files: the file and its ".asc" signature read and checked together.
#include "src/PGP/PgpFile.h"

#include "src/PGP/PgpExceptions.h"
#include "src/PGP/PgpSigning.h"

#include "engine/tasks/FrameAwaitables.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace PGP {

namespace {

// Returns a file's or archive entry's bytes only after the detached signature stored beside it has
// verified. Both sources follow the same path: a synchronous ReadAllBytesNow reads data and
// signature, checks them and throws on failure, and a ReadAllBytes coroutine runs that function on
// the thread pool. Data and signature are held whole in memory, so the bytes returned are the very
// ones that were checked.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::filesystem::filesystem_error("cannot open file", path,
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> ReadEntry(const PgpFile::ArchiveEntryReader& archive, const std::string& path) {
    // An empty optional means the entry is absent; an entry that exists with no bytes passes as an
    // empty vector.
    auto entry = archive(path);
    if (!entry)
        throw std::filesystem::filesystem_error("no such entry in the archive", path,
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    return std::move(*entry);
}

} // namespace

std::vector<std::uint8_t> PgpFile::ReadAllBytesNow(const ArchiveEntryReader& archive, const std::string& path,
                                                   const PgpPublicKeyRingBundle& signingKeys,
                                                   const PgpPublicKeyRingBundle* parentKeys) {
    auto bytes = ReadEntry(archive, path);
    // The data is read before the signature, so when both are missing the error names the data
    // entry.
    const auto signature = ReadEntry(archive, path + ".asc");
    if (!PgpSigning::VerifySignature(bytes, signature, signingKeys, parentKeys))
        throw InvalidDataException("Signature verification failed for file: " + path);
    return bytes;
}

Engine::Task<std::vector<std::uint8_t>> PgpFile::ReadAllBytes(ArchiveEntryReader archive, std::string path,
                                                              KeyRing signingKeys, KeyRing parentKeys) {
    // Checked before the job is queued, because the worker calls archive and dereferences
    // signingKeys. A null parentKeys is allowed and reaches the check as a null pointer.
    if (!signingKeys || !archive)
        throw std::invalid_argument("ReadAllBytes needs an archive and signing keys");
    // The job owns its inputs through moved captures, so the reader and both rings live as long as
    // the lambda that uses them.
    auto work =
        Engine::RunOnThreadPool([archive = std::move(archive), path = std::move(path),
                                 signingKeys = std::move(signingKeys), parentKeys = std::move(parentKeys)] {
            return ReadAllBytesNow(archive, path, *signingKeys, parentKeys.get());
        });
    auto bytes = co_await std::move(work);
    co_return bytes;
}

std::vector<std::uint8_t> PgpFile::ReadAllBytesNow(const std::filesystem::path& path,
                                                   const PgpPublicKeyRingBundle& signingKeys,
                                                   const PgpPublicKeyRingBundle* parentKeys) {
    auto bytes = ReadFile(path);
    std::filesystem::path signaturePath = path;
    // Appends to the whole name: "data.bin" becomes "data.bin.asc". Using /= would look inside a
    // directory, and replace_extension would give "data.asc".
    signaturePath += ".asc";
    const auto signature = ReadFile(signaturePath);
    if (!PgpSigning::VerifySignature(bytes, signature, signingKeys, parentKeys))
        throw InvalidDataException("Signature verification failed for file: " + path.string());
    return bytes;
}

Engine::Task<std::vector<std::uint8_t>> PgpFile::ReadAllBytes(std::filesystem::path path, KeyRing signingKeys,
                                                              KeyRing parentKeys) {
    if (!signingKeys)
        throw std::invalid_argument("ReadAllBytes needs signing keys");
    // Held in a named variable: g++ 12 destroys temporaries of a co_await expression twice.
    auto work = Engine::RunOnThreadPool(
        [path = std::move(path), signingKeys = std::move(signingKeys), parentKeys = std::move(parentKeys)] {
            // The captured shared pointers keep both rings alive while the raw pointer and
            // reference are in use.
            return ReadAllBytesNow(path, *signingKeys, parentKeys.get());
        });
    auto bytes = co_await std::move(work);
    co_return bytes;
}

} // namespace PGP
