// Searching::QueryParser: the clauses of a search query from its tokens.
#pragma once

#include "src/Searching/Query/QueryCluster.h"
#include "src/Searching/Query/QueryLexer.h"

#include <vector>

namespace Searching {

// Any text parses: white space only separates, three tokens whose middle one is an unquoted
// operator make a filter, everything else is text (see QueryClustersBuilder for the merging).
// "hello world star>=10 foo bar" gives Text(hello world), Filter(star GreaterThanOrEqual 10),
// Text(foo bar).
class QueryParser {
public:
    explicit QueryParser(QueryLexer& lexer) : lexer_(lexer) {}

    std::vector<QueryCluster> Parse();
    // Every token of the lexer, in order, without the empty and all-white-space ones.
    std::vector<QueryToken> GetTokens();
    // An unquoted "=", "==", ">", "<", "<=", ">=" or "<>".
    static bool IsOperator(const QueryToken& token);

    // Lexes and parses a whole query.
    static std::vector<QueryCluster> Parse(std::string_view query);

private:
    QueryLexer& lexer_;
};

} // namespace Searching
