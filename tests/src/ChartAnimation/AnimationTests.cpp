// Chart animation values at a table of times (also after a rewind), easing, expressions, factors and colour.
#include "src/ChartAnimation/ChartAnimatable.h"
#include "src/ChartAnimation/ChartAnimationCalculator.h"
#include "src/Util/EaseUtils.h"
#include "src/Charts/GameSettings.h"
#include "src/Common/Colors/Oklch.h"
#include "engine/render/Mesh.h"
#include "src/Corvik/Beatmaps/BeatmapModelExtension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

using namespace ChartAnimation;
using Corvik::Beatmaps::AnimationEasePress;
using Corvik::Beatmaps::AnimationEaseType;
using Corvik::Beatmaps::AnimationKey;
using Corvik::Beatmaps::BeatmapModel;
using Event = BeatmapModel::AnimationData;

namespace {

// The chart curve of an event's ease and press.
float ChartEased(float p, AnimationEaseType type, AnimationEasePress press) {
    // Both casts carry the number over unchecked, so the chart's ease and press enums must keep
    // the same values as those in EaseUtils. A number outside the range also passes through here,
    // and it is GetEasedProgress that throws for it.
    return Util::EaseUtils::GetEasedProgress(p, static_cast<Util::EaseUtils::EaseType>(type),
                                             static_cast<Util::EaseUtils::EasePress>(press));
}

// Events in seconds, kept at stable addresses (the calculator points at them).
class Events {
public:
    // The tempo entry has to be there before the first Add, because each Add hands this chart to
    // SetRealTime.
    Events() { chart_.BPMList.push_back({0, 120, 4}); }
    Event& Add(AnimationKey key, float from, float to, std::string fv, std::string tv,
               AnimationEasePress press = AnimationEasePress::Linear, AnimationEaseType ease = AnimationEaseType::In) {
        Event& e = events_.emplace_back();
        e.Key = key;
        e.FromTime = from;
        e.ToTime = to;
        e.FV = std::move(fv);
        e.TV = std::move(tv);
        e.Press = press;
        e.Ease = ease;
        // Runs last because it takes the finished event together with the chart; the times have to
        // be filled in by then.
        Corvik::Beatmaps::BeatmapModelExtension::SetRealTime(e, chart_);
        return e;
    }
    // The end values are fixed at 0 and 10, so a result shows how the expression was used. An ease
    // result of 0.25 comes out as 2.5, while a value expression gives its own number and ignores
    // the 10.
    Event& Expression(AnimationKey key, float from, float to, std::string expression, bool valueExpression,
                      AnimationEasePress press = AnimationEasePress::Linear,
                      AnimationEaseType ease = AnimationEaseType::In) {
        Event& e = Add(key, from, to, "0", "10", press, ease);
        // Set after Add but before the caller registers the event, since registering is what fills
        // ExpressionCache from this text.
        e.CustomEaseExpression = std::move(expression);
        e.ValueExpression = valueExpression;
        return e;
    }

private:
    BeatmapModel chart_;
    // A deque does not move its elements when it grows at the back, so references returned by
    // earlier Add calls stay valid. A vector would break them when it reallocates.
    std::deque<Event> events_;
};

// The two factors are static and seen by every calculator. The destructor puts them back to 1 on
// any way out of a test; it does not restore earlier values, so these scopes must not be nested.
struct Factors {
    Factors(float h, float v) {
        Charts::GameSettings::HorizontalFactor = h;
        Charts::GameSettings::VerticalFactor = v;
    }
    ~Factors() {
        Charts::GameSettings::HorizontalFactor = 1;
        Charts::GameSettings::VerticalFactor = 1;
    }
};

} // namespace

