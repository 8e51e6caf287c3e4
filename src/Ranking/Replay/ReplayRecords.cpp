// Ranking::Replay records: column writers and bounded readers of the two replay records.
#include "src/Ranking/Replay/ReplayRecords.h"

#include "src/Format/FloatUtils.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <type_traits>
#include <unordered_map>

namespace Ranking::Replay {

namespace {

// Keeps input samples as columns of differences and rebuilds them, and decodes hit object records
// that are laid out in columns too. WriteInputTrace sorts the samples into one run for each
// signature and restarts the differences at each run, and it stores the run starts so that
// DecodeInputTrace knows where to reset its sums. Both decoders check the signature, version and
// counts before they size a buffer from them. They read through Reader, and Guarded turns its
// end-of-data error into one for the whole record. Column order is part of the format, so writer
// and decoder must change together.
constexpr std::uint8_t kTraceSignature[8] = {0x49, 0x4E, 0x50, 0x55, 0x54, 0x44, 0x41, 0x54};
constexpr std::uint8_t kTraceSignatureBE[8] = {0x55, 0x50, 0x4E, 0x49, 0x54, 0x41, 0x44, 0x54};
constexpr std::uint8_t kHitSignature[8] = {0x48, 0x49, 0x54, 0x4F, 0x42, 0x4A, 0x00, 0x00};
constexpr std::uint8_t kHitSignatureBE[8] = {0x4F, 0x54, 0x49, 0x48, 0x00, 0x00, 0x4A, 0x42};
constexpr const char* kEndOfStream = "Unable to read beyond the end of the stream.";

class Writer {
public:
    // T fixes the number of bytes written, so callers name it where the argument's own type could
    // differ from the format. Put<std::int32_t>(2) appends 02 00 00 00 on any machine, as
    // big-endian hosts reverse the bytes first.
    template <typename T> void Put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
        out.insert(out.end(), bytes, bytes + sizeof(T));
    }
    std::vector<std::uint8_t> out;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
    // pos_ never passes the size, so the subtraction cannot wrap, whereas pos_ + n could for a
    // huge n.
    bool Has(std::size_t n) const { return data_.size() - pos_ >= n; }
    // Reads a value; the message names the column when the bytes run out.
    template <typename T> T Get(const char* message = kEndOfStream) {
        // Tested before the position moves, so a failed read consumes nothing.
        if (!Has(sizeof(T))) throw EndOfDataException(message);
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, data_.data() + pos_, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
        pos_ += sizeof(T);
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

// Refuses a record whose first bytes are no signature, telling the byte-swapped form apart.
void CheckSignature(std::span<const std::uint8_t> data, const std::uint8_t (&sig)[8], const std::uint8_t (&be)[8],
                    const char* tooShort, const char* bigEndian, const char* invalid) {
    // The length test must come first, because both comparisons below read 8 bytes.
    if (data.size() < 8) throw ReplayRecordException(tooShort);
    if (std::memcmp(data.data(), sig, 8) == 0) return;
    if (std::memcmp(data.data(), be, 8) == 0) throw ReplayRecordException(bigEndian);
    throw ReplayRecordException(invalid);
}

// Runs a column reader, turning running out of data into the record's truncation error.
template <typename F> auto Guarded(const char* truncatedPrefix, F&& read) {
    try {
        return read();
    } catch (const EndOfDataException& e) {
        // Just running out of data is translated; errors about versions or counts pass through
        // with their own text. The original exception stays nested inside the new one.
        std::throw_with_nested(ReplayRecordException(std::string(truncatedPrefix) + e.what()));
    }
}

std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    // Added as unsigned because signed overflow is undefined. 2147483647 plus 1 gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int16_t WrapAdd16(std::int16_t a, std::int16_t b) {
    // The operands are promoted to int for the sum, and the cast cuts it back to 16 bits: 32767
    // plus 1 gives -32768.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint16_t>(a) + static_cast<std::uint16_t>(b)));
}

} // namespace

std::vector<std::uint8_t> ReplayRecords::WriteInputTrace(std::vector<TraceEntry>& entries, std::int64_t clockFrequency) {
    Writer w;
    w.out.insert(w.out.end(), kTraceSignature, kTraceSignature + 8);
    w.Put<std::int32_t>(static_cast<std::int32_t>(InputTraceMainVersion::SignatureLengthChange));
    w.Put<std::int32_t>(static_cast<std::int32_t>(InputTraceSecondaryVersion::Initial));
    w.Put<std::int64_t>(clockFrequency);
    w.Put<std::int32_t>(static_cast<std::int32_t>(entries.size()));
    // An empty trace ends after the count, with no signature count or columns. The decoder returns
    // at the same place.
    if (entries.empty()) return w.out;

    // Grouping by signature lets one start index describe a whole run, and ordering by Watch keeps
    // the differences within it small. Samples with equal keys keep their order. The caller's
    // vector is sorted in place and stays that way.
    std::stable_sort(entries.begin(), entries.end(), [](const TraceEntry& a, const TraceEntry& b) {
        return a.Signature != b.Signature ? a.Signature < b.Signature : a.Watch < b.Watch;
    });
    std::vector<std::int32_t> signatures, starts;
    // Sorted signatures 3, 3, 7 give signatures {3, 7} and starts {0, 2}.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (i == 0 || entries[i].Signature != signatures.back()) {
            signatures.push_back(entries[i].Signature);
            starts.push_back(static_cast<std::int32_t>(i));
        }
    // Quantise first, so a coordinate out of range fails before anything is written.
    std::vector<std::int16_t> xs, ys;
    for (const auto& e : entries) {
        // Positions are kept in quarter units, so 10.3 becomes 41.2 and is stored as 41, and
        // values beyond about 8191 do not fit in 16 bits. The decoder returns these scaled
        // integers and does not divide by 4.
        xs.push_back(Format::FloatUtils::RoundToInt16(static_cast<double>(e.PositionX * 4.0f)));
        ys.push_back(Format::FloatUtils::RoundToInt16(static_cast<double>(e.PositionY * 4.0f)));
    }
    // A four-byte count, which the decoder expects for version 2; it reads a single byte for
    // version 1.
    w.Put<std::int32_t>(static_cast<std::int32_t>(signatures.size()));
    for (auto s : signatures) w.Put(s);
    for (auto s : starts) w.Put(s);
    // RawState goes in the high four bits and Status in the low four: 2 and 1 give 0x21. Higher
    // bits of either value are lost.
    for (const auto& e : entries) w.Put<std::uint8_t>(static_cast<std::uint8_t>((e.RawState << 4) | (e.Status & 0x0F)));

