// ICU text services through the binding: normalisation, case mapping, segmentation, transliteration,
// collation.
#include "tests/src/Corvik/CorvikTestSupport.h"

#include "src/Corvik/Exceptions/CorvikException.h"
#include "src/Corvik/Unicode/TextServices.h"

#include <algorithm>
#include <vector>

using namespace CorvikBindingTest;
using namespace Corvik::Unicode;
using Corvik::Exceptions::CorvikException;

namespace {

// The pieces between consecutive boundaries, as the song search takes them; blanks dropped.
std::vector<std::string> Tokens(std::string_view locale, std::string_view text) {
    // Boundaries are offsets in UTF-16 code units, not bytes, and CurrentAndNext takes a start and
    // a length in the same units. The UTF-8 input must therefore not be cut with these numbers
    // directly.
    Segmenter segmenter(locale, text);
    std::vector<std::string> tokens;
    std::int32_t start = segmenter.First();
    for (std::int32_t end = segmenter.Next(); end != -1; end = segmenter.Next()) {
        std::string piece = segmenter.CurrentAndNext(start, end - start);
        // A piece is dropped only if it consists of blanks; punctuation stays a token of its own.
        if (piece.find_first_not_of(' ') != std::string::npos) {
            tokens.push_back(std::move(piece));
        }
        // The start moves on even after a dropped piece, otherwise the next token would begin with
        // the blank.
        start = end;
    }
    return tokens;
}

TEST(CorvikUnicodeBinding, IcuLoadsFromItsBuiltInData) {
    // Neither a path that does not exist nor an empty buffer is an error, so callers need no data
    // file to use the text services.
    EXPECT_NO_THROW(Icu::LoadIcuFronPath("/nonexistent/meta/icudtl.dat"));
    EXPECT_NO_THROW(Icu::LoadIcuFronMemory({}));
}

TEST(CorvikUnicodeBinding, NfkcNormalisation) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"\xef\xbc\xa1\xef\xbc\xa2\xef\xbc\xa3\xef\xbc\x91\xef\xbc\x92",
         "ABC12"},                                    // full-width letters and digits
        {"\xef\xac\x81nale", "finale"},               // the "fi" ligature
        {"\xef\xbd\xb6\xef\xbe\x9e", "\xe3\x82\xac"}, // half-width ka + voicing mark
        {"\xe2\x91\xa0", "1"},                        // circled one
        {"Cafe\xcc\x81", "Caf\xc3\xa9"},              // combining accent composed
        {"", ""},
    };
    // One normalizer serves all the cases, so this also shows that a call leaves nothing behind
    // for the next. An unknown form is refused by the constructor, not at the first use.
    Normalizer nfkc("nfkc", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(nfkc.Normalize(c.in), c.out);
    }
    EXPECT_THROW(Normalizer("no-such-form", 0), CorvikException);
}

TEST(CorvikUnicodeBinding, LocaleCaseMapping) {
    struct Case {
        const char* text;
        const char* locale;
        bool upper;
        const char* out;
    };
    const Case cases[] = {
        {"ORVANE Remix", "en", false, "orvane remix"},
        {"TITLE", "tr", false, "t\xc4\xb1tle"},       // dotless i
        {"\xc4\xb0STANBUL", "tr", false, "istanbul"}, // dotted capital I
        {"\xce\xa3\xce\x9f\xce\xa6\xce\x9f\xce\xa3", "el", false,
         "\xcf\x83\xce\xbf\xcf\x86\xce\xbf\xcf\x82"}, // final sigma
        {"stra\xc3\x9f"
         "e",
         "de", true, "STRASSE"},
        {"", "en", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.upper ? UnicodeUtil::IcuToUpper(c.text, c.locale)
                          : UnicodeUtil::IcuToLower(c.text, c.locale),
                  c.out);
    }
}

