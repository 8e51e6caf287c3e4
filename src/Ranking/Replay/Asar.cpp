// Ranking::Replay::Asar: writing and bounded reading of flat ASAR archives.
#include "src/Ranking/Replay/Asar.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <limits>

namespace Ranking::Replay {

namespace {

// Write lays files out as one block of bytes: a JSON header that gives each name its size and
// running offset, then the data back to back in the same order. The constructor goes the other
// way, checking the length fields from the outside in before it trusts them to parse the JSON, and
// it throws if a root file would reach past the data. Contains and Read then search the entries it
// kept, so they need no bounds checks of their own. Read returns a copy, while the archive itself
// only borrows the caller's bytes.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Little-endian, the mirror of PutU32. The caller must make sure that at + 4 does not pass the
// end, since nothing is checked here.
std::uint32_t GetU32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Rounds up to a multiple of 4: 45 gives 48, and 48 stays 48.
std::size_t Align4(std::size_t n) { return (n + 3) & ~static_cast<std::size_t>(3); }

// A decimal offset text: digits only, within 64 bits.
std::uint64_t ParseOffset(const std::string& text) {
    // The largest number of 19 digits is below 2^64, so the multiplication loop cannot overflow.
    if (text.empty() || text.size() > 19) throw AsarFormatException("invalid entry offset in archive header");
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') throw AsarFormatException("invalid entry offset in archive header");
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return v;
}

} // namespace

std::vector<std::uint8_t> AsarArchive::Write(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) {
    nlohmann::ordered_json list = nlohmann::ordered_json::object();
    std::uint64_t offset = 0;
    for (const auto& [name, data] : files) {
        // Offsets count from the start of the data: files of 5 and 3 bytes get "0" and "5". A
        // repeated name replaces its earlier header entry although both blocks are written, so a
        // reader gets the later one.
        list[name] = {{"size", data.size()}, {"offset", std::to_string(offset)}};
        offset += data.size();
    }
    const std::string json = nlohmann::ordered_json{{"files", list}}.dump();
    const std::size_t padded = Align4(json.size());
    // For a JSON text of 45 bytes, padded is 48 and this is 56, so the four words are 4, 56, 52
    // and 45 and the data begins at byte 64.
    const std::size_t headerPickle = 4 + 4 + padded; // payload size, string length, text

    std::vector<std::uint8_t> out;
    out.reserve(8 + headerPickle + offset);
    PutU32(out, 4);
    PutU32(out, static_cast<std::uint32_t>(headerPickle));
    PutU32(out, static_cast<std::uint32_t>(headerPickle - 4));
    PutU32(out, static_cast<std::uint32_t>(json.size()));
    out.insert(out.end(), json.begin(), json.end());
    out.resize(out.size() + (padded - json.size()), 0);
    for (const auto& [name, data] : files) out.insert(out.end(), data.begin(), data.end());
    return out;
}

AsarArchive::AsarArchive(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
    if (bytes.size() < 16) throw AsarFormatException("archive too short");
    if (GetU32(bytes, 0) != 4) throw AsarFormatException("invalid archive size pickle");
    const std::uint64_t headerPickle = GetU32(bytes, 4);
    const std::uint64_t payload = GetU32(bytes, 8);
    const std::uint64_t jsonSize = GetU32(bytes, 12);
    // The test for less than 8 comes first because headerPickle - 8 would otherwise wrap around.
    // The sums are done in 64 bits, so fields near the 32-bit limit cannot wrap either.
    if (headerPickle < 8 || 8 + headerPickle > bytes.size() || payload + 4 != headerPickle ||
        jsonSize > headerPickle - 8)
        throw AsarFormatException("invalid archive header size");
    dataStart_ = 8 + headerPickle;
    const std::string text(reinterpret_cast<const char*>(bytes.data() + 16), static_cast<std::size_t>(jsonSize));

    nlohmann::json header;
    try {
        header = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw AsarFormatException(std::string("invalid archive header: ") + e.what());
    }
    if (!header.is_object() || !header.contains("files") || !header["files"].is_object())
        throw AsarFormatException("archive header without files");
    const std::uint64_t dataSize = bytes.size() - dataStart_;
    for (const auto& [name, entry] : header["files"].items()) {
        if (!entry.is_object()) throw AsarFormatException("invalid archive entry: " + name);
        if (entry.contains("files")) continue; // a folder: nothing at the root to read
        if (entry.value("unpacked", false)) continue; // kept outside the archive: not readable here
        const auto size = entry.find("size");
        const auto offset = entry.find("offset");
        if (size == entry.end() || !size->is_number_unsigned() || offset == entry.end() || !offset->is_string())
            throw AsarFormatException("invalid archive entry: " + name);
        AsarEntry e{name, ParseOffset(offset->get<std::string>()), size->get<std::uint64_t>()};
        // Written as a subtraction because Offset + Size could wrap past 64 bits. With 100 bytes
        // of data, offset 90 and size 20 fail as 20 > 10, while an empty file at offset 100
        // passes.
        if (e.Offset > dataSize || e.Size > dataSize - e.Offset)
            throw AsarFormatException("archive entry outside the archive: " + name);
        entries_.push_back(std::move(e));
    }
}

bool AsarArchive::Contains(const std::string& name) const {
    for (const auto& e : entries_)
        if (e.Name == name) return true;
    return false;
}

std::vector<std::uint8_t> AsarArchive::Read(const std::string& name) const {
    for (const auto& e : entries_) {
        if (e.Name != name) continue;
        const auto* begin = bytes_.data() + dataStart_ + e.Offset;
        return std::vector<std::uint8_t>(begin, begin + e.Size);
    }
    throw AsarEntryNotFoundException("file not found in archive: " + name);
}

} // namespace Ranking::Replay
