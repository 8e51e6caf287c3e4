// Anomalies::AnomaliesDeterminer: the table that decides which anomaly provider, if any, belongs to
// a chart (by chart id, song id or the song's immersion tag; the first matching row wins).
#pragma once

#include "src/Anomalies/IAnomaliesProvider.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Anomalies {

struct AnomaliesDeterminer {
    using ProviderFactory = std::function<std::shared_ptr<IAnomaliesProvider>()>;

    // A new provider for the chart (every call a fresh one), or none: no row matches, or the row's
    // provider class is not registered in this build. Chart ids outside the catalogue are matched
    // against the chart-id rows only.
    static std::shared_ptr<IAnomaliesProvider> CreateAnomaliesByChart(const std::string& chartID);
    // The same for the chart the chart loader plays (Charts::BeatmapLoader::Playing).
    static std::shared_ptr<IAnomaliesProvider> CreateAnomaliesByCurrentChart();
    // The provider class name of the first row that holds for the keys, or none.
    static std::optional<std::string_view> FindProviderName(std::string_view chartID, std::string_view songID,
                                                            std::string_view immerseTag);
    // Registers the constructor of a provider class under its name ("TalesOfMiseryAP"); providers
    // register theirs when the game is composed. Their constructors must have no effect beyond
    // their own fields.
    static void RegisterProvider(std::string name, ProviderFactory factory);
    static bool IsRegistered(std::string_view name);
};

} // namespace Anomalies
