// The checks of chart records and their hand-over to the registered callbacks.
#include "native/corvik/beatmap/ChartEmitter.h"

#include "native/corvik/core/Envelope.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Corvik::Native::Beatmap {

// The properties a chart may set, with the kind that decides whether TextProperty or
// NumberProperty accepts them and which range applies. The names are literals that end in NUL, so
// callbacks can receive them in place of the parsed key, which is a view without that guarantee.
const PropertyInfo kProperties[12] = {
    {"Title", PropertyKind::Text},
    {"Composer", PropertyKind::Text},
    {"Illustrator", PropertyKind::Text},
    {"Beatmapper", PropertyKind::Text},
    {"BeatmapUID", PropertyKind::Text},
    {"Difficulty", PropertyKind::Text},
    {"DifficultyValue", PropertyKind::Double},
    {"UITheme", PropertyKind::Theme},
    {"AudioFile", PropertyKind::Text},
    {"IllustrationFile", PropertyKind::Text},
    {"PreviewTime", PropertyKind::Float},
    {"SongOffset", PropertyKind::Float},
};

// Matches the exact spelling, case included. The result points into the static table; null means
// an unknown key, which the callers turn into a ChartError.
const PropertyInfo* FindProperty(std::string_view key) {
    for (const auto& property : kProperties) {
        if (key == property.name) {
            return &property;
        }
    }
    return nullptr;
}

namespace {

// The highest value of each enumeration a record names.
constexpr int64_t kMaxNoteType = 2;
constexpr int64_t kMaxStoryboardType = 2;
constexpr int64_t kMaxStoryboardLayer = 2;
constexpr int64_t kMaxAnimationKey = 23;
// Also keeps the target kind within the three-entry name table in Animation; a new kind needs an
// entry there and a counter.
constexpr int64_t kMaxAnimationData = 2;
constexpr int64_t kMaxEasePress = 15;
constexpr int64_t kMaxEaseType = 2;
constexpr int64_t kMaxTheme = 6;
// An end may lie this far before its start before it counts as reversed: the two are computed
// in single precision, possibly from different forms of the same instant.
constexpr float kOrderTolerance = 1e-4f;
// Longest key of a ${key} placeholder.
constexpr size_t kMaxPlaceholderKey = 128;

// Gives the shortest digits that read back as the same double, whatever the locale. A float
// argument is widened first, so 0.1f prints as 0.10000000149011612. to_chars writes no NUL, hence
// the string is built from the end pointer.
std::string Num(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Guards the casts to float, which are undefined for a double outside the float range. Tiny values
// pass and may still round to 0.
bool FitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

[[noreturn]] void Reject(const char* field, const std::string& message) {
    throw ChartError(std::string(field) + ": " + message);
}

// Both ends are inclusive: with max 2, the values 0, 1 and 2 pass.
void CheckRange(const char* field, int64_t value, int64_t max, const char* what) {
    if (value < 0 || value > max) {
        Reject(field, std::to_string(value) + " is not " + what + " (0 to " + std::to_string(max) + ")");
    }
}

// Length of the UTF-8 sequence at text[i], or 0 when it is malformed.
size_t SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    uint32_t codePoint;
    // Bytes 0x80 to 0xBF cannot start a sequence, and 0xC0 and 0xC1 could only start overlong
    // ones. ASCII also lands here, so the caller must step over it first.
    if (lead < 0xC2) {
        return 0;
    } else if (lead < 0xE0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead < 0xF0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead < 0xF5) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which reads the following bytes without a bounds check of its
    // own.
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Two-byte overlongs were already excluded by the lead byte. E0 80 80, for example, decodes to
    // 0 and is refused here because three bytes must encode at least 0x800.
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return overlong || surrogate || codePoint > 0x10FFFF ? 0 : length;
}

bool IsKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// The emitter of the innermost parse running on this thread.
thread_local const ChartEmitter* innermost = nullptr;

} // namespace

// Makes this emitter the innermost on its thread and remembers the previous one, so a callback may
// run another parse. Emitters must therefore be destroyed on the thread that made them, in reverse
// order of creation.
ChartEmitter::ChartEmitter(const CallbackSet& callbacks, void* context)
    : callbacks_(callbacks), context_(context), outer_(innermost) {
    innermost = this;
}

