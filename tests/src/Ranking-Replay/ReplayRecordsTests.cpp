// The two replay records byte for byte, and every refusal of their readers.
#include "src/Ranking/Replay/ReplayRecords.h"
#include "src/Ranking/Replay/ReplayUtil.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace Ranking::Replay;
using Bytes = std::vector<std::uint8_t>;

// Appends the value's bytes in host order, as many as its type has. The type therefore decides the
// layout, and callers must pass exactly the width that the record stores.
template <typename T> void Put(Bytes& b, T v) {
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    b.insert(b.end(), raw, raw + sizeof(T));
}

// The documented example: one finger (signature 7), two entries.
const Bytes kTraceExample = {
    0x49, 0x4E, 0x50, 0x55, 0x54, 0x44, 0x41, 0x54, // INPUTDAT
    0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // version 2.0
    0x80, 0x96, 0x98, 0x00, 0x00, 0x00, 0x00, 0x00, // 10,000,000 ticks per second
    0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // N 2, G 1
    0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // signature 7, start 0
    0x10, 0x32,                                     // states
    0xE8, 0x03, 0, 0, 0, 0, 0, 0, 0x58, 0x02, 0, 0, 0, 0, 0, 0, // Watch 1000, +600
    0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x80, 0x3E, // RawTime 1.5, +0.25
    0x28, 0x00, 0x02, 0x00,                         // X 40, +2
    0xF7, 0xFF, 0x01, 0x00,                         // Y -9, +1
};

// The first two fields of an entry share one state byte, so 3 and 2 become 0x32. Coordinates are
// stored in quarters: 10.0 becomes 40 and -2.25 becomes -9. Later values of a finger are stored as
// differences, such as +600 for Watch 1600 after 1000.
TEST(InputTrace, WritesTheDocumentedExample) {
    std::vector<TraceEntry> entries = {
        {3, 2, 1600, 1.75f, 7, 10.5f, -2.0f}, // given out of order: the writer sorts by Watch
        {1, 0, 1000, 1.5f, 7, 10.0f, -2.25f},
    };
    EXPECT_EQ(ReplayRecords::WriteInputTrace(entries, 10000000), kTraceExample);
    // The sort happens in the caller's vector, so the entry with Watch 1000 is now first there
    // too.
    EXPECT_EQ(entries[0].Watch, 1000);
}

// Decoding adds the differences back up but leaves positions in quarter units, so X is 40 and 42,
// not 10.0 and 10.5. The times compare exactly because 1.5 and 1.75 have exact binary forms.
TEST(InputTrace, ReadsTheDocumentedExample) {
    const auto doc = ReplayRecords::DecodeInputTrace(kTraceExample);
    EXPECT_EQ(doc.Version, InputTraceMainVersion::SignatureLengthChange);
    EXPECT_EQ(doc.ClockFrequency, 10000000);
    EXPECT_EQ(doc.RecordsCount, 2);
    EXPECT_EQ(doc.FingersCount, 1);
    ASSERT_EQ(doc.Signatures.size(), 1u);
    EXPECT_EQ(doc.Signatures[0].ID, 7);
    ASSERT_EQ(doc.Records.size(), 2u);
    const TraceInputRecord expected[] = {{0x10, 1000, 1.5, 40, -9}, {0x32, 1600, 1.75, 42, -8}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(doc.Records[i].State, expected[i].State);
        EXPECT_EQ(doc.Records[i].Watch, expected[i].Watch);
        EXPECT_EQ(doc.Records[i].RawTime, expected[i].RawTime);
        EXPECT_EQ(doc.Records[i].PositionX, expected[i].PositionX);
        EXPECT_EQ(doc.Records[i].PositionY, expected[i].PositionY);
    }
}

