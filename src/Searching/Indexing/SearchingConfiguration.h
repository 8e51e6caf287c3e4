// Searching::SearchingConfiguration: where the chart index database lives, and its copy from the
// built-in resources at start-up.
#pragma once

#include <string>
#include <string_view>

namespace Searching {

struct SearchingConfiguration {
    // The built-in resource of the prebuilt index database.
    static constexpr const char* ChartDocumentsIndexingAsset = "Storage/chart_documents_indexing.db";

    // PlatformPathUtil::MetaPath() joined with "chart_documents_indexing.db".
    static std::string ChartDocumentsIndexingDbPath();
    // Copies the built-in index database to ChartDocumentsIndexingDbPath().
    static void Init();
    // Copies a built-in resource's bytes to destPath. A missing resource logs "failed to load
    // asset at <assetPath> from resources." and copies nothing. The bytes go to a new file beside
    // destPath that then replaces it in one rename, so a game already running keeps reading the
    // file it opened; a failed write removes the new file and propagates.
    static void ExtractAssets(std::string_view assetPath, const std::string& destPath);
};

} // namespace Searching
