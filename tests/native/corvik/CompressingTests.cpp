// Zstandard frames through libCorvik: round trips, interchange with the zstd tool, refused frames.
#include "tests/native/corvik/TestSupport.h"

#include <random>
#include <vector>

using namespace CorvikTest;

namespace {

using Bytes = std::vector<uint8_t>;

// Compresses and decompresses byte vectors through the C functions and compares sizes, contents
// and statuses. Compress leaves room for data that does not shrink, so 70000 random bytes get
// 70402 bytes of output, and then trims the vector to the length returned. Decompress asks for the
// content size first and allocates just that much. Both helpers report a failure without ending
// the test, and the tests of refused input therefore call the library directly.
Bytes Compress(const Bytes& input, int32_t level = 3) {
    Bytes output(input.size() + input.size() / 255 + 128);
    const int64_t n = CorvikCompressingCompress(CORVIK_COMPRESSING_ZSTD, input.data(), input.size(),
                                                output.data(), output.size(), level);
    EXPECT_GE(n, 0) << LastError();
    output.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return output;
}

// The stated size must equal the number of bytes written. A negative status is raised to 0 before
// the allocation, since the cast would otherwise ask for a huge vector.
Bytes Decompress(const Bytes& frame) {
    const int64_t size =
        CorvikCompressingDecompressGetTargetBufferSize(CORVIK_COMPRESSING_ZSTD, frame.data(), frame.size());
    EXPECT_GE(size, 0) << LastError();
    Bytes output(static_cast<size_t>(std::max<int64_t>(size, 0)));
    const int64_t n = CorvikCompressingDecompress(CORVIK_COMPRESSING_ZSTD, frame.data(), frame.size(),
                                                  output.data(), output.size());
    EXPECT_EQ(n, size) << LastError();
    return output;
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The fixed start value gives the same bytes on every run, and random bytes leave the compressor
// nothing to shorten.
Bytes Random(size_t size) {
    std::mt19937 random(7);
    Bytes bytes(size);
    for (auto& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}

// The stream is a temporary that closes at the end of the statement, so another program can read
// the whole file right after the call.
void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Bytes ReadBytes(const std::string& path) {
    const std::string text = ReadFile(path);
    return Bytes(text.begin(), text.end());
}

TEST(CorvikCompressing, RoundTripsAndStatesTheContentSize) {
    struct Case {
        const char* name;
        Bytes data;
        int32_t level;
    };
    // The cases cover both ends: no data at all, data that shrinks to almost nothing at a high
    // level, data that does not shrink, and a level far beyond the range.
    const Case cases[] = {
        {"empty", {}, 1},
        {"short text", Text("INPUTDAT replay trace"), 1},
        {"repetitive", Bytes(200000, 'a'), 19},
        {"incompressible", Random(70000), 1},
        {"level out of range is clamped", Text("story script"), 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes frame = Compress(c.data, c.level);
        EXPECT_EQ(CorvikCompressingDecompressGetTargetBufferSize(CORVIK_COMPRESSING_ZSTD, frame.data(),
                                                                 frame.size()),
                  static_cast<int64_t>(c.data.size()));
        EXPECT_EQ(Decompress(frame), c.data);
    }
}

TEST(CorvikCompressing, FramesInterchangeWithTheZstdTool) {
    // Without the tool there is nothing to exchange frames with, so the test is skipped and does
    // not fail.
    if (!HasProgram("zstd")) {
        GTEST_SKIP() << "zstd tool not installed";
    }
    TempFolder folder;
    const Bytes data = Text(std::string(5000, 'x') + "the end");
    // Ours, read by the tool.
    WriteBytes(folder / "ours.zst", Compress(data));
    ASSERT_EQ(std::system(("zstd -q -d -f " + folder / "ours.zst" + " -o " + folder / "ours.out").c_str()),
              0);
    EXPECT_EQ(ReadBytes(folder / "ours.out"), data);
    // The tool's, read by us (two frames concatenated, as `cat a.zst b.zst` gives).
    WriteBytes(folder / "plain", data);
    ASSERT_EQ(std::system(("zstd -q -f -19 " + folder / "plain" + " -o " + folder / "tool.zst").c_str()), 0);
    const Bytes one = ReadBytes(folder / "tool.zst");
    EXPECT_EQ(Decompress(one), data);
    // One frame holds 5007 bytes, so the pair must state 10014. Decompress allocates by that
    // number, which means the size query has to add up all frames and not stop at the first.
    Bytes two = one;
    two.insert(two.end(), one.begin(), one.end());
    Bytes twice = data;
    twice.insert(twice.end(), data.begin(), data.end());
    EXPECT_EQ(Decompress(two), twice);
}

TEST(CorvikCompressing, RefusesFramesWithoutSizeAboveTheLimitOrDamaged) {
    // A frame header claiming 300 MiB of content (single segment, 8-byte content size).
    Bytes oversized = {0x28, 0xB5, 0x2F, 0xFD, 0xE0};
    const uint64_t claimed = 300ull * 1024 * 1024;
    // Appends the size lowest byte first. No data follows the header, so the refusal can rest only
    // on the claimed size.
    for (int i = 0; i < 8; ++i) {
        oversized.push_back(static_cast<uint8_t>(claimed >> (8 * i)));
    }
    const Bytes good = Compress(Text("good frame"));
    // The cut takes the last three bytes and leaves the header with its content size intact. The
    // size query must therefore look past the header to refuse this frame.
    Bytes truncated(good.begin(), good.end() - 3);
    struct Case {
        const char* name;
        Bytes input;
        int64_t status;
    };
    std::vector<Case> cases = {
        {"above the limit", oversized, CORVIK_E_LIMIT_EXCEEDED},
        {"not a frame", Text("plain text, not zstd"), CORVIK_E_COMPRESSION},
        {"nothing", {}, CORVIK_E_COMPRESSION},
        {"truncated", truncated, CORVIK_E_COMPRESSION},
    };
    // This case needs the tool to make its frame, so it joins the list only where zstd is
    // installed; the others run everywhere.
    if (HasProgram("zstd")) {
        TempFolder folder;
        WriteBytes(folder / "plain", Text("streamed without a size"));
        ASSERT_EQ(
            std::system(("zstd -q -f --no-content-size " + folder / "plain" + " -o " + folder / "nosize.zst")
                            .c_str()),
            0);
        // A frame that does not state its size gets the same status as one above the limit. Its
        // bytes are read into the case before the folder is removed at the end of this block.
        cases.push_back({"no content size", ReadBytes(folder / "nosize.zst"), CORVIK_E_LIMIT_EXCEEDED});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The size query and the decompression must refuse each input with the same status, so a
        // caller may rely on either.
        EXPECT_EQ(CorvikCompressingDecompressGetTargetBufferSize(CORVIK_COMPRESSING_ZSTD, c.input.data(),
                                                                 c.input.size()),
                  c.status);
        // Filled with a value other than zero, so a zero in the last byte can only have been
        // written by the call.
        Bytes output(64, 0xFF);
        EXPECT_EQ(CorvikCompressingDecompress(CORVIK_COMPRESSING_ZSTD, c.input.data(), c.input.size(),
                                              output.data(), output.size()),
                  c.status);
        // The error text is left in the output buffer, terminated.
        EXPECT_NE(output[0], 0);
        EXPECT_EQ(output.back(), 0);
    }
}

TEST(CorvikCompressing, ReportsSmallBuffersAndUnknownAlgorithms) {
    const Bytes data = Random(1000);
    Bytes small(10);
    EXPECT_EQ(CorvikCompressingCompress(CORVIK_COMPRESSING_ZSTD, data.data(), data.size(), small.data(),
                                        small.size(), 1),
              CORVIK_E_BUFFER_TOO_SMALL);
    const Bytes frame = Compress(data);
    // One byte less than the 1000 the frame holds, the closest size that must still be refused.
    Bytes short_(999);
    EXPECT_EQ(CorvikCompressingDecompress(CORVIK_COMPRESSING_ZSTD, frame.data(), frame.size(), short_.data(),
                                          short_.size()),
              CORVIK_E_BUFFER_TOO_SMALL);
    // The frame itself is valid, which leaves the algorithm number as the only reason to refuse.
    EXPECT_EQ(CorvikCompressingDecompressGetTargetBufferSize(2, frame.data(), frame.size()),
              CORVIK_E_NOT_SUPPORTED);
}

} // namespace