TEST(InputTrace, FingersWrapsAndEmptyTraces) {
    std::vector<TraceEntry> none;
    const auto empty = ReplayRecords::WriteInputTrace(none, 1);
    // An empty trace ends after the record count: 8 header bytes, 8 of version, 8 of clock
    // frequency and 4 of count. No group count follows, and the reader ignores whatever bytes come
    // after.
    EXPECT_EQ(empty.size(), 28u);
    Bytes padded = empty;
    padded.insert(padded.end(), {1, 2, 3});
    const auto doc = ReplayRecords::DecodeInputTrace(padded);
    EXPECT_EQ(doc.RecordsCount, 0);
    EXPECT_EQ(doc.FingersCount, 0);
    EXPECT_TRUE(doc.Records.empty());

    // Two interleaved fingers, one X jump across the int16 range.
    std::vector<TraceEntry> entries = {
        {1, 0, 10, 0.1f, 9, -7500.0f, 0}, {1, 0, 5, 0.05f, 2, 1, 1},   {2, 1, 20, 0.2f, 9, 7500.0f, 0},
        {2, 1, 15, 0.15f, 2, 2, 2},       {3, 2, 30, 0.3f, 9, 7000.0f, 0},
    };
    const auto bytes = ReplayRecords::WriteInputTrace(entries, 1000);
    // A finger takes 8 bytes, its signature and its start. A record takes 17: 1 for state, 8 for
    // Watch, 4 for time and 2 for each coordinate.
    EXPECT_EQ(bytes.size(), 32u + 8 * 2 + 17 * 5);
    const auto two = ReplayRecords::DecodeInputTrace(bytes);
    ASSERT_EQ(two.Signatures.size(), 2u);
    EXPECT_EQ(two.Signatures[0].ID, 2);
    EXPECT_EQ(two.Signatures[1].ID, 9);
    // Index is where a finger's records begin. Finger 2 owns records 0 and 1, so finger 9 starts
    // at 2.
    EXPECT_EQ(two.Signatures[1].Index, 2);
    // Records come back grouped by finger, so Watch ascends within a group only: 5 and 15, then
    // 10, 20 and 30.
    const std::int64_t watches[] = {5, 15, 10, 20, 30};
    // The step from -30000 to 30000 is 60000, too large for int16. It is stored as -5536, and
    // adding that back wraps -35536 round to 30000, so reader and writer must both wrap.
    const std::int16_t xs[] = {4, 8, -30000, 30000, 28000};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(two.Records[i].Watch, watches[i]) << i;
        EXPECT_EQ(two.Records[i].PositionX, xs[i]) << i;
    }
    EXPECT_FLOAT_EQ(static_cast<float>(two.Records[2].RawTime), 0.1f); // a finger's first time is absolute

    // Version 1 keeps the group count in one byte.
    Bytes v1(kTraceExample.begin(), kTraceExample.begin() + 28);
    v1[8] = 1;
    v1.push_back(1);
    // Skips the four-byte group count of the example, which the single byte above replaces. The
    // rest moves down three bytes unchanged, so the same values must come out.
    v1.insert(v1.end(), kTraceExample.begin() + 32, kTraceExample.end());
    const auto old = ReplayRecords::DecodeInputTrace(v1);
    EXPECT_EQ(old.Version, InputTraceMainVersion::Initial);
    EXPECT_EQ(old.Records[1].PositionY, -8);
}

// Both values are exact ties at the edges of int16. Rounding to even brings the low one to the
// smallest allowed value, where rounding away from zero would give -32769 and refuse it. The high
// one lands one above 32767.
TEST(InputTrace, CoordinatesRoundHalfToEvenAndMustFit) {
    std::vector<TraceEntry> low = {{0, 0, 0, 0, 1, -8192.125f, 0}}; // × 4 = -32768.5 → -32768
    EXPECT_NO_THROW(ReplayRecords::WriteInputTrace(low, 1));
    std::vector<TraceEntry> high = {{0, 0, 0, 0, 1, 8191.875f, 0}}; // × 4 = 32767.5 → 32768
    EXPECT_ANY_THROW(ReplayRecords::WriteInputTrace(high, 1));
}

// Runs a decoder and returns its message ("" when it did not refuse); nested is the cause's message.
template <typename F> std::string Refusal(F decode, std::string* nested = nullptr) {
    try {
        decode();
    } catch (const ReplayRecordException& e) {
        if (nested) {
            try {
                // Does nothing when the exception carries no cause, which leaves the caller's
                // string as it was. A cause of another type is not caught here and fails the test.
                std::rethrow_if_nested(e);
            } catch (const EndOfDataException& cause) {
                *nested = cause.what();
            }
        }
        return e.what();
    }
    return "";
}

// The count must not exceed the size, since the end iterator is not checked.
Bytes Cut(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(n)); }

// b with the little-endian int32 at offset replaced by v.
Bytes WithInt32(Bytes b, std::size_t offset, std::int32_t v) {
    // The vector is passed by value, so the shared example stays intact. The offset needs four
    // bytes after it.
    std::memcpy(b.data() + offset, &v, 4);
    return b;
}

