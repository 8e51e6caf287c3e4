// Anomalies::FilterScript: the short forms the chapter providers write their filter choreographies
// in. Times are chart seconds (already converted from beats); every control is eased In.
#pragma once

#include "src/Anomalies/Filters/BaseFilter.h"
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Filters/ShaderValue.h"

#include <memory>

namespace Anomalies::FilterScript {

using Filters::FilterValue;
using Filters::ValueControl;
using Util::EaseUtils;

// from → to over [start, end] with the curve press.
inline std::shared_ptr<ValueControl> Ease(float start, float end, FilterValue from, FilterValue to,
                                          EaseUtils::EasePress press = EaseUtils::EasePress::Linear) {
    return std::make_shared<ValueControl>(start, end, std::move(from), std::move(to), press, EaseUtils::EaseType::In);
}
// value set once when the song passes time.
inline std::shared_ptr<ValueControl> Set(float time, FilterValue value) {
    return std::make_shared<ValueControl>(time, std::move(value));
}
// value × a fresh uniform number (x and y redrawn for a vector), at the given rate.
inline std::shared_ptr<ValueControl> Random(float start, float end, FilterValue multiplier, float rate) {
    auto control = std::make_shared<ValueControl>(start, end, multiplier, multiplier, EaseUtils::EasePress::Linear,
                                                  EaseUtils::EaseType::In);
    control->randomValue = true;
    control->randomRate = rate;
    return control;
}
// from → to plus the song's amplitude × add.
inline std::shared_ptr<ValueControl> Loud(float start, float end, float from, float to, float add) {
    return ValueControl::SoundValueControl2(start, end, from, to, add);
}
// k × the song's amplitude.
inline std::shared_ptr<ValueControl> Sound(float start, float end, float k) {
    return ValueControl::SoundValueControl(start, end, k, 0);
}

} // namespace Anomalies::FilterScript
