// Format::TableFormatter: plain-text tables for a fixed-width font, wide characters counting two
// columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Format {

struct TableFormatter {
    // Columns of text: 1 per UTF-16 code unit below U+0080 and for U+03B7 and U+00D8, 2 per other
    // code unit (so a character outside the basic plane counts 4).
    static int GetStringWidth(std::string_view item);
    // How many leading items fit in maxWidth when each is followed by sepDist columns; at least 1.
    static int CalculateColumnsForMaxWidth(const std::vector<std::string>& items, int sepDist, int maxWidth);
    // Item i in column i mod columns, every item padded with spaces to its column's width plus
    // sepDist, a line break after each full row except at the end; trailing spaces are kept.
    static std::string FormatTable(const std::vector<std::string>& items, int columns, int sepDist);
    // FormatTable with as many columns as fit in maxWidth.
    static std::string FormatTableSepByMaxWidth(const std::vector<std::string>& items, int sepDist,
                                                int maxWidth);
    // FormatTable with itemsPerRow columns.
    static std::string FormatTableSepByItemCount(const std::vector<std::string>& items, int sepDist,
                                                 int itemsPerRow);
};

} // namespace Format
