// Util::PatternMatcher: whole-text matching of the regular-expression subset route patterns use,
// in time proportional to the text's length times the pattern's and with no recursion over the
// text, so a path of any length is safe to test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Util {

// Raised for a pattern outside the supported subset or with unbalanced brackets.
class PatternSyntaxException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The subset, as ECMAScript reads it, over bytes: literals; "."; classes "[...]" and "[^...]" with
// ranges; the escapes \d \D \w \W \s \S and escaped punctuation; groups "(...)" and "(?:...)";
// alternation "|"; the quantifiers "*", "+" and "?" (greedy, or lazy with a following "?");
// "^" and "$". Captures are numbered by their opening parenthesis from 1, and where several ways
// match, the captures are those a backtracking matcher would give.
class PatternMatcher {
public:
    explicit PatternMatcher(std::string_view pattern);

    // The span (start, length) of each capture group, 1 first, nothing for a group that took no
    // part; nothing at all when text as a whole does not match.
    using Captures = std::vector<std::optional<std::pair<std::size_t, std::size_t>>>;
    std::optional<Captures> FullMatch(std::string_view text) const;

    std::size_t GroupCount() const { return groups_; }

    struct Instruction {
        enum class Op : std::uint8_t { Byte, Any, Class, Split, Jump, Save, Begin, End, Match };
        Op op = Op::Match;
        unsigned char byte = 0;
        // Split: x first (the preferred way), then y. Jump: x. Save: slot in x. Class: set in x.
        std::size_t x = 0;
        std::size_t y = 0;
    };

private:
    struct ByteSet {
        std::uint64_t bits[4] = {0, 0, 0, 0};
        void Add(unsigned char c) { bits[c >> 6] |= std::uint64_t{1} << (c & 63); }
        bool Has(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
    };
    friend class PatternCompiler;

    std::vector<Instruction> program_;
    std::vector<ByteSet> sets_;
    std::size_t groups_ = 0;
};

} // namespace Util