// Each case damages the 74-byte example in one place. Its parts start at 28 for the group count,
// 32 signatures, 36 starts, 40 states, 42 Watch, 58 times, 66 X and 70 Y. A cut at 50, for
// example, ends inside the Watch values.
TEST(InputTrace, RefusesEveryDefect) {
    auto withInt = [](std::size_t offset, std::int32_t v) { return WithInt32(kTraceExample, offset, v); };
    Bytes bigEndian = kTraceExample;
    // The header is reversed as two separate 32-bit words, the form a big-endian writer would give
    // it, and not as one run of eight bytes.
    std::reverse(bigEndian.begin(), bigEndian.begin() + 4);
    std::reverse(bigEndian.begin() + 4, bigEndian.begin() + 8);
    // Marks refusals caused by running out of data. The text after it is the message of the nested
    // exception.
    const std::string prefix = "Input trace record is truncated or malformed: ";
    const struct {
        const char* name;
        Bytes data;
        std::string message;
    } cases[] = {
        {"short", Cut(kTraceExample, 7), "Data is too short to contain input trace header."},
        {"big endian", bigEndian, "Input trace record is in big-endian format, which is not supported."},
        {"other header", Bytes(12, 0), "Invalid input trace record header."},
        {"version 3", withInt(8, 3), "Unsupported input trace record version: 3"},
        {"2,000,000 records", withInt(24, 2000000), "Unreasonable records count in input trace."},
        {"negative records", withInt(24, -1), "Unreasonable records count in input trace."},
        {"no group count", Cut(kTraceExample, 28), prefix + "Unexpected end of input trace while reading signature count."},
        {"header cut", Cut(kTraceExample, 20), prefix + "Unable to read beyond the end of the stream."},
        {"zero groups", withInt(28, 0), "Unreasonable signature count in input trace."},
        {"more groups than records", withInt(28, 3), "Unreasonable signature count in input trace."},
        {"huge group count", withInt(28, 0x7FFFFFFF), "Unreasonable signature count in input trace."},
        {"first start not 0", withInt(36, 1), "Invalid signature positions in input trace."},
        {"signatures cut", Cut(kTraceExample, 33), prefix + "Unexpected end of input trace while reading signatures."},
        {"starts cut", Cut(kTraceExample, 38), prefix + "Unexpected end of input trace while reading signature positions."},
        {"states cut", Cut(kTraceExample, 41), prefix + "Unexpected end of input trace while reading states."},
        {"watch cut", Cut(kTraceExample, 50), prefix + "Unexpected end of input trace while reading watch diffs."},
        {"raw time cut", Cut(kTraceExample, 62), prefix + "Unexpected end of input trace while reading raw time diffs."},
        {"x cut", Cut(kTraceExample, 67), prefix + "Unexpected end of input trace while reading X position diffs."},
        {"y cut", Cut(kTraceExample, 73), prefix + "Unexpected end of input trace while reading Y position diffs."},
    };
    for (const auto& c : cases) {
        std::string cause;
        EXPECT_EQ(Refusal([&] { ReplayRecords::DecodeInputTrace(c.data); }, &cause), c.message) << c.name;
        // Only the messages with the prefix wrap an end-of-data cause, so only these are compared
        // with it.
        if (c.message.starts_with(prefix)) {
            EXPECT_EQ(prefix + cause, c.message) << c.name;
        }
    }

    // Two groups whose starts do not ascend.
    std::vector<TraceEntry> entries = {{0, 0, 1, 0, 1, 0, 0}, {0, 0, 2, 0, 2, 0, 0}, {0, 0, 3, 0, 2, 0, 0}};
    Bytes two = ReplayRecords::WriteInputTrace(entries, 1);
    // The offset 44 skips the 32-byte header, two signatures and the first start. The correct
    // value there is 1, as the first finger has one record.
    two = WithInt32(two, 32 + 8 + 4, 0); // second start 0 again
    EXPECT_EQ(Refusal([&] { ReplayRecords::DecodeInputTrace(two); }), "Invalid signature positions in input trace.");
    // A start of 3 equals the record count and would leave the second finger without records, so
    // starts must stay below the count.
    two = WithInt32(two, 32 + 8 + 4, 3);
    EXPECT_EQ(Refusal([&] { ReplayRecords::DecodeInputTrace(two); }), "Invalid signature positions in input trace.");
}

