// Column widths and the padded table layout.
#include "src/Format/TableFormatter.h"

#include <gtest/gtest.h>

namespace {

using Format::TableFormatter;

// Characters outside ASCII count two, apart from η and Ø, which count one each. The emoji counts
// four, which matches two UTF-16 units of two each.
TEST(TableFormatter, CountsWideCharactersTwiceExceptTheTwoNarrowOnes) {
    EXPECT_EQ(TableFormatter::GetStringWidth("abc"), 3);
    EXPECT_EQ(TableFormatter::GetStringWidth("曲目"), 4);
    EXPECT_EQ(TableFormatter::GetStringWidth("ηØ"), 2);
    EXPECT_EQ(TableFormatter::GetStringWidth("é"), 2);
    EXPECT_EQ(TableFormatter::GetStringWidth("😀"), 4);
    EXPECT_EQ(TableFormatter::GetStringWidth(""), 0);
}

TEST(TableFormatter, ColumnsForAWidthStopAtTheFirstItemThatOverflows) {
    const std::vector<std::string> items = {"aaaa", "bb", "cccccc", "d"};
    // The arguments are padding and then maximum width. The first two items need 4 + 2 + 2 = 8 of
    // 10, and the third would raise that to 16.
    EXPECT_EQ(TableFormatter::CalculateColumnsForMaxWidth(items, 2, 10), 2);
    EXPECT_EQ(TableFormatter::CalculateColumnsForMaxWidth(items, 1, 100), 4);
    // Even the first item is wider than 3, yet the result stays at one column.
    EXPECT_EQ(TableFormatter::CalculateColumnsForMaxWidth(items, 2, 3), 1);
}

TEST(TableFormatter, PadsEveryItemToItsColumnAndBreaksAfterFullRows) {
    const std::vector<std::string> items = {"a", "bbb", "cc", "d", "eeee"};
    // The first column is as wide as eeee plus one blank, five in total, and the second is bbb
    // plus one, four in total. The last row is not full and gets no line break.
    EXPECT_EQ(TableFormatter::FormatTable(items, 2, 1), "a    bbb \n"
                                                        "cc   d   \n"
                                                        "eeee ");
    // Padding comes before the column count here, the reverse of FormatTable.
    EXPECT_EQ(TableFormatter::FormatTableSepByItemCount(items, 1, 2),
              TableFormatter::FormatTable(items, 2, 1));
    // Two columns fit because 2 + 1 + 2 = 5; the blank after the last column is not counted.
    EXPECT_EQ(TableFormatter::FormatTableSepByMaxWidth({"ab", "cd", "ef"}, 1, 5), "ab cd \nef ");
    EXPECT_EQ(TableFormatter::FormatTable({}, 3, 1), "");
}

} // namespace
