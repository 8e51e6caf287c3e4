// Clauses from the tokens of a search query.
#include "src/Searching/Query/QueryParser.h"

#include "src/Findrel/Tokenizer/Utf16.h"

namespace Searching {

namespace {

// Whether every character is white space (an ASCII text is read without converting it).
bool IsBlank(const std::string& value) {
    using Findrel::Tokenizer::Utf16;
    // One byte of 0x80 or more sends the whole text through decoding, as bytes of a longer UTF-8
    // sequence mean nothing singly. An empty text passes both loops and counts as blank.
    for (const char c : value) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return Utf16::IsWhiteSpace(Utf16::FromUtf8(value));
        }
    }
    for (const char c : value) {
        if (!Utf16::IsWhiteSpace(static_cast<char32_t>(c))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<QueryToken> QueryParser::GetTokens() {
    std::vector<QueryToken> tokens;
    // This drains the lexer, so a second call on the same one returns nothing.
    while (auto token = lexer_.ConsumeToken()) {
        if (!IsBlank(token->Value)) {
            tokens.push_back(std::move(*token));
        }
    }
    return tokens;
}

bool QueryParser::IsOperator(const QueryToken& token) {
    if (token.Type == QueryTokenType::Quoted) {
        return false;
    }
    const auto& v = token.Value;
    return v == "=" || v == "==" || v == ">" || v == "<" || v == "<=" || v == ">=" || v == "<>";
}

std::vector<QueryCluster> QueryParser::Parse() {
    const auto tokens = GetTokens();
    const std::size_t n = tokens.size();
    QueryClustersBuilder builder;
    std::size_t i = 0;
    while (i < n) {
        // A filter needs a token on both sides, so a trailing "star >=" stays text. Scanning
        // resumes after the third token: "a = b = c" gives Filter(a Equal b) and then Text(= c),
        // since only two tokens are left.
        if (i + 2 < n && IsOperator(tokens[i + 1])) {
            builder.Add(QueryCluster::BuildFilter(tokens[i], tokens[i + 1], tokens[i + 2]));
            i += 3;
        } else {
            builder.Add(QueryCluster::BuildText(tokens[i]));
            i += 1;
        }
    }
    return builder.GetList();
}

std::vector<QueryCluster> QueryParser::Parse(std::string_view query) {
    QueryLexer lexer(query);
    return QueryParser(lexer).Parse();
}

} // namespace Searching
