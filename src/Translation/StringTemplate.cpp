// The template tokenizer and its recursive-descent parser.
#include "src/Translation/StringTemplate.h"

#include "src/Common/Util/WhiteSpace.h"

namespace Translation {

namespace {

// Splits a template into literal and placeholder nodes in one pass: the lexer keeps one token of
// lookahead, and the parser picks a branch by that token. Each branch of ParseST consumes at least
// one token, so its loop ends, and malformed braces come out as literal text.
bool IsBrace(char c) { return c == '{' || c == '}'; }

} // namespace

StringTemplateLexer::StringTemplateLexer(std::string_view line) : data_(line) { cntToken_ = GetNextToken(); }

std::optional<std::string> StringTemplateLexer::GetNextToken() {
    if (position_ >= data_.size()) {
        return std::nullopt;
    }
    if (IsBrace(data_[position_])) {
        return ConsumeCntChar();
    }
    const std::size_t start = position_;
    // A backslash forms an escape only with a brace right behind it. Otherwise position_ has
    // already passed it, so the search below cannot stop on it and return an empty run. For
    // example, C:\dir{x} gives the tokens C: then \dir then { then x then }.
    if (data_[position_] == '\\') {
        ++position_;
        if (!Finished() && IsBrace(data_[position_])) {
            ++position_;
            return data_.substr(start, 2);
        }
    }
    // The run goes on up to the next backslash or brace.
    const std::size_t end = data_.find_first_of("\\{}", position_);
    position_ = end == std::string::npos ? data_.size() : end;
    return data_.substr(start, position_ - start);
}

std::optional<std::string> StringTemplateLexer::ConsumeToken() {
    auto token = std::move(cntToken_);
    cntToken_ = GetNextToken();
    return token;
}

std::string StringTemplateLexer::ConsumeCntChar() { return std::string(1, data_[position_++]); }

std::vector<StringTemplateASTNode> StringTemplateParser::ParseST() {
    std::vector<StringTemplateASTNode> nodes;
    while (CntToken()) {
        if (*CntToken() == "{") {
            nodes.push_back(ParsePlacHolder());
        } else {
            nodes.push_back(ParseBlank());
        }
    }
    return nodes;
}

StringTemplateASTNode StringTemplateParser::ParseBlank() {
    if (CntToken()) {
        return ParseAnyPlus(true);
    }
    return {StringTemplateASTNodeType::BLANK, ""};
}

StringTemplateASTNode StringTemplateParser::ParseAnyPlus(bool acceptCloseBraces) {
    std::string text;
    auto isStop = [&] {
        const auto& token = CntToken();
        return !token || *token == "{" || (!acceptCloseBraces && *token == "}");
    };
    while (!isStop()) {
        const std::string& token = *CntToken();
        if (token == "\\{") {
            text += '{';
        } else if (token == "\\}") {
            text += '}';
        } else {
            text += token;
        }
        // The reference token points at the lexer's current token, which this call overwrites, so
        // the text has to be appended first.
        ConsumeToken();
    }
    return {StringTemplateASTNodeType::BLANK, std::move(text)};
}

StringTemplateASTNode StringTemplateParser::ParsePlacHolder() {
    if (!CntToken() || *CntToken() != "{") {
        return {StringTemplateASTNodeType::BLANK, ""};
    }
    ConsumeToken();
    std::string inner = ParseAnyPlus(false).Data;
    // The closing brace is not consumed on this path, so "{ }" becomes two literal nodes, "{ " and
    // "}".
    if (Common::Util::IsEmptyOrWhiteSpace(inner)) {
        return {StringTemplateASTNodeType::BLANK, "{" + inner};
    }
    // The inner text also stops at a second opening brace, which is left for ParseST: "{a{b}"
    // yields the literal "{a" and then the parameter "b".
    if (!CntToken() || *CntToken() != "}") {
        return {StringTemplateASTNodeType::BLANK, "{" + inner};
    }
    ConsumeToken();
    return {StringTemplateASTNodeType::PARAMETER, std::move(inner)};
}

std::vector<StringTemplateASTNode> StringTemplateParser::Parse(std::string_view text) {
    StringTemplateLexer lexer(text);
    return StringTemplateParser(lexer).ParseST();
}

} // namespace Translation