ChartEmitter::~ChartEmitter() {
    innermost = outer_;
}

// Recognises a handle by address alone, without reading through it. The wrappers are cast to
// Object first because a base subobject may have another address than the whole. Wrappers of an
// outer parse give null while an inner one runs.
const ChartTime* ChartEmitter::TimeOfOwnWrapper(const void* handle) noexcept {
    const ChartEmitter* const emitter = innermost;
    if (emitter == nullptr) {
        return nullptr;
    }
    if (handle == static_cast<const Object*>(&emitter->first_)) {
        return &emitter->first_.time;
    }
    return handle == static_cast<const Object*>(&emitter->second_) ? &emitter->second_.time : nullptr;
}

// Passes the callback's own status on as the status of the failure.
void ChartEmitter::CallbackFailed(int64_t status, const char* what) {
    Fail(status, std::string("the callback for ") + what + " failed with status " + std::to_string(status));
}

void ChartEmitter::CheckText(const char* field, std::string_view text) const {
    // Most texts are ASCII without NUL (bytes 1 to 0x7F), which the walk below would pass.
    bool ascii = true;
    for (const char c : text) {
        // Subtracting 1 turns NUL into 0xFF and 0x80 into 0x7F, so one comparison rules out both
        // NUL and non-ASCII bytes, while 0x7F becomes 0x7E and passes.
        ascii &= static_cast<unsigned char>(c - 1) < 0x7F;
    }
    if (ascii) {
        return;
    }
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The callbacks receive texts without a length, so a NUL inside would cut them short
        // unnoticed.
        if (c == 0) {
            Reject(field, "the text holds a NUL character");
        }
        if (c < 0x80) {
            ++i;
            continue;
        }
        const size_t length = SequenceLength(text, i);
        if (length == 0) {
            Reject(field, "the text is not valid UTF-8 (byte " + std::to_string(i) + ")");
        }
        // Steps over the whole sequence, so i stands at the start of a character on each round.
        i += length;
    }
}

void ChartEmitter::Version(int64_t version) {
    if (version < 1 || version > CORVIK_BEATMAP_LATEST_FORMAT_VERSION) {
        Reject("FormatVersionCode", "chart format " + std::to_string(version) +
                                        " is not one this game reads (1 to " +
                                        std::to_string(CORVIK_BEATMAP_LATEST_FORMAT_VERSION) + ")");
    }
    // Sent through the number callback under a name that is not in kProperties, so NumberProperty
    // would refuse the same key as unknown.
    CheckStatus(callbacks_.addPropertyNumber(context_, "FormatVersionCode", static_cast<double>(version)),
                "number properties");
}

void ChartEmitter::TextProperty(std::string_view key, const std::string& value) {
    const PropertyInfo* property = FindProperty(key);
    if (property == nullptr) {
        throw ChartError("unknown property \"" + std::string(key) + "\"");
    }
    if (property->kind != PropertyKind::Text) {
        Reject(property->name, "expects a number, not a text");
    }
    CheckText(property->name, value);
    CheckStatus(callbacks_.addPropertyString(context_, property->name, value.c_str()), "text properties");
}

void ChartEmitter::NumberProperty(std::string_view key, double value) {
    const PropertyInfo* property = FindProperty(key);
    if (property == nullptr) {
        throw ChartError("unknown property \"" + std::string(key) + "\"");
    }
    switch (property->kind) {
    // Reject does not return, so this case cannot run on into the next.
    case PropertyKind::Text:
        Reject(property->name, "expects a text, not a number");
    case PropertyKind::Double:
        if (!std::isfinite(value)) {
            Reject(property->name, "the number must be finite");
        }
        break;
    case PropertyKind::Float:
        if (!FitsFloat(value)) {
            Reject(property->name, Num(value) + " is out of the single-precision range");
        }
        break;
    case PropertyKind::Theme:
        // The first test refuses fractions (2.5 against 2) and NaN, which is unequal to itself;
        // infinity equals its own floor and is caught by the upper limit.
        if (value != std::floor(value) || value < 0 || value > kMaxTheme) {
            Reject(property->name, Num(value) + " is not a theme (0 to " + std::to_string(kMaxTheme) + ")");
        }
        break;
    }
    CheckStatus(callbacks_.addPropertyNumber(context_, property->name, value), "number properties");
}

