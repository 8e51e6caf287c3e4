// Anomalies::Filters::ShaderValue and ValueControl: one named value of a screen filter (a shader
// uniform) and the timed changes that drive it on the song clock.
#pragma once

#include "engine/core/Math.h"
#include "src/Util/EaseUtils.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Anomalies::Filters {

// A filter value: empty, float, double, 32-bit integer, 2-, 3- or 4-component vector, or colour.
// Floats, vectors and colours interpolate; floats, colours and 4-vectors reach the material.
using FilterValue = std::variant<std::monostate, float, double, std::int32_t, Engine::Vector2, Engine::Vector3,
                                 Engine::Vector4, Engine::Color>;

// The kinds of FilterValue, in the variant's order.
enum class FilterValueType { Empty, Float, Double, Int, Vector2, Vector3, Vector4, Color };

inline FilterValueType TypeOf(const FilterValue& value) { return static_cast<FilterValueType>(value.index()); }

// One timed change of one value. Times are stored on the song clock: the chart seconds given to
// the constructors plus the play's audio offset (Charts::BeatmapLoader::Delay) at construction.
class ValueControl {
public:
    bool active = true;
    // Sets the end value once, in the first frame after the start time.
    bool instant = false;
    bool randomValue = false;
    float randomRate = 0;
    float startTime = 0;
    float endTime = 0;
    FilterValue startValue;
    FilterValue endValue;
    Util::EaseUtils::EasePress easeFunction = Util::EaseUtils::EasePress::Linear;
    Util::EaseUtils::EaseType easeType = Util::EaseUtils::EaseType::In;
    // value × amplitude + soundDataAddValue.
    bool useSoundData = false;
    // value + amplitude × soundDataAddValue.
    bool useSoundData2 = false;
    float soundDataAddValue = 0;

    // The general eased change; equal times make an instant set with a linear curve.
    ValueControl(float startTime, float endTime, FilterValue startValue, FilterValue endValue,
                 Util::EaseUtils::EasePress easeFunction, Util::EaseUtils::EaseType easeType);
    // An instant set of value at time.
    ValueControl(float time, FilterValue value);
    // multiValue at both ends with the amplitude coupling of useSoundData; never instant.
    ValueControl(float startTime, float endTime, float multiValue, float addValue, bool useSoundData,
                 Util::EaseUtils::EasePress easeFunction, Util::EaseUtils::EaseType easeType);

    // A random jitter: multiValue × r + addValue, redrawn whenever the value's accumulator passes 1
    // (it grows by randomRate × frame seconds × 60).
    static std::shared_ptr<ValueControl> RandomValueControl(float startTime, float endTime, float multiValue,
                                                            float addValue, float randomRate);
    static std::shared_ptr<ValueControl> SoundValueControl(float startTime, float endTime, float multiValue,
                                                           float addValue);
    static std::shared_ptr<ValueControl> SoundValueControl2(float startTime, float endTime, float startValue,
                                                            float endValue, float addValue);

    // The value at song-clock time: endValue when instant, else the eased interpolation.
    FilterValue Control(float time) const;
    // x + (y − x) × s: floats unclamped, vectors and colours with s clamped to 0..1; another type
    // (double, integer) is logged and x is returned; empty gives empty. y of another type than x
    // throws std::bad_variant_access.
    static FilterValue LerpFunction(const FilterValue& x, const FilterValue& y, float s);
};

// One named value of a filter: its current value and its controls in the order added.
class ShaderValue {
public:
    explicit ShaderValue(FilterValue value = {}) : currentValue(std::move(value)) {}
    FilterValue currentValue;
    // Controls may be shared with other values (FilterManager::AddValueControls).
    std::vector<std::shared_ptr<ValueControl>> valueControls;
    // The accumulator of this value's random controls.
    float randomUpdate = 0;

    // Runs the active controls in order at song-clock time t (a later one overwrites an earlier
    // one): an instant control applies after its start and retires; inside (start, end) the value
    // follows the control; after the end the end value is written and the control retires; at the
    // end exactly, or at or before the start, nothing happens. deltaTime feeds random controls.
    void UpdateValue(float t, float deltaTime);
};

} // namespace Anomalies::Filters
