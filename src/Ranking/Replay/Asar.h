// Ranking::Replay::Asar: the ASAR archive layout (as Electron's tools read and write it) for
// flat archives of named files: a size pickle (uint32 4, uint32 header size), the header pickle
// holding a JSON text of the files with decimal-string offsets, padded to 4 bytes, then the data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Ranking::Replay {

// A malformed archive (the reader never reads outside the given bytes).
class AsarFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An entry that the archive does not hold.
class AsarEntryNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AsarEntry {
    std::string Name;
    std::uint64_t Offset = 0; // from the start of the data
    std::uint64_t Size = 0;
};

class AsarArchive {
public:
    // Files at the root, in the order given, stored inside the archive.
    static std::vector<std::uint8_t> Write(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files);
    // Reads the header of an archive held in memory (the bytes must outlive the archive). Entries
    // outside the data, unpacked entries and folders are refused.
    explicit AsarArchive(std::span<const std::uint8_t> bytes);

    const std::vector<AsarEntry>& Entries() const { return entries_; }
    bool Contains(const std::string& name) const;
    // The bytes of a root file; AsarEntryNotFoundException when there is none.
    std::vector<std::uint8_t> Read(const std::string& name) const;

private:
    std::span<const std::uint8_t> bytes_;
    std::uint64_t dataStart_ = 0;
    std::vector<AsarEntry> entries_;
};

} // namespace Ranking::Replay