// Two notes (indices 4 and 2), the second a hold; serials 10 and 12, hold end 20.
Bytes HitExample() {
    // Builds the record by hand, independent of any writer. Parts start at 32 for note indices, 40
    // hold indices, 44 serial starts, 52 serial ends, 56 biases, 64 leave times and 68 levels, 70
    // bytes in all.
    Bytes b = {0x48, 0x49, 0x54, 0x4F, 0x42, 0x4A, 0x00, 0x00};
    for (std::int32_t v : {1, 0, 2, 1, 0, 0}) Put(b, v);
    // Indices and serial starts are stored as differences: 4 then -2 gives notes 4 and 2, and 10
    // then +2 gives serials 10 and 12. The biases below are plain values.
    for (std::int32_t v : {4, -2}) Put(b, v); // note indices
    Put<std::int32_t>(b, 2);                  // hold index
    for (std::int32_t v : {10, 2}) Put(b, v); // judge serial starts
    Put<std::int32_t>(b, 20);                 // judge serial end
    for (float v : {0.01f, -0.105f}) Put(b, v);
    Put(b, 3.5f);
    b.push_back(35);
    b.push_back(105);
    return b;
}

TEST(HitObjects, ReadsTheRecordAndJoinsHolds) {
    const Bytes b = HitExample();
    // A note takes 13 bytes, three 4-byte values and a level byte. A hold adds 12 more: its index,
    // serial end and leave time.
    EXPECT_EQ(b.size(), 32u + 13 * 2 + 12 * 1);
    EXPECT_EQ(b[4] | (b[5] << 8) | (b[6] << 16) | (b[7] << 24), 19010);
    const auto doc = ReplayRecords::DecodeHitObjects(b);
    EXPECT_EQ(doc.NoteCount, 2);
    EXPECT_EQ(doc.LongNoteCount, 1);
    ASSERT_EQ(doc.HitObjects.size(), 2u);
    EXPECT_EQ(doc.HitObjects[0].ID, 4);
    // Note 4 has no hold, so its end stays 0. Holds are joined by index and not by position: the
    // only hold goes to the second note.
    EXPECT_EQ(doc.HitObjects[0].JudgeSerialEnd, 0);
    EXPECT_EQ(doc.HitObjects[1].ID, 2);
    EXPECT_EQ(doc.HitObjects[1].JudgeSerialStart, 12);
    EXPECT_EQ(doc.HitObjects[1].JudgeSerialEnd, 20);
    EXPECT_EQ(doc.HitObjects[1].LongNoteLeaveTime, 3.5f);
    EXPECT_EQ(doc.HitObjects[1].JudgeBias, -0.105f);
    EXPECT_EQ(doc.HitObjects[1].JudgeLevel, 105);

    // A hold whose index matches no note loads; its data is dropped.
    const Bytes orphan = WithInt32(b, 40, 9);
    const auto dropped = ReplayRecords::DecodeHitObjects(orphan);
    EXPECT_EQ(dropped.HitObjects[1].JudgeSerialEnd, 0);
    EXPECT_EQ(dropped.HitObjects[1].LongNoteLeaveTime, 0.0f);

    Bytes empty = Cut(b, 32);
    // Clears the note and hold counts at 16 and 20. With the old counts, the bare header would be
    // refused as cut off.
    std::memset(empty.data() + 16, 0, 8);
    EXPECT_TRUE(ReplayRecords::DecodeHitObjects(empty).HitObjects.empty());
}

