// Engine::LineBreaker: where Unicode allows a line to end (ICU's line-break rules).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace Engine {

// Line-break opportunities of a text by the Unicode line breaking algorithm (UAX #14) as ICU
// tailors it for a language: between words, between most CJK characters, never before closing
// punctuation such as "。" or after opening brackets. Thread-safe.
class LineBreaker {
public:
    // A place where a line may end: the byte offset of the next line's first byte.
    struct Opportunity {
        std::size_t offset;
        // The text demands the break (after "\n" and other line separators).
        bool mandatory;
    };
    // Every opportunity in UTF-8 text, in order; the end of the text is the last one.
    // Invalid UTF-8 is read as replacement characters.
    static std::vector<Opportunity> Find(std::string_view utf8, std::string_view language = {});
};

} // namespace Engine
