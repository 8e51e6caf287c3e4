// Song filter timing files: beats to seconds on the chart's tempo list, one filter per group with a
// window from its first to its last timing, one value control per timing read by the value's type,
// and every failure a file can have.
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Timing/TimingLoader.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace {

using namespace Anomalies;
using Anomalies::Filters::FilterManager;
using Anomalies::Filters::FilterValueType;
using Anomalies::Timing::TimingFileException;
using Anomalies::Timing::TimingLoader;

// One timing as file text.
std::string TimingJson(const std::string& property, const std::string& from, const std::string& to,
                       const std::string& startBeat, const std::string& endBeat, int bpmIndex = 0,
                       const std::string& extra = "") {
    // The two values go inside quotes, so a vector must arrive with its own quotes escaped, while
    // the beats and the index are inserted as raw JSON. Extra fields are appended before the
    // closing brace and must begin with a comma, as in ', "ControlType": 1'.
    return R"({"Property": ")" + property + R"(", "StartValue": ")" + from + R"(", "EndValue": ")" + to +
           R"(", "StartBeat": )" + startBeat + R"(, "EndBeat": )" + endBeat + R"(, "BPMIndex": )" +
           std::to_string(bpmIndex) + extra + "}";
}

std::string GroupJson(const std::string& filter, const std::vector<std::string>& timings) {
    std::string list;
    // A comma goes before each entry but the first. An empty vector yields an empty list, which
    // the case of a group without timings relies on.
    for (const auto& t : timings)
        list += (list.empty() ? "" : ",") + t;
    return R"({"FilterName": ")" + filter + R"(", "Timings": [)" + list + "]}";
}

// Outermost of the three builders: timings go into groups and groups into a file. The pieces are
// joined as plain text without checks, so a test can pass broken parts through to the loader.
std::string FileJson(const std::vector<std::string>& groups) {
    std::string list;
    for (const auto& g : groups)
        list += (list.empty() ? "" : ",") + g;
    return R"({"Groups": [)" + list + "]}";
}

// Gives each test a fresh application, a filter manager and a chart with two tempo segments. A
// test loads text and then reads what appeared in the manager.
class TimingLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any game object is created, and TearDown shuts the application down
        // again, so no filters carry over from one test to the next.
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
        // The loader is never handed this manager. It has to exist before Load, because the tests
        // expect the filters to turn up in it.
        manager = Engine::GameObject::Create("Camera")->AddComponent<FilterManager>();
        // The delay is static and outlives a test, so it is reset here; the first test changes it
        // to 0.1.
        Charts::BeatmapLoader::Delay = 0;
        // 120 BPM from 0 s, then 60 BPM from 10 s.
        chart.BPMList = {{0, 120, 4}, {10, 60, 4}};
    }
    void TearDown() override { Engine::Application::Shutdown(); }
    // Errors are not caught here, so a file that fails to load ends the calling test unless the
    // test catches the exception itself.
    void Load(const std::string& text) { TimingLoader::LoadFromText(text, chart, {}); }

    FilterManager* manager = nullptr;
    // A beat lasts 0.5 s on segment 0 and 1 s on segment 1, and a beat on segment 1 counts from
    // that segment's start: beat 4.5 is 2.25 s on the first and 10 + 4.5 = 14.5 s on the second.
    Corvik::Beatmaps::BeatmapModel chart;
};

