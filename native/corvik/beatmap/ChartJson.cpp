// The chart model's JSON form: one object with the model's fields, records as objects, beat times as arrays.
#include "native/corvik/beatmap/ChartReaders.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>

namespace Corvik::Native::Beatmap {

namespace {

using Json = nlohmann::json;

// Deepest nesting the form needs is four (chart, list, record, beat time); anything far deeper
// is refused before the parser sees it.
constexpr int kMaxDepth = 32;

// An empty path stands for the chart itself and leaves the message bare; otherwise the result
// reads like "NoteList[2].Line: expected an integer, found a text".
[[noreturn]] void Reject(const std::string& path, const std::string& message) {
    throw ChartError(path.empty() ? message : path + ": " + message);
}

std::string Join(const std::string& path, const char* key) {
    return path.empty() ? key : path + "." + key;
}

std::string Index(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Words for the "found ..." half of a message. Signed and unsigned integers share one name, since
// the split is only about storage, while 3.0 is stored as a float and so reads as "a number" where
// an integer was expected.
const char* KindName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::string:
        return "a text";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    case Json::value_t::number_float:
        return "a number";
    default:
        return "something else";
    }
}

// Counts open brackets in one pass over the raw text, without building anything. With the limit at
// 32, the 33rd bracket open at once throws. Mismatched brackets are not judged here, so depth may
// even fall below zero; Json::parse refuses such a text afterwards.
void CheckDepth(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character. In the text "a\"[" the inner quote would
                // otherwise end the string early and the bracket after it would be counted as
                // nesting.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                throw ChartError("JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels");
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// Where a record lies: the chart itself, or an element of one of its lists. Spelt out only for
// messages.
struct Place {
    // Null means the chart itself. The pointer is only borrowed, so the list name must outlive the
    // Place; the callers here pass string literals.
    const char* list = nullptr;
    size_t index = 0;

    std::string Text() const { return list == nullptr ? std::string() : Index(list, index); }
};

// One object of the form: its fields read by name, unknown names refused.
class Record {
public:
    // Throws unless value is an object whose names all appear in known, so the other methods can
    // search it without checking again. The names are needed only during construction, but the
    // Record keeps a pointer to value and must not outlive it.
    Record(const Json& value, Place place, std::initializer_list<std::string_view> known) : place_(place) {
        if (!value.is_object()) {
            Reject(place_.Text(), std::string("expected an object, found ") + KindName(value));
        }
        object_ = &value;
        for (const auto& [name, field] : value.items()) {
            bool isKnown = false;
            for (const std::string_view k : known) {
                isKnown = isKnown || name == k;
            }
            if (!isKnown) {
                Reject(place_.Text(), "unknown field \"" + name + "\"");
            }
        }
    }

    std::string PathOf(const char* key) const { return Join(place_.Text(), key); }

    // The field, or null when it is absent.
    const Json* Find(const char* key) const {
        // A field written as null is found and returned as a pointer to a null value. Callers can
        // therefore tell it from an absent one, which ReadChartJsonTree needs to choose between
        // clearing a property and skipping it.
        const auto found = object_->find(key);
        return found == object_->end() ? nullptr : &*found;
    }

    // Answers a value that fits in 32 bits, so callers may narrow it with a cast; the fallback
    // itself is not checked. Only an absent field takes the fallback: null, and numbers with a
    // fraction or exponent such as 2.0, are refused.
    int64_t Int(const char* key, int64_t fallback) const {
        const Json* value = Find(key);
        if (value == nullptr) {
            return fallback;
        }
        // Unsigned values are compared before any conversion to int64_t. Read as signed,
        // 18446744073709551615 would turn into -1 and pass the range check below.
        if (value->is_number_unsigned()) {
            if (value->get<uint64_t>() > INT32_MAX) {
                Reject(PathOf(key), std::to_string(value->get<uint64_t>()) + " is out of the 32-bit range");
            }
            return value->get<int64_t>();
        }
        if (!value->is_number_integer()) {
            Reject(PathOf(key), std::string("expected an integer, found ") + KindName(*value));
        }
        const int64_t number = value->get<int64_t>();
        if (number < INT32_MIN || number > INT32_MAX) {
            Reject(PathOf(key), std::to_string(number) + " is out of the 32-bit range");
        }
        return number;
    }

    // Integers are accepted as well and converted to double. Null is refused, so a caller that
    // gives null a meaning must look for it first.
    double Number(const char* key, double fallback) const {
        const Json* value = Find(key);
        if (value == nullptr) {
            return fallback;
        }
        if (!value->is_number()) {
            Reject(PathOf(key), std::string("expected a number, found ") + KindName(*value));
        }
        return value->get<double>();
    }

    bool Bool(const char* key) const {
        const Json* value = Find(key);
        if (value == nullptr) {
            return false;
        }
        if (!value->is_boolean()) {
            Reject(PathOf(key), std::string("expected true or false, found ") + KindName(*value));
        }
        return value->get<bool>();
    }

    // A text field, followed by a NUL; absent and null read as the empty text.
    std::string_view Text(const char* key) const {
        const Json* value = Find(key);
        if (value == nullptr || value->is_null()) {
            return "";
        }
        if (!value->is_string()) {
            Reject(PathOf(key), std::string("expected a text, found ") + KindName(*value));
        }
        // The view points into the string held by the JSON tree, whose storage supplies the
        // closing NUL. It stays valid only while that tree lives unchanged.
        return value->get_ref<const std::string&>();
    }
    // Copies the text into out, for callers that need a std::string; a buffer passed again for the
    // next record can reuse its storage.
    void Text(const char* key, std::string& out) const { out = Text(key); }

    // The list field (absent: none).
    const Json* List(const char* key) const {
        const Json* value = Find(key);
        if (value == nullptr || value->is_null()) {
            return nullptr;
        }
        if (!value->is_array()) {
            Reject(PathOf(key), std::string("expected a list, found ") + KindName(*value));
        }
        return value;
    }

    // A time given as a beat-time field (a list of cells, or null) and a seconds field.
    void Time(const char* beatKey, const char* secondsKey, ChartTime& time) const {
        const Json* cells = Find(beatKey);
        // Read before the beat time is looked at, so a seconds field of the wrong type is refused
        // even when a beat time is present and its value goes unused. With neither field given,
        // the time is 0 seconds.
        const double seconds = Number(secondsKey, 0);
        if (cells == nullptr || cells->is_null()) {
            time = ChartTime::Seconds(seconds);
            return;
        }
        if (!cells->is_array()) {
            Reject(PathOf(beatKey),
                   std::string("expected a beat time (a list of 3 or 4 integers) or null, found ") +
                       KindName(*cells));
        }
        time.isBeat = true;
        time.seconds = 0;
        // The list's length is handed on even when it is not 3 or 4, leaving that judgement to the
        // emitter. The cap keeps the conversion to int in range for a huge list.
        time.count = static_cast<int>(std::min<size_t>(cells->size(), 1000));
        // Stops at the capacity of cells, however long the list is. The records are reused, so
        // cells past the end of a shorter list may still hold values from an earlier record; count
        // tells which ones belong to this time.
        for (size_t i = 0; i < cells->size() && i < ChartTime::kMaxCells; ++i) {
            const Json& cell = (*cells)[i];
            if (!cell.is_number_integer()) {
                Reject(Index(PathOf(beatKey), i),
                       std::string("expected an integer, found ") + KindName(cell));
            }
            // The upper bound is tested in the cell's own signedness, for the same reason as in
            // Int; the lower bound below matters only for signed cells.
            const bool tooLarge = cell.is_number_unsigned() ? cell.get<uint64_t>() > INT32_MAX
                                                            : cell.get<int64_t>() > INT32_MAX;
            if (tooLarge || (!cell.is_number_unsigned() && cell.get<int64_t>() < INT32_MIN)) {
                Reject(Index(PathOf(beatKey), i), "out of the 32-bit range");
            }
            time.cells[i] = static_cast<int32_t>(cell.get<int64_t>());
        }
    }

private:
    const Json* object_ = nullptr;
    Place place_;
};

// Runs body for each element of an optional list, prefixing emitter faults with the element's path.
template <typename Body> void ForEach(const Record& chart, const char* key, Body&& body) {
    const Json* list = chart.List(key);
    if (list == nullptr) {
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        try {
            body((*list)[i], Place{key, i});
        } catch (const ChartError& e) {
            // Built only after a fault, so good records cost no text. An emitter message starting
            // with "Line" in the fourth note comes out starting with "NoteList[3].Line".
            // Exceptions other than ChartError pass through untouched.
            const std::string path = Index(key, i);
            const std::string message = e.what();
            // Faults found by the record reader already carry the path.
            if (message.compare(0, path.size(), path) == 0) {
                throw;
            }
            throw ChartError(path + "." + message);
        }
    }
}

// An absent, null or empty list is accepted, so a chart that still carries the field without
// records can be read.
void RefuseObsolete(const Record& chart, const char* key, const char* advice) {
    const Json* list = chart.List(key);
    if (list != nullptr && !list->empty()) {
        Reject(key, std::string("this obsolete list is not read any more; ") + advice);
    }
}

// The tree reader: slower, but it names every fault of the form the way charts have always been told.
void ReadChartJsonTree(std::string_view text, ChartEmitter& emitter) {
    CheckDepth(text);
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        std::string message = e.what();
        // Drop the library's own "[json.exception.parse_error.101] " prefix.
        if (const size_t close = message.find("] ");
            message.rfind("[json.exception", 0) == 0 && close != message.npos) {
            message.erase(0, close + 2);
        }
        throw ChartError("JSON: " + message);
    }
    const Record chart(
        root, Place{},
        {"Contributors",     "Title",       "Composer",        "Illustrator",       "Beatmapper",
         "BeatmapUID",       "Difficulty",  "DifficultyValue", "UITheme",           "AudioFile",
         "IllustrationFile", "PreviewTime", "SongOffset",      "FormatVersionCode", "BPMList",
         "NoteList",         "LineList",    "LineCount",       "PerformanceList",   "AnimationList",
         "StoryBoardObjects"});
    // The whole tree is parsed by now, so the order of fields in the text has no effect: the calls
    // below follow the order the emitter requires, starting with the version.
    emitter.Version(chart.Int("FormatVersionCode", CORVIK_BEATMAP_LATEST_FORMAT_VERSION));

    std::string value;
    for (const PropertyInfo& property : kProperties) {
        const Json* field = chart.Find(property.name);
        if (field == nullptr) {
            // An absent property causes no callback at all, whereas an explicit null is reported
            // through ClearProperty.
            continue;
        }
        if (field->is_null()) {
            emitter.ClearProperty(property.name);
        } else if (property.kind == PropertyKind::Text) {
            chart.Text(property.name, value);
            emitter.TextProperty(property.name, value);
        } else {
            // Double, Float and Theme properties all travel as numbers. The fallback is never
            // used, because the field was found above.
            emitter.NumberProperty(property.name, chart.Number(property.name, 0));
        }
    }

    // Editor credits are part of the form but not of a parse; their shape is still checked.
    ForEach(chart, "Contributors", [&](const Json& item, Place place) {
        // The values read here are dropped; the calls matter only for the faults they throw.
        const Record contributor(item, place, {"UserName", "UUID", "LastEditTime", "EditCount"});
        contributor.Text("UserName", value);
        contributor.Text("UUID", value);
        contributor.Text("LastEditTime", value);
        contributor.Int("EditCount", 0);
    });
    RefuseObsolete(chart, "LineList", "lines carry no records since chart format 4");
    RefuseObsolete(chart, "PerformanceList", "move its segments to AnimationList");

    // Tempo segments go first among the records because notes and animations refer to them by
    // index, and the emitter checks an index against the segments it has received so far.
    ForEach(chart, "BPMList", [&](const Json& item, Place place) {
        const Record tempo(item, place, {"Start", "BPM", "BeatsPerBar"});
        emitter.Tempo(tempo.Number("Start", 0), tempo.Number("BPM", 0), tempo.Int("BeatsPerBar", 0));
    });

    emitter.Lines(chart.Int("LineCount", 0));

    ForEach(chart, "StoryBoardObjects", [&](const Json& item, Place place) {
        const Record object(item, place, {"Type", "Data", "ShowUponPlay", "Layer"});
        // Only the field's type is checked; its value is not passed on.
        object.Bool("ShowUponPlay");
        object.Text("Data", value);
        emitter.Storyboard(object.Int("Type", 0), value, object.Int("Layer", 1));
    });

    // One record serves the whole list, so each field must be assigned for each note, absent ones
    // with their fallback. A field left out would carry over from the note before.
    NoteRecord note;
    ForEach(chart, "NoteList", [&](const Json& item, Place place) {
        const Record record(item, place,
                            {"Line", "From", "To", "FromTime", "ToTime", "BPM", "Type", "Fake", "AP"});
        note.line = static_cast<int32_t>(record.Int("Line", 0));
        note.bpm = static_cast<int32_t>(record.Int("BPM", 0));
        record.Time("From", "FromTime", note.start);
        record.Time("To", "ToTime", note.end);
        note.type = static_cast<int32_t>(record.Int("Type", 0));
        note.fake = record.Bool("Fake");
        note.alwaysPerfect = record.Bool("AP");
        emitter.Note(note);
    });

    AnimationRecord animation;
    ForEach(chart, "AnimationList", [&](const Json& item, Place place) {
        const Record record(item, place,
                            {"BPM", "FromBeat", "ToBeat", "FromTime", "ToTime", "FV", "TV", "I1", "Data",
                             "Key", "Press", "Ease", "ValueExpression", "CustomEaseExpression"});
        animation.bpm = static_cast<int32_t>(record.Int("BPM", 0));
        record.Time("FromBeat", "FromTime", animation.from);
        record.Time("ToBeat", "ToTime", animation.to);
        animation.key = static_cast<int32_t>(record.Int("Key", 0));
        // These views borrow from root, which outlives the loop, so no text is copied. asciiTexts
        // stays false because this reader does not inspect the characters.
        animation.fv = record.Text("FV");
        animation.tv = record.Text("TV");
        animation.data = static_cast<int32_t>(record.Int("Data", 0));
        animation.i1 = static_cast<int32_t>(record.Int("I1", 0));
        animation.press = static_cast<int32_t>(record.Int("Press", 0));
        animation.ease = static_cast<int32_t>(record.Int("Ease", 0));
        animation.valueExpression = record.Bool("ValueExpression");
        animation.customEaseExpression = record.Text("CustomEaseExpression");
        emitter.Animation(animation);
    });
}

} // namespace

void ReadChartJson(std::string_view text, ChartEmitter& emitter) {
    // When the quick reader answers false, the tree reader starts over from the beginning of the
    // text with the same emitter. Anything already emitted by then would reach the callbacks
    // twice, so false must mean that nothing has been handed on.
    if (!ReadChartJsonQuick(text, emitter)) {
        ReadChartJsonTree(text, emitter);
    }
}

} // namespace Corvik::Native::Beatmap
