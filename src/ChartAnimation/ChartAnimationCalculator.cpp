// Evaluation of chart animation events: search per key, progress, easing, expression curves, factors, colour.
#include "src/ChartAnimation/ChartAnimationCalculator.h"

#include "engine/core/Log.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Util/EaseUtils.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Charts/GameSettings.h"
#include "src/Common/Colors/Oklch.h"

#include <fmt/format.h>
#include <muParser.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace ChartAnimation {

namespace {

using Charts::GameSettings;
using Corvik::Beatmaps::AnimationEasePress;

constexpr double kPi = 3.14159265358979323846;

// The names stand in the order of the key numbers, so a new key needs its name at the same index.
// A number outside the table gives an empty view.
std::string_view KeyName(std::int32_t key) {
    static constexpr std::array<std::string_view, KeyCount> names = {
        "PositionX", "PositionY", "Transparency", "Size",   "Rotation", "FlowSpeed",
        "RelativeX", "RelativeY", "LineBodyTransparency", "LineHeadTransparency", "StoryBoardWidth",
        "StoryBoardHeight", "Speed", "WholeTransparency", "SBLBX", "SBLBY", "SBRBX", "SBRBY",
        "SBLTX", "SBLTY", "SBRTX", "SBRTY", "Color", "VisibleArea"};
    return key >= 0 && key < KeyCount ? names[static_cast<std::size_t>(key)] : std::string_view();
}

// temp collects calculators and playing is the snapshot that gets updated. Neither owns them, so
// each calculator in playing has to stay alive while updates run. The optional tells "no snapshot
// yet" from an empty one.
struct ManagerState {
    std::vector<ChartAnimationCalculator*> temp;
    std::optional<std::vector<ChartAnimationCalculator*>> playing;
};

ManagerState& Manager() {
    static ManagerState state;
    return state;
}

} // namespace

