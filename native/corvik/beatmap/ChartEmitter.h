// The checks every chart record passes on its way from a chart reader to the registered callbacks.
#pragma once

#include "native/corvik/beatmap/Callbacks.h"
#include "native/corvik/beatmap/ChartTime.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Corvik::Native::Beatmap {

// A chart that breaks a rule. The message starts with the field it concerns; readers put the
// record's location in front.
class ChartError : public Error {
public:
    explicit ChartError(const std::string& message) : Error(CORVIK_E_INVALID_ARGUMENT, message) {}
};

// One note as a reader found it.
struct NoteRecord {
    int32_t line = 0;
    int32_t bpm = 0;
    ChartTime start;
    ChartTime end;
    int32_t type = 0;
    bool fake = false;
    bool alwaysPerfect = false;
};

// One animation segment as a reader found it. Its texts belong to the reader and each is
// followed by a NUL, so that they reach the callback as they are.
struct AnimationRecord {
    int32_t bpm = 0;
    ChartTime from;
    ChartTime to;
    int32_t key = 0;
    std::string_view fv = "";
    std::string_view tv = "";
    int32_t data = 0;
    int32_t i1 = -1;
    int32_t press = 0;
    int32_t ease = 0;
    bool valueExpression = false;
    std::string_view customEaseExpression = "";
    // The reader found the texts to be ASCII without NUL characters, which passes their check.
    bool asciiTexts = false;
};

// The kind of value a chart property takes: a text, a number in double or single precision, a theme.
enum class PropertyKind { Text, Double, Float, Theme };
// One chart property the formats may set.
struct PropertyInfo {
    const char* name;
    PropertyKind kind;
};
// The chart properties, in the order of the chart model's fields.
extern const PropertyInfo kProperties[12];
// The property called key, or null.
const PropertyInfo* FindProperty(std::string_view key);

// Checks the records of one parse against the rules of the format and against the records that
// came before, and hands them to the callbacks. Records arrive in the callback order: the format
// version, properties, tempo segments, the line count, storyboard objects, notes, animations.
class ChartEmitter {
public:
    // The emitter is the innermost parse of its thread until it goes.
    ChartEmitter(const CallbackSet& callbacks, void* context);
    ~ChartEmitter();
    ChartEmitter(const ChartEmitter&) = delete;
    ChartEmitter& operator=(const ChartEmitter&) = delete;

    // The time behind handle when it is one of the two wrappers the innermost parse of this thread
    // hands to its callbacks, else null. Those wrappers are live while their parse runs, so this
    // needs neither the handle registry nor its lock; other handles are left to the registry.
    static const ChartTime* TimeOfOwnWrapper(const void* handle) noexcept;

    // The chart format version, 1 to the latest; handed on as the number property
    // "FormatVersionCode".
    void Version(int64_t version);
    void TextProperty(std::string_view key, const std::string& value);
    void NumberProperty(std::string_view key, double value);
    // A property the chart sets to null.
    void ClearProperty(std::string_view key);
    void Tempo(double start, double bpm, int64_t beatsPerBar);
    // The number of judgement lines; one callback per line.
    void Lines(int64_t count);
    void Storyboard(int64_t type, const std::string& data, int64_t layer);
    void Note(const NoteRecord& note);
    void Animation(const AnimationRecord& animation);

    int32_t TempoCount() const { return static_cast<int32_t>(tempos_.size()); }
    int32_t LineCount() const { return lineCount_; }
    int32_t NoteCount() const { return noteCount_; }
    int32_t StoryboardCount() const { return storyboardCount_; }

private:
    struct TempoSegment {
        float start;
        float bpm;
        // 60 / bpm, the length of one beat.
        float secondsPerBeat;
    };

    void CheckText(const char* field, std::string_view text) const;
    void CheckTempoIndex(const char* field, int64_t index) const {
        if (index < 0 || index >= TempoCount()) {
            NoTempo(field, index);
        }
    }
    [[noreturn]] void NoTempo(const char* field, int64_t index) const;
    // Checks a time of a record whose tempo field is bpm, a tempo index already checked when it is
    // not negative; answers its seconds. A beat time of three cells on the record's own tempo,
    // nearly every time of a chart, is passed here; the rest, and every fault, take the long way.
    float CheckTime(const char* field, const ChartTime& time, int32_t bpm) const {
        if (time.isBeat && time.count == 3 && time.cells[2] > 0 && bpm >= 0) {
            const float seconds = Seconds(time, bpm);
            if (std::isfinite(seconds)) {
                return seconds;
            }
        }
        return CheckAnyTime(field, time, bpm);
    }
    float CheckAnyTime(const char* field, const ChartTime& time, int32_t bpm) const;
    void CheckOrder(const char* fromField, float start, const char* toField, float end) const;
    float Seconds(const ChartTime& time, int32_t bpm) const {
        if (!time.isBeat) {
            return static_cast<float>(time.seconds);
        }
        const TempoSegment& tempo = tempos_[static_cast<size_t>(bpm >= 0 ? bpm : time.cells[3])];
        // Whole beats (numerator 0) are common and need no division; x + 0 / d is x exactly.
        const float beats = time.cells[1] == 0
                                ? static_cast<float>(time.cells[0])
                                : static_cast<float>(time.cells[0]) +
                                      static_cast<float>(time.cells[1]) / static_cast<float>(time.cells[2]);
        return tempo.start + beats * tempo.secondsPerBeat;
    }
    void CheckStatus(int64_t status, const char* what) const {
        if (status < 0) {
            CallbackFailed(status, what);
        }
    }
    [[noreturn]] static void CallbackFailed(int64_t status, const char* what);
    // The storyboard text with its ${key} placeholders replaced by environment values.
    const std::string& Expand(const std::string& data);
    const std::optional<std::string>& Environment(const std::string& key);

    CallbackSet callbacks_;
    void* context_;
    std::vector<TempoSegment> tempos_;
    bool linesSet_ = false;
    int32_t lineCount_ = 0;
    int32_t noteCount_ = 0;
    int32_t storyboardCount_ = 0;
    TimestampWrapper first_;
    TimestampWrapper second_;
    std::string expanded_;
    std::unordered_map<std::string, std::optional<std::string>> environment_;
    // The innermost parse of this thread before this one.
    const ChartEmitter* outer_;
};

} // namespace Corvik::Native::Beatmap