TEST_F(TimingLoaderTest, GroupsBecomeFiltersWithAControlPerTiming) {
    // Set before loading, as the delay is already contained in the times read back below.
    Charts::BeatmapLoader::Delay = 0.1f;
    // A beat is a whole number plus a fraction: [4, 0, 1] is beat 4, and [1, 1, 2] is 1 + 1/2 =
    // 1.5 beats.
    Load(FileJson({GroupJson("GrayScale", {TimingJson("_Intensity", "0", "1", "[4, 0, 1]", "[8, 0, 1]", 0,
                                                      R"(, "EaseType": 1, "EaseFunction": 2)"),
                                           TimingJson("_Intensity", "1", "0.5", "[2, 0, 1]", "[3, 0, 1]")}),
                   GroupJson("GrayScale", {TimingJson("_Intensity", "0.5", "0.5", "[1, 1, 2]", "[1, 1, 2]")})}));
    ASSERT_EQ(manager->Filters.size(), 2u) << "two groups of one filter: two filters";
    std::vector<const Filters::BaseFilter*> filters;
    for (const auto& [name, filter] : manager->Filters) {
        // Each name is the filter's name, an underscore and a lower-case identifier in groups of
        // 8, 4, 4, 4 and 12 hex digits. The suffix is what lets two groups of the same filter
        // stand side by side.
        EXPECT_TRUE(std::regex_match(name, std::regex("GrayScale_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-"
                                                      "[0-9a-f]{12}")))
            << name;
        filters.push_back(filter.get());
    }
    // The generated names do not tell which group came first, so the filters are told apart by
    // their number of controls, two against one.
    const Filters::BaseFilter* two = filters[0]->Value("_Intensity").valueControls.size() == 2 ? filters[0] : filters[1];
    const Filters::BaseFilter* one = two == filters[0] ? filters[1] : filters[0];
    // From the first timing's start (beat 4 = 2 s) to the last timing's end (beat 3 = 1.5 s), though
    // the timings are not in order; plus the delay.
    EXPECT_FLOAT_EQ(two->startTime, 2.1f);
    EXPECT_FLOAT_EQ(two->endTime, 1.6f);
    // Controls keep the order of the file: the first is the timing from beat 4 to 8, although the
    // second timing starts earlier.
    const auto& eased = *two->Value("_Intensity").valueControls[0];
    EXPECT_FLOAT_EQ(eased.startTime, 2.1f);
    // Beat 8 at 0.5 s per beat is 4 s, plus the delay of 0.1.
    EXPECT_FLOAT_EQ(eased.endTime, 4.1f);
    EXPECT_EQ(std::get<float>(eased.endValue), 1.0f);
    // The file stores the curve as numbers; type 1 reads as Out and function 2 as Quad.
    EXPECT_EQ(eased.easeType, Util::EaseUtils::EaseType::Out);
    EXPECT_EQ(eased.easeFunction, Util::EaseUtils::EasePress::Quad);
    EXPECT_FALSE(eased.instant);
    // Equal beats make an instant control.
    EXPECT_TRUE(one->Value("_Intensity").valueControls[0]->instant);
    // 1.5 beats at 0.5 s are 0.75 s, plus the delay of 0.1.
    EXPECT_FLOAT_EQ(one->Value("_Intensity").valueControls[0]->startTime, 0.85f);
}

