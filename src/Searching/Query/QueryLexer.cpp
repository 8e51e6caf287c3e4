// The tokens of a search query.
#include "src/Searching/Query/QueryLexer.h"

#include "src/Findrel/Tokenizer/Utf16.h"

namespace Searching {

namespace {

using Findrel::Tokenizer::Utf16;

// Cuts a query into tokens over a UTF-16 copy of it. The constructor reads the first token, and
// ConsumeToken hands out the one read ahead before fetching its successor with GetNextToken, so
// position_ is already past the token that CntToken shows. GetNextToken picks the kind of token
// from its first character, and every branch moves position_ on, so a loop over the tokens ends.
bool IsWhiteSpace(char16_t c) {
    return Utf16::IsWhiteSpace(static_cast<char32_t>(c));
}

// Holds each character that GetNextToken treats specially, so a word stops before it: star>=10
// gives "star", ">=" and "10".
bool EndsWord(char16_t c) {
    return IsWhiteSpace(c) || c == u'"' || c == u'<' || c == u'=' || c == u'>' || c == u'\\';
}

} // namespace

QueryLexer::QueryLexer(std::string_view line) : data_(Utf16::FromUtf8(line)) {
    cntToken_ = GetNextToken();
}

// Does not check for the end, so the caller must know that Finished is false. A unit below 0x80 is
// a single UTF-8 byte and needs no conversion.
std::string QueryLexer::ConsumeCntChar() {
    const char16_t c = data_[position_++];
    if (c < 0x80) {
        return std::string(1, static_cast<char>(c));
    }
    return Utf16::ToUtf8(std::u16string_view(&c, 1));
}

std::optional<QueryToken> QueryLexer::ConsumeToken() {
    // Moving out of an optional leaves it engaged, so the assignment below is what replaces the
    // old token or marks the end.
    auto token = std::move(cntToken_);
    cntToken_ = GetNextToken();
    return token;
}

std::optional<QueryToken> QueryLexer::GetNextToken() {
    if (Finished()) {
        return std::nullopt;
    }
    const char16_t c = CntChar();
    if (IsWhiteSpace(c)) {
        return QueryToken::Normal(ConsumeCntChar());
    }
    // Consumes the next character only on a match, which makes operators as long as possible:
    // "<>=" gives "<>" and then "=".
    const auto followedBy = [&](char16_t next) {
        if (!Finished() && CntChar() == next) {
            ++position_;
            return true;
        }
        return false;
    };
    switch (c) {
    case u'<':
        ++position_;
        if (followedBy(u'=')) {
            return QueryToken::Normal("<=");
        }
        if (followedBy(u'>')) {
            return QueryToken::Normal("<>");
        }
        return QueryToken::Normal("<");
    case u'=':
        ++position_;
        return QueryToken::Normal(followedBy(u'=') ? "==" : "=");
    case u'>':
        ++position_;
        return QueryToken::Normal(followedBy(u'=') ? ">=" : ">");
    case u'\\':
        // Needs its own case: the word loop below stops at a backslash and would return empty
        // tokens without moving on.
        return QueryToken::Normal(ConsumeCntChar());
    case u'"': {
        ++position_;
        std::u16string value;
        while (!Finished()) {
            const char16_t d = data_[position_++];
            if (d == u'"') {
                break;
            }
            if (d != u'\\') {
                value.push_back(d);
                continue;
            }
            if (Finished()) {
                break; // a backslash at the very end adds nothing
            }
            const char16_t e = CntChar();
            switch (e) {
            case u'\\':
            case u'"':
                value.push_back(e);
                ++position_;
                break;
            case u'n':
                value.push_back(u'\n');
                ++position_;
                break;
            case u'r':
                value.push_back(u'\r');
                ++position_;
                break;
            case u't':
                value.push_back(u'\t');
                ++position_;
                break;
            default:
                // The backslash stands as itself; the character is read as an ordinary one.
                value.push_back(u'\\');
                break;
            }
        }
        // An empty pair of quotes still gives a Quoted token, with an empty value.
        return QueryToken::Quoted(Utf16::ToUtf8(value));
    }
    default:
        break;
    }
    const std::size_t start = position_;
    while (!Finished() && !EndsWord(CntChar())) {
        ++position_;
    }
    return QueryToken::Normal(Utf16::ToUtf8(std::u16string_view(data_).substr(start, position_ - start)));
}

} // namespace Searching