TEST(CorvikUnicodeBinding, WordSegmentationOfMixedLatinAndCjk) {
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    // Japanese has no blanks between words, so these breaks come from ICU's dictionary. The five
    // characters of Tokyo Tower stay one token, while the seven of the other title give four. A
    // change of the dictionary data can therefore change the expected lists.
    const Case cases[] = {
        {"Orvane \xe6\x9d\xb1\xe4\xba\xac\xe3\x82\xbf\xe3\x83\xaf\xe3\x83\xbc remix",
         {"Orvane", "\xe6\x9d\xb1\xe4\xba\xac\xe3\x82\xbf\xe3\x83\xaf\xe3\x83\xbc", "remix"}},
        // 初音ミクの消失 (Cosmo) feat.
        {"\xe5\x88\x9d\xe9\x9f\xb3\xe3\x83\x9f\xe3\x82\xaf\xe3\x81\xae\xe6\xb6\x88\xe5\xa4\xb1 (Cosmo) feat.",
         {"\xe5\x88\x9d\xe9\x9f\xb3", "\xe3\x83\x9f\xe3\x82\xaf", "\xe3\x81\xae", "\xe6\xb6\x88\xe5\xa4\xb1",
          "(", "Cosmo", ")", "feat", "."}},
        {"Hello, world! 2024", {"Hello", ",", "world", "!", "2024"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Tokens("ja", c.text), c.tokens);
    }
}

TEST(CorvikUnicodeBinding, SegmenterBoundariesStayInsideTheText) {
    // 6 UTF-16 code units: a, U+1F3B5 (a surrogate pair), blank, b, c.
    Segmenter segmenter("en", "a\xf0\x9f\x8e\xb5 bc");
    std::int32_t boundary = segmenter.First();
    EXPECT_EQ(boundary, 0);
    std::int32_t last = boundary;
    while ((boundary = segmenter.Next()) != -1) {
        // The expected boundaries are 0, 1, 3, 4 and 6. There is none at 2, which would cut the
        // surrogate pair, and in UTF-8 bytes the text would end at 8.
        EXPECT_GT(boundary, last);
        EXPECT_LE(boundary, 6);
        last = boundary;
    }
    EXPECT_EQ(last, 6);
    // Asking again at the end gives -1 once more and does not move the position, so Previous still
    // starts from 6 and finds 4, the start of "bc".
    EXPECT_EQ(segmenter.Next(), -1);
    EXPECT_EQ(segmenter.Previous(), 4);
    // 5 + 2 is 7, one unit past the end. The text has 8 bytes in UTF-8, so a range check in bytes
    // would have let this through.
    EXPECT_THROW(segmenter.CurrentAndNext(5, 2), CorvikException);
}

TEST(CorvikUnicodeBinding, Transliteration) {
    struct Case {
        const char* id;
        UTransDirection direction;
        const char* in;
        const char* out;
    };
    // The steps of the compound id run from left to right, each on the result of the one before:
    // the readings of Han and kana come first, then the accents they bring along are removed. The
    // input has no blank between the Han and the Katakana part, yet the output has one ("jing
    // tawa"). With UTRANS_REVERSE the same id "Katakana-Latin" turns Latin into Katakana.
    const Case cases[] = {
        {"Han-Latin", UTransDirection::UTRANS_FORWARD, "\xe6\x9d\xb1\xe4\xba\xac", "d\xc5\x8dng j\xc4\xabng"},
        {"Katakana-Latin", UTransDirection::UTRANS_FORWARD, "\xe3\x82\xbf\xe3\x83\xaf\xe3\x83\xbc",
         "taw\xc4\x81"},
        {"Hiragana-Latin", UTransDirection::UTRANS_FORWARD,
         "\xe3\x81\xb2\xe3\x82\x89\xe3\x81\x8c\xe3\x81\xaa", "hiragana"},
        {"Katakana-Latin", UTransDirection::UTRANS_REVERSE, "tawa", "\xe3\x82\xbf\xe3\x83\xaf"},
        {"Han-Latin; Hiragana-Latin; Katakana-Latin; Latin-ASCII; NFD; [:Nonspacing Mark:] Remove; NFC",
         UTransDirection::UTRANS_FORWARD,
         "\xe6\x9d\xb1\xe4\xba\xac\xe3\x82\xbf\xe3\x83\xaf\xe3\x83\xbc \xe3\x83\xad\xe3\x82\xb9\xe3\x83\x88 "
         "Caf\xc3\xa9",
         "dong jing tawa rosuto Cafe"},
        {"Latin-ASCII", UTransDirection::UTRANS_FORWARD, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Id and direction are fixed at construction, so each case needs its own object, and an
        // unknown id already fails there.
        Transliterator transliterator(c.id, c.direction);
        EXPECT_EQ(transliterator.Transliterate(c.in), c.out);
    }
    EXPECT_THROW(Transliterator("Klingon-Latin", UTransDirection::UTRANS_FORWARD), CorvikException);
}

TEST(CorvikUnicodeBinding, CollationOrdersATitleTable) {
    struct Case {
        const char* collation;
        std::vector<std::string> sorted;
    };
    // Sorting by bytes would put "Banana" before "apple" and the accented capital E after "zebra".
    // The locale also moves letters: o with diaeresis comes after z in Swedish, but sorts with o,
    // before z, in German.
    const Case cases[] = {
        {"en",
         {"apple", "Banana", "cherry",
          "\xc3\x89"
          "clair",
          "zebra"}},
        {"sv",
         {"apple", "Banana", "cherry",
          "\xc3\x89"
          "clair",
          "zebra", "\xc3\xb6gon"}},
        {"de",
         {"apple", "Banana", "cherry",
          "\xc3\x89"
          "clair",
          "\xc3\xb6gon", "zebra"}},
        // Japanese: kana by their reading order, a before ka before sa.
        {"ja", {"\xe3\x81\x82", "\xe3\x81\x8b", "\xe3\x81\x95"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collation);
        StringComparator comparator(c.collation);
        std::vector<std::string> titles = c.sorted;
        std::reverse(titles.begin(), titles.end());
        // Reversing and then rotating by one gives an input that is neither sorted nor exactly
        // reversed: the kana a, ka, sa reach the sort as ka, a, sa.
        std::rotate(titles.begin(), titles.begin() + 1, titles.end());
        // Compare answers below, equal to or above zero. The test for "< 0" gives std::sort the
        // strict order it requires; "<= 0" would break it for equal titles.
        std::sort(titles.begin(), titles.end(),
                  [&](const std::string& a, const std::string& b) { return comparator.Compare(a, b) < 0; });
        EXPECT_EQ(titles, c.sorted);
    }
    StringComparator root("");
    EXPECT_EQ(root.Compare("same", "same"), 0);
    EXPECT_GT(root.Compare("b", "a"), 0);
}

TEST(CorvikUnicodeBinding, ComparatorKeepsItsOwnHandleAndDestroysItOnce) {
    // Read before the comparator exists, so the count must rise by one with it and be back at this
    // value after Dispose.
    const std::int64_t before = LiveNativeObjects();
    StringComparator comparator("en");
    EXPECT_NE(comparator.Ptr(), nullptr);
    EXPECT_EQ(comparator.NativePtr(), nullptr) << "the base handle stays zero";
    EXPECT_EQ(LiveNativeObjects(), before + 1);
    comparator.Dispose();
    // The second call must do nothing. A second destroy would take the count below its starting
    // value.
    comparator.Dispose();
    EXPECT_EQ(comparator.Ptr(), nullptr);
    EXPECT_EQ(LiveNativeObjects(), before);
}

} // namespace
