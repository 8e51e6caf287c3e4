// Words between delimiters, and the n-grams of words.
#include "src/Findrel/Tokenizer/BasicTokenizer.h"

#include "src/Findrel/Tokenizer/Utf16.h"

#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace Findrel::Tokenizer {

// Turns UTF-8 text into tokens by converting it to UTF-16, skipping delimiters and collecting the
// runs between them. The word tokenizer's delimiter settings have to be in place before it cuts,
// and its constructor loads the default set. Its lookup first consults a table of leading units,
// so most positions are rejected without trying the list. The n-gram tokenizer runs on top of a
// word tokenizer of its own, then slices each lower-cased word into overlapping pieces. Both cache
// work per distinct word within one call, while positions are computed per occurrence.
const std::vector<std::string>& BasicTokenizer::DefaultDelimiters() {
    static const std::vector<std::string> delimiters = [] {
        std::vector<std::string> out;
        for (char16_t c : std::u16string_view(u"\u0020\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006"
                                              u"\u2007\u2008\u2009\u200A\u202F\u205F\u3000")) {
            out.push_back(Utf16::ToUtf8(std::u16string_view(&c, 1)));
        }
        return out;
    }();
    return delimiters;
}

BasicTokenizer::BasicTokenizer() {
    SetDelimiters(DefaultDelimiters());
}

// Builds the new list and table in locals and assigns them last, so an empty delimiter throws
// while the old settings are still whole.
void BasicTokenizer::SetDelimiters(std::vector<std::string> delimiters) {
    std::vector<std::u16string> units;
    std::bitset<65536> first;
    for (const auto& delimiter : delimiters) {
        if (delimiter.empty()) {
            throw std::invalid_argument("a delimiter must not be empty");
        }
        units.push_back(Utf16::FromUtf8(delimiter));
        // Taking unit 0 is valid because FromUtf8 yields at least one unit for any non-empty
        // input, malformed bytes included.
        first.set(units.back()[0]);
    }
    delimiters_ = std::move(delimiters);
    units_ = std::move(units);
    firstUnits_ = first;
}

bool BasicTokenizer::MetDelimiter(std::u16string_view content, std::size_t index,
                                  std::u16string_view delimiter) {
    // Must come first: content[index] needs a unit there, and substr throws once index is past the
    // end.
    if (index >= content.size()) {
        return false;
    }
    if (delimiter.size() == 1) {
        return content[index] == delimiter[0];
    }
    return content.substr(index).starts_with(delimiter);
}

std::size_t BasicTokenizer::DelimiterAt(std::u16string_view content, std::size_t index) const {
    // The caller must keep index below content.size(), since this read is unchecked. A clear bit
    // proves no delimiter starts here; a set bit only makes the list worth trying.
    if (!firstUnits_.test(content[index])) {
        return 0;
    }
    for (const auto& delimiter : units_) {
        if (MetDelimiter(content, index, delimiter)) {
            return delimiter.size();
        }
    }
    return 0;
}

// Alternates between skipping a delimiter and taking the longest run without one, so adjacent
// delimiters give no empty tokens: "ab  cd" cut at spaces gives ab at 0 to 1 and cd at 4 to 5.
std::vector<TokenModel> BasicTokenizer::Tokenize(std::string_view content) const {
    const std::u16string text = Utf16::FromUtf8(content);
    std::vector<TokenModel> tokens;
    // The text of each distinct token, converted and lower-cased once: a long query repeats its
    // words, and lower-casing a text beyond ASCII is a call into ICU.
    std::unordered_map<std::u16string_view, std::string> texts;
    tokens.reserve(text.size() / 8);
    std::size_t start = 0;
    while (start < text.size()) {
        if (const std::size_t skip = DelimiterAt(text, start); skip > 0) {
            start += skip;
            continue;
        }
        // The unit at start is already known not to begin a delimiter, so each token has at least
        // one unit and the loop always advances.
        std::size_t i = start + 1;
        while (i < text.size() && DelimiterAt(text, i) == 0) {
            ++i;
        }
        const std::u16string_view units = std::u16string_view(text).substr(start, i - start);
        // The keys are views into text, which therefore must stay unchanged while the map is in
        // use.
        auto [known, fresh] = texts.try_emplace(units);
        if (fresh) {
            known->second = Utf16::ToUtf8(units);
            if (!caseSensitive_) {
                known->second = caseMapper_.ToLower(known->second);
            }
        }
        TokenModel token{known->second, static_cast<std::int32_t>(start),
                         static_cast<std::int32_t>(i - 1)};
        // Asked for every occurrence, not once per distinct text, because the predictor also sees
        // the positions.
        if (!predictor_ || predictor_(token)) {
            tokens.push_back(std::move(token));
        }
        // The delimiter that ended the run is left for the next round to skip.
        start = i;
    }
    return tokens;
}