    std::size_t g = 0;
    // Has a side effect: it moves g on at each match. It must be called exactly once per index, in
    // rising order, and g must be back at 0 before each column, or later runs would be written as
    // differences from the run before.
    auto isStart = [&](std::size_t i) {
        if (g < starts.size() && i == static_cast<std::size_t>(starts[g])) {
            ++g;
            return true;
        }
        return false;
    };
    g = 0;
    // Watch values 1000, 1016, 1033 in one run are written as 1000, 16, 17. The unsigned
    // subtraction wraps instead of overflowing, and the decoder's wrapping sum undoes it exactly.
    for (std::size_t i = 0; i < entries.size(); ++i)
        w.Put<std::int64_t>(isStart(i) ? entries[i].Watch
                                       : static_cast<std::int64_t>(static_cast<std::uint64_t>(entries[i].Watch) -
                                                                   static_cast<std::uint64_t>(entries[i - 1].Watch)));
    g = 0;
    // Each difference is a float and may be rounded, so a decoded time can differ slightly from
    // the original. The restart at each run keeps that error from carrying over into the next.
    for (std::size_t i = 0; i < entries.size(); ++i)
        w.Put<float>(isStart(i) ? entries[i].RawTime : entries[i].RawTime - entries[i - 1].RawTime);
    // The whole X column comes first, then the whole Y column.
    for (auto* column : {&xs, &ys}) {
        g = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& c = *column;
            // A step too large for 16 bits still survives: from -20000 to 20000 is 40000, stored
            // as -25536, and the decoder's wrapping sum leads back to 20000.
            w.Put<std::int16_t>(isStart(i) ? c[i]
                                           : static_cast<std::int16_t>(static_cast<std::uint16_t>(
                                                 static_cast<std::int32_t>(c[i]) - static_cast<std::int32_t>(c[i - 1]))));
        }
    }
    return w.out;
}