TEST(ChartAnimationValues, TableOfTimesAlsoAfterRewind) {
    Events events;
    ChartAnimationCalculator calc(PositionCalculationType::WorldCamera);
    // The later event is registered first on purpose. Time -1 must still give 0, the start value
    // of the event at 1, so SetupAnimations has to put the events in time order.
    calc.RegisterAnimation(events.Add(AnimationKey::Transparency, 3, 4, "1", "0.5"));
    calc.RegisterAnimation(events.Add(AnimationKey::Transparency, 1, 2, "0", "1"));
    // Quad In over ten seconds gives 1 + (t/10)^2. At 1.5 that is 1 + 0.0225 = 1.0225, and at 20
    // the end value 2 holds.
    calc.RegisterAnimation(events.Add(AnimationKey::Size, 0, 10, "1", "2", AnimationEasePress::Quad));
    calc.SetupAnimations();
    struct Row {
        float t;
        float transparency;
        float size;
    };
    // Before the first event its start value shows; between events the earlier end value holds.
    const std::vector<Row> rows = {
        {-1, 0, 1},     {0.5f, 0, 1.0025f}, {1, 0, 1.01f}, {1.5f, 0.5f, 1.0225f}, {2, 1, 1.04f},
        {2.5f, 1, 1.0625f}, {3.5f, 0.75f, 1.1225f}, {4, 0.5f, 1.16f}, {9, 0.5f, 1.81f}, {20, 0.5f, 2},
        // rewind: the searches restart from the first event
        {1.5f, 0.5f, 1.0225f}, {0, 0, 1}, {3.5f, 0.75f, 1.1225f},
    };
    // One calculator runs through all rows, so what it remembers from one time carries into the
    // next. The step from 20 back to 1.5 must give the same numbers as the first pass.
    for (const auto& row : rows) {
        calc.Update(row.t);
        // The origin -7 lies outside every expected value, so a fallback to it can't be mistaken
        // for an animated result.
        EXPECT_NEAR(calc.Value(AnimationKey::Transparency, -7), row.transparency, 1e-6) << row.t;
        EXPECT_NEAR(calc.Value(AnimationKey::Size, -7), row.size, 1e-5) << row.t;
        EXPECT_EQ(calc.Value(AnimationKey::Rotation, -7), -7) << "undefined keys give their origin";
    }
}

TEST(ChartAnimationValues, InstantEventsSetTheirEndValue) {
    Events events;
    ChartAnimationCalculator calc(PositionCalculationType::WorldCamera);
    // A first instant event sets its value from the start; a later one once its time has passed.
    calc.RegisterAnimation(events.Add(AnimationKey::Rotation, 1, 1, "0", "45"));
    calc.RegisterAnimation(events.Add(AnimationKey::Rotation, 2, 2, "0", "90"));
    calc.SetupAnimations();
    // At exactly 2 the first event's 45 still holds and 90 shows only at 2.0001, so the time must
    // be strictly past the event. Time 0 already gives 45 although the first event is at 1, and
    // the last row rewinds.
    const std::vector<std::pair<float, float>> rows = {{0, 45}, {1.5f, 45}, {2.0f, 45}, {2.0001f, 90}, {3, 90}, {0.5f, 45}};
    for (const auto& [t, v] : rows) {
        calc.Update(t);
        EXPECT_EQ(calc.Value(AnimationKey::Rotation, 0), v) << t;
    }
    // This event is never registered. Calculate works on the event it is given, without the search
    // through time that Update makes.
    Event& e = events.Add(AnimationKey::Rotation, 2, 2, "0", "90");
    // The switch point is 2 - 0.0001 = 1.9999. 1.9998 lies before it and gives the start value 0,
    // 1.99995 lies after it and gives 90. This is earlier than the point at which Update moves on
    // to the event.
    EXPECT_EQ(calc.Calculate(e, 1.9998f), 0.0f);
    EXPECT_EQ(calc.Calculate(e, 1.99995f), 90.0f) << "progress 1 from To - 0.0001 on";
}

