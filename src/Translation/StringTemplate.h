// Translation::StringTemplateLexer and StringTemplateParser: literal text with placeholders in braces.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Translation {

// What a node of a parsed template is.
enum class StringTemplateASTNodeType { BLANK = 0, PARAMETER = 1 };

// One node: literal text (BLANK) or a placeholder's inner text without its braces (PARAMETER).
struct StringTemplateASTNode {
    StringTemplateASTNodeType Type;
    std::string Data;

    StringTemplateASTNode(StringTemplateASTNodeType type, std::string data) : Type(type), Data(std::move(data)) {}
    bool operator==(const StringTemplateASTNode&) const = default;
};

// Reads a template text once, left to right, into tokens: "{", "}", the escapes "\{" and "\}",
// and runs of other characters (a run may begin with a backslash that escapes no brace).
class StringTemplateLexer {
public:
    explicit StringTemplateLexer(std::string_view line);

    // The next token, or nothing at the end of the text.
    std::optional<std::string> GetNextToken();
    // Returns the current token and reads the next one into its place.
    std::optional<std::string> ConsumeToken();
    std::string ConsumeCntChar();
    char CntChar() const { return data_[position_]; }
    bool Finished() const { return position_ >= data_.size(); }
    // The current token; nothing once the text is exhausted.
    const std::optional<std::string>& CntToken() const { return cntToken_; }

private:
    std::size_t position_ = 0;
    std::string data_;
    std::optional<std::string> cntToken_;
};

// Turns the lexer's tokens into a flat node list. Never fails: anything that is not a
// well-formed placeholder comes out as literal text.
class StringTemplateParser {
public:
    explicit StringTemplateParser(StringTemplateLexer& lexer) : lexer_(&lexer) {}

    // The nodes of the whole text, in text order (none for an empty text).
    std::vector<StringTemplateASTNode> ParseST();
    StringTemplateASTNode ParsePlacHolder();
    StringTemplateASTNode ParseBlank();
    StringTemplateASTNode ParseAnyPlus(bool acceptCloseBraces);

    const std::optional<std::string>& CntToken() const { return lexer_->CntToken(); }
    void ConsumeToken() { lexer_->ConsumeToken(); }
    bool Finished() const { return lexer_->Finished(); }

    // Parses text with a new lexer and parser.
    static std::vector<StringTemplateASTNode> Parse(std::string_view text);

private:
    StringTemplateLexer* lexer_;
};

} // namespace Translation
