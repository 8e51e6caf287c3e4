// The CSV lexer, parser and reader.
#include "src/Format/Csv/Csv.h"

#include <utility>

namespace Format {

namespace {
// Splits comma-separated text into rows of raw cells. The lexer holds one token ahead, the parser
// decides from that token alone whether a cell, a row or the text ends, and the reader parses
// everything when it is built and then hands the rows out in order. The parser only refers to the
// lexer, so the lexer must outlive it.
bool IsSingleToken(char c) {
    return c == ',' || c == '"' || c == '\r' || c == '\n';
}
} // namespace

CsvLexer::CsvLexer(std::string data) : data_(std::move(data)) {
    cntToken_ = GetNextToken();
}

std::string CsvLexer::ConsumeCntChar() {
    return std::string(1, data_[position_++]);
}

std::optional<std::string> CsvLexer::ConsumeToken() {
    auto token = std::move(cntToken_);
    cntToken_ = GetNextToken();
    return token;
}

std::optional<std::string> CsvLexer::GetNextToken() {
    if (Finished())
        return std::nullopt;
    if (IsSingleToken(CntChar()))
        return ConsumeCntChar();
    // A backslash is taken before the run loop, which stops at one, so no token is empty and the
    // lexer always advances: ab\"c gives ab, then \", then c.
    std::string token;
    if (CntChar() == '\\') {
        token += ConsumeCntChar();
        if (!Finished() && CntChar() == '"') {
            token += ConsumeCntChar();
            return token;
        }
    }
    while (!Finished() && !IsSingleToken(CntChar()) && CntChar() != '\\')
        token += ConsumeCntChar();
    return token;
}

std::vector<CsvRow> CsvParser::ParseLines() {
    std::vector<CsvRow> rows;
    while (CntToken()) {
        // Taking line breaks as a run makes \r\n count once and blank lines give no row; after a
        // final break ParseLine returns a row without cells.
        while (CurrentIs("\r") || CurrentIs("\n"))
            ConsumeToken();
        rows.push_back(ParseLine());
    }
    return rows;
}

CsvRow CsvParser::ParseLine() {
    CsvRow cells;
    if (!CntToken())
        return cells;
    cells.push_back(ParseCell());
    while (CurrentIs(",")) {
        ConsumeToken();
        cells.push_back(ParseCell());
    }
    return cells;
}

std::string CsvParser::ParseCell() {
    return CurrentIs("\"") ? ParseQuotedCell() : ParseNormalCell();
}

std::string CsvParser::ParseQuotedCell() {
    std::string cell = *CntToken();
    ConsumeToken();
    cell += ParseQuotedInfo();
    if (!CurrentIs("\""))
        throw CsvArgumentOutOfRangeException();
    cell += *CntToken();
    ConsumeToken();
    return cell;
}

std::string CsvParser::ParseQuotedInfo() {
    std::string text;
    // An escaped quote is a two-character token, so it does not end the cell; commas and line
    // breaks are kept as text.
    while (CntToken() && !CurrentIs("\"")) {
        text += *CntToken();
        ConsumeToken();
    }
    return text;
}

std::string CsvParser::ParseNormalCell() {
    std::string text;
    while (CntToken() && !CurrentIs(",") && !CurrentIs("\r") && !CurrentIs("\n")) {
        text += *CntToken();
        ConsumeToken();
    }
    return text;
}

CsvReader::CsvReader(std::string text) {
    CsvLexer lexer(std::move(text));
    CsvParser parser(lexer);
    // Drops the row without cells that a trailing line break leaves.
    for (auto& row : parser.ParseLines())
        if (!row.empty())
            result_.push_back(std::move(row));
}

CsvReader CsvReader::FromString(std::string text) {
    return CsvReader(std::move(text));
}

CsvReader CsvReader::FromBytes(std::span<const std::byte> bytes) {
    return FromString(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<CsvRow> CsvReader::NextLine() {
    if (idx_ >= result_.size())
        return std::nullopt;
    return result_[idx_++];
}

} // namespace Format