// The count cases keep the small data but expect count messages, so the counts must be checked
// before the arrays are read. 1048577 is one above 2 to the 20th. The cuts each end inside the
// part their name gives.
TEST(HitObjects, RefusesEveryDefect) {
    const Bytes b = HitExample();
    auto withInt = [&](std::size_t offset, std::int32_t v) { return WithInt32(b, offset, v); };
    const std::string prefix = "Hit objects record is truncated or malformed: ";
    const Bytes bigEndian = {0x4F, 0x54, 0x49, 0x48, 0x00, 0x00, 0x4A, 0x42, 0, 0, 0, 1};
    const struct {
        const char* name;
        Bytes data;
        std::string message;
    } cases[] = {
        {"short", Cut(b, 3), "Data is too short to contain hit objects header."},
        {"big endian", bigEndian, "Hit objects record is in big-endian format, which is not supported."},
        {"other header", Bytes(8, 1), "Invalid hit objects record header."},
        {"version 2", withInt(8, 2), "Unsupported hit objects record version: 2"},
        {"negative notes", withInt(16, -1), "Invalid note/hold counts in hit objects record."},
        {"too many notes", withInt(16, 1048577), "Note/hold counts are unreasonably large, data may be corrupted."},
        {"holds above notes", withInt(20, 3), "Hold count cannot be greater than note count."},
        {"header cut", Cut(b, 20), prefix + "Unable to read beyond the end of the stream."},
        {"note indexes", Cut(b, 36), prefix + "Unexpected end of hit objects record while reading note indexes."},
        {"hold indexes", Cut(b, 41), prefix + "Unexpected end of hit objects record while reading hold indexes."},
        {"starts", Cut(b, 45), prefix + "Unexpected end of hit objects record while reading judge start indexes."},
        {"ends", Cut(b, 53), prefix + "Unexpected end of hit objects record while reading judge end indexes."},
        {"biases", Cut(b, 58), prefix + "Unexpected end of hit objects record while reading judge biases."},
        {"leave times", Cut(b, 65), prefix + "Unexpected end of hit objects record while reading leave times."},
        {"levels", Cut(b, 69), prefix + "Unexpected end of hit objects record while reading judge results."},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal([&] { ReplayRecords::DecodeHitObjects(c.data); }), c.message) << c.name;
}

TEST(HitObjects, StatisticLevels) {
    // Only level 2 is shown to depend on the bias: up to 0.105 on either side gives 105, and 0.106
    // gives 140. Levels 0 to 4 are accepted, and 5 throws.
    const struct {
        int level;
        float bias;
        int byte;
    } cases[] = {{0, 0, 255}, {1, 0, 155}, {2, 0.105f, 105}, {2, -0.105f, 105}, {2, 0.106f, 140}, {3, 0, 70}, {4, 0, 35}};
    for (const auto& c : cases) EXPECT_EQ(ReplayRecords::StatisticJudgeLevel(c.level, c.bias), c.byte) << c.level;
    EXPECT_THROW(ReplayRecords::StatisticJudgeLevel(5, 0), std::out_of_range);
}

TEST(CompressedRecords, RoundTripAndBoundedFrames) {
    const auto frame = ReplayUtil::Compress(kTraceExample);
    EXPECT_EQ(ReplayUtil::ParseInputTraceRecord(frame).Records.size(), 2u);
    EXPECT_EQ(ReplayUtil::ParseHitObjectsRecord(ReplayUtil::Compress(HitExample())).HitObjects.size(), 2u);

    // Frame headers claiming 4 GiB or 64 MiB of content: refused from the header alone.
    auto claiming = [](std::uint64_t size) {
        // The frame holds no content at all, only a claimed size. A reader that trusted the claim
        // would reserve that much memory before finding nothing to unpack.
        Bytes frame = {0x28, 0xB5, 0x2F, 0xFD, 0xC0, 0x00};
        Put<std::uint64_t>(frame, size);
        frame.insert(frame.end(), {0x01, 0x00, 0x00}); // an empty last raw block
        return frame;
    };
    EXPECT_EQ(Refusal([&] { ReplayUtil::ParseInputTraceRecord(claiming(1ull << 32)); }),
              "Replay record claims 4294967296 bytes, more than any valid record.");
    EXPECT_EQ(Refusal([&] { ReplayUtil::ParseInputTraceRecord(claiming(64ull << 20)); }),
              "Replay record claims 67108864 bytes, more than any valid record.");
    // One byte above the limit for hit objects, so the check sits exactly at the edge.
    EXPECT_EQ(Refusal([&] { ReplayUtil::ParseHitObjectsRecord(claiming(MaxHitObjectsBytes + 1)); }),
              "Replay record claims " + std::to_string(MaxHitObjectsBytes + 1) + " bytes, more than any valid record.");
    // A frame that does not record its size.
    Bytes unsized = {0x28, 0xB5, 0x2F, 0xFD, 0x00, 0x48, 0x01, 0x00, 0x00};
    // Without a recorded size there is nothing to hold against the limit, so the frame is refused
    // like data that is no frame. Only the start of the message is fixed here.
    EXPECT_TRUE(Refusal([&] { ReplayUtil::ParseInputTraceRecord(unsized); }).starts_with("Replay record is not a compressed frame"));
    EXPECT_TRUE(Refusal([&] { ReplayUtil::ParseInputTraceRecord(Bytes{1, 2, 3}); }).starts_with("Replay record is not"));
}

} // namespace
