// Anomalies::AnomalyProviderHelper: the beat clock of providers that author their script in beats
// of one fixed tempo, and their numbered one-shot steps.
#pragma once

#include <cstdint>

namespace Anomalies {

class AnomalyProviderHelper {
public:
    float bpm = 0;
    // Seconds subtracted from every converted time.
    float offset = 0;
    // The highest one-shot step run so far (−1: none).
    std::int32_t functionCounter = -1;

    // beat × 60 / bpm − offset.
    float ToRealTime(float beat) const { return beat * 60 / bpm - offset; }
    // (whole + numerator / denominator) × 60 / bpm − offset.
    float ToRealTime(std::int32_t whole, std::int32_t numerator, std::int32_t denominator) const {
        return (static_cast<float>(whole) + static_cast<float>(numerator) / static_cast<float>(denominator)) * 60 /
                   bpm -
               offset;
    }
    // True (and remembered) when id is above every step run so far: each step runs at most once a
    // play, and never after a later-numbered one.
    bool CanExecuteFunction(std::int32_t id) {
        if (functionCounter < id) {
            functionCounter = id;
            return true;
        }
        return false;
    }
};

} // namespace Anomalies
