// Tap placement against the click track and the running lag statistics.
#include "src/Settings/Utils/OffsetCalibration.h"

#include <cmath>
#include <numeric>

namespace Settings {

// Judges how far a tap lies from the click track and keeps statistics of the lag. Locate shifts
// the playback time by the offset, wraps it once around the loop and picks the click with the
// smallest absolute distance; a positive e means the tap came late. Tap turns e into a kind, a
// mark and a text. AddTap stores the same distance measured without an offset, and the mean and
// spread are worked out from those stored lags.
OffsetCalibration::Tap OffsetCalibration::Locate(float playbackTime, float offsetMs, float trackLength) {
    Tap tap;
    float a = playbackTime - offsetMs / 1000.0f;
    if (a < -0.25f) {
        a += trackLength;
    }
    // With a 2 s loop a tap at 1.9 s becomes -0.1 s: 100 ms early for the first click, not 400 ms
    // late for the last.
    if (a > trackLength - 0.25f) {
        a -= trackLength;
    }
    tap.a = a;
    const float candidates[] = {a, a - 0.5f, a - 1.0f, a - 1.5f};
    float best = candidates[0];
    for (float c : candidates) {
        if (std::fabs(c) < std::fabs(best)) {
            best = c;
        }
    }
    tap.e = best;
    return tap;
}

OffsetCalibration::MarkKind OffsetCalibration::Tap::Kind() const {
    const float ms = std::fabs(e * 1000.0f);
    if (ms <= 10.0f) {
        return MarkKind::Heart;
    }
    if (ms <= 30.0f) {
        return MarkKind::Thinking;
    }
    if (ms < 50.0f) {
        return MarkKind::Crying;
    }
    return MarkKind::Screaming;
}

std::string OffsetCalibration::Tap::Mark() const {
    switch (Kind()) {
    case MarkKind::Heart:
        return "\u2764\uFE0F";
    case MarkKind::Thinking:
        return "\U0001F914";
    case MarkKind::Crying:
        return "\U0001F62D";
    case MarkKind::Screaming:
        break;
    }
    return "\U0001F631";
}

std::string OffsetCalibration::Tap::Reading() const {
    return std::to_string(std::lrint(static_cast<double>(e) * 1000.0)) + "\nms";
}

std::string OffsetCalibration::Tap::Text() const {
    return Mark() + "\n" + Reading();
}

void OffsetCalibration::AddTap(float playbackTime, float trackLength) {
    lags_.push_back(static_cast<double>(Locate(playbackTime, 0, trackLength).e) * 1000.0);
}

double OffsetCalibration::MeanMilliseconds() const {
    if (lags_.empty()) {
        return 0;
    }
    return std::accumulate(lags_.begin(), lags_.end(), 0.0) / static_cast<double>(lags_.size());
}

double OffsetCalibration::SpreadMilliseconds() const {
    if (lags_.size() < 2) {
        return 0;
    }
    const double mean = MeanMilliseconds();
    double sum = 0;
    for (double lag : lags_) {
        sum += (lag - mean) * (lag - mean);
    }
    // Divides by n - 1, hence the guard for fewer than two taps. Lags of 10 and 20 ms give a mean
    // of 15, a sum of 50 and a spread of about 7.1 ms.
    return std::sqrt(sum / static_cast<double>(lags_.size() - 1));
}

} // namespace Settings
