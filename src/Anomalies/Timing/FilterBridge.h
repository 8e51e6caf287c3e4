// Anomalies::Timing::FilterBridge: the filter classes song timing files may name, by class name.
#pragma once

#include "src/Anomalies/Filters/FilterManager.h"

#include <string_view>
#include <vector>

namespace Anomalies::Timing {

struct FilterBridge {
    // The 31 names in table order.
    static const std::vector<std::string_view>& Names();
    // The constructor of the named filter class; an unknown name throws std::out_of_range
    // ("unknown filter <name>").
    static Filters::FilterFactory GetFilterType(std::string_view name);
};

} // namespace Anomalies::Timing
