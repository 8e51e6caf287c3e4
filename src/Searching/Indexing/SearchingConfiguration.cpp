// The chart index database's place and its copy at start-up.
#include "src/Searching/Indexing/SearchingConfiguration.h"

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "src/PlatformControl/PlatformPathUtil.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>
#include <stdexcept>

namespace Searching {

std::string SearchingConfiguration::ChartDocumentsIndexingDbPath() {
    return (std::filesystem::path(PlatformControl::PlatformPathUtil::MetaPath()) /
            "chart_documents_indexing.db")
        .string();
}

// Each call writes the built-in bytes over whatever stands at the path. The default
// SongsSearchingService reads this path when it is built and falls back to a NopRepository if no
// regular file is there, so the copy has to come first.
void SearchingConfiguration::Init() {
    ExtractAssets(ChartDocumentsIndexingAsset, ChartDocumentsIndexingDbPath());
}

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(error));
}

// Writes bytes to a new private file beside destPath and renames it over destPath.
void ReplaceFile(std::span<const std::uint8_t> bytes, const std::string& destPath) {
    std::string temporary = destPath + ".XXXXXX";
    // mkstemp fills in the X's in place, so the buffer must be writable; it then holds the name to
    // rename or remove. A name beside destPath stays on the same file system, as rename requires.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        Fail("cannot create a file beside", destPath, errno);
    }
    bool written = true;
    int error = 0;
    // A write may take fewer bytes than asked: if it takes 6 of 10, the next one starts at offset
    // 6 with 4 left.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            written = false;
            error = errno;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so that destPath does not come to name a file whose bytes have
    // not reached storage.
    if (written && ::fsync(fd) != 0) {
        written = false;
        error = errno;
    }
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), destPath.c_str()) != 0) {
        written = false;
        error = errno;
    }
    // The first failure's code was saved in error, since close and unlink may change errno.
    if (!written) {
        ::unlink(temporary.c_str());
        Fail("cannot write", destPath, error);
    }
}

} // namespace

void SearchingConfiguration::ExtractAssets(std::string_view assetPath, const std::string& destPath) {
    auto asset = Engine::Resources::Load<Engine::BinaryAsset>(assetPath);
    if (!asset) {
        Engine::Log::Error("failed to load asset at {} from resources.", assetPath);
        return;
    }
    // The asset stays loaded until the write ends, and is unloaded on failure as well.
    try {
        ReplaceFile(asset->Bytes(), destPath);
    } catch (...) {
        Engine::Resources::Unload(asset);
        throw;
    }
    Engine::Resources::Unload(asset);
}

} // namespace Searching
