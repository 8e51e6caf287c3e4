// Frame timing state.
#include "engine/core/Time.h"

#include "engine/core/Clock.h"

#include <algorithm>

namespace Engine {

namespace {
struct TimeState {
    std::int64_t frameCount = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    float fixedDeltaTime = 0.02f;
    bool inFixed = false;
};
TimeState g_time;
} // namespace

std::int64_t Time::FrameCount() { return g_time.frameCount; }
// Code running inside a fixed step gets the fixed step length, so the same code works in both
// kinds of update.
float Time::DeltaTime() { return g_time.inFixed ? g_time.fixedDeltaTime : g_time.deltaTime; }
float Time::UnscaledDeltaTime() { return g_time.unscaledDeltaTime; }
// Scaled and capped game time, which stands still at time scale 0; RealtimeSinceStartup reads the
// clock instead.
float Time::TimeSinceStartup() { return static_cast<float>(g_time.time); }
double Time::TimeAsDouble() { return g_time.time; }
float Time::UnscaledTime() { return static_cast<float>(g_time.unscaledTime); }
double Time::UnscaledTimeAsDouble() { return g_time.unscaledTime; }
double Time::RealtimeSinceStartup() { return Clock::NowSeconds(); }
float Time::TimeScale() { return g_time.timeScale; }
// Negative scales become 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float scale) { g_time.timeScale = std::max(0.0f, scale); }
float Time::MaximumDeltaTime() { return g_time.maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { g_time.maximumDeltaTime = std::max(seconds, 0.0001f); }
float Time::FixedDeltaTime() { return g_time.fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { g_time.fixedDeltaTime = std::max(seconds, 0.0001f); }
bool Time::InFixedTimeStep() { return g_time.inFixed; }
void Time::SetInFixedTimeStep(bool inFixed) { g_time.inFixed = inFixed; }

// The cap comes before the scale. With a delta of 0.5, a maximum of 1/3 and a scale of 2, unscaled
// time grows by 0.5 and game time by about 0.667, so DeltaTime can exceed the maximum.
void Time::BeginFrame(double unscaledDelta) {
    ++g_time.frameCount;
    g_time.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    g_time.unscaledTime += unscaledDelta;
    const double capped = std::min(unscaledDelta, static_cast<double>(g_time.maximumDeltaTime));
    const double scaled = capped * g_time.timeScale;
    g_time.deltaTime = static_cast<float>(scaled);
    g_time.time += scaled;
}

// Restores the settings, such as the time scale, along with the counters.
void Time::Reset() { g_time = TimeState{}; }

} // namespace Engine
