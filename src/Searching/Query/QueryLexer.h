// Searching::QueryLexer: cuts a search query into words, comparison operators, quoted strings and
// single white-space characters.
#pragma once

#include "src/Searching/Query/QueryToken.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Searching {

// Reads the query one token ahead. Positions count UTF-16 code units. "<", "<=", "<>", "=", "==",
// ">" and ">=" are operator tokens; a double quote starts a quoted string (backslash escapes \\,
// \", \n, \r, \t; an unterminated string runs to the end); every white-space character is a token
// of its own; anything else is a bare word up to the next white space, quote, "<", "=", ">" or
// backslash. A backslash outside quotes is a one-character token of its own.
class QueryLexer {
public:
    explicit QueryLexer(std::string_view line);

    // The next token, or none at the end of the text. Every call consumes at least one character
    // or reports the end.
    std::optional<QueryToken> GetNextToken();
    // The token read ahead, after which the next one is read.
    std::optional<QueryToken> ConsumeToken();
    const std::optional<QueryToken>& CntToken() const { return cntToken_; }

    // The character at the position as a one-character text; advances the position by one.
    std::string ConsumeCntChar();
    char16_t CntChar() const { return data_[position_]; }
    bool Finished() const { return position_ >= data_.size(); }
    std::size_t Position() const { return position_; }

private:
    std::u16string data_;
    std::size_t position_ = 0;
    std::optional<QueryToken> cntToken_;
};

} // namespace Searching
