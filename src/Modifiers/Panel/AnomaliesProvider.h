// Modifiers::Panel::IAnomaliesProvider: what the modifier panel reads of a chart's anomaly: whether
// it runs for the chart and which modifiers it allows or forbids.
#pragma once

#include "src/General/Catalogue/BeatmapObject.h"
#include "src/Modifiers/ModifierManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Modifiers::Panel {

// The modifier rules of a chart's scripted anomaly. A provider handed to the panel has only been
// constructed: the panel asks IsEnabled for the selected chart and reads the three rules.
class IAnomaliesProvider {
public:
    virtual ~IAnomaliesProvider() = default;
    // The rules count even when the anomaly does not run for the chart.
    virtual bool AlwaysApplyModifierRule() const = 0;
    // When non-empty, only these modifiers may stay on.
    virtual const std::vector<Modifier>& AllowedModifiers() const = 0;
    // When AllowedModifiers is empty and this is not, these modifiers may not stay on.
    virtual const std::vector<Modifier>& DisallowedModifiers() const = 0;
    // Whether the anomaly starts for this chart entry.
    virtual bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) = 0;
};

// The chart-to-anomaly table the song list asks on each selection: a new provider for a chart id,
// or none. This build has no anomalies, so the table answers none until one is installed.
struct AnomaliesDeterminer {
    using Factory = std::function<std::shared_ptr<IAnomaliesProvider>(const std::string& chartId)>;
    static std::shared_ptr<IAnomaliesProvider> CreateAnomaliesByChart(const std::string& chartId);
    // Replaces the table (an empty function restores "none for every chart").
    static void SetFactory(Factory factory);
};

} // namespace Modifiers::Panel
