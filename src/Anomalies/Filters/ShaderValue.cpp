// Value controls: easing, interpolation, random jitter and the song amplitude coupling.
#include "src/Anomalies/Filters/ShaderValue.h"

#include "engine/core/Log.h"
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Charts/BeatmapLoader.h"

#include <algorithm>

namespace Anomalies::Filters {

using Util::EaseUtils;

// Takes chart times and adds the audio offset once, so callers must not add it themselves. Equal
// times make the control instant, which keeps Control from dividing by a zero duration.
ValueControl::ValueControl(float start, float end, FilterValue from, FilterValue to, EaseUtils::EasePress ease,
                           EaseUtils::EaseType type)
    : startTime(start + Charts::BeatmapLoader::Delay), endTime(end + Charts::BeatmapLoader::Delay),
      startValue(std::move(from)), endValue(std::move(to)), easeFunction(ease), easeType(type) {
    if (start == end) {
        instant = true;
        easeFunction = EaseUtils::EasePress::Linear;
    }
}

ValueControl::ValueControl(float time, FilterValue value)
    : ValueControl(time, time, value, value, EaseUtils::EasePress::Linear, EaseUtils::EaseType::In) {}

// Does not turn equal times into an instant control. The open interval between them then contains
// no time, so UpdateValue goes straight to its end branch and never divides by zero.
ValueControl::ValueControl(float start, float end, float multiValue, float addValue, bool sound,
                           EaseUtils::EasePress ease, EaseUtils::EaseType type)
    : startTime(start + Charts::BeatmapLoader::Delay), endTime(end + Charts::BeatmapLoader::Delay),
      startValue(multiValue), endValue(multiValue), easeFunction(ease), easeType(type), useSoundData(sound),
      soundDataAddValue(addValue) {}

// Each draw gives multiValue times a random number plus addValue: 10 and 5 give results between 5
// and 15. The rate is in steps per frame at 60 frames per second.
std::shared_ptr<ValueControl> ValueControl::RandomValueControl(float start, float end, float multiValue,
                                                               float addValue, float rate) {
    auto control = std::make_shared<ValueControl>(start, end, FilterValue(multiValue), FilterValue(multiValue),
                                                  EaseUtils::EasePress::Linear, EaseUtils::EaseType::In);
    control->soundDataAddValue = addValue;
    control->randomValue = true;
    control->randomRate = rate;
    return control;
}

std::shared_ptr<ValueControl> ValueControl::SoundValueControl(float start, float end, float multiValue,
                                                              float addValue) {
    auto control = std::make_shared<ValueControl>(start, end, FilterValue(multiValue), FilterValue(multiValue),
                                                  EaseUtils::EasePress::Linear, EaseUtils::EaseType::In);
    control->soundDataAddValue = addValue;
    control->useSoundData = true;
    return control;
}

// Here the amplitude is added on top of a moving base: halfway from 2 to 4, with addValue 4 and
// amplitude 0.5, the result is 3 + 2 = 5.
std::shared_ptr<ValueControl> ValueControl::SoundValueControl2(float start, float end, float from, float to,
                                                               float addValue) {
    auto control = std::make_shared<ValueControl>(start, end, FilterValue(from), FilterValue(to),
                                                  EaseUtils::EasePress::Linear, EaseUtils::EaseType::In);
    control->soundDataAddValue = addValue;
    control->useSoundData2 = true;
    return control;
}

FilterValue ValueControl::Control(float time) const {
    if (instant) {
        return endValue;
    }
    // From 2 to 4 seconds, time 3 gives 0.5. UpdateValue calls this only strictly inside the
    // window, so the divisor is positive there.
    const float p = (time - startTime) / (endTime - startTime);
    const float e = EaseUtils::GetEasedProgress(std::clamp(p, 0.0f, 1.0f), easeType, easeFunction);
    return LerpFunction(startValue, endValue, e);
}

namespace {
float Lerp(float x, float y, float s) { return x + (y - x) * s; }
} // namespace

// The kind of x selects the case, and y must be of the same kind, or std::get throws
// std::bad_variant_access.
FilterValue ValueControl::LerpFunction(const FilterValue& x, const FilterValue& y, float s) {
    const float c = std::clamp(s, 0.0f, 1.0f);
    switch (TypeOf(x)) {
    case FilterValueType::Empty:
        Engine::Log::Warning("filter value: nothing to interpolate");
        return {};
    case FilterValueType::Float:
        // Uses s and not the clamped c, so an ease that leaves the range 0 to 1 can overshoot: 1.1
        // between 0 and 10 gives 11. Vectors and colours stop at their end values.
        return Lerp(std::get<float>(x), std::get<float>(y), s);
    case FilterValueType::Vector2: {
        const auto a = std::get<Engine::Vector2>(x), b = std::get<Engine::Vector2>(y);
        return Engine::Vector2{Lerp(a.x, b.x, c), Lerp(a.y, b.y, c)};
    }
    case FilterValueType::Vector3: {
        const auto a = std::get<Engine::Vector3>(x), b = std::get<Engine::Vector3>(y);
        return Engine::Vector3{Lerp(a.x, b.x, c), Lerp(a.y, b.y, c), Lerp(a.z, b.z, c)};
    }
    case FilterValueType::Vector4: {
        const auto a = std::get<Engine::Vector4>(x), b = std::get<Engine::Vector4>(y);
        return Engine::Vector4{Lerp(a.x, b.x, c), Lerp(a.y, b.y, c), Lerp(a.z, b.z, c), Lerp(a.w, b.w, c)};
    }
    case FilterValueType::Color: {
        const auto a = std::get<Engine::Color>(x), b = std::get<Engine::Color>(y);
        return Engine::Color{Lerp(a.r, b.r, c), Lerp(a.g, b.g, c), Lerp(a.b, b.b, c), Lerp(a.a, b.a, c)};
    }
    case FilterValueType::Double:
    case FilterValueType::Int:
        break;
    }
    Engine::Log::Warning("filter value: this kind of value does not interpolate; it keeps its start value");
    return x;
}

void ShaderValue::UpdateValue(float t, float deltaTime) {
    // Controls run in list order and write the same currentValue, so when windows overlap the
    // later one in the list wins.
    for (const auto& pointer : valueControls) {
        ValueControl& control = *pointer;
        if (!control.active) {
            continue;
        }
        if (control.instant) {
            // Strictly later than the start; at exactly that time the control waits for the next
            // update. It fires once and then stays off until RearmValueControls.
            if (t > control.startTime) {
                currentValue = control.endValue;
                control.active = false;
            }
            continue;
        }
        if (control.startTime < t && t < control.endTime) {
            if (control.randomValue) {
                // Makes the jitter depend on elapsed time and not on frame count. At 60 frames per
                // second a rate of 0.4 accumulates 0.4, 0.8, 1.2, so a new value is drawn every
                // third frame. The counter belongs to the value and is shared by its random
                // controls.
                randomUpdate += control.randomRate * deltaTime * 60;
                if (randomUpdate <= 1) {
                    // Between draws the current value is held, not recomputed.
                    continue;
                }
                randomUpdate = 0;
                currentValue = control.Control(t);
                if (auto* v = std::get_if<float>(&currentValue)) {
                    *v = *v * FilterManager::Random() + control.soundDataAddValue;
                } else if (auto* w = std::get_if<Engine::Vector4>(&currentValue)) {
                    // Drawn into named variables so that x always takes the first number and y the
                    // second, which keeps a replaced RandomSource predictable.
                    const float r1 = FilterManager::Random();
                    const float r2 = FilterManager::Random();
                    w->x = w->x * r1 + control.soundDataAddValue;
                    w->y = w->y * r2 + control.soundDataAddValue;
                }
                continue;
            }
            currentValue = control.Control(t);
            if (auto* v = std::get_if<float>(&currentValue)) {
                if (control.useSoundData) {
                    *v = *v * FilterManager::soundData + control.soundDataAddValue;
                } else if (control.useSoundData2) {
                    *v = *v + FilterManager::soundData * control.soundDataAddValue;
                }
            }
            continue;
        }
        // Also catches a window that fell wholly between two frames: for 1.00 to 1.01 with updates
        // at 0.99 and 1.02, the end value is still applied.
        if (t > control.endTime) {
            currentValue = control.endValue;
            // Applies the amplitude of this last update, and the result then stays, since the
            // control is switched off. A useSoundData2 control instead settles on its plain end
            // value.
            if (auto* v = std::get_if<float>(&currentValue); v != nullptr && control.useSoundData) {
                *v = *v * FilterManager::soundData + control.soundDataAddValue;
            }
            control.active = false;
        }
    }
}

} // namespace Anomalies::Filters
