// The query's six splits: a long query is split piece by piece between its spaces, and the result
// must be the splits of the whole text, whatever scripts and marks stand next to the spaces.
#include "SearchingTestSupport.h"

#include "src/Searching/Storage/IcuTransliteratorTokenProcessor.h"
#include "src/Searching/Storage/SearchTokenizers.h"

#include <gtest/gtest.h>

namespace SearchingTest {
namespace {

using Searching::SearchingContext;

std::vector<std::string> Values(const std::vector<Findrel::Tokenizer::TokenModel>& tokens) {
    std::vector<std::string> values;
    for (const auto& token : tokens) {
        values.push_back(token.Value);
    }
    return values;
}

// Every tokenizer over the whole text at once: normalising, lower-casing and segmenting it in one
// call into ICU.
SearchingContext WholeTextContext(const std::string& query) {
    static const auto tokenizers = Searching::SearchTokenizers::Make("en");
    static const Searching::IcuTransliteratorTokenProcessor transliterator;
    SearchingContext context;
    context.WhiteSpaceDelimitersTokens = Values(tokenizers.WhiteSpaceDelimiters->Tokenize(query));
    context.BasicDelimitersTokens = Values(tokenizers.BasicDelimiters->Tokenize(query));
    context.NameDelimitersTokens = Values(tokenizers.NameDelimiters->Tokenize(query));
    context.SegmentsTokens = Values(tokenizers.Segments->Tokenize(query));
    const auto latin = transliterator.Process(context.SegmentsTokens);
    context.SegmentsTokens.insert(context.SegmentsTokens.end(), latin.begin(), latin.end());
    context.NGram3Tokens = Values(tokenizers.NGram3->Tokenize(query));
    context.WhiteSpaceAndBasicDelimitersTokensList = context.WhiteSpaceDelimitersTokens;
    context.WhiteSpaceAndBasicDelimitersTokensList.insert(context.WhiteSpaceAndBasicDelimitersTokensList.end(),
                                                         context.BasicDelimitersTokens.begin(),
                                                         context.BasicDelimitersTokens.end());
    return context;
}

TEST(QueryContextTest, PiecewiseSplitsAreTheSplitsOfTheWholeText) {
    UseBuildContentInEnglish();
    TestSupport::TempFolder folder("searching-context");
    const Searching::SongsSearchingService service(folder / "absent.db", "en");
    const char* queries[] = {
        // ASCII, repeated words, runs of spaces, spaces at both ends.
        "Aurora 0042 aurora  AURORA Aurora",
        "  Gen-Charter (Orvane) star>=10  ",
        "a ab abc a\tb\nc",
        // Accented Latin, precomposed and with combining marks after a letter and after a space.
        "Café café CAFÉ Cafe\u0301 e\u0301t\u00E9",
        "cafe \u0301x Ärger \u00C5ngstr\u00F6m",
        // Greek final sigma, Turkish dotted capital, German sharp s.
        "ΟΔΟΣ ΟΔΟΣ Σ σοφία İstanbul STRAẞE straße",
        // Cyrillic, with a combining titlo after a space.
        "Ночь ночь НОЧЬ \u0483ночь",
        // Japanese and Chinese: kana, kanji, a voiced mark after a space, dictionary runs.
        "メロディ 夜曲 メロディ夜曲 東京タワー \u3099ガ ひらがな カタカナ",
        // Full-width and half-width forms, the ideographic space, the half-width voiced mark.
        "\uFF21\uFF55\uFF52\uFF4F\uFF52\uFF41 \uFF10\uFF14\uFF12 \uFF76\uFF9E \uFF9Eｶ ｶ \u3000夜曲\u3000 x\u00A0y",
        // Joiners, format characters and emoji next to spaces.
        "a \u200Db \u00ADsoft \u200B x \U0001F600 \u200D\U0001F600 \U0001F44D\U0001F3FD \U0001F1EF\U0001F1F5",
        // Hangul and a mix of everything with punctuation.
        "한국어 노래 Aurora-Ночь「メロディ」 ((夜曲)) \"quoted text\" 1.5 1,5",
        // Bytes that are no UTF-8 next to spaces, and a character cut off at the end.
        "abc \xFF def \xC3 ghi \xE3\x81",
    };
    for (const std::string query : queries) {
        const auto piecewise = service.MakeContext(query);
        const auto whole = WholeTextContext(query);
        EXPECT_EQ(piecewise.WhiteSpaceDelimitersTokens, whole.WhiteSpaceDelimitersTokens) << query;
        EXPECT_EQ(piecewise.BasicDelimitersTokens, whole.BasicDelimitersTokens) << query;
        EXPECT_EQ(piecewise.NameDelimitersTokens, whole.NameDelimitersTokens) << query;
        EXPECT_EQ(piecewise.SegmentsTokens, whole.SegmentsTokens) << query;
        EXPECT_EQ(piecewise.NGram3Tokens, whole.NGram3Tokens) << query;
        EXPECT_EQ(piecewise.WhiteSpaceAndBasicDelimitersTokensList, whole.WhiteSpaceAndBasicDelimitersTokensList)
            << query;
    }
}

} // namespace
} // namespace SearchingTest
