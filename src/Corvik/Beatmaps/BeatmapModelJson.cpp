// The JSON form of the chart model: writing, reading with field paths, files.
#include "src/Corvik/Beatmaps/BeatmapExceptions.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace Corvik::Beatmaps {

namespace {

using Json = nlohmann::ordered_json;
using Model = BeatmapModel;

// The double that prints as the shortest text reading back as value, so 0.1f is written 0.1;
// null for values JSON cannot hold.
Json Float(float value) {
    if (!std::isfinite(value)) {
        return nullptr;
    }
    // Widening 0.1f directly would print 0.10000000149011612. to_chars gives the text 0.1, and
    // reading that as a double gives a number that prints the same way. The shortest text of a
    // float fits easily in 32 characters.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0;
    std::from_chars(buffer, written.ptr, shortest);
    return shortest;
}

// Reader::Double turns the null back into NaN, so an infinity returns from a file as NaN.
Json Double(double value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

// The file holds the bare number, so renumbering an enum changes the meaning of charts already
// saved.
template <typename E> Json Enum(E value) {
    return static_cast<std::int32_t>(value);
}

Json Beat(const std::optional<BeatTime>& beat) {
    if (!beat) {
        return nullptr;
    }
    // As many cells are written as the beat time has, so a 3-cell time does not gain a segment on
    // the way through a file.
    Json cells = Json::array();
    for (std::int32_t cell : *beat) {
        cells.push_back(cell);
    }
    return cells;
}

Json ToJson(const Model::EditorContributors& c) {
    // Each inner list is a pair that starts with a text, which is how the library tells an object
    // from a list. ordered_json keeps the fields in the order given here.
    return {{"UserName", c.UserName},
            {"UUID", c.UUID},
            {"LastEditTime", c.LastEditTime},
            {"EditCount", c.EditCount}};
}

Json ToJson(const Model::BPMData& b) {
    return {{"Start", Float(b.Start)}, {"BPM", Float(b.BPM)}, {"BeatsPerBar", b.BeatsPerBar}};
}

// The beat form and the seconds form are both written, with null for a missing beat time, so
// reading restores whichever one was in use.
Json ToJson(const Model::NoteData& n) {
    return {{"Line", n.Line},
            {"From", Beat(n.From)},
            {"To", Beat(n.To)},
            {"FromTime", Float(n.FromTime)},
            {"ToTime", Float(n.ToTime)},
            {"BPM", n.BPM},
            {"Type", n.Type},
            {"Fake", n.Fake},
            {"AP", n.AP}};
}

Json ToJson(const Model::LineData& l) {
    return {{"X", Float(l.X)},
            {"Y", Float(l.Y)},
            {"Rotation", Float(l.Rotation)},
            {"FlowSpeed", Float(l.FlowSpeed)}};
}

// From, To and the resolved colours and numbers are left out, since SetRealTime derives them from
// fields written here. The caches are left out too.
Json ToJson(const Model::AnimationData& a) {
    return {{"BPM", a.BPM},
            {"FromBeat", Beat(a.FromBeat)},
            {"ToBeat", Beat(a.ToBeat)},
            {"FromTime", Float(a.FromTime)},
            {"ToTime", Float(a.ToTime)},
            {"FV", a.FV},
            {"TV", a.TV},
            {"I1", a.I1},
            {"Data", Enum(a.Data)},
            {"Key", Enum(a.Key)},
            {"Press", Enum(a.Press)},
            {"Ease", Enum(a.Ease)},
            {"ValueExpression", a.ValueExpression},
            {"CustomEaseExpression", a.CustomEaseExpression}};
}

Json ToJson(const Model::StoryBoardObject& s) {
    return {
        {"Type", Enum(s.Type)}, {"Data", s.Data}, {"ShowUponPlay", s.ShowUponPlay}, {"Layer", Enum(s.Layer)}};
}

template <typename T> Json List(const std::vector<T>& items) {
    // Starting from an explicit array makes an empty vector come out as [] and not as null. A new
    // record type needs its own ToJson overload above this template.
    Json list = Json::array();
    for (const T& item : items) {
        list.push_back(ToJson(item));
    }
    return list;
}

// Text of a value as it may appear in an error.
std::string KindName(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "a list";
    case nlohmann::json::value_t::string:
        return "a text";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_float:
        return "a number";
    // The library tags signed and unsigned integers separately; both end up here.
    default:
        return "an integer";
    }
}

// One object of the JSON form, read field by field into existing values; an absent field
// leaves its value as it is.
class Reader {
public:
    // The path names this object in errors, as in NoteList[3]; it is empty for the root, whose
    // fields are then named without a prefix.
    Reader(const nlohmann::json& value, std::string path) : value_(value), path_(std::move(path)) {
        if (!value.is_object()) {
            Fail(path_, "expected an object, found " + KindName(value));
        }
    }