TraceInputDocument ReplayRecords::DecodeInputTrace(std::span<const std::uint8_t> data) {
    CheckSignature(data, kTraceSignature, kTraceSignatureBE, "Data is too short to contain input trace header.",
                   "Input trace record is in big-endian format, which is not supported.",
                   "Invalid input trace record header.");
    Reader r(data.subspan(8));
    return Guarded("Input trace record is truncated or malformed: ", [&] {
        const auto version = r.Get<std::int32_t>();
        if (version != 1 && version != 2)
            throw ReplayRecordException("Unsupported input trace record version: " + std::to_string(version));
        r.Get<std::int32_t>(); // secondary version
        TraceInputDocument doc;
        doc.Version = static_cast<InputTraceMainVersion>(version);
        doc.ClockFrequency = r.Get<std::int64_t>();
        const auto n = r.Get<std::int32_t>();
        doc.RecordsCount = n;
        // Must return before the signature count is read, because the writer adds nothing after a
        // zero count.
        if (n == 0) return doc;
        if (n < 0 || n > MaxRecordCount) throw ReplayRecordException("Unreasonable records count in input trace.");

        if (!r.Has(1)) throw EndOfDataException("Unexpected end of input trace while reading signature count.");
        const std::int32_t g = version == 1 ? r.Get<std::uint8_t>() : r.Get<std::int32_t>();
        // Every entry belongs to one group and every group holds one entry at least.
        if (g < 1 || g > n) throw ReplayRecordException("Unreasonable signature count in input trace.");
        // The extra last start is set to n below, so the column walker can look at the start after
        // the last group without leaving the vector.
        std::vector<std::int32_t> signatures(g), starts(static_cast<std::size_t>(g) + 1);
        for (auto& s : signatures) s = r.Get<std::int32_t>("Unexpected end of input trace while reading signatures.");
        for (std::int32_t k = 0; k < g; ++k) {
            starts[k] = r.Get<std::int32_t>("Unexpected end of input trace while reading signature positions.");
            // Starts must begin at 0, rise strictly and stay below n. With n = 5, {0, 3} is
            // accepted, while {0, 0} and {0, 5} are refused. The column walker depends on this,
            // since it moves on by at most one group per entry.
            if (starts[k] < 0 || starts[k] >= n || (k == 0 ? starts[k] != 0 : starts[k] <= starts[k - 1]))
                throw ReplayRecordException("Invalid signature positions in input trace.");
        }
        starts[g] = n;

        // Each entry needs at least its state byte, so this stops a false count before memory for
        // that many records is taken.
        if (!r.Has(static_cast<std::size_t>(n)))
            throw EndOfDataException("Unexpected end of input trace while reading states.");
        doc.Records.resize(static_cast<std::size_t>(n));
        // Both halves stay packed in one signed byte, so a state of 8 or more in the high half
        // makes it negative. Mask after shifting to get that half back.
        for (auto& rec : doc.Records) rec.State = static_cast<std::int8_t>(r.Get<std::uint8_t>());

        auto column = [&](auto read) {
            // Begins at 1 because group 0 starts at entry 0, where the sums are zero already. With
            // starts {0, 3} and n = 5, reset is true only at i = 3; the closing start of 5 is
            // never reached.
            std::int32_t cursor = 1;
            for (std::int32_t i = 0; i < n; ++i) {
                bool reset = false;
                if (cursor <= g && i >= starts[cursor]) {
                    ++cursor;
                    reset = true;
                }
                read(doc.Records[i], reset);
            }
        };
        std::int64_t watch = 0;
        column([&](TraceInputRecord& rec, bool reset) {
            if (reset) watch = 0;
            // Sums wrap like the writer's differences (no overflow on hostile input).
            watch = static_cast<std::int64_t>(static_cast<std::uint64_t>(watch) +
                                              static_cast<std::uint64_t>(r.Get<std::int64_t>(
                                                  "Unexpected end of input trace while reading watch diffs.")));
            rec.Watch = watch;
        });
        double time = 0;
        column([&](TraceInputRecord& rec, bool reset) {
            if (reset) time = 0;
            // Summed in double, which adds far less rounding error over a long run than a float
            // sum would.
            time += static_cast<double>(r.Get<float>("Unexpected end of input trace while reading raw time diffs."));
            rec.RawTime = time;
        });
        std::int16_t x = 0;
        column([&](TraceInputRecord& rec, bool reset) {
            if (reset) x = 0;
            x = WrapAdd16(x, r.Get<std::int16_t>("Unexpected end of input trace while reading X position diffs."));
            rec.PositionX = x;
        });
        std::int16_t y = 0;
        column([&](TraceInputRecord& rec, bool reset) {
            if (reset) y = 0;
            y = WrapAdd16(y, r.Get<std::int16_t>("Unexpected end of input trace while reading Y position diffs."));
            rec.PositionY = y;
        });
        doc.FingersCount = g;
        // Pairs each signature with the index of its first record; its run ends where the next one
        // starts, or at the last record.
        for (std::int32_t k = 0; k < g; ++k) doc.Signatures.push_back({signatures[k], starts[k]});
        return doc;
    });
}

