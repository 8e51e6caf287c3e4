// Searching::SearchingContext and SearchAggregate: a query split in the six ways the indexes look
// up, and the score of one chart in a search result.
#pragma once

#include <string>
#include <vector>

namespace Searching {

// Token values in query order; a value may occur more than once.
struct SearchingContext {
    // Split at space, LF, CR and TAB, longer than 2 characters.
    std::vector<std::string> WhiteSpaceDelimitersTokens;
    // Split at the search delimiters, longer than 2 characters.
    std::vector<std::string> BasicDelimitersTokens;
    // Split at the search delimiters, any non-blank length.
    std::vector<std::string> NameDelimitersTokens;
    // ICU segments of the normalised query, then each again followed by its transliteration.
    std::vector<std::string> SegmentsTokens;
    // Three-character n-grams of the words (shorter words whole).
    std::vector<std::string> NGram3Tokens;
    // WhiteSpaceDelimitersTokens followed by BasicDelimitersTokens.
    std::vector<std::string> WhiteSpaceAndBasicDelimitersTokensList;
};

struct SearchAggregate {
    std::string DocumentID; // the chart id
    double Scores = 0;

    bool operator==(const SearchAggregate&) const = default;
};

} // namespace Searching
