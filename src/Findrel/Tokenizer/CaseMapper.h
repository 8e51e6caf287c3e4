// Findrel::Tokenizer::CaseMapper: lower-casing of token texts by ICU's rules for one locale.
#pragma once

#include <string>
#include <string_view>

namespace Findrel::Tokenizer {

// Lower-cases texts through libCorvik's ICU case mapping. The default, the root locale, gives
// the same tokens on every machine, which an index built once and shipped needs; "tr" and "az"
// map I to dotless i. Texts of plain ASCII are mapped here without a native call (same answer).
class CaseMapper {
public:
    explicit CaseMapper(std::string locale = {});

    const std::string& Locale() const { return locale_; }
    std::string ToLower(std::string_view text) const;

private:
    std::string locale_;
    bool asciiSafe_;
};

} // namespace Findrel::Tokenizer
