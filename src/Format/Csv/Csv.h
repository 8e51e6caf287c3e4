// Format::CsvReader: comma-separated text split into rows of raw cell texts, over a lexer and a
// recursive-descent parser. Cells come back exactly as written: quotes and backslashes stay.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Format {

// A quoted cell that the text ends inside; carries no message of its own.
class CsvArgumentOutOfRangeException : public std::runtime_error {
public:
    CsvArgumentOutOfRangeException()
        : std::runtime_error("Specified argument was out of the range of valid values.") {}
};

// Tokens: ",", "\"", "\r", "\n" alone; backslash plus quote; runs of anything else (a run ends before
// a backslash, and a backslash not followed by a quote starts a run of its own).
class CsvLexer {
public:
    explicit CsvLexer(std::string data);

    char CntChar() const { return data_[position_]; }
    std::string ConsumeCntChar();
    bool Finished() const { return position_ >= data_.size(); }
    // The current token; none once the text is used up.
    const std::optional<std::string>& CntToken() const { return cntToken_; }
    // The current token, after which the next one is read.
    std::optional<std::string> ConsumeToken();
    std::optional<std::string> GetNextToken();

private:
    std::size_t position_ = 0;
    std::string data_;
    std::optional<std::string> cntToken_;
};

using CsvRow = std::vector<std::string>;

class CsvParser {
public:
    explicit CsvParser(CsvLexer& lexer) : lexer_(lexer) {}

    const std::optional<std::string>& CntToken() const { return lexer_.CntToken(); }
    bool Finished() const { return lexer_.Finished(); }
    void ConsumeToken() { lexer_.ConsumeToken(); }

    std::vector<CsvRow> ParseLines();
    CsvRow ParseLine();
    std::string ParseCell();
    // Throws CsvArgumentOutOfRangeException when the text ends before the closing quote.
    std::string ParseQuotedCell();
    std::string ParseQuotedInfo();
    std::string ParseNormalCell();

private:
    bool CurrentIs(std::string_view token) const { return CntToken() && *CntToken() == token; }
    CsvLexer& lexer_;
};

class CsvReader {
public:
    // Parses the whole text at once; an unclosed quoted cell throws CsvArgumentOutOfRangeException.
    static CsvReader FromString(std::string text);
    // The bytes as UTF-8; a byte-order mark stays part of the first cell.
    static CsvReader FromBytes(std::span<const std::byte> bytes);

    // The next row, or none once every row was handed out.
    std::optional<CsvRow> NextLine();

private:
    explicit CsvReader(std::string text);
    std::vector<CsvRow> result_;
    std::size_t idx_ = 0;
};

} // namespace Format
