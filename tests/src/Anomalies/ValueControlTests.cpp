// Value controls on a fake song clock with fixed frames (instant, eased, overlapping, the end
// exactly, random jitter at 1/64 s frames, the song amplitude, retry), the amplitude rule, the
// filter pipeline's registry, priorities and drawing limit, and every filter's values.
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Filters/Filters.h"
#include "src/Anomalies/Timing/FilterBridge.h"
#include "src/Charts/BeatmapLoader.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace Anomalies::Filters;
using Engine::Color;
using Engine::Vector4;
using Util::EaseUtils;

// Checks how values animated against the song clock are computed and how they reach the filters.
// The first tests drive single ShaderValue objects through UpdateValue with a chosen time and
// frame length, so no engine has to run. The pipeline tests start the engine on a virtual clock
// and go through FilterManager, which registers filters, starts them and passes each frame on to
// their values. The last test compares the defaults of the registered filters with a table.
// Offset, amplitude and random source are static, so the fixtures put back what their tests use.
constexpr float Frame64 = 1.0f / 64;

// Throws std::bad_variant_access when the value does not hold a float, so each use also checks the
// kind of the value.
float F(const ShaderValue& v) { return std::get<float>(v.currentValue); }

// Progress is the plain fraction of the window, so expected numbers can be worked by hand: 100 to
// 200 over 4 to 6 gives 150 at t = 5. The times are shifted by the Delay in force at the call, so
// a test that changes Delay must do so first.
std::shared_ptr<ValueControl> Linear(float from, float to, FilterValue a, FilterValue b) {
    return std::make_shared<ValueControl>(from, to, a, b, EaseUtils::EasePress::Linear, EaseUtils::EaseType::In);
}

// Resets the static inputs of the controls: a Delay of 0 leaves control times as written, while an
// amplitude of 0 and a constant random draw keep results repeatable.
class ValueControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Charts::BeatmapLoader::Delay = 0;
        FilterManager::soundData = 0;
        FilterManager::RandomSource = [] { return 0.5f; };
    }
    void TearDown() override {
        // The random test installs lambdas that capture its locals by reference, so the source
        // must be dropped before another test could call it.
        FilterManager::RandomSource = nullptr;
        Charts::BeatmapLoader::Delay = 0;
    }
};

