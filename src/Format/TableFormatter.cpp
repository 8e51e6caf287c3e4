// Column widths of UTF-8 texts and the padded table layout.
#include "src/Format/TableFormatter.h"

#include "src/Format/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace Format {

// Widths are in units of one ASCII character: U+03B7 and U+00D8 also count 1, code points from
// 0x10000 count 4, the rest 2. The loop has no increment of its own, as NextCodePoint moves i
// forward.
int TableFormatter::GetStringWidth(std::string_view item) {
    int width = 0;
    for (std::size_t i = 0; i < item.size();) {
        const std::uint32_t cp = Utf8::NextCodePoint(item, i);
        if (cp < 128 || cp == 0x03B7 || cp == 0x00D8)
            width += 1;
        else if (cp >= 0x10000)
            width += 4;
        else
            width += 2;
    }
    return width;
}

// Counts how many leading items fit on one line. With widths 5, 5, 5, sepDist 2 and maxWidth 17,
// the second ends at 12 and the third would end at 19, so the result is 2. Later rows have no
// influence on it.
int TableFormatter::CalculateColumnsForMaxWidth(const std::vector<std::string>& items, int sepDist,
                                                int maxWidth) {
    int count = 0;
    int running = 0;
    for (const auto& item : items) {
        const int width = GetStringWidth(item);
        if (running + width > maxWidth)
            break;
        ++count;
        running += width + sepDist;
    }
    // An empty list or a first item that is too wide still gives one column.
    return std::max(count, 1);
}

std::string TableFormatter::FormatTable(const std::vector<std::string>& items, int columns, int sepDist) {
    // Keeps the modulo below from dividing by zero when a caller passes 0 items per row.
    columns = std::max(columns, 1);
    std::vector<int> columnWidth(static_cast<std::size_t>(columns), 0);
    std::vector<int> widths;
    widths.reserve(items.size());
    // A first pass over all items, since a column's width must be known before its first row is
    // padded.
    for (std::size_t i = 0; i < items.size(); ++i) {
        widths.push_back(GetStringWidth(items[i]));
        auto& column = columnWidth[i % static_cast<std::size_t>(columns)];
        column = std::max(column, widths.back());
    }
    std::string table;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t column = i % static_cast<std::size_t>(columns);
        table += items[i];
        // For "a", "bbb", "cc" in 2 columns with sepDist 1, the first column is 2 wide, so "a"
        // gets 1 + 2 - 1 = 2 spaces. The clamp stops a negative sepDist from turning into a huge
        // unsigned count.
        table.append(static_cast<std::size_t>(std::max(0, sepDist + columnWidth[column] - widths[i])), ' ');
        // Breaks go only between rows, so the table never ends with one.
        if (column == static_cast<std::size_t>(columns) - 1 && i + 1 < items.size())
            table += '\n';
    }
    return table;
}

std::string TableFormatter::FormatTableSepByMaxWidth(const std::vector<std::string>& items, int sepDist,
                                                     int maxWidth) {
    return FormatTable(items, CalculateColumnsForMaxWidth(items, sepDist, maxWidth), sepDist);
}

std::string TableFormatter::FormatTableSepByItemCount(const std::vector<std::string>& items, int sepDist,
                                                      int itemsPerRow) {
    return FormatTable(items, itemsPerRow, sepDist);
}

} // namespace Format