TEST_F(TimingLoaderTest, BeatsUseTheGroupIndexOrTheirOwnFourthCell) {
    struct Case {
        const char* name;
        std::string startBeat;
        int bpmIndex;
        float expected;
    };
    // All four cases use beat 4.5. In the last two the index is -1, which names no segment, so the
    // right time can only come from the fourth cell.
    const std::vector<Case> cases{
        {"index 0", "[4, 1, 2]", 0, 2.25f},
        {"index 1", "[4, 1, 2]", 1, 14.5f},
        {"own cell, segment 1", "[4, 1, 2, 1]", -1, 14.5f},
        {"own cell, segment 0", "[4, 1, 2, 0]", -1, 2.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parses and converts directly without creating a filter, so only the beat arithmetic is
        // under test.
        Timing::FilterTimings file;
        ASSERT_TRUE(Timing::FilterTimings::Parse(
            FileJson({GroupJson("FishEye", {TimingJson("_Intensity", "0", "1", c.startBeat, c.startBeat, c.bpmIndex)})}),
            file));
        // The first of the pair is the start time. Start and end are given the same beat here.
        EXPECT_FLOAT_EQ(TimingLoader::ConvertTimes(file.Groups[0].Timings[0], chart).first, c.expected);
    }
}

TEST_F(TimingLoaderTest, ValuesAreReadByTheTypeOfTheValueTheySet) {
    // The value's type comes from the filter and not from its name or text: _Intensity is a colour
    // in Threshold, while other tests set it as a number in FishEye. The second colour has no
    // alpha digits and must come out opaque.
    Load(FileJson({GroupJson("Threshold", {TimingJson("_Intensity", "#ff000080", "#00ff00", "[0,0,1]", "[1,0,1]")}),
                   GroupJson("Vignette", {TimingJson("_Vignette0", "0.25", "-1.5", "[0,0,1]", "[1,0,1]")}),
                   GroupJson("Ripple1", {TimingJson("_Location", "2.9", "-3.7", "[0,0,1]", "[1,0,1]"),
                                         TimingJson("_Pos", R"({\"x\": 1, \"y\": 2})", R"({\"z\": 3, \"w\": 4})",
                                                    "[0,0,1]", "[1,0,1]")})}));
    for (const auto& [name, filter] : manager->Filters) {
        for (const auto& [value, shaderValue] : filter->shaderValues) {
            // Values that no timing sets have no controls, so the loop body runs only for the four
            // values named in the file.
            for (const auto& control : shaderValue.valueControls) {
                SCOPED_TRACE(value);
                if (value == "_Intensity") {
                    // The alpha digits 80 are hexadecimal for 128, hence 128 / 255.
                    EXPECT_EQ(std::get<Engine::Color>(control->startValue), (Engine::Color{1, 0, 0, 128.0f / 255}));
                    EXPECT_EQ(std::get<Engine::Color>(control->endValue), (Engine::Color{0, 1, 0, 1}));
                } else if (value == "_Vignette0") {
                    // A double value gets float controls.
                    EXPECT_EQ(std::get<float>(control->startValue), 0.25f);
                    EXPECT_EQ(std::get<float>(control->endValue), -1.5f);
                } else if (value == "_Location") {
                    EXPECT_EQ(std::get<std::int32_t>(control->startValue), 2) << "truncated toward zero";
                    // Rounding down would give -4 here, so the negative number is what separates
                    // truncation from flooring.
                    EXPECT_EQ(std::get<std::int32_t>(control->endValue), -3);
                } else if (value == "_Pos") {
                    // Components left out of the text become 0; the start gives only x and y, the
                    // end only z and w.
                    EXPECT_EQ(std::get<Engine::Vector4>(control->startValue), (Engine::Vector4{1, 2, 0, 0}));
                    EXPECT_EQ(std::get<Engine::Vector4>(control->endValue), (Engine::Vector4{0, 0, 3, 4}));
                }
            }
        }
    }
    // The loops above would pass without checking anything if no filter had been made, so the
    // number of filters is checked too.
    EXPECT_EQ(manager->Filters.size(), 3u);
}

TEST_F(TimingLoaderTest, ControlKindsSetTheRandomAndSoundFlags) {
    // Three timings over the same beats differ in ControlType: 1 sets the random flag, 2 the first
    // sound flag and 3 the second. Overlapping timings are not merged.
    Load(FileJson({GroupJson(
        "FishEye",
        {TimingJson("_Intensity", "1", "1", "[0,0,1]", "[4,0,1]", 0, R"(, "ControlType": 1, "RandomRate": 0.5, "AddValue": 2)"),
         TimingJson("_Intensity", "1", "1", "[0,0,1]", "[4,0,1]", 0, R"(, "ControlType": 2, "AddValue": 3)"),
         TimingJson("_Intensity", "1", "1", "[0,0,1]", "[4,0,1]", 0, R"(, "ControlType": 3)")})}));
    // Taking the first filter is enough, since the file has a single group.
    const auto& controls = manager->Filters.begin()->second->Value("_Intensity").valueControls;
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_TRUE(controls[0]->randomValue);
    EXPECT_EQ(controls[0]->randomRate, 0.5f);
    // AddValue is stored for a random control too, not only for those that use sound data.
    EXPECT_EQ(controls[0]->soundDataAddValue, 2);
    EXPECT_TRUE(controls[1]->useSoundData);
    // The kinds exclude each other: type 2 must leave the second sound flag unset, and type 3 must
    // not turn on the random one.
    EXPECT_FALSE(controls[1]->useSoundData2);
    EXPECT_TRUE(controls[2]->useSoundData2);
    EXPECT_FALSE(controls[2]->randomValue);
}

TEST_F(TimingLoaderTest, NothingIsMadeForANullFileOrOneWithoutGroups) {
    // None of these may throw. A root of another kind, such as a list, is an error instead and is
    // checked in the next test.
    for (const char* text : {"null", "{}", R"({"Groups": []})"}) {
        SCOPED_TRACE(text);
        Load(text);
        EXPECT_TRUE(manager->Filters.empty());
    }
}

TEST_F(TimingLoaderTest, EveryFaultOfAFileStopsTheLoadWithItsMessage) {
    // A valid timing for the case whose fault lies in the group around it, so that nothing else
    // can stop the load first.
    const std::string t = TimingJson("_Intensity", "0", "1", "[0,0,1]", "[1,0,1]");
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // Each text has one fault, often just past a limit: five beat cells where four are allowed,
    // function 16 where 15 is the last, tempo index 5 on a chart with two segments. The value 1e12
    // is a proper number but exceeds the 2147483647 that a 32-bit integer can hold.
    const std::vector<Case> cases{
        {"unknown filter", FileJson({GroupJson("Bloom", {t})}), "unknown filter Bloom"},
        {"no timings", FileJson({GroupJson("FishEye", {})}), "timing file: the group of FishEye has no timings"},
        {"unknown value", FileJson({GroupJson("FishEye", {TimingJson("_Nope", "0", "1", "[0,0,1]", "[1,0,1]")})}),
         "the filter has no value _Nope"},
        {"float text", FileJson({GroupJson("FishEye", {TimingJson("_Intensity", "0.5x", "1", "[0,0,1]", "[1,0,1]")})}),
         "timing file: \"0.5x\" is not a decimal number"},
        {"empty text", FileJson({GroupJson("FishEye", {TimingJson("_Intensity", "", "1", "[0,0,1]", "[1,0,1]")})}),
         "timing file: \"\" is not a decimal number"},
        {"integer text", FileJson({GroupJson("Ripple1", {TimingJson("_Location", "three", "1", "[0,0,1]", "[1,0,1]")})}),
         "timing file: \"three\" is not a decimal number"},
        {"integer range", FileJson({GroupJson("Ripple1", {TimingJson("_Location", "1e12", "1", "[0,0,1]", "[1,0,1]")})}),
         "timing file: \"1e12\" is out of the integer range"},
        {"vector text", FileJson({GroupJson("Ripple1", {TimingJson("_Pos", "[1, 2]", R"({\"x\": 1})", "[0,0,1]", "[1,0,1]")})}),
         "timing file: \"[1, 2]\" is not a JSON vector"},
        {"not JSON", "{\"Groups\": [", ""},
        {"root", "[1]", "timing file: the root must be an object"},
        {"beat cells", FileJson({GroupJson("FishEye", {TimingJson("_Intensity", "0", "1", "[0,0,1,0,0]", "[1,0,1]")})}),
         "timing file: StartBeat must be a list of at most 4 whole numbers"},
        {"curve", FileJson({GroupJson("FishEye", {TimingJson("_Intensity", "0", "1", "[0,0,1]", "[1,0,1]", 0,
                                                             R"(, "EaseFunction": 16)")})}),
         "timing file: EaseType must be 0 to 2 and EaseFunction 0 to 15"},
        {"tempo index", FileJson({GroupJson("FishEye", {TimingJson("_Intensity", "0", "1", "[0,0,1]", "[1,0,1]", 5)})}),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Load(c.text);
            // Reached only when nothing was thrown. It records a failure without throwing, so the
            // remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            // An empty message means that any exception will do, as for text that is not JSON and
            // for a tempo index outside the list.
            if (!c.message.empty()) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
        }
    }
}

} // namespace

