// ChartIndexTool: the command line of chart-index — chart documents from chapter data, and the
// prebuilt chart index database from chart documents.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ChartIndexTool {

// chart-index documents CHAPTERS.json DOCUMENTS.json
//     the chart documents (JSON array) of every chart of the chapter data's catalogue
// chart-index build DOCUMENTS.json INDEX.db [--locale LOCALE]
//     the index database of the documents (ICU segments by LOCALE's rules, "en" by default)
// Returns the exit code: 0 done, 1 a failure (reported on err), 2 a usage error.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace ChartIndexTool
