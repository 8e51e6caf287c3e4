// Rows and cells of the CSV reader: quoting, backslash-quote, empty cells, line breaks, failures.
#include "src/Format/Csv/Csv.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using Format::CsvReader;
using Rows = std::vector<std::vector<std::string>>;

// Takes the reader by value, so the temporary from FromString or FromBytes can be handed over and
// drained here. The loop ends at the first result that tests false, which is how NextLine reports
// that no row is left.
Rows ReadAll(CsvReader reader) {
    Rows rows;
    while (auto row = reader.NextLine())
        rows.push_back(*row);
    return rows;
}

// The name becomes part of the generated test name, so it must be unique among the cases and use
// characters that GoogleTest allows. The rows hold raw cells: surrounding quotes and backslashes
// are part of the expected text.
struct CsvCase {
    const char* name;
    std::string text;
    Rows rows;
};

class CsvRows : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvRows, SplitIntoRawCells) {
    EXPECT_EQ(ReadAll(CsvReader::FromString(GetParam().text)), GetParam().rows);
}

// The quote that closes a cell also ends its row unless a comma follows: "x"y,z gives the row "x"
// and then the row y,z. A doubled quote is therefore no escape, and "a""b" gives two rows of one
// cell. Blank lines give no row, so a,b CR LF CR LF LF c CR LF gives two.
INSTANTIATE_TEST_SUITE_P(
    Texts, CsvRows,
    ::testing::Values(
        CsvCase{"Empty", "", {}}, CsvCase{"LineBreaksOnly", "\r\n\n\r", {}},
        CsvCase{"TwoRows", "p,q\nr", {{"p", "q"}, {"r"}}},
        CsvCase{"BlankLinesAndCrLf", "a,b\r\n\r\n\nc\r\n", {{"a", "b"}, {"c"}}},
        CsvCase{"TrailingCommaMakesEmptyCell", "p,", {{"p", ""}}}, CsvCase{"LoneComma", ",", {{"", ""}}},
        CsvCase{"EmptyMiddleCells", "a,,b,\nc", {{"a", "", "b", ""}, {"c"}}},
        CsvCase{"QuotedCellKeepsItsQuotes", "\"x\",y", {{"\"x\"", "y"}}},
        CsvCase{"QuotedCellHoldsCommaAndLineFeed", "\"a,b\nc\",d", {{"\"a,b\nc\"", "d"}}},
        CsvCase{"BackslashQuoteStaysInsideQuotedCell", R"("say \"hi\"",z)", {{R"("say \"hi\"")", "z"}}},
        CsvCase{"BackslashQuoteInNormalCell", R"(a\"b,c)", {{R"(a\"b)", "c"}}},
        CsvCase{"LoneBackslashesStay", R"(a\\b,\c)", {{R"(a\\b)", R"(\c)"}}},
        CsvCase{"TextAfterClosingQuoteStartsNextRow", "\"x\"y,z", {{"\"x\""}, {"y", "z"}}},
        CsvCase{"TwoQuotesCloseAtTheFirst", "\"a\"\"b\"", {{"\"a\""}, {"\"b\""}}},
        CsvCase{"QuoteInsideNormalCellStays", "a\"b", {{"a\"b"}}},
        CsvCase{"SpacesAreKept", " a , b ", {{" a ", " b "}}},
        CsvCase{"UnlockConditions", "OR\nLevel,3\n", {{"OR"}, {"Level", "3"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvReader, UnclosedQuoteFailsTheWholeText) {
    // The throw comes from FromString, before a row is asked for, so the good row a,b in the
    // second text is lost too. In the third text the last quote follows a backslash and does not
    // close the cell.
    for (const char* text : {"\"abc", "a,b\n\"c,d", "\"x\\\""})
        EXPECT_THROW((void)CsvReader::FromString(text), Format::CsvArgumentOutOfRangeException) << text;
}

TEST(CsvReader, NextLineStaysEmptyOnceEveryRowWasRead) {
    auto reader = CsvReader::FromString("a\nb");
    EXPECT_EQ(reader.NextLine(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(reader.NextLine(), (std::vector<std::string>{"b"}));
    EXPECT_FALSE(reader.NextLine());
    // Asked twice, because reading past the end must keep giving an empty result instead of
    // failing or starting over.
    EXPECT_FALSE(reader.NextLine());
}

TEST(CsvReader, BytesAreUtf8AndAByteOrderMarkStaysInTheFirstCell) {
    const std::string text = "\xEF\xBB\xBF"
                             "名,b";
    std::vector<std::byte> bytes;
    for (char c : text)
        bytes.push_back(static_cast<std::byte>(c));
    EXPECT_EQ(ReadAll(CsvReader::FromBytes(bytes)), (Rows{{"\xEF\xBB\xBF"
                                                           "名",
                                                           "b"}}));
}

} // namespace