    void Text(const char* key, std::string& out) const {
        if (const auto* v = Find(key)) {
            // A null empties the text, whereas an absent field keeps it.
            if (v->is_null()) {
                out.clear();
            } else if (v->is_string()) {
                out = v->get<std::string>();
            } else {
                Fail(PathOf(key), "expected a text, found " + KindName(*v));
            }
        }
    }

    void Int(const char* key, std::int32_t& out) const {
        if (const auto* v = Find(key)) {
            out = IntOf(*v, PathOf(key));
        }
    }

    template <typename E> void Enum(const char* key, E& out) const {
        // Starting from the current value makes an absent field write back what was there. The
        // number is checked for the 32-bit range but not against the enum's named values.
        std::int32_t value = static_cast<std::int32_t>(out);
        Int(key, value);
        out = static_cast<E>(value);
    }

    void Bool(const char* key, bool& out) const {
        if (const auto* v = Find(key)) {
            if (!v->is_boolean()) {
                Fail(PathOf(key), "expected true or false, found " + KindName(*v));
            }
            out = v->get<bool>();
        }
    }

    void Double(const char* key, double& out) const {
        if (const auto* v = Find(key)) {
            // The counterpart of the writer's null for a value that is not finite. Integers pass
            // as numbers below, so 3 is as good as 3.0.
            if (v->is_null()) {
                out = std::numeric_limits<double>::quiet_NaN();
            } else if (v->is_number()) {
                out = v->get<double>();
            } else {
                Fail(PathOf(key), "expected a number, found " + KindName(*v));
            }
        }
    }

    void Float(const char* key, float& out) const {
        // A float survives the trip through double unchanged, so an absent field keeps its exact
        // value; a stored 0.1 narrows back to 0.1f.
        double value = out;
        Double(key, value);
        out = static_cast<float>(value);
    }

    void Beat(const char* key, std::optional<BeatTime>& out) const {
        const auto* v = Find(key);
        if (v == nullptr) {
            return;
        }
        // Null means that there is no beat time and removes an existing one, while an absent field
        // returned above without touching out.
        if (v->is_null()) {
            out.reset();
            return;
        }
        if (!v->is_array()) {
            Fail(PathOf(key),
                 "expected a beat time (a list of 3 or 4 integers) or null, found " + KindName(*v));
        }
        // This test must stay ahead of the loop: cells has a fixed size, and the loop writes as
        // many entries as the list holds.
        if (v->size() != 3 && v->size() != 4) {
            Fail(PathOf(key), fmt::format("a beat time has 3 or 4 cells, not {}", v->size()));
        }
        std::int32_t cells[BeatTime::MaxSize];
        for (std::size_t i = 0; i < v->size(); ++i) {
            cells[i] = IntOf((*v)[i], fmt::format("{}[{}]", PathOf(key), i));
        }
        // The span covers just the cells that were filled. out is assigned after the last cell was
        // read, so a bad cell leaves it unchanged.
        out = BeatTime(std::span<const std::int32_t>(cells, v->size()));
    }

    template <typename T, typename ReadOne>
    void List(const char* key, std::vector<T>& out, ReadOne readOne) const {
        const auto* v = Find(key);
        if (v == nullptr) {
            return;
        }
        // A list that is present replaces the old entries and is not appended to them; null counts
        // as an empty list.
        out.clear();
        if (v->is_null()) {
            return;
        }
        if (!v->is_array()) {
            Fail(PathOf(key), "expected a list, found " + KindName(*v));
        }
        out.reserve(v->size());
        for (std::size_t i = 0; i < v->size(); ++i) {
            T item;
            // The reader for the record is a temporary that ends with this statement, so readOne
            // must not keep it. A record that is not an object throws in the constructor, with its
            // index in the path.
            readOne(Reader((*v)[i], fmt::format("{}[{}]", PathOf(key), i)), item);
            out.push_back(std::move(item));
        }
    }

private:
    // Since this does not return, code after a call to it may rely on the failed check having
    // held.
    [[noreturn]] static void Fail(const std::string& path, const std::string& message) {
        throw BeatmapFormatException(path.empty() ? message : path + ": " + message);
    }

