// The tokenizers of the chart search.
#include "src/Searching/Storage/SearchTokenizers.h"

#include "src/Findrel/Tokenizer/Utf16.h"

#include <algorithm>
#include <string_view>

namespace Searching {

using namespace Findrel::Tokenizer;

// Builds the word-cutting rules of the chart search as one set of tokenizers. Make pairs each
// split list with a keep-rule, so a delimiter tokenizer first cuts the text and then drops the
// tokens its predicate rejects. The punctuation list is built once on first use and shared by two
// tokenizers that differ only in that predicate.
const std::vector<std::string>& SearchTokenizers::Delimiters() {
    static const std::vector<std::string> delimiters = [] {
        std::vector<std::string> d = {"#", "~", "-", "(",  ")",  "?",  ".",      "!",      ",",     "+",
                                      "_", "†", "/", "\"", "\r", "\n", "\uFF08", "\uFF09", "\u30FB"};
        const auto& spaces = BasicTokenizer::DefaultDelimiters();
        d.insert(d.end(), spaces.begin(), spaces.end());
        return d;
    }();
    return delimiters;
}

namespace {

// The cast matters where char is signed: a byte such as 0xE3 would otherwise be negative and pass
// as ASCII.
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Both rules read the token's text in UTF-16 units; an ASCII text has one unit per byte, and is
// read without converting it (every token of a query passes them).
bool LongerThanTwo(const TokenModel& token) {
    if (IsAscii(token.Value))
        return token.Value.size() > 2;
    // Counting bytes here would be wrong: "日本" takes six bytes in UTF-8 but two UTF-16 units, so
    // it is dropped.
    return Utf16::FromUtf8(token.Value).size() > 2;
}

bool NotBlank(const TokenModel& token) {
    // An empty token counts as ASCII, and any_of over no characters is false, so it is dropped.
    if (IsAscii(token.Value))
        return std::any_of(token.Value.begin(), token.Value.end(),
                           [](char c) { return !Utf16::IsWhiteSpace(static_cast<char32_t>(c)); });
    return !Utf16::IsWhiteSpace(Utf16::FromUtf8(token.Value));
}

std::shared_ptr<BasicTokenizer> Basic(std::vector<std::string> delimiters, TokenPredictor keep) {
    auto tokenizer = std::make_shared<BasicTokenizer>();
    tokenizer->SetDelimiters(std::move(delimiters));
    tokenizer->SetPredictor(std::move(keep));
    return tokenizer;
}

} // namespace

SearchTokenizers SearchTokenizers::Make(const std::string& locale) {
    SearchTokenizers t;
    t.WhiteSpaceDelimiters = Basic({" ", "\n", "\r", "\t"}, LongerThanTwo);
    t.BasicDelimiters = Basic(Delimiters(), LongerThanTwo);
    t.NameDelimiters = Basic(Delimiters(), NotBlank);
    t.Segments = std::make_shared<IcuTokenizer>(locale);
    auto ngram = std::make_shared<NGramTokenizer>();
    ngram->SetN(3);
    ngram->SetIncludeShortTokens(true);
    t.NGram3 = std::move(ngram);
    return t;
}

} // namespace Searching