TEST(ChartAnimationValues, EventsWithoutTargetAndUnknownKeysAreLeftOut) {
    Events events;
    ChartAnimationCalculator calc(PositionCalculationType::WorldCamera);
    Event& orphan = events.Add(AnimationKey::Size, 0, 1, "5", "5");
    // An index of -1 means the event has no target, which is enough to keep it out of the list
    // even though its key is valid.
    orphan.I1 = -1;
    calc.RegisterAnimation(orphan);
    Event& unknown = events.Add(AnimationKey::Size, 0, 1, "5", "5");
    // The key is changed after Add, so the event is complete in all other respects and only the
    // key can be the reason for leaving it out.
    unknown.Key = static_cast<AnimationKey>(30);
    calc.RegisterAnimation(unknown);
    calc.SetupAnimations();
    calc.Update(0.5f);
    // The key counts as defined although its list is empty. Code that asks IsEventDefined must
    // therefore not assume that there is a first event.
    EXPECT_TRUE(calc.IsEventDefined(AnimationKey::Size));
    EXPECT_TRUE(calc.Events(AnimationKey::Size).empty());
    // Neither the 5 of the two events nor the origin 1 comes back. The origin is used only for
    // keys that are not defined.
    EXPECT_EQ(calc.Value(AnimationKey::Size, 1), 0) << "defined but without events: never evaluated";
}

TEST(ChartAnimationFactors, ScreenFactorsByCalculationType) {
    // Two different factors, both unlike 1, show which axis a key was scaled by.
    Factors factors(2, 3);
    struct Case {
        PositionCalculationType type;
        AnimationKey key;
        float lineScale;
        float expected; // value 1 scaled
    };
    // For Lines and Notes PositionX changes sign: 1 x 2 becomes -2. Notes also divide by the line
    // scale, so 0.5 turns it into -4. A line scale of 0 gives 10000 with the usual sign, whichever
    // factor applies. VisibleArea takes the vertical factor for WorldCamera but stays 1 for Notes,
    // and Size is never scaled here.
    const std::vector<Case> cases = {
        {PositionCalculationType::Lines, AnimationKey::PositionX, 1, -2},
        {PositionCalculationType::WorldCamera, AnimationKey::RelativeX, 1, 2},
        {PositionCalculationType::Lines, AnimationKey::PositionY, 1, 3},
        {PositionCalculationType::Notes, AnimationKey::PositionX, 0.5f, -4},
        {PositionCalculationType::Notes, AnimationKey::PositionX, 0, -10000},
        {PositionCalculationType::Notes, AnimationKey::RelativeY, 0, 10000},
        {PositionCalculationType::Notes, AnimationKey::VisibleArea, 1, 1},
        {PositionCalculationType::WorldCamera, AnimationKey::VisibleArea, 1, 3},
        {PositionCalculationType::Notes, AnimationKey::Size, 0.5f, 1},
    };
    for (const auto& c : cases) {
        Events events;
        ChartAnimationCalculator calc(c.type);
        calc.LineScale = c.lineScale;
        // Start and end are both 1, so progress plays no part and the result is the scaling alone.
        Event& e = events.Add(c.key, 0, 1, "1", "1");
        EXPECT_EQ(calc.Calculate(e, 0.5f), c.expected) << static_cast<int>(c.key);
    }
    Events events;
    // Building a calculator with an unknown type succeeds; the exception comes at the first
    // Calculate, even for Size, a key that none of the cases above scales.
    ChartAnimationCalculator bad(static_cast<PositionCalculationType>(7));
    EXPECT_THROW(bad.Calculate(events.Add(AnimationKey::Size, 0, 1, "1", "1"), 0.5f), std::out_of_range);
}

