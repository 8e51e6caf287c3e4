// The C side of libCorvik's ICU services: data loading, refused names and ranges, UTF-16 offsets.
#include "tests/native/corvik/TestSupport.h"

#include <vector>

using namespace CorvikTest;

namespace {

// Checks the C layer over ICU: loading data, creating text services, walking text boundaries and
// mapping case. Calls report a status and hand results back through a handle, which stays null
// when creation is refused. Results that are text arrive in an envelope, which Take reads and
// destroys, while a segmenter must be destroyed by the test.
TEST(CorvikUnicode, IcuDataLoadsWithoutADataFile) {
    EXPECT_EQ(CorvikLoadICU(nullptr, nullptr), 1);
    EXPECT_EQ(CorvikLoadICU(nullptr, "/nonexistent/meta/icudtl.dat"), 1);
    EXPECT_EQ(CorvikCopyAndLoadICU(nullptr, 0, nullptr), 1);
}

TEST(CorvikUnicode, UnknownNamesModesAndKindsAreRefused) {
    CorvikHandle handle = nullptr;
    EXPECT_EQ(CorvikUnicodeNormalizerCreate(&handle, "nfq", 0), CORVIK_E_ICU);
    EXPECT_EQ(CorvikUnicodeNormalizerCreate(&handle, "nfkc", 9), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikUnicodeNormalizerCreate(&handle, "", 0), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikUnicodeTransliteratorCreate(&handle, "No-Such-Transform", 0), CORVIK_E_ICU);
    EXPECT_EQ(CorvikUnicodeTransliteratorCreate(&handle, "Latin-ASCII", 2), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikUnicodeSegmenterCreateOfKind(&handle, "en", "text", 7), CORVIK_E_INVALID_ARGUMENT);
    // One handle serves the six refused calls above, so a single check shows that none of them
    // filled it.
    EXPECT_EQ(handle, nullptr);
}

TEST(CorvikUnicode, SegmenterOffsetsAreUtf16AndSubstringsChecked) {
    // "a" + U+1F3B5 (two UTF-16 code units) + " b"
    CorvikHandle segmenter = nullptr;
    ASSERT_EQ(CorvikUnicodeSegmenterCreateOfKind(&segmenter, "", "a\xf0\x9f\x8e\xb5 b", 3), 0);
    std::vector<int32_t> boundaries;
    int32_t at = 0;
    ASSERT_EQ(CorvikUnicodeSegmenterFirst(segmenter, &at), 0);
    // Next sets the offset to -1 after the last boundary, which ends the loop.
    while (at != -1) {
        boundaries.push_back(at);
        ASSERT_EQ(CorvikUnicodeSegmenterNext(segmenter, &at), 0);
    }
    // The note sign fills units 1 and 2, so there is no boundary at 2; 5 is the end of the text.
    EXPECT_EQ(boundaries, (std::vector<int32_t>{0, 1, 3, 4, 5}));
    CorvikHandle envelope = nullptr;
    // The arguments are a start and a length in UTF-16 units: 1 and 2 cover the note sign, four
    // bytes in UTF-8. Below, 4 plus 2 runs past the end at 5.
    ASSERT_EQ(CorvikUnicodeSegmenterSubString(segmenter, &envelope, 1, 2), 0);
    EXPECT_EQ(Take(envelope), "\xf0\x9f\x8e\xb5");
    EXPECT_EQ(CorvikUnicodeSegmenterSubString(segmenter, &envelope, 4, 2), CORVIK_E_OUT_OF_RANGE);
    EXPECT_EQ(CorvikUnicodeSegmenterSubString(segmenter, &envelope, -1, 1), CORVIK_E_OUT_OF_RANGE);
    ASSERT_EQ(CorvikUnicodeSegmenterDestroy(&segmenter), 0);
}

TEST(CorvikUnicode, InvalidUtf8BecomesReplacementCharacters) {
    CorvikHandle envelope = nullptr;
    // The literal is split because B is a hex digit and would otherwise become part of the \xff
    // escape.
    ASSERT_EQ(CorvikUnicodeCaseMapToLower(&envelope, "en",
                                          "A\xff"
                                          "B"),
              0);
    EXPECT_EQ(Take(envelope), "a\xef\xbf\xbd"
                              "b");
}

} // namespace
