// Word segments of normalised, lower-cased text by ICU's rules.
#include "src/Findrel/Tokenizer/IcuTokenizer.h"

#include "src/Corvik/Unicode/TextServices.h"
#include "src/Findrel/Tokenizer/CaseMapper.h"
#include "src/Findrel/Tokenizer/Utf16.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace Findrel::Tokenizer {

IcuTokenizer::IcuTokenizer(std::string locale, TokenPredictor predictor)
    : locale_(std::move(locale)), predictor_(std::move(predictor)) {}

std::string IcuTokenizer::Normalize(std::string_view input) {
    // ASCII text is its own NFKC form, and its lower case by the "en" rules is the ASCII one.
    static const CaseMapper english("en");
    if (std::all_of(input.begin(), input.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return english.ToLower(input);
    }
    Corvik::Unicode::Normalizer normalizer("nfkc", 0);
    return Corvik::Unicode::UnicodeUtil::IcuToLower(normalizer.Normalize(input), "en");
}

std::vector<TokenModel> IcuTokenizer::Tokenize(std::string_view content) const {
    const std::string text = Normalize(content);
    const std::u16string units = Utf16::FromUtf8(text);
    std::vector<TokenModel> tokens;
    // The text of each distinct segment, converted once (a long query repeats its words).
    std::unordered_map<std::u16string_view, std::string> texts;
    Corvik::Unicode::Segmenter segmenter(locale_, text);
    std::int32_t a = segmenter.First();
    for (std::int32_t b = segmenter.Next(); b != -1; b = segmenter.Next()) {
        const auto segment = std::u16string_view(units).substr(a, b - a);
        if (!Utf16::IsWhiteSpace(segment)) {
            auto [known, fresh] = texts.try_emplace(segment);
            if (fresh) {
                known->second = Utf16::ToUtf8(segment);
            }
            TokenModel token{known->second, a, b};
            if (!predictor_ || predictor_(token)) {
                tokens.push_back(std::move(token));
            }
        }
        a = b;
    }
    return tokens;
}

} // namespace Findrel::Tokenizer
