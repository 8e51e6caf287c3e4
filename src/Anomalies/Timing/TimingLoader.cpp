// Reading song filter timing files into filters and value controls.
#include "src/Anomalies/Timing/TimingLoader.h"

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "src/Anomalies/Timing/FilterBridge.h"
#include "src/Charts/BeatmapResPack.h"
#include "src/Common/Colors/ColorUtils.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/Corvik/Beatmaps/BeatmapModelExtension.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Util/Guid.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Anomalies::Timing {

namespace {

using nlohmann::json;
using Filters::FilterValue;
using Filters::FilterValueType;

// An absent key and an explicit null both give an empty string. A timing without StartValue
// therefore passes Parse and fails later, in ParseValue, when its property is a number or a
// vector.
std::string Text(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return {};
    }
    if (!it->is_string()) {
        throw TimingFileException(std::string("timing file: ") + key + " must be a text");
    }
    return it->get<std::string>();
}

// An absent or null key counts as zero, so a timing without BPMIndex uses tempo index 0 and not
// the fourth element of its beats.
template <typename T> T Number(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return T{};
    }
    if (!it->is_number()) {
        throw TimingFileException(std::string("timing file: ") + key + " must be a number");
    }
    if constexpr (std::is_integral_v<T>) {
        // The JSON library keeps 2.0 as a floating-point number, so it is refused here even though
        // its value is whole.
        if (!it->is_number_integer()) {
            throw TimingFileException(std::string("timing file: ") + key + " must be a whole number");
        }
        // Read as 64 bits so the range can be tested before narrowing: 3000000000 is refused as
        // above 2147483647, where a bare cast to 32 bits would give -1294967296.
        const auto v = it->get<std::int64_t>();
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
            throw TimingFileException(std::string("timing file: ") + key + " is out of range");
        }
        return static_cast<T>(v);
    } else {
        return it->get<T>();
    }
}

// Checks the upper length and the cells, but sets no lower length: an absent key or a short list
// passes on as it is, and ConvertTimes hands it to BeatTime.
std::vector<std::int32_t> Beat(const json& object, const char* key) {
    std::vector<std::int32_t> cells;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return cells;
    }
    if (!it->is_array() || it->size() > Corvik::Beatmaps::BeatTime::MaxSize) {
        throw TimingFileException(std::string("timing file: ") + key + " must be a list of at most 4 whole numbers");
    }
    for (const auto& cell : *it) {
        if (!cell.is_number_integer()) {
            throw TimingFileException(std::string("timing file: ") + key + " must be a list of whole numbers");
        }
        const auto v = cell.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            throw TimingFileException(std::string("timing file: ") + key + " is out of range");
        }
        cells.push_back(static_cast<std::int32_t>(v));
    }
    return cells;
}

// The result is a view into the caller's text and must not outlive it. The cast to unsigned char
// is needed because std::isspace is undefined for negative char values, which bytes above 127 can
// be.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// Accepts the whole trimmed text or nothing: "1.5x" and "1,5" both stop the reader early, so end
// is not the end of the text and they are refused. The error quotes the text as it was before
// trimming.
double Decimal(std::string_view original) {
    std::string_view text = Trim(original);
    // std::from_chars accepts a leading minus but not a plus, so "+1.5" has to lose its sign
    // first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars also reads "inf" and "nan" without an error, hence the separate finite test.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        throw TimingFileException("timing file: \"" + std::string(original) + "\" is not a decimal number");
    }
    return value;
}

// The tolerance grows with the operands: near 100 it is about 0.0001, so 100 and 100.00005 count
// as equal. The denormal floor serves 0 against 0, where a purely relative bound would be 0 and
// the strict comparison would fail.
bool ApproximatelyEqual(float a, float b) {
    const float bound = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                 8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < bound;
}

} // namespace