TEST_F(ValueControlTest, InstantEasedOverlappingAndEndingControlsFollowTheClock) {
    struct Step {
        float t;
        float expected;
    };
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ValueControl>> controls;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        // Not applied while t ≤ 3, applied once in the first frame after.
        {"instant at 3", {std::make_shared<ValueControl>(3.0f, FilterValue(5.0f))}, {{2, -1}, {3, -1}, {3.01f, 5}}},
        // At the end exactly nothing is written; after it the end value, then the control retires.
        {"ends at 10", {Linear(0, 10, 0.0f, 10.0f)}, {{5, 5}, {9.5f, 9.5f}, {10, 9.5f}, {10.5f, 10}}},
        // At or before the start nothing happens.
        {"at the start", {Linear(2, 4, 1.0f, 3.0f)}, {{1, -1}, {2, -1}, {3, 2}}},
        // Two controls inside their windows: the one added later wins, also with its end value
        // in the frame after it ended.
        {"overlap", {Linear(0, 10, 0.0f, 10.0f), Linear(4, 6, 100.0f, 200.0f)}, {{3, 3}, {5, 150}, {7, 200}, {8, 8}}},
        // Back overshoots on a float.
        {"back overshoot", {std::make_shared<ValueControl>(0.0f, 1.0f, FilterValue(0.0f), FilterValue(1.0f),
                                                           EaseUtils::EasePress::Back, EaseUtils::EaseType::Out)},
         {{0.5f, EaseUtils::GetEasedProgress(0.5f, EaseUtils::EaseType::Out, EaseUtils::EasePress::Back)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No control here writes -1, so an expected -1 means that nothing has been written yet.
        // The steps share this one value, so each expectation depends on the steps before it.
        ShaderValue value(-1.0f);
        // This copies shared pointers, not controls: one that retires here is retired in the table
        // too and could not serve a second case.
        value.valueControls = c.controls;
        for (const Step& s : c.steps) {
            value.UpdateValue(s.t, Frame64);
            EXPECT_FLOAT_EQ(F(value), s.expected) << "t = " << s.t;
        }
    }
    // The expected value of the back case comes from this same function, so only this line proves
    // that the number lies above 1 and the float was not clamped.
    EXPECT_GT(EaseUtils::GetEasedProgress(0.5f, EaseUtils::EaseType::Out, EaseUtils::EasePress::Back), 1.0f);
}

TEST_F(ValueControlTest, ControlsAddTheAudioOffsetWhenMadeAndInstantOnesRetireAfterOneWrite) {
    // Set before the control is made, because the constructor adds it to the given time: 3 + 0.25
    // = 3.25. At 3.2 the control is therefore still waiting.
    Charts::BeatmapLoader::Delay = 0.25f;
    auto control = std::make_shared<ValueControl>(3.0f, FilterValue(5.0f));
    EXPECT_TRUE(control->instant);
    EXPECT_EQ(control->startTime, 3.25f);
    EXPECT_EQ(control->endTime, 3.25f);
    ShaderValue value(0.0f);
    value.valueControls = {control};
    value.UpdateValue(3.2f, Frame64);
    EXPECT_EQ(F(value), 0);
    value.UpdateValue(3.3f, Frame64);
    EXPECT_EQ(F(value), 5);
    EXPECT_FALSE(control->active);
    // Overwriting the result by hand exposes a second write: a control that was still active would
    // put 5 back at t = 4.
    value.currentValue = 1.0f;
    value.UpdateValue(4, Frame64);
    EXPECT_EQ(F(value), 1) << "written once";
}

TEST_F(ValueControlTest, ColoursAndVectorsClampTheEasedProgress) {
    ShaderValue colour(Color{0, 0, 0, 1});
    // Back with Out is already above 1 at half time. A colour uses the progress cut to 1, so it
    // stands exactly on the end colour; unclamped, r would exceed 1 and g would exceed 0.5.
    colour.valueControls = {std::make_shared<ValueControl>(0.0f, 1.0f, FilterValue(Color{0, 0, 0, 1}),
                                                           FilterValue(Color{1, 0.5f, 0, 1}),
                                                           EaseUtils::EasePress::Back, EaseUtils::EaseType::Out)};
    colour.UpdateValue(0.5f, Frame64);
    EXPECT_EQ(std::get<Color>(colour.currentValue).r, 1.0f);
    EXPECT_EQ(std::get<Color>(colour.currentValue).g, 0.5f);
    ShaderValue vector(Vector4{});
    vector.valueControls = {Linear(0, 2, Vector4{0, 0, 0, 0}, Vector4{2, 4, 6, 8})};
    vector.UpdateValue(1, Frame64);
    EXPECT_EQ(std::get<Vector4>(vector.currentValue), (Vector4{1, 2, 3, 4}));
}

TEST_F(ValueControlTest, IntegersAndDoublesKeepTheirStartValueUntilTheEnd) {
    // Ripple1's "_Location" from 0 to 3: 0 during the window, 3 once it has ended.
    ShaderValue location(std::int32_t{0});
    // A float would read 1.5 half way through this window; the integer is not rounded towards that
    // but stays at its start.
    location.valueControls = {Linear(1, 2, std::int32_t{0}, std::int32_t{3})};
    location.UpdateValue(1.5f, Frame64);
    EXPECT_EQ(std::get<std::int32_t>(location.currentValue), 0);
    location.UpdateValue(2.5f, Frame64);
    EXPECT_EQ(std::get<std::int32_t>(location.currentValue), 3);
    // Values of another kind than the start: a conversion error.
    EXPECT_THROW(ValueControl::LerpFunction(1.0f, Color{}, 0.5f), std::bad_variant_access);
    EXPECT_EQ(TypeOf(ValueControl::LerpFunction({}, {}, 0.5f)), FilterValueType::Empty);
}

TEST_F(ValueControlTest, RandomControlsRedrawWhenTheAccumulatorPassesOne) {
    struct Case {
        // Scales how fast the accumulator fills: at this frame length each frame adds rate × 60 /
        // 64, which is rate × 0.9375.
        float rate;
        std::vector<int> drawFrames; // 1-based frames of the first six that draw
        float firstAccumulator;
    };
    // With rate 0.5 the sum runs 0.46875, 0.9375, 1.40625, so frame 3 draws, the sum restarts at 0
    // and frame 6 draws next. If the excess of 0.40625 were carried over, the second draw would
    // come in frame 5. With rate 2 the first frame already adds 1.875, so every frame draws. These
    // fractions are exact in binary, which allows EXPECT_EQ on the accumulator.
    const std::vector<Case> cases{{0.5f, {3, 6}, 0.46875f}, {1, {2, 4, 6}, 0.9375f}, {2, {1, 2, 3, 4, 5, 6}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        float r = 0;
        FilterManager::RandomSource = [&] { return r; };
        ShaderValue value(-1.0f);
        value.valueControls = {ValueControl::RandomValueControl(0, 100, 2, 10, c.rate)};
        std::vector<int> draws;
        for (int frame = 1; frame <= 6; ++frame) {
            // A different number in each frame makes a redraw visible: with a constant source the
            // second draw would equal the first, and the comparison with before would miss it.
            r = 0.01f * static_cast<float>(frame);
            const float before = F(value);
            value.UpdateValue(static_cast<float>(frame) * Frame64, Frame64);
            if (frame == 1) {
                EXPECT_EQ(value.randomUpdate, c.firstAccumulator);
            }
            if (F(value) != before) {
                draws.push_back(frame);
                EXPECT_FLOAT_EQ(F(value), 2 * r + 10) << "multiValue × r + addValue";
                EXPECT_EQ(value.randomUpdate, 0) << "restarts at 0, not at the excess";
            }
        }
        EXPECT_EQ(draws, c.drawFrames);
    }
    // A vector: x and y drawn independently, z and w kept.
    std::vector<float> draws{0.25f, 0.75f};
    std::size_t next = 0;
    FilterManager::RandomSource = [&] { return draws[next++ % 2]; };
    ShaderValue rain(Vector4{1, 1, 0, 0});
    auto control = ValueControl::RandomValueControl(0, 10, 0, 0.5f, 2);
    // The vector replaces the multiplier of 0 given above: x becomes 4 × 0.25 + 0.5 = 1.5 and y 8
    // × 0.75 + 0.5 = 6.5, while z and w come through as 3 and 7 without the added 0.5.
    control->startValue = control->endValue = Vector4{4, 8, 3, 7};
    rain.valueControls = {control};
    rain.UpdateValue(1, Frame64);
    EXPECT_EQ(std::get<Vector4>(rain.currentValue), (Vector4{4 * 0.25f + 0.5f, 8 * 0.75f + 0.5f, 3, 7}));
}

TEST_F(ValueControlTest, SoundDrivenControlsFollowTheAmplitude) {
    FilterManager::soundData = 0.5f;
    ShaderValue multiplied(0.0f), added(0.0f);
    multiplied.valueControls = {ValueControl::SoundValueControl(0, 2, 4, 1)};
    // A plain ramp from 0 to 10 with three times the amplitude on top: at t = 1 this is 5 + 1.5 =
    // 6.5.
    added.valueControls = {ValueControl::SoundValueControl2(0, 2, 0, 10, 3)};
    multiplied.UpdateValue(1, Frame64);
    added.UpdateValue(1, Frame64);
    EXPECT_FLOAT_EQ(F(multiplied), 4 * 0.5f + 1);
    EXPECT_FLOAT_EQ(F(added), 5 + 0.5f * 3);
    // At the end the first kind still follows the amplitude; the second ends on its plain value.
    multiplied.UpdateValue(3, Frame64);
    added.UpdateValue(3, Frame64);
    EXPECT_FLOAT_EQ(F(multiplied), 3);
    EXPECT_FLOAT_EQ(F(added), 10);
    // The flag form is never instant.
    EXPECT_FALSE(ValueControl(1, 1, 2.0f, 0.0f, true, EaseUtils::EasePress::Linear, EaseUtils::EaseType::In).instant);
}

// The position is scaled from the song length to the sample list and held inside it: 2.5 of 4
// lands on index 2, so 0.3 × 2 = 0.6, while 9 stays on the last sample and -1 on the first. A
// length or time that gives no usable position yields 0.
TEST(AmplitudeTest, TheSampleUnderTheSongPositionTimesTwoAndZeroWhereThereIsNone) {
    const std::vector<float> samples{0.1f, 0.2f, 0.3f, 0.4f};
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::span<const float> samples;
        float time, length, expected;
    };
    const std::vector<Case> cases{
        {"start", samples, 0, 4, 0.2f},
        {"middle", samples, 2.5f, 4, 0.6f},
        {"past the end", samples, 9, 4, 0.8f},
        {"before the start", samples, -1, 4, 0.2f},
        {"length 0", samples, 1, 0, 0},
        {"negative length", samples, 1, -4, 0},
        {"infinite length", samples, 1, inf, 0},
        {"time not a number", samples, nan, 4, 0},
        {"no samples", {}, 1, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(FilterManager::Amplitude(c.samples, c.time, c.length), c.expected);
    }
}

// A shader every test filter can be drawn with.
std::shared_ptr<Engine::Shader> PassShader() {
    // Parsed at the first call and then shared by the materials built from it.
    static const auto shader = Engine::Shader::Parse("TestPass", R"(// A pass that copies.
uniform sampler2D _MainTex;
#shader vertex
layout(location = 0) in vec3 position;
layout(location = 2) in vec2 uv;
out vec2 vUv;
void main() { vUv = uv; gl_Position = _MatrixVP * vec4(position, 1.0); }
#shader fragment
in vec2 vUv;
out vec4 color;
void main() { color = texture(_MainTex, vUv); }
)");
    return shader;
}

// A custom filter of a given priority with a drawable material and a count of constructions.
class PriorityFilter final : public CustomFilter {
public:
    // Counting constructions lets a test tell whether the manager called the factory at all. The
    // value is registered here and not in Initialize, so it exists as soon as the object does.
    explicit PriorityFilter(float priority) : priority_(priority) {
        ++made;
        RegisterShaderValue("_Intensity", 0.0f);
    }
    void Initialize(const Anomalies::AnomalyResources&) override {
        ++initialised;
        Material = std::make_shared<Engine::Material>(PassShader());
    }
    float Priority() const override { return priority_; }
    static inline int made = 0;
    static inline int initialised = 0;

private:
    float priority_;
};

// Runs each test against a new FilterManager on a camera object. The engine has to be initialised
// before that object is created. The fixture keeps a plain pointer that it does not delete, so
// manager must not be used after TearDown.
class FilterPipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        manager = Engine::GameObject::Create("Camera")->AddComponent<FilterManager>();
        Charts::BeatmapLoader::Delay = 0;
        PriorityFilter::made = PriorityFilter::initialised = 0;
    }
    void TearDown() override { Engine::Application::Shutdown(); }
    // Passes a factory instead of a filter, so the manager can refuse a name before anything is
    // built. The times are given without Delay.
    BaseFilter* Add(const std::string& name, float priority, float from = 0, float to = 10) {
        return manager->PrepareFilter([priority] { return std::make_unique<PriorityFilter>(priority); }, name, {}, from,
                                      to);
    }
    FilterManager* manager = nullptr;
};

TEST_F(FilterPipelineTest, PreparedFiltersAreRegisteredStartedAndSortedByPriority) {
    Charts::BeatmapLoader::Delay = 0.5f;
    BaseFilter* warp = Add("warp", 10, 1, 2);
    EXPECT_EQ(warp->startTime, 1.5f);
    EXPECT_EQ(warp->endTime, 2.5f);
    Add("outline", 1);
    Add("angeles", -1);
    // Started with priorities 10, 1 and -1, the custom list comes out as -1, 1, 10, while
    // ActiveFilters is left unsorted.
    ASSERT_EQ(manager->ActiveCustomFilters.size(), 3u);
    EXPECT_EQ(manager->ActiveCustomFilters[0]->Priority(), -1);
    EXPECT_EQ(manager->ActiveCustomFilters[1]->Priority(), 1);
    EXPECT_EQ(manager->ActiveCustomFilters[2]->Priority(), 10);
    EXPECT_EQ(manager->ActiveFilters.front(), warp) << "in the order started";
    EXPECT_EQ(FilterManager::Instance(), manager);

    // The real classes carry the priorities of their tables.
    EXPECT_EQ(SineWarp().Priority(), 10);
    EXPECT_EQ(Outline().Priority(), 1);
    EXPECT_EQ(ContrastyAngeles().Priority(), -1);
    EXPECT_EQ(Dissolve().Priority(), -0.1f);
    EXPECT_EQ(Nebula().Priority(), -1);
    EXPECT_EQ(AbstractRelief().Priority(), 100);
}

TEST_F(FilterPipelineTest, AWrongTypeOrADuplicateNameMakesNothing) {
    try {
        // The factory has the right signature but returns null. The message is compared too, which
        // EXPECT_THROW alone could not do.
        manager->PrepareFilter([] { return std::unique_ptr<BaseFilter>(); }, "none", {}, 0, 1);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Filter type is not a BaseFilter");
    }
    EXPECT_TRUE(manager->Filters.empty());
    Add("one", 0);
    EXPECT_THROW(Add("one", 0), std::invalid_argument);
    EXPECT_EQ(PriorityFilter::made, 1) << "the name is checked before a filter is made";
    EXPECT_EQ(PriorityFilter::initialised, 1);
    // The refused duplicate did not start the existing filter a second time either.
    EXPECT_EQ(manager->ActiveFilters.size(), 1u);
    EXPECT_THROW(manager->StartFilter("unknown"), std::out_of_range);
    EXPECT_THROW(manager->Filters.at("one")->AddValueControl("_Nope", nullptr), std::out_of_range);
    // Stopping leaves the filter registered.
    manager->StopFilter("one");
    EXPECT_TRUE(manager->ActiveFilters.empty());
    EXPECT_TRUE(manager->ActiveCustomFilters.empty());
    EXPECT_EQ(manager->Filters.size(), 1u);
}

TEST_F(FilterPipelineTest, FiltersAreUpdatedAndDrawnOnlyInsideTheirWindow) {
    // Start and end are the same, which leaves exactly one time inside: both ends of a filter's
    // window count. A ValueControl differs, as it writes nothing at exactly its start or end.
    BaseFilter* point = Add("point", 0, 5, 5);
    point->AddValueControl("_Intensity", Linear(0, 100, 0.0f, 100.0f));
    for (float t : {4.9f, 5.1f}) {
        manager->FrameUpdate(t, Frame64);
        EXPECT_TRUE(manager->DrawnFilters(t).empty()) << t;
    }
    // Still 0 although the control's own window covers 4.9 and 5.1: a filter outside its window
    // passes no update on to its values.
    EXPECT_EQ(F(point->Value("_Intensity")), 0);
    manager->FrameUpdate(5, Frame64);
    EXPECT_EQ(F(point->Value("_Intensity")), 5);
    EXPECT_EQ(manager->DrawnFilters(5).size(), 1u);
    // Disabled: neither updated nor drawn.
    manager->Disabled = true;
    manager->FrameUpdate(5, Frame64);
    EXPECT_FALSE(manager->WantsImage());
}

TEST_F(FilterPipelineTest, ARetryReArmsTheControlsAndKeepsTheValues) {
    BaseFilter* filter = Add("f", 0, 0, 10);
    // Ends at 2 while the filter runs until 10, so the frame at 3 can still deliver the end value
    // of 8 and retire the control.
    auto control = Linear(1, 2, 0.0f, 8.0f);
    filter->AddValueControl("_Intensity", control);
    manager->FrameUpdate(3, Frame64);
    EXPECT_FALSE(control->active);
    EXPECT_EQ(F(filter->Value("_Intensity")), 8);
    // Makes the retired control active again without touching the value. The test then moves the
    // clock back itself; at 1.5 the control is half way once more and writes 4.
    manager->RearmValueControls();
    EXPECT_TRUE(control->active);
    manager->FrameUpdate(0.5f, Frame64);
    EXPECT_EQ(F(filter->Value("_Intensity")), 8) << "kept until the control passes its start again";
    manager->FrameUpdate(1.5f, Frame64);
    EXPECT_EQ(F(filter->Value("_Intensity")), 4);
}

TEST_F(FilterPipelineTest, AtMost256CustomFiltersAreDrawnInPriorityOrder) {
    // Priorities are added from 299 down to 0, the reverse of the drawing order, so a limit
    // applied before sorting would keep the wrong filters.
    for (int i = 0; i < 300; ++i)
        Add("f" + std::to_string(i), static_cast<float>(299 - i));
    const auto drawn = manager->DrawnFilters(1);
    ASSERT_EQ(drawn.size(), 256u);
    // DrawnFilters returns indices into ActiveCustomFilters. The priorities 0 to 255 are kept and
    // the 44 highest are left out.
    EXPECT_EQ(manager->ActiveCustomFilters[drawn.front()]->Priority(), 0);
    EXPECT_EQ(manager->ActiveCustomFilters[drawn.back()]->Priority(), 255);
}

TEST_F(FilterPipelineTest, OnlyFloatsColoursAndFourVectorsReachTheMaterial) {
    // Vignette's doubles stay out until a float control has run; Ripple1's integer never goes.
    Vignette vignette;
    vignette.Material = std::make_shared<Engine::Material>(PassShader());
    vignette.Update(0, Frame64);
    EXPECT_EQ(vignette.Material->FindValue(Engine::Shader::PropertyToID("_Vignette0")), nullptr);
    // The instant control replaces the stored double with a float, and this change of kind lets
    // the value through. _Vignette1 has no control, stays a double and stays out.
    vignette.AddValueControl("_Vignette0", std::make_shared<ValueControl>(0.5f, FilterValue(0.25f)));
    vignette.Update(1, Frame64);
    EXPECT_EQ(vignette.Material->GetFloat("_Vignette0"), 0.25f);
    EXPECT_EQ(vignette.Material->FindValue(Engine::Shader::PropertyToID("_Vignette1")), nullptr);

    Ripple1 ripple;
    ripple.Material = std::make_shared<Engine::Material>(PassShader());
    ripple.Update(0, Frame64);
    EXPECT_EQ(ripple.Material->FindValue(Engine::Shader::PropertyToID("_Location")), nullptr);
    // _Strength is registered after _Location, so skipping the integer does not stop the values
    // behind it.
    EXPECT_EQ(ripple.Material->GetFloat("_Strength"), 1.2f);
    EXPECT_EQ(ripple.Material->GetVector("_Pos"), (Vector4{0, 0, 0, 0}));
}

// Every filter's values in registration order with their defaults.
TEST(FilterTablesTest, EveryFilterRegistersItsValuesWithTheirDefaults) {
    // Asked from the platform, since ContrastyAngeles and ShockWave start with the actual screen
    // size, while others register a fixed 16 × 9.
    const float w = static_cast<float>(Engine::Platform::ScreenWidth());
    const float h = static_cast<float>(Engine::Platform::ScreenHeight());
    using V = std::vector<std::pair<std::string, FilterValue>>;
    const Color black{0, 0, 0, 1}, white{1, 1, 1, 1};
    // The type of a literal is part of the expectation: variants holding different alternatives
    // are never equal, so _Vignette0 needs 1.0 and would fail with 1.0f. Names and values are
    // compared by position, so a new value must be entered at its own place in the registration
    // order.
    const std::vector<std::pair<std::string, V>> table{
        {"BloomPostProcess", {{"BloomIntensity", 0.0f}, {"VignetteIntensity", 0.0f}, {"BloomColor", white}}},
        {"ColorGlitch", {{"_Intensity", 0.5f}, {"_Strength", 0.0f}, {"_uTime", 0.0f}, {"_Color", black}}},
        {"ContrastyAngeles",
         {{"_uTime", 0.0f}, {"_Process", 0.0f}, {"_Rotation", 2.0f}, {"_Intensity", 2.0f}, {"_Warp", 0.0f},
          {"_ScreenSize", Vector4{w, h, 0, 0}}, {"_HighLightPosition", 0.0f}}},
        {"Curtain", {{"_Scale", 2.5f}, {"_Opacity", 0.0f}}},
        {"FishEye", {{"_Intensity", 0.0f}}},
        {"GlitchLines", {{"_Value", 0.0f}, {"_Scale", 1.5f}}},
        {"GlitchOffsets", {{"_Value", 0.05f}, {"_Scale", 100.0f}, {"_Random", 0.0f}, {"_Intensity", 0.08f}}},
        {"GrayScale", {{"_Intensity", 0.0f}}},
        {"OldTV", {{"_Intensity", 0.0f}}},
        {"Outline", {{"_ScreenSize", Vector4{16, 9, 0, 0}}, {"_Threshold", 0.05f}, {"_Opacity", 0.0f}}},
        {"OutLineDissolve", {{"_ScreenSize", Vector4{16, 9, 0, 0}}, {"_Opacity", 0.0f}, {"_Range", 0.0f}}},
        {"PhantomGlow", {{"_Radius", 0.0f}, {"_Intensity", 0.0f}}},
        {"Pixelize", {{"_PixelResolution", 1000.0f}, {"_ScreenSize", Vector4{16, 9, 0, 0}}}},
        {"RadialGlow", {{"_Intensity", 0.15f}, {"_Radius", 0.0f}, {"_Opacity", 0.0f}, {"_Color", white}}},
        {"ShockWave",
         {{"_ScreenSize", Vector4{w, h, 0, 0}}, {"_Intensity", 0.1f}, {"_Position", 0.0f}, {"_Density", 25.0f},
          {"_Center", Vector4{0, 0, 0, 0}}}},
        {"SineWarp", {{"_Intensity", 200.0f}, {"_WarpStrength", 0.0f}, {"_uTime", 0.0f}, {"_Opacity", 0.0f}}},
        {"Threshold",
         {{"_Threshold0", 0.0f}, {"_Threshold1", 0.5f}, {"_Color0", black}, {"_Color1", black}, {"_Color2", white},
          {"_Intensity", white}}},
        {"Vignette", {{"_Vignette0", 1.0}, {"_Vignette1", 0.0}}},
        {"ExampleCustomFilter", {{"_Intensity", 0.0f}}},
        {"TestPostProcessFilter", {{"_Intensity", 0.0f}}},
        {"CompressFilter", {{"_Strength", 0.0f}, {"_Color", white}}},
        {"Dissolve", {{"_Value", 0.0f}}},
        {"BlindsInvert", {{"_Intensity", 0.0f}, {"_Range", 0.0f}}},
        {"Nebula", {{"_Intensity", 0.0f}}},
        {"HeavyRain", {{"_Intensity", 0.0f}, {"_Random", Vector4{1, 1, 0, 0}}, {"_Layers", 1.0f}}},
        {"SunShine", {{"_Opacity", 0.0f}}},
        {"WarpCloud", {{"_Intensity", 0.0f}, {"_Color0", black}, {"_Color1", Color{0, 0, 1, 1}}}},
        {"AbstractRelief", {{"_Intensity", 1.0f}, {"_Opacity", 0.0f}, {"_YPos", 0.5f}}},
        {"RandomGlitch", {{"_Threshold", 0.0f}, {"_OffsetX", 0.0f}, {"_OffsetY", 0.0f}}},
        {"Ripple1", {{"_Pos", Vector4{0, 0, 0, 0}}, {"_Location", std::int32_t{0}}, {"_Strength", 1.2f}}},
        {"Tear", {{"_Intensity", 20.0f}, {"_Strength", 0.0f}}},
    };
    const auto& names = Anomalies::Timing::FilterBridge::Names();
    ASSERT_EQ(names.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].first);
        EXPECT_EQ(names[i], table[i].first) << "the bridge keeps the table's order";
        // GetFilterType returns a factory and the second pair of brackets calls it. Initialize is
        // not called here, so the values are those present after construction.
        const auto filter = Anomalies::Timing::FilterBridge::GetFilterType(table[i].first)();
        ASSERT_NE(filter, nullptr);
        const V& expected = table[i].second;
        ASSERT_EQ(filter->shaderValues.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(filter->shaderValues[k].first, expected[k].first);
            EXPECT_EQ(filter->shaderValues[k].second.currentValue, expected[k].second) << expected[k].first;
        }
        // Checking both casts against one flag rules out a filter that is of both kinds or of
        // neither.
        const bool postProcess = table[i].first == "BloomPostProcess" || table[i].first == "TestPostProcessFilter";
        EXPECT_EQ(dynamic_cast<PostProcessFilter*>(filter.get()) != nullptr, postProcess);
        EXPECT_EQ(dynamic_cast<CustomFilter*>(filter.get()) != nullptr, !postProcess);
    }
    EXPECT_THROW(Anomalies::Timing::FilterBridge::GetFilterType("Bloom"), std::out_of_range);
}

} // namespace