void ChartEmitter::ClearProperty(std::string_view key) {
    const PropertyInfo* property = FindProperty(key);
    if (property == nullptr) {
        throw ChartError("unknown property \"" + std::string(key) + "\"");
    }
    // Clearing depends on no kind, so text and number properties take the same path.
    CheckStatus(callbacks_.deleteProperty(context_, property->name), "deleted properties");
}

void ChartEmitter::Tempo(double start, double bpm, int64_t beatsPerBar) {
    if (!FitsFloat(start)) {
        Reject("Start", Num(start) + " is out of the single-precision range");
    }
    // The sign is tested after the cast because a tiny positive double such as 1e-50 becomes 0 as
    // a float, which would make the division below infinite.
    if (!FitsFloat(bpm) || static_cast<float>(bpm) <= 0) {
        Reject("BPM", Num(bpm) + " is not a positive tempo");
    }
    if (beatsPerBar < INT32_MIN || beatsPerBar > INT32_MAX) {
        Reject("BeatsPerBar", std::to_string(beatsPerBar) + " is out of the 32-bit range");
    }
    // The third value is the length of a beat in seconds: 120 BPM gives 0.5. The position in this
    // list is the tempo index, so a segment must be emitted before records that name it.
    tempos_.push_back({static_cast<float>(start), static_cast<float>(bpm), 60.0f / static_cast<float>(bpm)});
    CheckStatus(callbacks_.addBpm(context_, static_cast<float>(start), static_cast<float>(bpm),
                                  static_cast<int32_t>(beatsPerBar)),
                "tempo segments");
}

void ChartEmitter::Lines(int64_t count) {
    // A separate flag is needed because a count of 0 is valid and also uses up the one permitted
    // call.
    if (linesSet_) {
        throw ChartError("LineCount: the line count is given twice");
    }
    if (count < 0 || count > CORVIK_BEATMAP_MAX_LINE_COUNT) {
        Reject("LineCount", std::to_string(count) + " is not a line count (0 to " +
                                std::to_string(CORVIK_BEATMAP_MAX_LINE_COUNT) + ")");
    }
    linesSet_ = true;
    for (int64_t i = 0; i < count; ++i) {
        CheckStatus(callbacks_.addLine(context_), "judgement lines");
        // Counted after the callback has accepted the line, so Note cannot refer to a line whose
        // creation failed.
        ++lineCount_;
    }
}

void ChartEmitter::Storyboard(int64_t type, const std::string& data, int64_t layer) {
    CheckRange("Type", type, kMaxStoryboardType, "a storyboard type");
    CheckRange("Layer", layer, kMaxStoryboardLayer, "a storyboard layer");
    CheckText("Data", data);
    // Texts may greet the player by the values of the environment.
    const std::string& shown = type == 1 ? Expand(data) : data;
    // shown refers either to data or to the buffer Expand reuses, so the text must be handed over
    // before the next expansion.
    CheckStatus(callbacks_.addStoryboardObject(context_, static_cast<int32_t>(type), shown.c_str(),
                                               static_cast<int32_t>(layer)),
                "storyboard objects");
    // The count is also the index for the next object; Animation accepts targets below it.
    ++storyboardCount_;
}

void ChartEmitter::NoTempo(const char* field, int64_t index) const {
    Reject(field, "tempo index " + std::to_string(index) + " does not exist (the chart has " +
                      std::to_string(TempoCount()) + " tempo segments)");
}

