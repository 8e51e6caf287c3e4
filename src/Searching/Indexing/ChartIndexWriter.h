// Searching::ChartIndexWriter: the prebuilt chart index database from chart documents.
#pragma once

#include "src/Searching/Model/ChartDocument.h"

#include <filesystem>
#include <vector>

namespace Searching {

struct ChartIndexWriter {
    // Writes the fourteen database indexes of the documents (ICU segments by locale's rules) to
    // path, replacing the file there only once it is complete. A repeated document id is
    // std::invalid_argument; database failures propagate.
    static void Write(const std::vector<ChartDocument>& documents, const std::filesystem::path& path,
                      const std::string& locale = "en");
};

} // namespace Searching
