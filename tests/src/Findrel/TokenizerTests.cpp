// Delimiter, n-gram and ICU segment tokenizers: tokens, positions in UTF-16 units, lower case.
#include "FindrelTestSupport.h"

#include "src/Corvik/Unicode/TextServices.h"
#include "src/Findrel/Tokenizer/BasicTokenizer.h"
#include "src/Findrel/Tokenizer/IcuTokenizer.h"
#include "src/Findrel/Tokenizer/Utf16.h"

#include <optional>
#include <random>

namespace {

using namespace Findrel::Tokenizer;
using FindrelTest::T;

// The name becomes part of the test's name, where gtest accepts only letters, digits and
// underscores, and it must be unique within the suite. Without a delimiter list the tokenizer
// keeps its defaults.
struct BasicCase {
    const char* name;
    std::string text;
    std::optional<std::vector<std::string>> delimiters;
    bool caseSensitive;
    std::vector<TokenModel> expected;
};

// gtest finds this overload through the namespace of the type, so it has to stay beside the
// struct. Without it, failures would print the raw bytes of the case.
void PrintTo(const BasicCase& c, std::ostream* out) {
    *out << c.name;
}

class BasicTokenizerCases : public ::testing::TestWithParam<BasicCase> {};

TEST_P(BasicTokenizerCases, CutsAtDelimiters) {
    const auto& c = GetParam();
    BasicTokenizer tokenizer;
    if (c.delimiters) {
        tokenizer.SetDelimiters(*c.delimiters);
    }
    tokenizer.SetCaseSensitive(c.caseSensitive);
    EXPECT_EQ(tokenizer.Tokenize(c.text), c.expected);
}

// Start and end are both inclusive: in "  Hello  World " the first word covers units 2 to 6 and
// the second 9 to 13, and neighbouring delimiters yield no empty token. Delimiters are tried in
// list order. In "xaby", "ab" listed first removes units 1 and 2 and leaves "y" at 3, while "a"
// listed first removes unit 1 only and leaves "by" at 2 to 3.
INSTANTIATE_TEST_SUITE_P(
    Texts, BasicTokenizerCases,
    ::testing::Values(
        BasicCase{
            "SpacesAround", "  Hello  World ", std::nullopt, false, {T("hello", 2, 6), T("world", 9, 13)}},
        BasicCase{"Empty", "", std::nullopt, false, {}},
        BasicCase{"OnlyDelimiters", " \u3000\u00A0 ", std::nullopt, false, {}},
        BasicCase{"LongerDelimiterFirst",
                  "xaby",
                  std::vector<std::string>{"ab", "a"},
                  false,
                  {T("x", 0, 0), T("y", 3, 3)}},
        BasicCase{"ShorterDelimiterFirst",
                  "xaby",
                  std::vector<std::string>{"a", "ab"},
                  false,
                  {T("x", 0, 0), T("by", 2, 3)}},
        // U+3000 is one unit although it is three UTF-8 bytes.
        BasicCase{"IdeographicSpace", "東京\u3000夜", std::nullopt, false, {T("東京", 0, 1), T("夜", 3, 3)}},
        // A character outside the BMP takes two units.
        BasicCase{
            "SurrogatePair", "\U0001F600 Ab", std::nullopt, false, {T("\U0001F600", 0, 1), T("ab", 3, 4)}},
        BasicCase{"CaseSensitive", "Hello WORLD", std::nullopt, true, {T("Hello", 0, 4), T("WORLD", 6, 10)}},
        // Lower case by ICU beyond ASCII: accents, sharp s, Greek final sigma.
        BasicCase{"NonAsciiLowerCase",
                  "ÉCOLE Straße ΟΔΟΣ",
                  std::nullopt,
                  false,
                  {T("école", 0, 4), T("straße", 6, 11), T("οδος", 13, 16)}},
        BasicCase{"SongSearchDelimiters",
                  "Title (feat. X)-Remix",
                  std::vector<std::string>{" ", "(", ")", ".", "-"},
                  false,
                  {T("title", 0, 4), T("feat", 7, 10), T("x", 13, 13), T("remix", 16, 20)}},
        // A repeated word keeps each place of its own, also when its cases differ.
        BasicCase{"RepeatedWords",
                  "Ночь ночь НОЧЬ Ночь",
                  std::nullopt,
                  false,
                  {T("ночь", 0, 3), T("ночь", 5, 8), T("ночь", 10, 13), T("ночь", 15, 18)}},
        BasicCase{"RepeatedWordsCaseSensitive", "Ab ab Ab", std::nullopt, true,
                  {T("Ab", 0, 1), T("ab", 3, 4), T("Ab", 6, 7)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BasicTokenizer, PredictorDecidesWhichTokensStay) {
    BasicTokenizer tokenizer;
    // The predictor measures the value in bytes, which equals characters for this ASCII text.
    // Dropping a token does not shift the others: "ccc" stays at 5 to 7.
    tokenizer.SetPredictor([](const TokenModel& token) { return token.Value.size() > 2; });
    EXPECT_EQ(tokenizer.Tokenize("a bb ccc dddd"), (std::vector{T("ccc", 5, 7), T("dddd", 9, 12)}));
    // An empty function removes the filter, so short tokens come back.
    tokenizer.SetPredictor({});
    EXPECT_EQ(tokenizer.Tokenize("a bb").size(), 2u);
}

TEST(BasicTokenizer, LocaleChangesTheLowerCaseOfI) {
    BasicTokenizer tokenizer;
    EXPECT_EQ(tokenizer.Tokenize("IRMAK")[0].Value, "irmak");
    tokenizer.SetLocale("tr");
    EXPECT_EQ(tokenizer.Tokenize("IRMAK")[0].Value, "\u0131rmak");
}

TEST(BasicTokenizer, RefusesAnEmptyDelimiter) {
    BasicTokenizer tokenizer;
    EXPECT_THROW(tokenizer.SetDelimiters({" ", ""}), std::invalid_argument);
    // The list is refused as a whole: the valid " " beside the empty string is not taken over, and
    // the earlier delimiters stay in force.
    EXPECT_EQ(tokenizer.Delimiters(), BasicTokenizer::DefaultDelimiters());
    EXPECT_EQ(BasicTokenizer::DefaultDelimiters().size(), 17u);
}

// The run length n counts characters, while the expected positions count UTF-16 units with an
// inclusive end. The two differ as soon as a character lies outside the BMP.
struct NGramCase {
    const char* name;
    std::string text;
    int n;
    bool includeShort;
    std::vector<TokenModel> expected;
};

void PrintTo(const NGramCase& c, std::ostream* out) {
    *out << c.name;
}

class NGramTokenizerCases : public ::testing::TestWithParam<NGramCase> {};

TEST_P(NGramTokenizerCases, CutsWordsIntoRuns) {
    const auto& c = GetParam();
    NGramTokenizer tokenizer;
    tokenizer.SetN(c.n);
    tokenizer.SetIncludeShortTokens(c.includeShort);
    EXPECT_EQ(tokenizer.Tokenize(c.text), c.expected);
}

// A word of k characters gives k - n + 1 overlapping runs: "abcd" with n = 3 gives two, starting
// at 0 and 1. A shorter word such as "ef" gives none, or itself whole when short tokens are
// included. In the emoji case "a" is unit 0, the emoji units 1 and 2, and "b" unit 3, so the
// second run spans 1 to 3.
INSTANTIATE_TEST_SUITE_P(
    Texts, NGramTokenizerCases,
    ::testing::Values(
        NGramCase{"Default", "abcd ef", 3, false, {T("abc", 0, 2), T("bcd", 1, 3)}},
        NGramCase{"ShortWordsKept", "abcd ef", 3, true, {T("abc", 0, 2), T("bcd", 1, 3), T("ef", 5, 6)}},
        NGramCase{"LowerCased", "ABC", 2, false, {T("ab", 0, 1), T("bc", 1, 2)}},
        NGramCase{"WordOfExactlyN", "  xyz", 3, false, {T("xyz", 2, 4)}},
        // The emoji is one character of two units: never split, positions in units.
        NGramCase{"OutsideTheBmp",
                  "a\U0001F600bc",
                  2,
                  false,
                  {T("a\U0001F600", 0, 2), T("\U0001F600b", 1, 3), T("bc", 3, 4)}},
        NGramCase{"Kana", "あいう", 2, false, {T("あい", 0, 1), T("いう", 1, 2)}},
        NGramCase{"RepeatedWords", "abc x ABC abc", 2, true,
                  {T("ab", 0, 1), T("bc", 1, 2), T("x", 4, 4), T("ab", 6, 7), T("bc", 7, 8), T("ab", 10, 11),
                   T("bc", 11, 12)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NGramTokenizer, RefusesNBelowOne) {
    NGramTokenizer tokenizer;
    EXPECT_THROW(tokenizer.SetN(0), std::invalid_argument);
    // The refused value changes nothing, so the default of 3 remains.
    EXPECT_EQ(tokenizer.N(), 3);
}

// The values are joined without a separator, so a text without white space can be compared with
// its tokens wherever the cuts fall.
std::string Joined(const std::vector<TokenModel>& tokens) {
    std::string out;
    for (const auto& token : tokens) {
        out += token.Value;
    }
    return out;
}

TEST(IcuTokenizer, NormalisesAndSkipsWhiteSpace) {
    IcuTokenizer tokenizer("en");
    // Full-width letters and the ideographic space arrive as their NFKC forms, lower-cased;
    // the end position is the unit after the token.
    EXPECT_EQ(tokenizer.Tokenize("Ｈｅｌｌｏ\u3000ＷＯＲＬＤ"),
              (std::vector{T("hello", 0, 5), T("world", 6, 11)}));
    EXPECT_TRUE(tokenizer.Tokenize(" \t ").empty());
}

// ASCII text skips ICU's normaliser and case mapping: random ASCII texts (controls included)
// normalise as ICU normalises them.
TEST(IcuTokenizer, AsciiTextNormalisesAsIcuDoes) {
    // A fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937 random(31);
    const Corvik::Unicode::Normalizer nfkc("nfkc", 0);
    for (int i = 0; i < 400; ++i) {
        std::string text;
        // The length is drawn once, when the loop starts, and may be 0, so the empty text can
        // occur too.
        for (int n = std::uniform_int_distribution(0, 24)(random); n > 0; --n) {
            // Even rounds draw from 1 to 127 and so include control characters; odd rounds start
            // at 32 and look more like ordinary text. NUL is never drawn.
            text += static_cast<char>(std::uniform_int_distribution(i % 2 == 0 ? 1 : 32, 127)(random));
        }
        // The expected value takes the full route through ICU's normaliser and case mapping, so
        // any difference comes from the shortcut. The text is printed escaped because it may hold
        // control characters.
        EXPECT_EQ(IcuTokenizer::Normalize(text),
                  Corvik::Unicode::UnicodeUtil::IcuToLower(nfkc.Normalize(text), "en"))
            << ::testing::PrintToString(text);
    }
}

TEST(IcuTokenizer, SplitsJapaneseWithoutSpacesIntoWords) {
    IcuTokenizer tokenizer("ja");
    const auto tokens = tokenizer.Tokenize("東京タワーの夜");
    // Where exactly the words are cut depends on ICU's dictionary data, so the test asks only for
    // more than one token and for no lost text.
    EXPECT_GT(tokens.size(), 1u);
    EXPECT_EQ(Joined(tokens), "東京タワーの夜");
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        // This tokenizer's end position is exclusive, so equal neighbours mean no gap and no
        // overlap.
        EXPECT_EQ(tokens[i].StartPosition, tokens[i - 1].EndPosition);
    }
}

TEST(IcuTokenizer, PredictorFilters) {
    // The predictor sees the lower-cased value, so comparing with "the" also drops "The".
    IcuTokenizer tokenizer("en", [](const TokenModel& token) { return token.Value != "the"; });
    EXPECT_EQ(Joined(tokenizer.Tokenize("The End")), "end");
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u16string units;
};

void PrintTo(const Utf8Case& c, std::ostream* out) {
    *out << c.name;
}

class Utf16Cases : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf16Cases, ReplacesEachBadByte) {
    EXPECT_EQ(Utf16::FromUtf8(GetParam().bytes), GetParam().units);
}

// Each byte that fits no valid sequence becomes one U+FFFD: the cut-off character leaves two bytes
// and so two marks, the encoded surrogate three. The literal in "StrayContinuation" is split
// because "b" is a hex digit and would otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf16Cases,
    ::testing::Values(Utf8Case{"Valid", "a\xC3\xA9\xF0\x9F\x98\x80", u"a\u00E9\U0001F600"},
                      Utf8Case{"StrayContinuation",
                               "a\x80"
                               "b",
                               u"a\uFFFDb"},
                      Utf8Case{"CutOff", "a\xE6\x9D", u"a\uFFFD\uFFFD"},
                      Utf8Case{"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
                      Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16, LoneSurrogateBecomesReplacement) {
    EXPECT_EQ(Utf16::ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

} // namespace
