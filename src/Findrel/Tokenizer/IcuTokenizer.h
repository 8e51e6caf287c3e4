// Findrel::Tokenizer::IcuTokenizer: ICU word segments of NFKC-normalised, lower-cased text.
#pragma once

#include "src/Findrel/Tokenizer/BasicTokenizer.h"

#include <string>
#include <string_view>
#include <vector>

namespace Findrel::Tokenizer {

// Cuts text where ICU's word segmenter for the locale finds boundaries, after NFKC
// normalisation and lower-casing by the "en" rules; so full-width letters and compatibility
// forms arrive as their plain forms, and Chinese or Japanese runs are split into words by
// ICU's dictionaries. Positions count UTF-16 code units of the normalised text, EndPosition
// being the unit after the token. White-space segments never become tokens; Predictor, when
// given, decides about the others. Needs libCorvik; its failures propagate as CorvikException.
class IcuTokenizer : public ITokenizer {
public:
    explicit IcuTokenizer(std::string locale, TokenPredictor predictor = {});

    const std::string& Locale() const { return locale_; }
    std::vector<TokenModel> Tokenize(std::string_view content) const override;
    // NFKC, then lower case by the "en" rules.
    static std::string Normalize(std::string_view input);

private:
    std::string locale_;
    TokenPredictor predictor_;
};

} // namespace Findrel::Tokenizer