// Validates a time and returns it in seconds for the order check; the callbacks still receive the
// original form. bpm is the record's tempo index, which the caller has already checked when it is
// not negative.
float ChartEmitter::CheckAnyTime(const char* field, const ChartTime& time, int32_t bpm) const {
    if (!time.isBeat) {
        if (!FitsFloat(time.seconds)) {
            Reject(field, Num(time.seconds) + " s is out of the single-precision range");
        }
        return static_cast<float>(time.seconds);
    }
    // The cell count is verified before cells are read by position.
    if (time.count < 3 || time.count > ChartTime::kMaxCells) {
        Reject(field, "a beat time has 3 or 4 cells, not " + std::to_string(time.count));
    }
    if (time.cells[2] <= 0) {
        Reject(field, "the denominator must be positive (found " + std::to_string(time.cells[2]) + ")");
    }
    // A fourth cell carries the time's own tempo index; with three cells the record's index must
    // serve, so a negative one leaves the time without a tempo.
    if (time.count == 4) {
        CheckTempoIndex(field, time.cells[3]);
    } else if (bpm < 0) {
        Reject(field, "with a negative BPM the beat time names its tempo segment in a fourth cell");
    }
    const float seconds = Seconds(time, bpm);
    // Valid cells can still multiply out to more than a float holds.
    if (!std::isfinite(seconds)) {
        Reject(field, "the beat time lies beyond the single-precision range");
    }
    return seconds;
}

void ChartEmitter::CheckOrder(const char* fromField, float start, const char* toField, float end) const {
    // An end equal to its start passes. With a start of 2 s, an end of 1.99995 s is within the
    // tolerance and 1.999 s is refused.
    if (end < start - kOrderTolerance) {
        Reject(toField,
               std::string("ends at ") + Num(end) + " s, before " + fromField + " at " + Num(start) + " s");
    }
}

void ChartEmitter::Note(const NoteRecord& note) {
    // Lines must have run before the first note, since lineCount_ is 0 until then.
    if (note.line < 0 || note.line >= lineCount_) {
        Reject("Line", "line " + std::to_string(note.line) + " does not exist (the chart has " +
                           std::to_string(lineCount_) + " lines)");
    }
    // A negative index means the note names no tempo; its times must then be in seconds or bring a
    // fourth cell.
    if (note.bpm >= 0) {
        CheckTempoIndex("BPM", note.bpm);
    }
    const float start = CheckTime("From", note.start, note.bpm);
    const float end = CheckTime("To", note.end, note.bpm);
    CheckOrder("From", start, "To", end);
    CheckRange("Type", note.type, kMaxNoteType, "a note type");
    // The two wrappers are members reused for each note and animation, so their times hold for the
    // callback and are overwritten by the next record. TimeOfOwnWrapper finds them by these
    // addresses.
    first_.time = note.start;
    second_.time = note.end;
    CheckStatus(callbacks_.addNote(context_, note.line, note.bpm, &first_, &second_, note.type,
                                   note.fake ? 1 : 0, note.alwaysPerfect ? 1 : 0),
                "notes");
    ++noteCount_;
}

void ChartEmitter::Animation(const AnimationRecord& animation) {
    if (animation.bpm >= 0) {
        CheckTempoIndex("BPM", animation.bpm);
    }
    const float from = CheckTime("FromBeat", animation.from, animation.bpm);
    const float to = CheckTime("ToBeat", animation.to, animation.bpm);
    CheckOrder("FromBeat", from, "ToBeat", to);
    CheckRange("Key", animation.key, kMaxAnimationKey, "an animation key");
    // Must precede the target check, which uses data as an index into kinds.
    CheckRange("Data", animation.data, kMaxAnimationData, "a target kind");
    CheckRange("Press", animation.press, kMaxEasePress, "an easing family");
    CheckRange("Ease", animation.ease, kMaxEaseType, "an easing direction");
    // A negative I1 is passed on without a target check. Otherwise it must name something already
    // emitted: after three notes, a note target may be 0 to 2.
    if (animation.i1 >= 0) {
        static const char* const kinds[] = {"line", "note", "storyboard object"};
        const int32_t available = animation.data == 0   ? lineCount_
                                  : animation.data == 1 ? noteCount_
                                                        : storyboardCount_;
        if (animation.i1 >= available) {
            Reject("I1", std::string(kinds[animation.data]) + " " + std::to_string(animation.i1) +
                             " does not exist (the chart has " + std::to_string(available) +
                             " before this segment)");
        }
    }
    // The flag stands for a check the record's producer has made, so it must be set just for texts
    // without NUL or non-ASCII bytes.
    if (!animation.asciiTexts) {
        CheckText("FV", animation.fv);
        CheckText("TV", animation.tv);
        CheckText("CustomEaseExpression", animation.customEaseExpression);
    }
    first_.time = animation.from;
    second_.time = animation.to;
    // The texts go out as bare pointers without lengths, so they must be NUL-terminated where they
    // are stored.
    CheckStatus(callbacks_.addAnimation(
                    context_, animation.bpm, &first_, &second_, animation.key, animation.fv.data(),
                    animation.tv.data(), animation.data, animation.i1, animation.press, animation.ease,
                    animation.valueExpression ? 1 : 0, animation.customEaseExpression.data()),
                "animation segments");
}