TEST(ChartAnimationEasing, ChartFamiliesIncludingSmoothstepSqrtAndQuartRoot) {
    struct Case {
        AnimationEaseType type;
        AnimationEasePress press;
        float p;
        float expected;
    };
    // Worked values: Quad Out at 0.5 is 1 - 0.5^2 = 0.75. Bezier and Smoothstep at 0.25 both give
    // p^2 x (3 - 2p) = 0.0625 x 2.5 = 0.15625. Smoothstep at 2 must stop at 1, where the bare
    // formula gives -4. Sqrt Out at 0.75 is 1 - sqrt(0.25) = 0.5. Custom returns p unchanged, as
    // its curve comes from an expression.
    const std::vector<Case> cases = {
        {AnimationEaseType::In, AnimationEasePress::Quad, 0.5f, 0.25f},
        {AnimationEaseType::Out, AnimationEasePress::Quad, 0.5f, 0.75f},
        {AnimationEaseType::IO, AnimationEasePress::Bezier, 0.25f, 0.15625f},
        {AnimationEaseType::In, AnimationEasePress::Custom, 0.3f, 0.3f},
        {AnimationEaseType::Out, AnimationEasePress::Smoothstep, 0.25f, 0.15625f},
        {AnimationEaseType::In, AnimationEasePress::Smoothstep, 2.0f, 1.0f},
        {AnimationEaseType::In, AnimationEasePress::Sqrt, 0.25f, 0.5f},
        {AnimationEaseType::Out, AnimationEasePress::Sqrt, 0.75f, 0.5f},
        {AnimationEaseType::IO, AnimationEasePress::QuartRoot, 0.5f, 0.5f},
        {AnimationEaseType::In, AnimationEasePress::QuartRoot, 0.5f,
         static_cast<float>(std::pow(0.5, static_cast<double>(0.255f)))},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(ChartEased(c.p, c.type, c.press), c.expected)
            << static_cast<int>(c.type) << "/" << static_cast<int>(c.press);
    }
    // The exponent is 0.255 and not a true fourth root: 0.5^0.255 is about 0.8380, 0.5^0.25 about
    // 0.8409. The tolerance is tight enough to tell them apart.
    EXPECT_NEAR(ChartEased(0.5f, AnimationEaseType::In, AnimationEasePress::QuartRoot), 0.8380f, 1e-4);
    // A press number with no curve throws and does not fall back to linear.
    EXPECT_THROW(ChartEased(0.5f, AnimationEaseType::In, static_cast<AnimationEasePress>(16)),
                 std::out_of_range);
}

TEST(ChartAnimationColour, HueTakesTheShorterWayThroughZero) {
    Events events;
    ChartAnimationCalculator calc(PositionCalculationType::WorldCamera);
    Event& e = events.Add(AnimationKey::Color, 0, 1, "#ffffff", "#ffffff");
    // The two colours are set directly, so the hues are exactly known. They differ only in hue,
    // 350 against 10, and replace what the white strings stand for.
    e.FromColor = Common::Colors::Oklch(0.7, 0.1, 350, 1).ToColor();
    e.ToColor = Common::Colors::Oklch(0.7, 0.1, 10, 1).ToColor();
    // The return value is ignored, since a colour is delivered in ColorResult. The next Calculate
    // overwrites it, so it is read straight away.
    calc.Calculate(e, 0.5f);
    const auto mid = Common::Colors::Oklch::FromColor(calc.ColorResult);
    // Halfway from 350 to 10 the short way is 360, which may read back as 359.9 or 0.1. Taking the
    // smaller of H and 360 - H makes both count as near 0; the long way round would give 180.
    const double fromZero = std::min(mid.H, 360 - mid.H);
    EXPECT_LT(fromZero, 1.5) << mid.H;
    // Lightness is equal at both ends and must stay so in between. The tolerances allow for the
    // conversion to a colour and back.
    EXPECT_NEAR(mid.L, 0.7, 0.01);
    calc.Calculate(e, 1.0f);
    EXPECT_NEAR(Common::Colors::Oklch::FromColor(calc.ColorResult).H, 10, 1.0);
}

