// Settings::OffsetCalibration: where a tap lies against the click track, and the measured lag.
#pragma once

#include <string>
#include <vector>

namespace Settings {

// The click track loops with clicks at 0, 0.5, 1.0 and 1.5 s from the start of the loop.
struct OffsetCalibration {
    // The four marks, from the closest tap to the farthest.
    enum class MarkKind { Heart, Thinking, Crying, Screaming };

    struct Tap {
        // The tap's place on the loop after the offset, seconds (wrapped to -0.25..length-0.25).
        float a = 0;
        // Distance to the nearest click, seconds (the earlier click wins a tie).
        float e = 0;
        // The marker's horizontal position: a × 1200 − 900.
        float MarkerX() const { return a * 1200.0f - 900.0f; }
        // "❤️" up to 10 ms, "🤔" up to 30, "😭" below 50, "😱" from 50.
        std::string Mark() const;
        // The same choice as a kind: the marker draws it as a picture.
        MarkKind Kind() const;
        // The error in whole milliseconds (ties to even), a line break and "ms".
        std::string Reading() const;
        // The marker text: mark, error in whole milliseconds (ties to even), "ms".
        std::string Text() const;
    };

    // The tap at playbackTime (seconds) with the working offset (milliseconds).
    static Tap Locate(float playbackTime, float offsetMs, float trackLength);

    // The lags measured so far (milliseconds behind the nearest click, without any offset).
    void AddTap(float playbackTime, float trackLength);
    void Clear() { lags_.clear(); }
    std::size_t Count() const { return lags_.size(); }
    // The mean lag in milliseconds (0 without taps) and the standard deviation around it.
    double MeanMilliseconds() const;
    double SpreadMilliseconds() const;

private:
    std::vector<double> lags_;
};

} // namespace Settings