HitObjectDocument ReplayRecords::DecodeHitObjects(std::span<const std::uint8_t> data) {
    CheckSignature(data, kHitSignature, kHitSignatureBE, "Data is too short to contain hit objects header.",
                   "Hit objects record is in big-endian format, which is not supported.",
                   "Invalid hit objects record header.");
    Reader r(data.subspan(8));
    return Guarded("Hit objects record is truncated or malformed: ", [&] {
        const auto version = r.Get<std::int32_t>();
        r.Get<std::int32_t>(); // secondary version
        if (version != 1) throw ReplayRecordException("Unsupported hit objects record version: " + std::to_string(version));
        const auto n = r.Get<std::int32_t>();
        const auto h = r.Get<std::int32_t>();
        // This value and the next are read only to step over them. Without both reads the columns
        // would begin eight bytes too early.
        r.Get<std::int32_t>();
        r.Get<std::int32_t>();
        if (n < 0 || h < 0) throw ReplayRecordException("Invalid note/hold counts in hit objects record.");
        // The limit has to hold before the columns reserve memory for these counts.
        if (n > MaxRecordCount || h > MaxRecordCount)
            throw ReplayRecordException("Note/hold counts are unreasonably large, data may be corrupted.");
        if (h > n) throw ReplayRecordException("Hold count cannot be greater than note count.");

        // Decodes a column of differences whose sum starts at 0: stored 5, 2, -1 gives 5, 7, 6.
        // There are no groups here, so the sum runs through the whole column.
        auto ints = [&](std::int32_t count, const char* message) {
            std::vector<std::int32_t> v;
            v.reserve(static_cast<std::size_t>(count));
            std::int32_t sum = 0;
            for (std::int32_t i = 0; i < count; ++i) v.push_back(sum = WrapAdd(sum, r.Get<std::int32_t>(message)));
            return v;
        };
        // Floats are stored as plain values, not as differences.
        auto floats = [&](std::int32_t count, const char* message) {
            std::vector<float> v;
            v.reserve(static_cast<std::size_t>(count));
            for (std::int32_t i = 0; i < count; ++i) v.push_back(r.Get<float>(message));
            return v;
        };
        // The reads below follow the order of the columns in the record, and those of length n and
        // length h are mixed. Swapping two of them would misread the data without an error.
        const auto notes = ints(n, "Unexpected end of hit objects record while reading note indexes.");
        const auto holds = ints(h, "Unexpected end of hit objects record while reading hold indexes.");
        const auto starts = ints(n, "Unexpected end of hit objects record while reading judge start indexes.");
        const auto ends = ints(h, "Unexpected end of hit objects record while reading judge end indexes.");
        const auto biases = floats(n, "Unexpected end of hit objects record while reading judge biases.");
        const auto leaves = floats(h, "Unexpected end of hit objects record while reading leave times.");
        std::vector<std::uint8_t> levels;
        levels.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i)
            levels.push_back(r.Get<std::uint8_t>("Unexpected end of hit objects record while reading judge results."));

        HitObjectDocument doc;
        doc.Version = version;
        doc.NoteCount = n;
        doc.LongNoteCount = h;
        doc.HitObjects.reserve(static_cast<std::size_t>(n));
        // The two zeros remain for a note that no hold fills in below.
        for (std::int32_t i = 0; i < n; ++i) doc.HitObjects.push_back({notes[i], starts[i], 0, biases[i], 0, levels[i]});
        // A hold belongs to the first note of its index (looked up once, not searched per hold).
        std::unordered_map<std::int32_t, std::size_t> firstNote;
        firstNote.reserve(notes.size());
        // emplace leaves an existing key alone, so a repeated index keeps its first position:
        // notes 4, 4, 9 map 4 to 0 and 9 to 2.
        for (std::size_t i = 0; i < notes.size(); ++i) firstNote.emplace(notes[i], i);
        for (std::int32_t j = 0; j < h; ++j) {
            auto it = firstNote.find(holds[j]);
            if (it == firstNote.end()) continue; // a hold without its note: dropped
            // If two holds name the same note, the later one overwrites the earlier.
            auto& note = doc.HitObjects[it->second];
            note.JudgeSerialEnd = ends[j];
            note.LongNoteLeaveTime = leaves[j];
        }
        return doc;
    });
}

std::uint8_t ReplayRecords::StatisticJudgeLevel(std::int32_t level, float bias) {
    switch (level) {
    case 0: return 255;
    case 1: return 155;
    // Only level 2 looks at the bias. Its sign is ignored and the limit is included, so -0.1 gives
    // 105 and 0.2 gives 140.
    case 2: return std::fabs(bias) <= 0.105f ? 105 : 140;
    case 3: return 70;
    case 4: return 35;
    default: throw std::out_of_range("judge level " + std::to_string(level));
    }
}

} // namespace Ranking::Replay
