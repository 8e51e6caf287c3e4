// Searching::SearchTokenizers: the tokenizers of the chart search — white-space words, delimiter
// words (two keep-rules), ICU segments and trigrams — shared by the search and the index tool, so
// that the shipped index and the queries are cut the same way.
#pragma once

#include "src/Findrel/Tokenizer/BasicTokenizer.h"
#include "src/Findrel/Tokenizer/IcuTokenizer.h"

#include <memory>
#include <string>
#include <vector>

namespace Searching {

struct SearchTokenizers {
    // "#", "~", "-", "(", ")", "?", ".", "!", ",", "+", "_", "†", "/", the double quote, CR, LF,
    // "（", "）", "・" and the seventeen space characters.
    static const std::vector<std::string>& Delimiters();

    // Split at " ", LF, CR and TAB; tokens longer than 2 characters (UTF-16 units).
    std::shared_ptr<const Findrel::Tokenizer::BasicTokenizer> WhiteSpaceDelimiters;
    // Split at Delimiters(); tokens longer than 2 characters.
    std::shared_ptr<const Findrel::Tokenizer::BasicTokenizer> BasicDelimiters;
    // Split at Delimiters(); tokens that are not empty or white space.
    std::shared_ptr<const Findrel::Tokenizer::BasicTokenizer> NameDelimiters;
    // ICU segments for the locale.
    std::shared_ptr<const Findrel::Tokenizer::IcuTokenizer> Segments;
    // Trigrams of space-separated words, shorter words whole.
    std::shared_ptr<const Findrel::Tokenizer::NGramTokenizer> NGram3;

    // The five tokenizers, the ICU one for locale.
    static SearchTokenizers Make(const std::string& locale);
};

} // namespace Searching
