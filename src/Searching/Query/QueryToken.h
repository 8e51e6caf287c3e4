// Searching::QueryToken: one token of a search query, a plain word or operator, or a quoted string.
#pragma once

#include <cstdint>
#include <string>

namespace Searching {

enum class QueryTokenType : std::int32_t {
    Normal = 0, // a word, an operator or one white-space character
    Quoted = 1, // the contents of a double-quoted string
};

struct QueryToken {
    QueryTokenType Type = QueryTokenType::Normal;
    std::string Value;

    static QueryToken Normal(std::string text) { return {QueryTokenType::Normal, std::move(text)}; }
    static QueryToken Quoted(std::string text) { return {QueryTokenType::Quoted, std::move(text)}; }

    bool operator==(const QueryToken&) const = default;
};

} // namespace Searching