// Replaces ${key} by environment values. With name set to Ann, "Hi ${name}!" finds the placeholder
// at 3 and its brace at 9, looks up the four characters from 5 and goes on at 10, giving "Hi
// Ann!". Without a '$' the argument itself is returned; otherwise the result lives in expanded_
// until the next call.
const std::string& ChartEmitter::Expand(const std::string& data) {
    if (data.find('$') == std::string::npos) {
        return data;
    }
    expanded_.clear();
    for (size_t i = 0; i < data.size();) {
        // "$${" is the escape for a literal "${". Skipping all three characters keeps the rest
        // from being read as a placeholder, so "$${name}" becomes "${name}".
        if (data.compare(i, 3, "$${") == 0) {
            expanded_ += "${";
            i += 3;
            continue;
        }
        if (data.compare(i, 2, "${") == 0) {
            size_t end = i + 2;
            // end - i - 2 is the key length so far; the scan stops at 128 characters, and a longer
            // key then fails the brace test and stays as text.
            while (end < data.size() && end - i - 2 < kMaxPlaceholderKey && IsKeyCharacter(data[end])) {
                ++end;
            }
            // The last condition leaves an empty "${}" as written.
            if (end < data.size() && data[end] == '}' && end > i + 2) {
                const auto& value = Environment(data.substr(i + 2, end - i - 2));
                // A key the environment lacks stays as written.
                expanded_ += value ? std::string_view(*value) : std::string_view(data).substr(i, end + 1 - i);
                // Continues behind the placeholder in data, so an inserted value is not itself
                // searched for placeholders.
                i = end + 1;
                continue;
            }
        }
        // A failed placeholder loses just its '$' to the output before scanning resumes, so in
        // "${a ${b}" the second one is still found.
        expanded_ += data[i++];
    }
    return expanded_;
}

// Asks the environment once per key and keeps the answer for the life of the emitter. An empty
// optional records a missing key, as does a missing allocation callback.
const std::optional<std::string>& ChartEmitter::Environment(const std::string& key) {
    if (auto found = environment_.find(key); found != environment_.end()) {
        return found->second;
    }
    std::optional<std::string> value;
    if (callbacks_.allocateEnvironmentEnvelop != nullptr) {
        if (CorvikHandle envelope = callbacks_.allocateEnvironmentEnvelop(context_, key.c_str())) {
            auto& bytes = Expect<BytesEnvelope>(envelope);
            // Copied out before the envelope is released below.
            value = bytes.Data();
            if (callbacks_.destroyEnvironmentEnvelop != nullptr) {
                CheckStatus(callbacks_.destroyEnvironmentEnvelop(context_, envelope), "environment release");
            } else {
                // Without a release callback the envelope is the emitter's to free.
                delete &bytes;
            }
            // Tested after the release, so a refused value does not leave its envelope behind, and
            // before the insertion, so it is not cached.
            if (value->find('\0') != std::string::npos) {
                Fail(CORVIK_E_INVALID_ARGUMENT,
                     "the environment value of \"" + key + "\" holds a NUL character");
            }
        }
    }
    return environment_.emplace(key, std::move(value)).first->second;
}

} // namespace Corvik::Native::Beatmap
