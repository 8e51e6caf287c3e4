// The template tokenizer and parser: literal text, placeholders, escapes and unbalanced braces.
#include "src/Translation/StringTemplate.h"

#include <gtest/gtest.h>

namespace {

using Translation::StringTemplateASTNode;
using Translation::StringTemplateASTNodeType;
using Translation::StringTemplateParser;

// Runs texts through the template parser and compares the complete node list, with literal pieces
// as BLANK nodes and placeholder names as PARAMETER nodes. One more test reads the raw tokens of
// the lexer. Because whole lists are compared, a text split at a different place fails its row
// even if the joined pieces are the same.
StringTemplateASTNode B(std::string text) { return {StringTemplateASTNodeType::BLANK, std::move(text)}; }
StringTemplateASTNode P(std::string text) { return {StringTemplateASTNodeType::PARAMETER, std::move(text)}; }

struct Case {
    const char* name;
    std::string input;
    std::vector<StringTemplateASTNode> nodes;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class StringTemplateParse : public testing::TestWithParam<Case> {};

TEST_P(StringTemplateParse, GivesTheNodes) {
    EXPECT_EQ(StringTemplateParser::Parse(GetParam().input), GetParam().nodes);
}

// Unbalanced braces raise no error and stay as literal text, which can leave two literal nodes
// side by side. In {a{b}c} the second opening brace turns {a into literal text and starts the
// placeholder b, and the last brace has no partner. A backslash before a brace makes the brace
// literal and is dropped itself; of two backslashes the first one remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringTemplateParse,
    testing::Values(Case{"Empty", "", {}}, Case{"PlainText", R"(no braces \ here)", {B(R"(no braces \ here)")}},
                    Case{"LoneBackslash", "\\", {B("\\")}},
                    Case{"Placeholder", "Hello {name}!", {B("Hello "), P("name"), B("!")}},
                    Case{"DoubledBraces", "{{name}}", {B("{"), P("name"), B("}")}},
                    Case{"EmptyBraces", "{}", {B("{"), B("}")}},
                    Case{"BlankBraces", "{ }", {B("{ "), B("}")}},
                    Case{"UnclosedAtEnd", "x {abc", {B("x "), B("{abc")}},
                    Case{"EndsInOpeningBrace", "abc{", {B("abc"), B("{")}},
                    Case{"LoneClosingBrace", "a}b", {B("a}b")}},
                    Case{"NestedOpening", "{a{b}c}", {B("{a"), P("b"), B("c}")}},
                    Case{"EscapedClosingInside", "{a\\}b}", {P("a}b")}},
                    Case{"EscapedOpening", "\\{name}", {B("{name}")}},
                    Case{"DoubleBackslashBeforeBrace", "\\\\{x}", {B("\\{x}")}},
                    Case{"WhiteSpaceKept", "{ name }", {P(" name ")}},
                    Case{"FormatStaysInName", "{count:0.00}", {P("count:0.00")}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(StringTemplateLexer, ReadsTheTokensOfOneText) {
    Translation::StringTemplateLexer lexer("a\\{b}");
    std::vector<std::string> tokens;
    // CntToken tests false once the text is used up, and ConsumeToken moves on by one token, which
    // ends the loop.
    while (lexer.CntToken()) {
        tokens.push_back(*lexer.ConsumeToken());
    }
    // The lexer keeps the backslash in its escape token; it is gone only in the nodes of the
    // parser.
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "\\{", "b", "}"}));
    EXPECT_TRUE(lexer.Finished());
}

} // namespace
