// Lower-casing of token texts by ICU's rules for one locale.
#include "src/Findrel/Tokenizer/CaseMapper.h"

#include "src/Corvik/Unicode/Icu.h"

#include <algorithm>

namespace Findrel::Tokenizer {

namespace {

// Locales whose lower case of an ASCII letter is not the ASCII lower case (I to dotless i).
bool MapsAsciiSpecially(std::string_view locale) {
    const auto language = locale.substr(0, std::min(locale.find_first_of("_-@"), locale.size()));
    auto is = [&](std::string_view code) {
        return language.size() == code.size() && std::equal(language.begin(), language.end(), code.begin(),
                                                            [](char a, char b) { return (a | 0x20) == b; });
    };
    return is("tr") || is("az");
}

} // namespace

CaseMapper::CaseMapper(std::string locale)
    : locale_(std::move(locale)), asciiSafe_(!MapsAsciiSpecially(locale_)) {}

std::string CaseMapper::ToLower(std::string_view text) const {
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && asciiSafe_) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c + ('a' - 'A'));
            }
        }
        return out;
    }
    return Corvik::Unicode::UnicodeUtil::IcuToLower(text, locale_);
}

} // namespace Findrel::Tokenizer
