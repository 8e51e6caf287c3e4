// The quick reader of the JSON chart form: simdjson's on-demand parser straight into the records.
#include "native/corvik/beatmap/ChartReaders.h"

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

namespace Corvik::Native::Beatmap {

namespace {

namespace od = simdjson::ondemand;

// Everything a chart hands to the emitter, gathered before the first record is handed on so
// that a chart the quick reader turns down has had no effect.
struct Gathered {
    struct Property {
        enum class State { Absent, Null, Text, Number } state = State::Absent;
        std::string text;
        double number = 0;
    };
    struct Tempo {
        double start = 0;
        double bpm = 0;
        int64_t beatsPerBar = 0;
    };
    struct Storyboard {
        int64_t type = 0;
        std::string data;
        int64_t layer = 1;
    };
    // Where an animation's texts lie in the text store.
    struct AnimationTexts {
        size_t fv = 0, fvSize = 0, tv = 0, tvSize = 0, ease = 0, easeSize = 0;
    };

    int64_t version = CORVIK_BEATMAP_LATEST_FORMAT_VERSION;
    Property properties[std::size(kProperties)];
    std::vector<Tempo> tempos;
    int64_t lineCount = 0;
    std::vector<Storyboard> storyboards;
    std::vector<NoteRecord> notes;
    std::vector<AnimationRecord> animations;
    std::vector<AnimationTexts> animationTexts;
    // The animation texts, each followed by a NUL.
    std::string texts;
};

// The reader turns the chart down: the tree reader reads it again and names the fault.
struct Decline {};

template <typename T> T Take(simdjson::simdjson_result<T>&& result) {
    T value;
    if (std::move(result).get(value) != simdjson::SUCCESS) {
        throw Decline{};
    }
    return value;
}

void Require(bool condition) {
    if (!condition) {
        throw Decline{};
    }
}

// Marks a field as seen; a name given twice is left to the tree reader.
void See(uint32_t& seen, int bit) {
    Require((seen & (1u << bit)) == 0);
    seen |= 1u << bit;
}

// The field names of one kind of object, each standing for its bit in a seen mask. Charts
// written by a program give the fields of every record in one order, so the name after the last
// one found is tried first. Keys are matched as they are written: a key spelled with escapes
// matches no name and is left to the tree reader.
class FieldNames {
public:
    explicit FieldNames(std::span<const std::string_view> names) : names_(names) {}