// Samples the expression at evenly spaced t from 0 to 1, so that playback needs a table lookup
// instead of a parser call. The event's length sets the number of samples, up to MaxEntries.
std::vector<float> ExpressionCache::Build(std::string_view expression, double length) {
    const auto begin = std::chrono::steady_clock::now();
    std::vector<float> cache;
    double x = 0;
    double t = 0;
    try {
        mu::Parser parser;
        // The parser keeps the addresses of x and t, so assigning t in the loop changes what the
        // next Eval sees. Both variables must outlive the parser.
        parser.DefineVar("x", &x);
        parser.DefineVar("t", &t);
        parser.DefineConst("PI", kPi);
        parser.SetExpr(std::string(expression));
        double steps = std::floor(length / Step);
        // Written as a negated test so that NaN is caught along with negative lengths; both end up
        // with a single sample.
        if (!(steps >= 0)) {
            steps = 0;
        }
        // The cap is applied while the count is still a double, because a huge length would not
        // fit the integer cast.
        const auto n = static_cast<std::int32_t>(std::min(steps, static_cast<double>(MaxEntries - 1)));
        cache.resize(static_cast<std::size_t>(n) + 1);
        for (std::int32_t i = 0; i <= n; ++i) {
            // With one sample the division would be 0 / 0, so t is set to 1 and the table holds
            // the curve's end value. With n = 4 the samples lie at 0, 0.25, 0.5, 0.75 and 1.
            t = n == 0 ? 1.0 : static_cast<double>(i) / static_cast<double>(n);
            cache[static_cast<std::size_t>(i)] = static_cast<float>(parser.Eval());
        }
    } catch (const mu::Parser::exception_type& e) {
        Engine::Log::Warning(fmt::format("expression \"{}\" cannot be evaluated: {}", expression, e.GetMsg()));
        // Drops samples made before the error, so a bad expression gives an empty table, which At
        // reads as 0.
        cache.clear();
        return cache;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    Engine::Log::Info(fmt::format("构造表达式值缓存完成，用时：{}ms", ms));
    return cache;
}

float ExpressionCache::At(const std::vector<float>& cache, float p) {
    if (cache.empty()) {
        return 0.0f;
    }
    const float last = static_cast<float>(cache.size() - 1);
    // Truncation picks the sample at or before p: with 5 entries, p = 0.74 gives 2.96 and so index
    // 2, and the last entry is reached at p = 1. The bounds below matter because Calculate may
    // pass an eased value outside 0 to 1; NaN goes to index 0.
    float position = std::trunc(p * last);
    if (!(position >= 0.0f)) {
        position = 0.0f;
    } else if (position > last) {
        position = last;
    }
    return cache[static_cast<std::size_t>(position)];
}

ChartAnimationCalculator::ChartAnimationCalculator(PositionCalculationType calcType) : calcType_(calcType) {}

// Keeps a pointer to the event, which must stay at its address for as long as this calculator uses
// it. A registered event takes no part in Update until SetupAnimations has sorted it into its
// key's list.
void ChartAnimationCalculator::RegisterAnimation(AnimationData& event) {
    const auto key = static_cast<std::int32_t>(event.Key);
    if (key < 0 || key >= KeyCount) {
        Engine::Log::Warning(fmt::format("事件类型 {}({})无法设定。", KeyName(key), key));
        return;
    }
    animationsLoading_.push_back(&event);
    expressionDefined_[static_cast<std::size_t>(key)] = true;
    // The table is built when the expression serves as the value or as the easing curve; otherwise
    // the cost is saved.
    if (!event.CustomEaseExpression.empty() &&
        (event.ValueExpression || event.Press == AnimationEasePress::Custom)) {
        event.ExpressionCache = ExpressionCache::Build(
            event.CustomEaseExpression, static_cast<double>(event.To) - static_cast<double>(event.From));
    }
}

// Rebuilds the lists from the events registered since the last call, so a second call with nothing
// newly registered leaves them empty.
void ChartAnimationCalculator::SetupAnimations() {
    // Update's forward search relies on this order by start time. The stable sort keeps events
    // with equal times in the order they were registered.
    std::stable_sort(animationsLoading_.begin(), animationsLoading_.end(),
                     [](const AnimationData* a, const AnimationData* b) {
                         if (a->From != b->From) {
                             return a->From < b->From;
                         }
                         return a->To < b->To;
                     });
    for (auto& list : animations_) {
        list.clear();
    }
    for (AnimationData* event : animationsLoading_) {
        if (event->I1 >= 0) {
            animations_[Index(event->Key)].push_back(event);
        }
    }
    animationsLoading_.clear();
    registeredAnimations_.clear();
    for (std::int32_t key = 0; key < KeyCount; ++key) {
        // Speed events are sorted into their list like the others, but Update does not evaluate
        // them.
        if (expressionDefined_[static_cast<std::size_t>(key)] && key != static_cast<std::int32_t>(AnimationKey::Speed)) {
            registeredAnimations_.push_back(key);
        }
    }
}

// Each key resumes its search at the event that was active last time, which works as long as time
// moves forward. Events cover the range after From up to and including To; where several overlap,
// the first match from the cursor wins.
void ChartAnimationCalculator::Update(float playTime) {
    // After a jump back the active event may lie before the cursor, so the search starts over.
    if (playTime < lastTime_) {
        lastPos_.fill(0);
        firstEventIndex_.fill(0);
    }
    lastTime_ = playTime;
    for (const std::int32_t key : registeredAnimations_) {
        const auto k = static_cast<std::size_t>(key);
        auto& events = animations_[k];
        if (events.empty()) {
            continue;
        }
        const auto count = static_cast<std::int32_t>(events.size());
        const std::int32_t start = lastPos_[k];
        float value = 0;
        bool found = false;
        for (std::int32_t i = start; i < count; ++i) {
            AnimationData& event = *events[static_cast<std::size_t>(i)];
            if (event.From < playTime && playTime <= event.To) {
                value = Calculate(event, playTime);
                lastPos_[k] = i;
                found = true;
                break;
            }
            if (event.From >= playTime) {
                // This is the time before the key's first event, which already shows its starting
                // value.
                if (i == start) {
                    value = Calculate(event, event.From);
                    firstEventIndex_[k] = i + 1;
                } else {
                    AnimationData& previous = *events[static_cast<std::size_t>(i - 1)];
                    // A gap holds the end value of the event before it: with events from 0 to 2
                    // and 5 to 6, time 3 shows the first one's end. The cursor then returns to 0,
                    // because resuming at the later event would take the branch above and show its
                    // start too early.
                    value = Calculate(previous, previous.To);
                }
                lastPos_[k] = 0;
                found = true;
                break;
            }
        }
        if (!found) {
            // Past the final event its end value is held; final means last in the sorted list.
            AnimationData& last = *events.back();
            value = Calculate(last, last.To);
            lastPos_[k] = 0;
        }
        calculatedValues_[k] = value;
    }
}

float ChartAnimationCalculator::Factor(AnimationKey key) const {
    const float h = GameSettings::HorizontalFactor;
    const float v = GameSettings::VerticalFactor;
    switch (key) {
    case AnimationKey::PositionX:
    case AnimationKey::RelativeX:
        switch (calcType_) {
        case PositionCalculationType::Lines: return -h;
        case PositionCalculationType::WorldCamera: return h;
        case PositionCalculationType::Canvas: return GameSettings::HorizontalUIFactor;
        // Dividing by a tiny LineScale would blow up, so the factor is bounded: 9 / 0.0001 would
        // give -90000 and becomes -10000. The vertical factor has the matching bound of 10000.
        case PositionCalculationType::Notes: return std::max(-h / LineScale, -10000.0f);
        }
        break;
    case AnimationKey::PositionY:
    case AnimationKey::RelativeY:
        switch (calcType_) {
        case PositionCalculationType::Lines:
        case PositionCalculationType::WorldCamera: return v;
        case PositionCalculationType::Canvas: return GameSettings::VerticalUIFactor;
        case PositionCalculationType::Notes: return std::min(v / LineScale, 10000.0f);
        }
        break;
    case AnimationKey::VisibleArea:
        switch (calcType_) {
        case PositionCalculationType::Lines:
        case PositionCalculationType::WorldCamera: return v;
        case PositionCalculationType::Canvas:
        case PositionCalculationType::Notes: return 1.0f;
        }
        break;
    default:
        switch (calcType_) {
        case PositionCalculationType::Lines:
        case PositionCalculationType::WorldCamera:
        case PositionCalculationType::Canvas:
        case PositionCalculationType::Notes: return 1.0f;
        }
        break;
    }
    // Reached when calcType_ holds none of the four values.
    throw std::out_of_range("calcType");
}

float ChartAnimationCalculator::Calculate(AnimationData& event, float playTime) {
    float p;
    // Avoids dividing by a length of almost zero. Such an event acts as a step: with From and To
    // both 5, time 5 already gives progress 1.
    if (std::fabs(event.From - event.To) <= 0.0001f) {
        p = playTime + 0.0001f > event.To ? 1.0f : 0.0f;
    } else {
        p = (playTime - event.From) / (event.To - event.From);
    }
    p = std::clamp(p, 0.0f, 1.0f);
    const float factor = Factor(event.Key);
    // p is linear progress and e the eased one. From 2 to 4 at time 3, p is 0.5; with e also 0.5,
    // values 10 and 30 blend to 20 before the factor.
    const float e = event.Press == AnimationEasePress::Custom
                        ? ExpressionCache::At(event.ExpressionCache, p)
                        : Util::EaseUtils::GetEasedProgress(p, static_cast<Util::EaseUtils::EaseType>(event.Ease),
                                                            static_cast<Util::EaseUtils::EasePress>(event.Press));
    if (event.Key == AnimationKey::Color) {
        const auto from = Common::Colors::Oklch::FromColor(event.FromColor.r, event.FromColor.g,
                                                           event.FromColor.b, event.FromColor.a);
        const auto to =
            Common::Colors::Oklch::FromColor(event.ToColor.r, event.ToColor.g, event.ToColor.b, event.ToColor.a);
        const double w = e;
        double dH = to.H - from.H;
        // Turns the hue along the shorter arc: from 350 to 10 the difference of -340 becomes 20,
        // and at w = 0.75 the hue 365 wraps to 5.
        if (dH > 180) {
            dH -= 360;
        } else if (dH < -180) {
            dH += 360;
        }
        double hue = from.H + dH * w;
        if (hue < 0) {
            hue += 360;
        } else if (hue > 360) {
            hue -= 360;
        }
        const Common::Colors::Oklch blended(from.L + (to.L - from.L) * w, from.C + (to.C - from.C) * w, hue,
                                            from.Opacity + (to.Opacity - from.Opacity) * w);
        // The colour leaves through this member, where ApplyColor picks it up; the returned number
        // is just the eased progress.
        ColorResult = blended.ToColor();
        event.Cache = e;
        return factor * e;
    }
    // A value expression replaces the blend of FromValue and ToValue, and its table is read at the
    // eased progress.
    const float value = event.ValueExpression ? ExpressionCache::At(event.ExpressionCache, e)
                                              : event.FromValue + e * (event.ToValue - event.FromValue);
    // Cache holds the value before the factor is applied.
    event.Cache = value;
    return factor * value;
}

std::vector<ChartAnimationCalculator*>& ChartAnimationManager::Temp() { return Manager().temp; }

// Duplicates are not filtered, so a calculator added twice is updated twice per pass after the
// next Wrap.
void ChartAnimationManager::Add(ChartAnimationCalculator* calculator) { Manager().temp.push_back(calculator); }

// Erases every occurrence of the pointer and does nothing when it is absent. The playing snapshot
// is not changed.
void ChartAnimationManager::Remove(ChartAnimationCalculator* calculator) {
    auto& temp = Manager().temp;
    temp.erase(std::remove(temp.begin(), temp.end(), calculator), temp.end());
}

void ChartAnimationManager::Clear() { Manager().temp.clear(); }

// Copies the list, so later Add, Remove and Clear calls reach the updates at the next Wrap.
void ChartAnimationManager::Wrap() { Manager().playing = Manager().temp; }

// Gives null until the first Wrap. The pointer refers to the shared snapshot, whose contents the
// next Wrap replaces.
const std::vector<ChartAnimationCalculator*>* ChartAnimationManager::Playing() {
    return Manager().playing ? &*Manager().playing : nullptr;
}

void ChartAnimationManager::UpdateCalculation() {
    // Chart time is the audio clock less the delay: a clock of 5 with a delay of 2 gives 3, and it
    // is negative until the delay has passed.
    UpdateCalculation(Audio::AudioTimeUpdater::Time() - Charts::BeatmapLoader::Delay);
}

// Does nothing before the first Wrap. The snapshot must not be replaced during the loop, since
// that would invalidate the iteration.
void ChartAnimationManager::UpdateCalculation(float chartTime) {
    if (!Manager().playing) {
        return;
    }
    for (ChartAnimationCalculator* calculator : *Manager().playing) {
        calculator->Update(chartTime);
    }
}

} // namespace ChartAnimation
