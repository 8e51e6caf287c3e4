// The search query language: tokens, clauses, merging of words, and the operator table.
#include "src/Searching/Query/QueryParser.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Searching {
namespace {

// Renders the parsed clusters in order, joined by " | ". A query that parses to no clusters gives
// the empty string, which is how the table below writes "nothing to search for".
std::string Clauses(const std::string& query) {
    std::string out;
    for (const auto& cluster : QueryParser::Parse(query)) {
        // The separator depends on what is already in the string, so the first cluster gets none
        // in front of it.
        out += (out.empty() ? "" : " | ") + cluster.ToString();
    }
    return out;
}

// A filter takes exactly one token on each side of its operator, and the remaining words merge
// into text clusters around it. In "star >= 5 6" the filter uses star and 5, and 6 is left over as
// Text(6). In "a b = c" only b becomes the left side, so a stays behind as Text(a).
TEST(QueryParserTest, ClausesOfQueries) {
    const struct {
        const char* query;
        const char* clauses;
    } cases[] = {
        {"hello world star>=10 foo bar",
         "Text(hello world) | Filter(star GreaterThanOrEqual 10) | Text(foo bar)"},
        {"star 12", "Text(star 12)"},
        // One or two tokens never make a filter.
        {"star>", "Text(star >)"},
        {">=5", "Text(>= 5)"},
        {"a<", "Text(a <)"},
        {"star==5", "Filter(star Equal 5)"},
        {"star=5", "Filter(star Equal 5)"},
        {"star = 5", "Filter(star Equal 5)"},
        {"star >= 5 6", "Filter(star GreaterThanOrEqual 5) | Text(6)"},
        {"a b = c", "Text(a) | Filter(b Equal c)"},
        {"a<>b", "Filter(a NotEqual b)"},
        {"a<=b", "Filter(a LessThanOrEqual b)"},
        {"a<b", "Filter(a LessThan b)"},
        {"a>b", "Filter(a GreaterThan b)"},
        // "!" is a word character and "=" ends a word.
        {"a!=b", "Filter(a! Equal b)"},
        // A quoted operator is text; quoted sides of a filter are used without quotes.
        {"star \">\" 5", "Text(star) | ExactText(>) | Text(5)"},
        {"\"song id\" = \"a b\"", "Filter(song id Equal a b)"},
        // Quoted strings keep spaces, operators and escapes, and stand alone.
        {"foo \"a >= b\" bar", "Text(foo) | ExactText(a >= b) | Text(bar)"},
        {"\"say \\\"hi\\\"\"", "ExactText(say \"hi\")"},
        {"\"a\\\\b\"", "ExactText(a\\b)"},
        {"\"x\\qy\"", "ExactText(x\\qy)"},
        {"\"unterminated text", "ExactText(unterminated text)"},
        {"\"ends with\\", "ExactText(ends with)"},
        {"a \"   \" b", "Text(a b)"},
        {"\"\"", ""},
        // Any white space separates words.
        {"a\tb\u3000c  d", "Text(a b c d)"},
        {"", ""},
        {"   ", ""},
        // A backslash outside quotes is a token of its own.
        {"a\\b", "Text(a \\ b)"},
        {"雨の街 star>11.5", "Text(雨の街) | Filter(star GreaterThan 11.5)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Clauses(c.query), c.clauses) << c.query;
    }
}

// The lexer itself keeps white space as tokens of its own; the clause table above shows none of
// it, so dropping it is left to the parser. Inside quotes the two characters \n become one line
// feed, and likewise \t and \r. The operator needs no space after it: "<=x" gives "<=" and "x".
TEST(QueryLexerTest, TokensIncludingWhiteSpaceAndEscapesInQuotes) {
    QueryLexer lexer("a \"b\\n\\t\\r\" <=x");
    std::vector<QueryToken> tokens;
    // The end of the input is an empty optional, which ends the loop.
    while (auto token = lexer.ConsumeToken()) {
        tokens.push_back(*token);
    }
    const std::vector<QueryToken> expected = {QueryToken::Normal("a"),       QueryToken::Normal(" "),
                                              QueryToken::Quoted("b\n\t\r"), QueryToken::Normal(" "),
                                              QueryToken::Normal("<="),      QueryToken::Normal("x")};
    EXPECT_EQ(tokens, expected);
    EXPECT_TRUE(lexer.Finished());
    // Looking at the current token after the end must give an empty optional too.
    EXPECT_FALSE(lexer.CntToken().has_value());
}

// The table accepts "!=", although the lexer never yields it from "a!=b", where "!" belongs to the
// word.
TEST(QueryClusterTest, OperatorTableAndBadOperators) {
    const struct {
        const char* op;
        QueryFilterType type;
    } cases[] = {{">=", QueryFilterType::GreaterThanOrEqual},
                 {"=", QueryFilterType::Equal},
                 {"==", QueryFilterType::Equal},
                 {"<", QueryFilterType::LessThan},
                 {">", QueryFilterType::GreaterThan},
                 {"<>", QueryFilterType::NotEqual},
                 {"!=", QueryFilterType::NotEqual},
                 {"<=", QueryFilterType::LessThanOrEqual}};
    for (const auto& c : cases) {
        EXPECT_EQ(QueryCluster::ParseOp(c.op), c.type) << c.op;
    }
    // Swapped and partial spellings must throw, as must the empty string, so that no unknown
    // operator falls back to some default comparison.
    for (const char* bad : {"", "=>", "=<", "!", "~"}) {
        EXPECT_THROW(QueryCluster::ParseOp(bad), std::out_of_range) << bad;
    }
    // The cast forces a token type that BuildText must refuse instead of rendering it as text.
    EXPECT_THROW(QueryCluster::BuildText(QueryToken{static_cast<QueryTokenType>(7), "x"}), std::out_of_range);
    // IsOperator looks at the kind of token as well as its characters: a quoted "=" is text.
    EXPECT_EQ(QueryParser::IsOperator(QueryToken::Quoted("=")), false);
    EXPECT_EQ(QueryCluster::BuildFilter("a", "<>", "b").ToString(), "Filter(a NotEqual b)");
}

} // namespace
} // namespace Searching