TEST(ChartAnimationExpressions, ValueAndEaseCurvesFromTheCache) {
    Events events;
    ChartAnimationCalculator calc(PositionCalculationType::WorldCamera);
    Event& value = events.Expression(AnimationKey::Size, 0, 1, "t*2 + x", true);
    Event& ease = events.Expression(AnimationKey::Rotation, 0, 1, "t^2", false, AnimationEasePress::Custom);
    Event& both = events.Expression(AnimationKey::Transparency, 0, 1, "sin(t*PI/2)", true, AnimationEasePress::Custom);
    for (Event* e : {&value, &ease, &both}) {
        calc.RegisterAnimation(*e);
        // One second is sampled at 120 steps, and the sample at the end makes 121. Registering
        // alone fills the cache, so SetupAnimations is not needed for the direct Calculate calls
        // below.
        EXPECT_EQ(e->ExpressionCache.size(), 121u);
    }
    // Progress 0.5 falls on sample 60 of 0 to 120, where t is 0.5 and t*2 gives 1.
    EXPECT_FLOAT_EQ(calc.Calculate(value, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(calc.Calculate(ease, 0.5f), 2.5f); // 0 + 0.25 x 10
    // The sine of PI/2 is 1 and is returned as it is. If the flag were ignored and the curve used
    // as an ease, the result would be 10.
    EXPECT_NEAR(calc.Calculate(both, 1.0f), 1.0f, 1e-6);
}

TEST(ChartAnimationExpressions, CacheStaysInsideForOvershootingEasesShortAndLongEvents) {
    Events events;
    ChartAnimationCalculator calc(PositionCalculationType::WorldCamera);
    // Back Out overshoots 1 inside the event: the index stays on the last sample.
    Event& back = events.Expression(AnimationKey::Size, 0, 1, "t*10", true, AnimationEasePress::Back,
                                    AnimationEaseType::Out);
    // Elastic In dips below 0: the index stays on the first sample.
    Event& elastic = events.Expression(AnimationKey::Rotation, 0, 1, "t*10 + 1", true, AnimationEasePress::Elastic,
                                       AnimationEaseType::In);
    // Shorter than one sample step: one sample, the event's end.
    Event& instant = events.Expression(AnimationKey::Transparency, 0, 0.005f, "t*5", true);
    // An hour-long event is sampled more coarsely, not 432,000 times.
    Event& hour = events.Expression(AnimationKey::FlowSpeed, 0, 3600, "t", true);
    // An expression that can't be parsed must not make registering fail; the checks at the end
    // show what is left of it.
    Event& broken = events.Expression(AnimationKey::PositionX, 0, 1, "t*(", true);
    for (Event* e : {&back, &elastic, &instant, &hour, &broken}) {
        calc.RegisterAnimation(*e);
    }
    // Confirms that the eased progress really leaves the range at this time; without that the next
    // check would not reach the limit. The last sample is t = 1, so 10 is expected.
    EXPECT_GT(ChartEased(0.8f, AnimationEaseType::Out, AnimationEasePress::Back), 1.0f);
    EXPECT_FLOAT_EQ(calc.Calculate(back, 0.8f), 10.0f);
    EXPECT_LT(ChartEased(0.9f, AnimationEaseType::In, AnimationEasePress::Elastic), 0.0f);
    // The first sample is t = 0, which gives 0 x 10 + 1 = 1. The added 1 keeps this apart from the
    // 0 that an empty cache returns.
    EXPECT_FLOAT_EQ(calc.Calculate(elastic, 0.9f), 1.0f);
    // A sample step is 1/120, about 0.0083 seconds, which is longer than this event of 0.005.
    ASSERT_EQ(instant.ExpressionCache.size(), 1u);
    // Real progress here is 0.2, which would give 1. The single sample stands for t = 1, so the
    // whole event shows 5.
    EXPECT_FLOAT_EQ(calc.Calculate(instant, 0.001f), 5.0f);
    EXPECT_EQ(hour.ExpressionCache.size(), static_cast<std::size_t>(ExpressionCache::MaxEntries));
    // Half of the hour must still read about 0.5. The coarser steps cost some precision, hence the
    // wider tolerance.
    EXPECT_NEAR(calc.Calculate(hour, 1800), 0.5f, 1e-4);
    EXPECT_TRUE(broken.ExpressionCache.empty());
    // With an empty cache there is no sample to look up, so Calculate returns 0 and does not fall
    // back to the end values.
    EXPECT_EQ(calc.Calculate(broken, 0.5f), 0.0f);
}

TEST(ChartAnimatableWrites, OnlyChangedValuesAreWritten) {
    ChartAnimatable object;
    object.alpha = 0.5f;
    // NaN is not equal to itself, so a comparison with the last written value would report a
    // change every time. It is replaced by 0 in the object before it is written.
    object.x = std::nanf("");
    // Null targets are accepted here, and the last written values are still updated, so the lst
    // fields show what would have been sent.
    object.ApplyGraphics(nullptr, nullptr, AnimationCullPolicy::Notes);
    EXPECT_EQ(object.x, 0.0f);
    EXPECT_EQ(object.lstX, 0.0f);
    EXPECT_EQ(object.lstColor.a, 0.5f);
    object.alpha = 0;
    object.x = 3;
    // With alpha 0 the fake-note policy switches the renderer off and skips the position, so lstX
    // keeps 0 although x is now 3.
    object.ApplyGraphics(nullptr, nullptr, AnimationCullPolicy::FakeNotes);
    EXPECT_FALSE(object.rendererEnabled);
    EXPECT_EQ(object.lstX, 0.0f) << "an invisible fake note is not moved";
}

TEST(ChartAnimatableWrites, MeshCornersFromTheirKeysAndTextSizeFromSize) {
    Events events;
    ChartAnimatable object;
    object.calType = PositionCalculationType::WorldCamera;
    auto& calc = object.EnsureCalculator();
    // This key drives only x of vertex 0, the next one only y of vertex 3. The remaining
    // coordinates fall back to 0.5 or -0.5, as y of vertex 0 and x of vertex 1 show.
    calc.RegisterAnimation(events.Add(AnimationKey::SBLBX, 0, 1, "-2", "-2"));
    calc.RegisterAnimation(events.Add(AnimationKey::SBRTY, 0, 1, "3", "3"));
    calc.RegisterAnimation(events.Add(AnimationKey::Size, 0, 1, "2", "2"));
    calc.SetupAnimations();
    calc.Update(0.5f);
    Engine::Mesh mesh;
    // Every x and y starts at 0, so any written corner is visible, and the four different z values
    // would reveal a swapped or overwritten vertex.
    const Engine::Vector3 start[] = {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}};
    mesh.SetVertices(start);
    MeshTarget target{nullptr, &mesh, 1.5f, 1};
    // The size is copied into the object by hand, because ApplyGraphics takes the scale from the
    // object while the corners come from the calculator.
    object.scale = calc.Value(AnimationKey::Size, 1);
    object.ApplyGraphics(nullptr, target);
    const auto& v = mesh.Vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].x, -2.0f);
    EXPECT_EQ(v[0].y, -0.5f);
    EXPECT_EQ(v[1].x, 0.5f);
    EXPECT_EQ(v[3].y, 3.0f);
    EXPECT_EQ(v[2].z, 3.0f) << "z is kept";
    // Scale 2 from the Size event times the target's 1.5 gives 3.
    EXPECT_EQ(object.finalScaleX, 3.0f);
    object.alpha = 0;
    // The vertices are put back first, so an x of 0 afterwards proves that nothing was written; a
    // write would have given -2 again.
    mesh.SetVertices(start);
    object.ApplyGraphics(nullptr, target);
    EXPECT_EQ(mesh.Vertices()[0].x, 0.0f) << "an invisible mesh is left alone";
    object.alpha = 1;
    // The cast selects the text overload, which a bare nullptr does not name. Alpha is 1 again
    // beforehand so that the object counts as visible.
    object.ApplyGraphics(nullptr, static_cast<Engine::TextRenderer*>(nullptr));
    // Text receives the plain scale 2, without the 1.5 that belonged to the mesh target.
    EXPECT_EQ(object.lstScale, 2.0f);
}