// Checks structure and number ranges only. Filter names, property names, value texts and beats
// stay as read and are resolved in LoadTimingGroup, so a file can pass here and still fail there.
bool FilterTimings::Parse(std::string_view text, FilterTimings& out) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        throw TimingFileException(std::string("timing file: not JSON: ") + e.what());
    }
    if (root.is_null()) {
        return false;
    }
    if (!root.is_object()) {
        throw TimingFileException("timing file: the root must be an object");
    }
    // Cleared only once the root is known to be an object, so a null file leaves the caller's
    // groups untouched. An object without Groups is valid and gives an empty list.
    out.Groups.clear();
    const auto groups = root.find("Groups");
    if (groups == root.end() || groups->is_null()) {
        return true;
    }
    if (!groups->is_array()) {
        throw TimingFileException("timing file: Groups must be a list");
    }
    for (const auto& g : *groups) {
        if (!g.is_object()) {
            throw TimingFileException("timing file: a group must be an object");
        }
        TimingGroup group;
        group.FilterName = Text(g, "FilterName");
        // A group without Timings is accepted here with an empty list; LoadTimingGroup is what
        // refuses it.
        if (const auto timings = g.find("Timings"); timings != g.end() && !timings->is_null()) {
            if (!timings->is_array()) {
                throw TimingFileException("timing file: Timings must be a list");
            }
            for (const auto& t : *timings) {
                if (!t.is_object()) {
                    throw TimingFileException("timing file: a timing must be an object");
                }
                Timing timing;
                timing.FilterName = Text(t, "FilterName");
                timing.Property = Text(t, "Property");
                timing.StartValue = Text(t, "StartValue");
                timing.EndValue = Text(t, "EndValue");
                timing.StartBeat = Beat(t, "StartBeat");
                timing.EndBeat = Beat(t, "EndBeat");
                timing.BPMIndex = Number<std::int32_t>(t, "BPMIndex");
                timing.EaseType = Number<std::int32_t>(t, "EaseType");
                timing.EaseFunction = Number<std::int32_t>(t, "EaseFunction");
                timing.AddValue = Number<float>(t, "AddValue");
                timing.RandomRate = Number<float>(t, "RandomRate");
                // The cast comes before the range check below. That is well defined because the
                // enum has a fixed 32-bit underlying type, which can hold every value Number
                // returns.
                timing.Type = static_cast<ControlType>(Number<std::int32_t>(t, "ControlType"));
                // Checked here, so a bad number fails the load rather than a later frame.
                if (timing.EaseType < 0 || timing.EaseType > 2 || timing.EaseFunction < 0 ||
                    timing.EaseFunction > 15) {
                    throw TimingFileException("timing file: EaseType must be 0 to 2 and EaseFunction 0 to 15");
                }
                if (static_cast<std::int32_t>(timing.Type) < 0 || static_cast<std::int32_t>(timing.Type) > 3) {
                    throw TimingFileException("timing file: ControlType must be 0 to 3");
                }
                group.Timings.push_back(std::move(timing));
            }
        }
        out.Groups.push_back(std::move(group));
    }
    return true;
}

// The text carries no type of its own, so the caller must first ask the filter for the property's
// type. Double properties are also delivered as float.
FilterValue TimingLoader::ParseValue(std::string_view text, FilterValueType type) {
    switch (type) {
    case FilterValueType::Color:
        return Common::Colors::ColorUtils::ParseColor(text);
    case FilterValueType::Float:
    case FilterValueType::Double:
        return static_cast<float>(Decimal(text));
    case FilterValueType::Int: {
        // Truncates toward zero before the range test: "2.9" gives 2, "-2.9" gives -2, and
        // "2147483647.9" still fits as 2147483647.
        const double v = std::trunc(Decimal(text));
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            throw TimingFileException("timing file: \"" + std::string(text) + "\" is out of the integer range");
        }
        return static_cast<std::int32_t>(v);
    }
    case FilterValueType::Vector2:
    case FilterValueType::Vector3:
    case FilterValueType::Vector4: {
        json object;
        try {
            object = json::parse(text);
        } catch (const json::exception&) {
            throw TimingFileException("timing file: \"" + std::string(text) + "\" is not a JSON vector");
        }
        if (!object.is_object()) {
            throw TimingFileException("timing file: \"" + std::string(text) + "\" is not a JSON vector");
        }
        // A missing component is 0, so {"x": 1} read as a Vector3 gives (1, 0, 0). An explicit
        // null is not a number and throws, unlike null members elsewhere in the file. Components
        // beyond the requested type are ignored.
        const auto component = [&](const char* key) {
            const auto it = object.find(key);
            if (it == object.end()) {
                return 0.0f;
            }
            if (!it->is_number()) {
                throw TimingFileException("timing file: \"" + std::string(text) + "\" is not a JSON vector");
            }
            return it->get<float>();
        };
        if (type == FilterValueType::Vector2) {
            return Engine::Vector2{component("x"), component("y")};
        }
        if (type == FilterValueType::Vector3) {
            return Engine::Vector3{component("x"), component("y"), component("z")};
        }
        return Engine::Vector4{component("x"), component("y"), component("z"), component("w")};
    }
    case FilterValueType::Empty:
        break;
    }
    throw TimingFileException("timing file: the value has no type to read \"" + std::string(text) + "\" as");
}

std::pair<float, float> TimingLoader::ConvertTimes(const FilterTimings::Timing& timing,
                                                   const Corvik::Beatmaps::BeatmapModel& chart) {
    Corvik::Beatmaps::BeatmapModel::NoteData note;
    try {
        note.From = Corvik::Beatmaps::BeatTime(std::span<const std::int32_t>(timing.StartBeat));
        note.To = Corvik::Beatmaps::BeatTime(std::span<const std::int32_t>(timing.EndBeat));
        note.BPM = timing.BPMIndex;
        // The chart's tempo list turns both beats into seconds together, as one note's range.
        return Corvik::Beatmaps::BeatmapModelExtension::TimestampRange(note, chart);
    } catch (const TimingFileException&) {
        throw;
    } catch (const std::exception& e) {
        throw TimingFileException(std::string("timing file: a beat does not convert: ") + e.what());
    }
}

