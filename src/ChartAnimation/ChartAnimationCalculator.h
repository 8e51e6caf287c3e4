// ChartAnimation::ChartAnimationCalculator: one animated object's chart events by key, evaluated at chart time.
#pragma once

#include "engine/core/Math.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ChartAnimation {

// Selects the screen factors of position keys.
enum class PositionCalculationType : std::int32_t { Lines = 0, WorldCamera = 1, Canvas = 2, Notes = 3 };

// Number of animation keys (AnimationKey 0..23).
constexpr std::int32_t KeyCount = 24;

// Expression curves of events: a chart text with the arguments x (0), t (0..1) and PI, sampled
// at about 120 points a second of the event while loading, so that play costs one array read.
struct ExpressionCache {
    // Seconds between samples.
    static constexpr double Step = 0.00833333333333;
    // Most samples of one event; a longer event is sampled more coarsely.
    static constexpr std::int32_t MaxEntries = 65536;

    // The samples of expression over an event of the given length: n = floor(length / Step)
    // (at most MaxEntries - 1) and n + 1 samples at t = i / n. An event shorter than one step
    // (n = 0) holds the one sample at t = 1, its end. An expression that does not compile or
    // evaluate gives no samples (the event then reads 0) and is logged.
    static std::vector<float> Build(std::string_view expression, double length);
    // The sample at position p in 0..1: trunc(p x (count - 1)), kept inside the cache for
    // curves that leave 0..1 (Back, Elastic) and for NaN; 0 for an empty cache.
    static float At(const std::vector<float>& cache, float p);
};

// The events of one animated object, grouped by key, and their values at the latest evaluation.
// Events live in the chart model (BeatmapModel::AnimationList); the calculator points at them
// and writes their Cache and ExpressionCache.
class ChartAnimationCalculator {
public:
    using AnimationData = Corvik::Beatmaps::BeatmapModel::AnimationData;
    using AnimationKey = Corvik::Beatmaps::AnimationKey;

    explicit ChartAnimationCalculator(PositionCalculationType calcType);

    // Queues an event (a key outside 0..23 is logged and ignored) and builds its expression
    // cache when it has an expression and is a value expression or a Custom press.
    void RegisterAnimation(AnimationData& event);
    // Sorts the queued events by From then To, drops those without a target (I1 < 0) and
    // groups them by key; the keys evaluated per frame are the defined ones but Speed.
    void SetupAnimations();
    // Evaluates every defined key at chart time playTime. A time earlier than the previous
    // evaluation restarts every key's search.
    void Update(float playTime);
    // The value of one event at playTime, scaled by the object's screen factor (for Color the
    // blend goes to ColorResult).
    float Calculate(AnimationData& event, float playTime);

    bool IsEventDefined(AnimationKey key) const { return expressionDefined_[Index(key)]; }
    // The evaluated value of a defined key, else origin.
    float Value(AnimationKey key, float origin) const {
        return expressionDefined_[Index(key)] ? calculatedValues_[Index(key)] : origin;
    }
    // The events of a key in evaluation order (after SetupAnimations).
    const std::vector<AnimationData*>& Events(AnimationKey key) const { return animations_[Index(key)]; }
    PositionCalculationType CalcType() const { return calcType_; }

    // The evaluated colour of the Color key.
    Engine::Color ColorResult{1, 1, 1, 1};
    // The line's scale, kept up to date by notes (their position factors divide by it).
    float LineScale = 1.0f;

private:
    static std::size_t Index(AnimationKey key) { return static_cast<std::size_t>(key); }
    float Factor(AnimationKey key) const;

    std::vector<AnimationData*> animationsLoading_;
    std::array<std::vector<AnimationData*>, KeyCount> animations_;
    std::array<float, KeyCount> calculatedValues_{};
    std::array<bool, KeyCount> expressionDefined_{};
    std::array<std::int32_t, KeyCount> lastPos_{};
    std::array<std::int32_t, KeyCount> firstEventIndex_{};
    std::vector<std::int32_t> registeredAnimations_;
    PositionCalculationType calcType_;
    float lastTime_ = 0;
};

// The calculators of the running play, evaluated once per frame before lines and notes draw.
struct ChartAnimationManager {
    static std::vector<ChartAnimationCalculator*>& Temp();
    static void Add(ChartAnimationCalculator* calculator);
    static void Remove(ChartAnimationCalculator* calculator);
    static void Clear();
    // Playing = a copy of Temp.
    static void Wrap();
    static const std::vector<ChartAnimationCalculator*>* Playing();
    // Every calculator of Playing at chart time = song time - BeatmapLoader::Delay.
    static void UpdateCalculation();
    static void UpdateCalculation(float chartTime);
};

} // namespace ChartAnimation