    int IndexOf(od::raw_json_string key) {
        const size_t count = names_.size();
        const std::string_view* names = names_.data();
        if (next_ < count && key.unsafe_is_equal(names[next_])) {
            return static_cast<int>(next_++);
        }
        for (size_t i = 0; i < count; ++i) {
            if (key.unsafe_is_equal(names[i])) {
                next_ = i + 1;
                return static_cast<int>(i);
            }
        }
        throw Decline{};
    }

private:
    std::span<const std::string_view> names_;
    size_t next_ = 0;
};

constexpr std::string_view kRootFields[] = {"Contributors",    "FormatVersionCode", "BPMList",
                                            "NoteList",        "LineList",          "LineCount",
                                            "PerformanceList", "AnimationList",     "StoryBoardObjects"};
constexpr std::string_view kContributorFields[] = {"UserName", "UUID", "LastEditTime", "EditCount"};
constexpr std::string_view kTempoFields[] = {"Start", "BPM", "BeatsPerBar"};
constexpr std::string_view kStoryboardFields[] = {"Type", "Data", "ShowUponPlay", "Layer"};
constexpr std::string_view kNoteFields[] = {"Line", "From", "To",   "FromTime", "ToTime",
                                            "BPM",  "Type", "Fake", "AP"};
constexpr std::string_view kAnimationFields[] = {"BPM",
                                                 "FromBeat",
                                                 "ToBeat",
                                                 "FromTime",
                                                 "ToTime",
                                                 "FV",
                                                 "TV",
                                                 "I1",
                                                 "Data",
                                                 "Key",
                                                 "Press",
                                                 "Ease",
                                                 "ValueExpression",
                                                 "CustomEaseExpression"};

// An integer in 32 bits; anything else written there (a fraction, an exponent, a value beyond 64
// bits) declines.
int64_t Int(od::value value) {
    const int64_t result = Take(value.get_int64());
    Require(result >= INT32_MIN && result <= INT32_MAX);
    return result;
}

double Number(od::value value) {
    switch (Take(value.get_number_type())) {
    case od::number_type::signed_integer:
        return static_cast<double>(Take(value.get_int64()));
    case od::number_type::unsigned_integer:
        return static_cast<double>(Take(value.get_uint64()));
    case od::number_type::floating_point_number: {
        // This simdjson misreads decimals of more than 19 digits; the tree reader reads those.
        int digits = 0;
        for (const char c : value.raw_json_token()) {
            if (c == 'e' || c == 'E') {
                break;
            }
            digits += c >= '0' && c <= '9';
        }
        Require(digits <= 19);
        const double result = Take(value.get_double());
        // The tree reader keeps "-0" an integer; leave every signed zero to it.
        Require(result != 0 || !std::signbit(result));
        return result;
    }
    default:
        throw Decline{};
    }
}

bool Bool(od::value value) {
    return Take(value.get_bool());
}

bool IsNull(od::value& value) {
    if (Take(value.type()) != od::json_type::null) {
        return false;
    }
    Require(Take(value.is_null()));
    return true;
}

// A text, or the empty text for null. Texts whose escapes spell a lone surrogate half are left
// to the tree reader, which refuses them.
std::string_view Text(od::value value) {
    if (IsNull(value)) {
        return {};
    }
    const std::string_view text = Take(value.get_string());
    if (std::memchr(text.data(), '\xed', text.size()) != nullptr) {
        Require(simdjson::validate_utf8(text.data(), text.size()));
    }
    return text;
}

// A beat time: a list of integers; the list is counted whole.
void Beat(od::value value, ChartTime& time) {
    od::array cells = Take(value.get_array());
    time.isBeat = true;
    time.seconds = 0;
    int count = 0;
    for (auto cell : cells) {
        Require(count < ChartTime::kMaxCells);
        time.cells[static_cast<size_t>(count++)] = static_cast<int32_t>(Int(Take(std::move(cell))));
    }
    time.count = count;
}

// Runs body(index, value) for each field of an object, index standing for its name among names;
// an unknown name, or one given twice, declines. Answers the mask of the names seen.
template <typename Body> uint32_t Members(od::value value, FieldNames& names, Body&& body) {
    uint32_t seen = 0;
    od::object object = Take(value.get_object());
    for (auto field : object) {
        od::field f = Take(std::move(field));
        const int index = names.IndexOf(f.key());
        See(seen, index);
        body(index, f.value());
    }
    return seen;
}

// Runs body(value) for each element of a list field; null reads as no list.
template <typename Body> void Elements(od::value value, Body&& body) {
    if (IsNull(value)) {
        return;
    }
    od::array array = Take(value.get_array());
    for (auto element : array) {
        body(Take(std::move(element)));
    }
}

// The two times of a note or an animation segment, each a beat-time field (list or null) and a
// seconds field; both records give them as their fields 1 to 4: the start's and the end's beat
// time, then the start's and the end's seconds. A time without a beat time is its seconds.
class RecordTimes {
public:
    RecordTimes(ChartTime& start, ChartTime& end) : times_{&start, &end} {}

    // Reads field index when it is one of the four; false for any other field.
    bool Read(int index, od::value field) {
        if (index < 1 || index > 4) {
            return false;
        }
        const size_t which = static_cast<size_t>(index - 1) % 2;
        if (index >= 3) {
            seconds_[which] = Number(field);
        } else if (!IsNull(field)) {
            beat_[which] = true;
            Beat(field, *times_[which]);
        }
        return true;
    }