    static std::int32_t IntOf(const nlohmann::json& v, const std::string& path) {
        // The test is on how the number was written: 4.0 is parsed as a floating-point number and
        // refused, as is null.
        if (!v.is_number_integer()) {
            Fail(path, "expected an integer, found " + KindName(v));
        }
        // The parser stores non-negative integers as unsigned, so each kind is compared in its own
        // type. Read as signed, 18446744073709551615 would turn into -1 and pass.
        const bool fits = v.is_number_unsigned()
                              ? v.get<std::uint64_t>() <= INT32_MAX
                              : v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
        if (!fits) {
            Fail(path, "out of the 32-bit range");
        }
        return static_cast<std::int32_t>(v.get<std::int64_t>());
    }

    // A null pointer means that the field is absent; a JSON null gives a valid pointer. The
    // callers depend on that difference.
    const nlohmann::json* Find(const char* key) const {
        const auto found = value_.find(key);
        return found == value_.end() ? nullptr : &*found;
    }

    // Joins the parts with dots: From inside NoteList[3] becomes NoteList[3].From, while a field
    // of the root is just its key.
    std::string PathOf(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

    // A reference, so the parsed document must outlive the reader.
    const nlohmann::json& value_;
    std::string path_;
};

// The keys must match those written by ToJson for a note. A misspelt one raises no error: the
// field counts as absent and keeps its initial value.
void ReadNote(const Reader& r, Model::NoteData& n) {
    r.Int("Line", n.Line);
    r.Beat("From", n.From);
    r.Beat("To", n.To);
    r.Float("FromTime", n.FromTime);
    r.Float("ToTime", n.ToTime);
    r.Int("BPM", n.BPM);
    r.Int("Type", n.Type);
    r.Bool("Fake", n.Fake);
    r.Bool("AP", n.AP);
}

// Serves both PerformanceList and AnimationList. It fills the source fields alone; the times in
// seconds and the resolved values are there once SetRealTime has run.
void ReadAnimation(const Reader& r, Model::AnimationData& a) {
    r.Int("BPM", a.BPM);
    r.Beat("FromBeat", a.FromBeat);
    r.Beat("ToBeat", a.ToBeat);
    r.Float("FromTime", a.FromTime);
    r.Float("ToTime", a.ToTime);
    r.Text("FV", a.FV);
    r.Text("TV", a.TV);
    r.Int("I1", a.I1);
    r.Enum("Data", a.Data);
    r.Enum("Key", a.Key);
    r.Enum("Press", a.Press);
    r.Enum("Ease", a.Ease);
    r.Bool("ValueExpression", a.ValueExpression);
    r.Text("CustomEaseExpression", a.CustomEaseExpression);
}

} // namespace

std::string BeatmapModel::ToJson() const {
    const Json fields = {
        {"Contributors", List(Contributors)},
        {"Title", Title},
        {"Composer", Composer},
        {"Illustrator", Illustrator},
        {"Beatmapper", Beatmapper},
        {"BeatmapUID", BeatmapUID},
        {"Difficulty", Difficulty},
        {"DifficultyValue", Double(DifficultyValue)},
        {"UITheme", Enum(UITheme)},
        {"AudioFile", AudioFile},
        {"IllustrationFile", IllustrationFile},
        {"PreviewTime", Float(PreviewTime)},
        {"SongOffset", Float(SongOffset)},
        {"FormatVersionCode", FormatVersionCode},
        {"BPMList", List(BPMList)},
        {"NoteList", List(NoteList)},
        {"LineList", List(LineList)},
        {"LineCount", LineCount},
        {"PerformanceList", List(PerformanceList)},
        {"AnimationList", List(AnimationList)},
        {"StoryBoardObjects", List(StoryBoardObjects)},
    };
    // One field per line and one list record per line: readable, and diffs stay small.
    std::string text = "{\n";
    bool first = true;
    for (const auto& [key, value] : fields.items()) {
        // The comma goes in front of each field but the first, because JSON allows none after the
        // last.
        text += first ? "  " : ",\n  ";
        first = false;
        text += Json(key).dump() + ": ";
        // An empty list takes the other branch and is written as [] on the field's own line.
        if (value.is_array() && !value.empty()) {
            text += "[\n";
            for (std::size_t i = 0; i < value.size(); ++i) {
                text += (i == 0 ? "    " : ",\n    ") + value[i].dump();
            }
            text += "\n  ]";
        } else {
            text += value.dump();
        }
    }
    text += "\n}\n";
    return text;
}

std::vector<std::uint8_t> BeatmapModel::ToJsonBytes() const {
    const std::string text = ToJson();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

void BeatmapModel::Export(const std::filesystem::path& path) const {
    // The text is complete before the file is opened, so if dump throws, as it does for text that
    // is not valid UTF-8, an existing file is not truncated.
    const std::string text = ToJson();
    // Binary mode keeps the line ends as \n on every platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Buffered data may reach the disk only on closing, so the state is tested afterwards. A
    // failed open shows up in the same test, since the stream stays failed.
    file.close();
    if (!file) {
        throw BeatmapException("cannot write the chart to " + path.string());
    }
}

BeatmapModel BeatmapModel::DeSerialize(std::string_view text) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number past every type (out_of_range while parsing); without the
        // library's own "[json.exception.parse_error.101] " in front.
        std::string message = e.what();
        // Searching backwards from position 0 can match only at the front, so rfind acts as a
        // prefix test. The erase takes the bracket and the blank after it, and a message of
        // another shape is kept whole.
        if (const std::size_t close = message.find("] ");
            message.rfind("[json.exception", 0) == 0 && close != message.npos) {
            message.erase(0, close + 2);
        }
        throw BeatmapFormatException("JSON: " + message);
    }
    // Fields missing from the text keep the values a new model starts with, and keys that are not
    // looked up here are ignored.
    BeatmapModel map;
    const Reader r(root, "");
    r.List("Contributors", map.Contributors, [](const Reader& c, EditorContributors& item) {
        c.Text("UserName", item.UserName);
        c.Text("UUID", item.UUID);
        c.Text("LastEditTime", item.LastEditTime);
        c.Int("EditCount", item.EditCount);
    });
    r.Text("Title", map.Title);
    r.Text("Composer", map.Composer);
    r.Text("Illustrator", map.Illustrator);
    r.Text("Beatmapper", map.Beatmapper);
    r.Text("BeatmapUID", map.BeatmapUID);
    r.Text("Difficulty", map.Difficulty);
    r.Double("DifficultyValue", map.DifficultyValue);
    r.Enum("UITheme", map.UITheme);
    r.Text("AudioFile", map.AudioFile);
    r.Text("IllustrationFile", map.IllustrationFile);
    r.Float("PreviewTime", map.PreviewTime);
    r.Float("SongOffset", map.SongOffset);
    r.Int("FormatVersionCode", map.FormatVersionCode);
    r.List("BPMList", map.BPMList, [](const Reader& b, BPMData& item) {
        b.Float("Start", item.Start);
        b.Float("BPM", item.BPM);
        b.Int("BeatsPerBar", item.BeatsPerBar);
    });
    r.List("NoteList", map.NoteList, ReadNote);
    r.List("LineList", map.LineList, [](const Reader& l, LineData& item) {
        l.Float("X", item.X);
        l.Float("Y", item.Y);
        l.Float("Rotation", item.Rotation);
        l.Float("FlowSpeed", item.FlowSpeed);
    });
    // Taken from the text as it stands and not compared with the number of entries in LineList.
    r.Int("LineCount", map.LineCount);
    r.List("PerformanceList", map.PerformanceList, ReadAnimation);
    r.List("AnimationList", map.AnimationList, ReadAnimation);
    r.List("StoryBoardObjects", map.StoryBoardObjects, [](const Reader& s, StoryBoardObject& item) {
        s.Enum("Type", item.Type);
        s.Text("Data", item.Data);
        s.Bool("ShowUponPlay", item.ShowUponPlay);
        s.Enum("Layer", item.Layer);
    });
    return map;
}

BeatmapModel BeatmapModel::FromJsonBytes(std::span<const std::uint8_t> bytes) {
    // The bytes are viewed as text without a copy, so they must stay valid for the duration of the
    // call.
    return DeSerialize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

BeatmapModel BeatmapModel::Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw BeatmapException("cannot read the chart " + path.string());
    }
    std::ostringstream text;
    // An empty file leaves text empty, and DeSerialize then reports it as a syntax error.
    text << file.rdbuf();
    if (file.bad()) {
        throw BeatmapException("cannot read the chart " + path.string());
    }
    return DeSerialize(text.str());
}

} // namespace Corvik::Beatmaps