Filters::BaseFilter* TimingLoader::LoadTimingGroup(const FilterTimings::TimingGroup& group,
                                                   const AnomalyResources& resources, const TimeConvert& timeConvert) {
    const Filters::FilterFactory type = FilterBridge::GetFilterType(group.FilterName);
    // Guards the front() and back() calls below, which are undefined on an empty list.
    if (group.Timings.empty()) {
        throw TimingFileException("timing file: the group of " + group.FilterName + " has no timings");
    }
    auto* manager = Filters::FilterManager::Instance();
    if (manager == nullptr) {
        throw std::logic_error("no filter manager in this scene");
    }
    // The GUID keeps names apart when several groups use the same filter class.
    const std::string name = group.FilterName + "_" + Util::Guid::NewGuid();
    // The span follows list order and not the smallest and largest times: timings of 2 to 4, 1 to
    // 8 and 5 to 6 seconds give a filter from 2 to 6.
    const float start = timeConvert(group.Timings.front()).first;
    const float end = timeConvert(group.Timings.back()).second;
    Filters::BaseFilter* filter = manager->PrepareFilter(type, name, resources, start, end);
    for (const auto& timing : group.Timings) {
        const auto [from, to] = timeConvert(timing);
        // The filter has to exist before its values can be read, since the property's type is
        // asked of the filter itself.
        const FilterValueType valueType = filter->GetPropertyType(timing.Property);
        // The two ease casts are unchecked. They rely on the ranges Parse enforces, so a group
        // built in another way must keep EaseFunction within 0 to 15 and EaseType within 0 to 2.
        auto control = std::make_shared<Filters::ValueControl>(
            from, to, ParseValue(timing.StartValue, valueType), ParseValue(timing.EndValue, valueType),
            static_cast<Util::EaseUtils::EasePress>(timing.EaseFunction),
            static_cast<Util::EaseUtils::EaseType>(timing.EaseType));
        // At most one of these three flags is set; Default leaves all of them false. The rate and
        // the added value are copied whatever the type is.
        control->useSoundData = timing.Type == FilterTimings::ControlType::Sound;
        control->useSoundData2 = timing.Type == FilterTimings::ControlType::Sound2;
        control->randomValue = timing.Type == FilterTimings::ControlType::Random;
        control->randomRate = timing.RandomRate;
        control->soundDataAddValue = timing.AddValue;
        // Compared in converted seconds, so a timing whose start and end beats fall on the same
        // moment is marked instant even if the beats are written differently, such as 1/2 and 2/4.
        control->instant = ApproximatelyEqual(from, to);
        filter->AddValueControl(timing.Property, std::move(control));
    }
    return filter;
}

// The whole file is parsed before the first filter is prepared, so malformed JSON creates none.
// Value texts are read group by group, and an exception from one group ends the loop before the
// later ones.
void TimingLoader::LoadFromText(std::string_view text, const Corvik::Beatmaps::BeatmapModel& chart,
                                const AnomalyResources& resources) {
    FilterTimings timings;
    if (!FilterTimings::Parse(text, timings)) {
        return;
    }
    // Holds the chart by reference, which is enough because the converter is used only during this
    // call.
    const TimeConvert convert = [&chart](const FilterTimings::Timing& timing) { return ConvertTimes(timing, chart); };
    for (const auto& group : timings.Groups) {
        LoadTimingGroup(group, resources, convert);
    }
}

// Having no launched pack, no chart model, no catalogue song or no timing URI is a normal case and
// loads nothing. Once a URI is named, a missing asset is an error.
void TimingLoader::LoadFromCurrentChart(const AnomalyResources& resources) {
    const auto& pack = Charts::BeatmapLauncher::CurrentResPack;
    if (!pack || !pack->ChartModel) {
        return;
    }
    std::shared_ptr<const General::Catalogue::BeatmapObject> song;
    try {
        song = General::Catalogue::BeatmapUtils::GetSongByChartID(pack->BindingLevel.BeatmapID);
    } catch (const std::exception&) {
        return; // a chart outside the catalogue names no timing file
    }
    if (!song || song->AnomalyTimingUri.empty()) {
        return;
    }
    const auto asset = Engine::Resources::Load<Engine::TextAsset>(Filters::ContentPathOf(song->AnomalyTimingUri));
    if (!asset) {
        throw TimingFileException("timing file not found: " + song->AnomalyTimingUri);
    }
    LoadFromText(asset->Text(), *pack->ChartModel, resources);
}

} // namespace Anomalies::Timing
