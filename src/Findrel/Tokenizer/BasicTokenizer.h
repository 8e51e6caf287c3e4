// Findrel::Tokenizer::BasicTokenizer and NGramTokenizer: words between delimiters, and the n-grams of words.
#pragma once

#include "src/Findrel/Tokenizer/CaseMapper.h"
#include "src/Findrel/Tokenizer/TokenModel.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Findrel::Tokenizer {

// Decides whether a token stays in the result.
using TokenPredictor = std::function<bool(const TokenModel&)>;

// Cuts a text into the runs between delimiters. At each position the delimiters are tried in
// list order and the first that matches is skipped whole, so with "ab" before "a" the text
// "xaby" gives x and y, with "a" before "ab" it gives x and by. Delimiters match by UTF-16 code
// units (ordinal). Tokens are lower-cased unless CaseSensitive, and kept when Predictor agrees.
class BasicTokenizer : public ITokenizer {
public:
    BasicTokenizer();

    // U+0020, U+00A0, U+1680, U+2000 to U+200A, U+202F, U+205F and U+3000.
    static const std::vector<std::string>& DefaultDelimiters();

    const std::vector<std::string>& Delimiters() const { return delimiters_; }
    // Throws std::invalid_argument for an empty delimiter (it would match everywhere).
    void SetDelimiters(std::vector<std::string> delimiters);
    const TokenPredictor& Predictor() const { return predictor_; }
    // An empty function keeps every token.
    void SetPredictor(TokenPredictor predictor) { predictor_ = std::move(predictor); }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive) { caseSensitive_ = caseSensitive; }
    // The locale whose lower-case rules apply (the root locale by default).
    const std::string& Locale() const { return caseMapper_.Locale(); }
    void SetLocale(std::string locale) { caseMapper_ = CaseMapper(std::move(locale)); }

    std::vector<TokenModel> Tokenize(std::string_view content) const override;

    // Whether delimiter stands in content at index (false when nothing is left from index).
    static bool MetDelimiter(std::u16string_view content, std::size_t index, std::u16string_view delimiter);

private:
    // The length of the first delimiter that stands at index, 0 for none.
    std::size_t DelimiterAt(std::u16string_view content, std::size_t index) const;

    std::vector<std::string> delimiters_;
    std::vector<std::u16string> units_;
    std::bitset<65536> firstUnits_;
    TokenPredictor predictor_;
    bool caseSensitive_ = false;
    CaseMapper caseMapper_;
};

// The n-grams of the words of a text: words are cut at spaces and lower-cased, and each word of
// at least N characters gives every run of N consecutive characters, with the word's offsets
// (a character outside the Basic Multilingual Plane counts once and is never split). Shorter
// words are kept whole only with IncludeShortTokens.
class NGramTokenizer : public ITokenizer {
public:
    NGramTokenizer() = default;

    std::int32_t N() const { return n_; }
    // Throws std::invalid_argument below 1.
    void SetN(std::int32_t n);
    bool IncludeShortTokens() const { return includeShortTokens_; }
    void SetIncludeShortTokens(bool include) { includeShortTokens_ = include; }
    // Always " ".
    const std::vector<std::string>& Delimiters() const;
    // Always false.
    bool CaseSensitive() const { return false; }

    std::vector<TokenModel> Tokenize(std::string_view content) const override;

private:
    std::int32_t n_ = 3;
    bool includeShortTokens_ = false;
};

} // namespace Findrel::Tokenizer