    void Finish() {
        for (size_t which = 0; which < 2; ++which) {
            if (!beat_[which]) {
                *times_[which] = ChartTime::Seconds(seconds_[which]);
            }
        }
    }

private:
    ChartTime* times_[2];
    bool beat_[2] = {false, false};
    double seconds_[2] = {0, 0};
};

void ReadNote(od::value value, Gathered& chart, FieldNames& names) {
    NoteRecord note;
    RecordTimes times(note.start, note.end);
    Members(value, names, [&](int index, od::value field) {
        if (times.Read(index, field)) {
            return;
        }
        switch (index) {
        case 0:
            note.line = static_cast<int32_t>(Int(field));
            break;
        case 5:
            note.bpm = static_cast<int32_t>(Int(field));
            break;
        case 6:
            note.type = static_cast<int32_t>(Int(field));
            break;
        case 7:
            note.fake = Bool(field);
            break;
        default:
            note.alwaysPerfect = Bool(field);
            break;
        }
    });
    times.Finish();
    chart.notes.push_back(note);
}

size_t Store(std::string& texts, std::string_view text) {
    const size_t at = texts.size();
    texts.append(text);
    texts.push_back('\0');
    return at;
}

void ReadAnimation(od::value value, Gathered& chart, FieldNames& names) {
    AnimationRecord animation;
    Gathered::AnimationTexts texts;
    RecordTimes times(animation.from, animation.to);
    const auto text = [&](od::value field, size_t& at, size_t& size) {
        const std::string_view found = Text(field);
        at = Store(chart.texts, found);
        size = found.size();
    };
    const uint32_t seen = Members(value, names, [&](int index, od::value field) {
        if (times.Read(index, field)) {
            return;
        }
        switch (index) {
        case 0:
            animation.bpm = static_cast<int32_t>(Int(field));
            break;
        case 5:
            text(field, texts.fv, texts.fvSize);
            break;
        case 6:
            text(field, texts.tv, texts.tvSize);
            break;
        case 7:
            animation.i1 = static_cast<int32_t>(Int(field));
            break;
        case 8:
            animation.data = static_cast<int32_t>(Int(field));
            break;
        case 9:
            animation.key = static_cast<int32_t>(Int(field));
            break;
        case 10:
            animation.press = static_cast<int32_t>(Int(field));
            break;
        case 11:
            animation.ease = static_cast<int32_t>(Int(field));
            break;
        case 12:
            animation.valueExpression = Bool(field);
            break;
        default:
            text(field, texts.ease, texts.easeSize);
            break;
        }
    });
    // An absent I1 reads as 0, as the tree reader has it.
    if ((seen & (1u << 7)) == 0) {
        animation.i1 = 0;
    }
    times.Finish();
    chart.animations.push_back(animation);
    chart.animationTexts.push_back(texts);
}

void ReadRoot(od::document& document, Gathered& chart) {
    od::object root = Take(document.get_object());
    uint32_t seen = 0;
    for (auto entry : root) {
        od::field f = Take(std::move(entry));
        // The key as written, taken before the unescaped key is (which uses it up).
        const od::raw_json_string written = f.key();
        const std::string_view key = Take(f.unescaped_key());
        od::value field = f.value();
        if (const PropertyInfo* property = FindProperty(key); property != nullptr) {
            const size_t index = static_cast<size_t>(property - kProperties);
            See(seen, static_cast<int>(index));
            Gathered::Property& slot = chart.properties[index];
            if (IsNull(field)) {
                slot.state = Gathered::Property::State::Null;
            } else if (property->kind == PropertyKind::Text) {
                slot.state = Gathered::Property::State::Text;
                slot.text = Text(field);
            } else {
                slot.state = Gathered::Property::State::Number;
                slot.number = Number(field);
            }
            continue;
        }
        const int index = FieldNames(kRootFields).IndexOf(written);
        See(seen, 12 + index);
        switch (index) {
        case 0: {
            FieldNames names(kContributorFields);
            Elements(field, [&](od::value item) {
                Members(item, names, [](int at, od::value value) {
                    at == 3 ? static_cast<void>(Int(value)) : static_cast<void>(Text(value));
                });
            });
        } break;
        case 1:
            chart.version = Int(field);
            break;
        case 2: {
            FieldNames names(kTempoFields);
            Elements(field, [&](od::value item) {
                Gathered::Tempo tempo;
                Members(item, names, [&](int at, od::value value) {
                    switch (at) {
                    case 0:
                        tempo.start = Number(value);
                        break;
                    case 1:
                        tempo.bpm = Number(value);
                        break;
                    default:
                        tempo.beatsPerBar = Int(value);
                        break;
                    }
                });
                chart.tempos.push_back(tempo);
            });
            break;
        }
        case 3: {
            FieldNames names(kNoteFields);
            Elements(field, [&](od::value item) { ReadNote(item, chart, names); });
            break;
        }
        case 4:
        case 6:
            // The obsolete lists are refused by the tree reader unless empty.
            Elements(field, [](od::value) { throw Decline{}; });
            break;
        case 5:
            chart.lineCount = Int(field);
            break;
        case 7: {
            FieldNames names(kAnimationFields);
            Elements(field, [&](od::value item) { ReadAnimation(item, chart, names); });
            break;
        }
        default: {
            FieldNames names(kStoryboardFields);
            Elements(field, [&](od::value item) {
                Gathered::Storyboard object;
                Members(item, names, [&](int at, od::value value) {
                    switch (at) {
                    case 0:
                        object.type = Int(value);
                        break;
                    case 1:
                        object.data = Text(value);
                        break;
                    case 2:
                        Bool(value);
                        break;
                    default:
                        object.layer = Int(value);
                        break;
                    }
                });
                chart.storyboards.push_back(std::move(object));
            });
            break;
        }
        }
    }
    // Nothing may follow the chart.
    const char* rest = nullptr;
    Require(document.current_location().get(rest) == simdjson::OUT_OF_BOUNDS);
}

// Hands the gathered records on in the callback order, each list's faults prefixed with the
// element's place as the tree reader does.
template <typename Body> void Each(const char* list, size_t count, Body&& body) {
    for (size_t i = 0; i < count; ++i) {
        try {
            body(i);
        } catch (const ChartError& e) {
            const std::string path = std::string(list) + "[" + std::to_string(i) + "]";
            const std::string message = e.what();
            if (message.compare(0, path.size(), path) == 0) {
                throw;
            }
            throw ChartError(path + "." + message);
        }
    }
}

void Emit(Gathered& chart, ChartEmitter& emitter) {
    emitter.Version(chart.version);
    for (size_t i = 0; i < std::size(kProperties); ++i) {
        const Gathered::Property& property = chart.properties[i];
        switch (property.state) {
        case Gathered::Property::State::Absent:
            break;
        case Gathered::Property::State::Null:
            emitter.ClearProperty(kProperties[i].name);
            break;
        case Gathered::Property::State::Text:
            emitter.TextProperty(kProperties[i].name, property.text);
            break;
        case Gathered::Property::State::Number:
            emitter.NumberProperty(kProperties[i].name, property.number);
            break;
        }
    }
    Each("BPMList", chart.tempos.size(), [&](size_t i) {
        const Gathered::Tempo& tempo = chart.tempos[i];
        emitter.Tempo(tempo.start, tempo.bpm, tempo.beatsPerBar);
    });
    emitter.Lines(chart.lineCount);
    Each("StoryBoardObjects", chart.storyboards.size(), [&](size_t i) {
        const Gathered::Storyboard& object = chart.storyboards[i];
        emitter.Storyboard(object.type, object.data, object.layer);
    });
    Each("NoteList", chart.notes.size(), [&](size_t i) { emitter.Note(chart.notes[i]); });
    const char* texts = chart.texts.data();
    Each("AnimationList", chart.animations.size(), [&](size_t i) {
        AnimationRecord& animation = chart.animations[i];
        const Gathered::AnimationTexts& at = chart.animationTexts[i];
        animation.fv = std::string_view(texts + at.fv, at.fvSize);
        animation.tv = std::string_view(texts + at.tv, at.tvSize);
        animation.customEaseExpression = std::string_view(texts + at.ease, at.easeSize);
        emitter.Animation(animation);
    });
}

} // namespace

static_assert(kChartPadding >= simdjson::SIMDJSON_PADDING, "simdjson reads the padding after a chart");

// About the bytes of the JSON form a note or an animation segment takes as the game writes it.
constexpr size_t kBytesPerRecord = 160;

bool ReadChartJsonQuick(std::string_view text, ChartEmitter& emitter) {
    Gathered chart;
    // Sized at once for about as many records as the game writes into this much text, so that
    // the lists are not moved as they fill; denser charts grow them. Room not filled is address
    // space only.
    const size_t records = text.size() / kBytesPerRecord;
    chart.notes.reserve(records);
    chart.animations.reserve(records);
    chart.animationTexts.reserve(records);
    chart.texts.reserve(records * 8);
    // Absent texts are the empty text, which the store holds at its start.
    chart.texts.push_back('\0');
    try {
        // The reader takes every value as the shape the form gives it, four levels at most, so a
        // chart nested deeper is declined and the tree reader refuses it.
        thread_local od::parser parser;
        od::document document = Take(parser.iterate(text.data(), text.size(), text.size() + kChartPadding));
        ReadRoot(document, chart);
    } catch (const Decline&) {
        return false;
    }
    Emit(chart, emitter);
    return true;
}

} // namespace Corvik::Native::Beatmap