namespace {

// The content pack's timing file of the anomaly song loads on its chart's tempo (140 BPM) into its
// filters, at least six kinds, every one inside the song (36 bars, 144 beats, 61.7 s).
TEST_F(TimingLoaderTest, TheAnomalySongsTimingFileLoads) {
    const auto asset = Engine::Resources::Load<Engine::TextAsset>("Anomalies/TalesOfMisery");
    // Stops here if the content pack lacks the file, because the text is read through this pointer
    // below.
    ASSERT_NE(asset, nullptr);
    // Replaces the fixture's two segments, so every beat in the file lasts 60 / 140 = 0.43 s,
    // counted from 0.
    chart.BPMList = {{0, 140, 4}};
    Load(asset->Text());
    std::set<std::string> kinds;
    for (const auto& [name, filter] : manager->Filters) {
        // Cuts the generated suffix at the first underscore, so several groups of one filter count
        // as a single kind. This works as long as the filter's own name has no underscore.
        kinds.insert(name.substr(0, name.find('_')));
        EXPECT_GE(filter->startTime, 0.0f) << name;
        // 144 beats end at 61.714 s. The small margin allows for float rounding in a filter that
        // ends on the last beat.
        EXPECT_LE(filter->endTime, 144 * 60.0f / 140 + 1e-4f) << name;
    }
    EXPECT_GE(kinds.size(), 6u);
}

} // namespace