// A rejected n leaves the previous one in force. Tokenize relies on n being at least 1, as its
// size comparisons are unsigned.
void NGramTokenizer::SetN(std::int32_t n) {
    if (n < 1) {
        throw std::invalid_argument("an n-gram has at least one character");
    }
    n_ = n;
}

const std::vector<std::string>& NGramTokenizer::Delimiters() const {
    static const std::vector<std::string> delimiters{" "};
    return delimiters;
}

std::vector<TokenModel> NGramTokenizer::Tokenize(std::string_view content) const {
    // Made once: its delimiter table is larger than a query.
    static const BasicTokenizer words = [] {
        BasicTokenizer cutter;
        cutter.SetDelimiters({" "});
        cutter.SetCaseSensitive(false);
        return cutter;
    }();
    // The n-grams of each distinct word, worked out once (a long query repeats its words): their
    // texts and places in the word.
    struct Gram {
        std::int32_t From = 0;
        std::int32_t Length = 0;
        std::string Text;
    };
    struct Grams {
        bool Short = false; // fewer characters than n
        std::vector<Gram> List;
    };
    std::unordered_map<std::string, Grams> known;
    std::vector<TokenModel> tokens;
    for (auto& word : words.Tokenize(content)) {
        // Words arrive lower-cased, so "Ab" and "ab" share one entry. The key is a copy, which
        // lets the word itself be moved out below.
        auto [entry, fresh] = known.try_emplace(word.Value);
        Grams& grams = entry->second;
        if (fresh) {
            const std::u16string units = Utf16::FromUtf8(word.Value);
            // Offsets of each character's first unit, and one past the end.
            std::vector<std::size_t> offsets;
            for (std::size_t i = 0; i < units.size(); ++i) {
                // The second half of a surrogate pair starts no character. A letter, a pair and a
                // letter take four units, and the offsets become 0, 1, 3 and, with the end added,
                // 4.
                const bool trailing = units[i] >= 0xDC00 && units[i] <= 0xDFFF && i > 0 &&
                                      units[i - 1] >= 0xD800 && units[i - 1] <= 0xDBFF;
                if (!trailing) {
                    offsets.push_back(i);
                }
            }
            const std::size_t length = offsets.size();
            // Added after length is taken, so it isn't counted as a character; the last n-gram
            // reads it as its end.
            offsets.push_back(units.size());
            grams.Short = length < static_cast<std::size_t>(n_);
            // A word of length characters gives length - n + 1 pieces. With n = 2, offsets 0, 1,
            // 3, 4 give units 0 to 2 and 1 to 3, each piece holding the whole pair.
            for (std::size_t k = 0; !grams.Short && k + n_ <= length; ++k) {
                const std::size_t from = offsets[k];
                const std::size_t to = offsets[k + n_];
                grams.List.push_back(Gram{static_cast<std::int32_t>(from), static_cast<std::int32_t>(to - from),
                                          Utf16::ToUtf8(std::u16string_view(units).substr(from, to - from))});
            }
        }
        if (grams.Short) {
            if (includeShortTokens_) {
                tokens.push_back(std::move(word));
            }
            continue;
        }
        for (const Gram& gram : grams.List) {
            // The cached place is relative to the word, so each occurrence adds its own start. For
            // "abcd" at 5 with n = 3, abc gets 5 to 7 and bcd 6 to 8, the end being inclusive.
            const auto start = word.StartPosition + gram.From;
            tokens.push_back(TokenModel{gram.Text, start, start + gram.Length - 1});
        }
    }
    return tokens;
}

} // namespace Findrel::Tokenizer
