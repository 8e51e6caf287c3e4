// The line-based chart text: one record per line, a three-letter tag and comma-separated fields.
#include "native/corvik/beatmap/ChartReaders.h"

#include <charconv>
#include <cstring>
#include <span>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace Corvik::Native::Beatmap {

namespace {

// The records in the order they must appear.
enum class Tag { Ver, Prp, Tmg, Lns, Sbo, Not, Ani };
constexpr const char* kTagNames[] = {"ver", "prp", "tmg", "lns", "sbo", "not", "ani"};
constexpr int kTagCount = 7;

[[noreturn]] void Reject(const char* field, const std::string& message) {
    throw ChartError(std::string(field) + ": " + message);
}

bool IsSpace(char c) {
    return c == ' ';
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

void AppendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') <= 9;
}

// Reads the fields of one record in turn, in one pass over the line; each read takes the comma
// before its field.
class Fields {
public:
    explicit Fields(std::string_view line) : at_(line.data() + 3), end_(line.data() + line.size()) {}

    // Refuses the field that began at start: "<name>: "<its text>" is not <what>".
    [[noreturn]] [[gnu::cold]] void Refuse(const char* name, const char* start, const char* what) const {
        Reject(name, "\"" + std::string(Until(start)) + "\" is not " + what);
    }

    int64_t Int(const char* name) {
        const char* const start = Comma(name);
        const char* at = start;
        int64_t value = 0;
        bool outOfRange = false;
        if (!ScanInt(at, value, outOfRange)) {
            Refuse(name, start, "an integer");
        }
        at = FieldEnd(at, name, start, "an integer");
        if (outOfRange) {
            OutOfRange(name, start);
        }
        at_ = at;
        return value;
    }

    double Number(const char* name) {
        const char* const start = Comma(name);
        const char* at = start;
        double value = 0;
        if (!ScanDouble(at, value)) {
            Refuse(name, start, "a number");
        }
        at_ = FieldEnd(at, name, start, "a number");
        return value;
    }

    // A beat time (cells joined by tab characters) or seconds.
    void Time(const char* name, ChartTime& time) {
        const char* const start = Comma(name);
        const char* at = start;
        int64_t cell = 0;
        bool outOfRange = false;
        // An integer followed by a tab starts a beat time; anything else is seconds.
        if (ScanInt(at, cell, outOfRange)) {
            at = SkipSpaces(at);
            if (at < end_ && *at == '\t') {
                if (outOfRange) {
                    OutOfRange(name, start);
                }
                time.isBeat = true;
                time.seconds = 0;
                time.count = 0;
                while (true) {
                    if (time.count < ChartTime::kMaxCells) {
                        time.cells[static_cast<size_t>(time.count)] = static_cast<int32_t>(cell);
                    }
                    ++time.count;
                    if (at >= end_ || *at != '\t') {
                        break;
                    }
                    at = SkipSpaces(at + 1);
                    const char* const cellStart = at;
                    if (!ScanInt(at, cell, outOfRange)) {
                        Refuse(name, cellStart, "an integer cell of a beat time");
                    }
                    if (outOfRange) {
                        OutOfRange(name, cellStart);
                    }
                    at = SkipSpaces(at);
                }
                at_ = FieldEnd(at, name, start, "a beat time");
                return;
            }
        }
        at = start;
        time = ChartTime::Seconds(0);
        if (!ScanDouble(at, time.seconds)) {
            Refuse(name, start, "seconds or a beat time");
        }
        at_ = FieldEnd(at, name, start, "seconds");
    }

    bool Bool(const char* name) {
        const char* const start = Comma(name);
        const char* at = start;
        bool value = false;
        if (at < end_ && (*at == 'T' || *at == 'F')) {
            value = *at++ == 'T';
        } else {
            Refuse(name, start, "T or F");
        }
        at_ = FieldEnd(at, name, start, "T or F");
        return value;
    }

    // A JSON string literal into out; false (and out empty) for null.
    bool Text(const char* name, std::string& out) {
        const char* at = Comma(name);
        out.clear();
        if (at < end_ && *at == '"') {
            at = SkipSpaces(Decode(at, name, out));
            if (at < end_ && *at != ',') {
                Reject(name, "unexpected characters after the closing quotation mark");
            }
            at_ = at;
            return true;
        }
        const char* const start = at;
        if (IsNull(at)) {
            at = SkipSpaces(at + 4);
            if (at >= end_ || *at == ',') {
                at_ = at;
                return false;
            }
        }
        Reject(name,
               "expected a text in quotation marks or null, found \"" + std::string(Until(start)) + "\"");
    }

    // True when the next field is a text (or null) rather than a number.
    bool NextIsText() const {
        if (at_ >= end_) {
            return false;
        }
        const char* const at = SkipSpaces(at_ + 1);
        return at < end_ && (*at == '"' || IsNull(at));
    }

    void End() const {
        if (SkipSpaces(at_) < end_) {
            throw ChartError("the record has more fields than it takes");
        }
    }

private:
    // Decimal digits with an optional minus sign; at moves past them. False (at unchanged) when
    // there are none; outOfRange tells a value beyond 32 bits.
    bool ScanInt(const char*& at, int64_t& value, bool& outOfRange) const {
        const char* p = at;
        const bool negative = p < end_ && *p == '-';
        p += negative ? 1 : 0;
        const char* const digits = p;
        int64_t magnitude = 0;
        while (p < end_ && IsDigit(*p)) {
            // Past 2^40 the value is out of range whatever follows; it stops growing there.
            if (magnitude <= int64_t{1} << 40) {
                magnitude = magnitude * 10 + (*p - '0');
            }
            ++p;
        }
        if (p == digits) {
            return false;
        }
        value = negative ? -magnitude : magnitude;
        outOfRange = value < INT32_MIN || value > INT32_MAX;
        at = p;
        return true;
    }

    [[noreturn]] [[gnu::cold]] void OutOfRange(const char* name, const char* start) const {
        Reject(name, std::string(Until(start)) + " is out of the 32-bit range");
    }

    bool ScanDouble(const char*& at, double& value) const {
        const auto result = std::from_chars(at, end_, value);
        if (result.ec != std::errc() || result.ptr == at) {
            return false;
        }
        at = result.ptr;
        return true;
    }

    const char* SkipSpaces(const char* at) const {
        while (at < end_ && IsSpace(*at)) {
            ++at;
        }
        return at;
    }

    bool IsNull(const char* at) const { return end_ - at >= 4 && std::memcmp(at, "null", 4) == 0; }

    // After a value: spaces, then the next comma or the end of the line.
    const char* FieldEnd(const char* at, const char* name, const char* start, const char* what) const {
        at = SkipSpaces(at);
        if (at < end_ && *at != ',') {
            Refuse(name, start, what);
        }
        return at;
    }

    // The text from start to the next comma, for messages.
    std::string_view Until(const char* start) const {
        const std::string_view rest(start, static_cast<size_t>(end_ - start));
        return TrimSpaces(rest.substr(0, rest.find(',')));
    }

    // The start of the next field, past its comma and spaces.
    const char* Comma(const char* name) const {
        if (at_ >= end_) {
            Reject(name, "the field is missing");
        }
        // Only a comma or the end of the line can follow a field, so a comma is here.
        return SkipSpaces(at_ + 1);
    }

    // The literal whose opening quotation mark is at, decoded into out; answers the place after
    // its closing quotation mark.
    const char* Decode(const char* at, const char* name, std::string& out) const {
        ++at;
        const char* run = at;
        while (true) {
            while (at < end_ && *at != '"' && *at != '\\' && static_cast<unsigned char>(*at) >= 0x20) {
                ++at;
            }
            if (at >= end_) {
                Reject(name, "the text has no closing quotation mark");
            }
            if (*at == '"') {
                out.append(run, static_cast<size_t>(at - run));
                return at + 1;
            }
            if (*at != '\\') {
                Reject(name, "a control character inside a text must be written as an escape");
            }
            out.append(run, static_cast<size_t>(at - run));
            ++at;
            if (at >= end_) {
                Reject(name, "the text ends inside an escape");
            }
            switch (*at) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                uint32_t codePoint = Hex4(at, name);
                if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
                    if (end_ - at < 3 || at[1] != '\\' || at[2] != 'u') {
                        Reject(name, "an escaped high surrogate without its low surrogate");
                    }
                    at += 2;
                    const uint32_t low = Hex4(at, name);
                    if (low < 0xDC00 || low > 0xDFFF) {
                        Reject(name, "an escaped high surrogate without its low surrogate");
                    }
                    codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
                } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
                    Reject(name, "an escaped low surrogate without its high surrogate");
                }
                AppendUtf8(out, codePoint);
                break;
            }
            default:
                Reject(name, std::string("unknown escape \\") + *at);
            }
            ++at;
            run = at;
        }
    }

    // The four hexadecimal digits after the "u" at at; leaves at on the last one.
    uint32_t Hex4(const char*& at, const char* name) const {
        if (end_ - at < 5) {
            Reject(name, "\\u needs four hexadecimal digits");
        }
        uint32_t value = 0;
        for (int k = 1; k <= 4; ++k) {
            const int digit = HexDigit(at[k]);
            if (digit < 0) {
                Reject(name, "\\u needs four hexadecimal digits");
            }
            value = value * 16 + static_cast<uint32_t>(digit);
        }
        at += 4;
        return value;
    }

    // The place after the last field read, and the end of the line.
    const char* at_;
    const char* end_;
};

// The place of the first byte from at on that ends a plain text run: a quotation mark, a backslash,
// a control character or a byte above 0x7F. The chart text must hold one (its line feeds do)
// before its end, and 15 readable bytes after it.
[[gnu::always_inline]] inline const char* PlainRunEnd(const char* at) {
#if defined(__SSE2__) && defined(__x86_64__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(' ');
    while (true) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // Signed, the bytes above 0x7F are below the space as the control characters are.
        const __m128i stops =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                         _mm_cmplt_epi8(bytes, space));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
        if (mask != 0) {
            return at + __builtin_ctz(mask);
        }
        at += 16;
    }
#else
    while (*at != '"' && *at != '\\' && static_cast<unsigned char>(*at) - 0x20u < 0x60u) {
        ++at;
    }
    return at;
#endif
}

// Reads the fields of a record written in the usual shape: a comma before each field and nothing
// around it, integers of up to seven digits, beat times, texts of ASCII characters without
// escapes, and a line feed (or carriage return and line feed) after the last field. Each read
// answers false as soon as the line leaves that shape; Fields then reads the line again from its
// start, so every fault and every unusual field is its own. The chart text must hold a line feed
// at or after the end of the record, and kChartPadding readable bytes after its end: the line
// feed ends every scan, and no read reaches further than the padding past it.
class PlainFields {
public:
    // The record whose tag starts at record.
    explicit PlainFields(const char* record) : at_(record + 3) {}

    [[gnu::always_inline]] bool Int(int32_t& value) { return Comma() && Digits(value); }

    // A beat time of three or four cells.
    [[gnu::always_inline]] bool Time(ChartTime& time) {
        if (!Comma() || !Digits(time.cells[0]) || !Tab() || !Digits(time.cells[1]) || !Tab() ||
            !Digits(time.cells[2])) {
            return false;
        }
        time.count = 3;
        if (*at_ == '\t') {
            ++at_;
            if (!Digits(time.cells[3]) || *at_ == '\t') {
                return false;
            }
            time.count = 4;
        }
        time.isBeat = true;
        time.seconds = 0;
        return true;
    }

    [[gnu::always_inline]] bool Bool(bool& value) {
        if (at_[0] != ',' || (at_[1] != 'T' && at_[1] != 'F')) {
            return false;
        }
        value = at_[1] == 'T';
        at_ += 2;
        return true;
    }

    // A text as it lies in the line, without its quotation marks.
    [[gnu::always_inline]] bool Text(std::string_view& out) {
        if (at_[0] != ',' || at_[1] != '"') {
            return false;
        }
        const char* const first = at_ + 2;
        const char* const last = PlainRunEnd(first);
        if (*last != '"') {
            return false;
        }
        out = std::string_view(first, static_cast<size_t>(last - first));
        at_ = last + 1;
        return true;
    }

    // The end of the line (its line feed, or the carriage return before it) when the record ends
    // here, else null.
    const char* End() const { return at_[0] == '\n' || (at_[0] == '\r' && at_[1] == '\n') ? at_ : nullptr; }

private:
    [[gnu::always_inline]] bool Comma() {
        if (*at_ != ',') {
            return false;
        }
        ++at_;
        return true;
    }

    [[gnu::always_inline]] bool Tab() {
        if (*at_ != '\t') {
            return false;
        }
        ++at_;
        return true;
    }

    // One to seven digits with an optional minus sign.
    [[gnu::always_inline]] bool Digits(int32_t& value) {
        const char* at = at_;
        const bool negative = *at == '-';
        at += negative ? 1 : 0;
        uint32_t digit = static_cast<unsigned char>(*at) - '0';
        if (digit > 9) {
            return false;
        }
        uint32_t magnitude = digit;
        const char* const eighth = at + 7;
        while ((digit = static_cast<unsigned char>(*++at) - '0') <= 9) {
            if (at == eighth) {
                return false;
            }
            magnitude = magnitude * 10 + digit;
        }
        value = negative ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
        at_ = at;
        return true;
    }

    const char* at_;
};

// The end of the line of a note record in the usual shape, read into note; else null.
const char* ReadPlainNote(const char* record, NoteRecord& note) {
    PlainFields fields(record);
    return fields.Int(note.line) && fields.Int(note.bpm) && fields.Time(note.start) &&
                   fields.Time(note.end) && fields.Int(note.type) && fields.Bool(note.fake) &&
                   fields.Bool(note.alwaysPerfect)
               ? fields.End()
               : nullptr;
}

// The end of the line of an animation record in the usual shape, read into animation; else null.
// The texts are left where they lie in the chart.
const char* ReadPlainAnimation(const char* record, AnimationRecord& animation) {
    PlainFields fields(record);
    animation.asciiTexts = true;
    return fields.Int(animation.bpm) && fields.Time(animation.from) && fields.Time(animation.to) &&
                   fields.Int(animation.key) && fields.Text(animation.fv) && fields.Text(animation.tv) &&
                   fields.Int(animation.data) && fields.Int(animation.i1) && fields.Int(animation.press) &&
                   fields.Int(animation.ease) && fields.Bool(animation.valueExpression) &&
                   fields.Text(animation.customEaseExpression)
               ? fields.End()
               : nullptr;
}

// The tag of a note or animation record that starts at record, else -1.
int PlainTag(const char* record) {
    if (record[3] != ',') {
        return -1;
    }
    if (record[0] == 'n' && record[1] == 'o' && record[2] == 't') {
        return static_cast<int>(Tag::Not);
    }
    return record[0] == 'a' && record[1] == 'n' && record[2] == 'i' ? static_cast<int>(Tag::Ani) : -1;
}

int FindTag(std::string_view line) {
    if (line.size() < 3 || (line.size() > 3 && line[3] != ',')) {
        return -1;
    }
    int tag = -1;
    switch (line[0]) {
    case 'v':
        tag = static_cast<int>(Tag::Ver);
        break;
    case 'p':
        tag = static_cast<int>(Tag::Prp);
        break;
    case 't':
        tag = static_cast<int>(Tag::Tmg);
        break;
    case 'l':
        tag = static_cast<int>(Tag::Lns);
        break;
    case 's':
        tag = static_cast<int>(Tag::Sbo);
        break;
    case 'n':
        tag = static_cast<int>(Tag::Not);
        break;
    case 'a':
        tag = static_cast<int>(Tag::Ani);
        break;
    default:
        return -1;
    }
    const char* name = kTagNames[tag];
    return line[1] == name[1] && line[2] == name[2] ? tag : -1;
}

std::string OrderText() {
    std::string text;
    for (int tag = 0; tag < kTagCount; ++tag) {
        text += tag == 0 ? "" : ", ";
        text += kTagNames[tag];
    }
    return text;
}

// Adds the line that starts at line to counts by its first character after its spaces.
void CountLine(const char* line, const char* end, RecordCounts& counts) {
    while (line < end && *line == ' ') {
        ++line;
    }
    if (line < end) {
        counts.notes += *line == 'n' ? 1 : 0;
        counts.animations += *line == 'a' ? 1 : 0;
    }
}

} // namespace

RecordCounts CountChartTextRecords(std::string_view chart) {
    RecordCounts counts{0, 0};
    if (chart.empty()) {
        return counts;
    }
    const char* const begin = chart.data();
    const char* const end = begin + chart.size();
    CountLine(begin, end, counts);
    const char* at = begin;
#if defined(__SSE2__) && defined(__x86_64__)
    // Sixteen line feeds at a time, each with the byte after it, tallied per byte lane and summed
    // before a lane can overflow; a line that starts with a space is rare and looked at on its own.
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i noteTag = _mm_set1_epi8('n');
    const __m128i animationTag = _mm_set1_epi8('a');
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i zero = _mm_setzero_si128();
    const auto sum = [&zero](__m128i lanes) {
        const __m128i halves = _mm_sad_epu8(lanes, zero);
        return static_cast<int64_t>(_mm_cvtsi128_si64(halves)) +
               static_cast<int64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
    };
    while (end - at >= 17) {
        __m128i notes = zero;
        __m128i animations = zero;
        for (int round = 0; round < 255 && end - at >= 17; ++round, at += 16) {
            const __m128i feeds = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), feed);
            const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
            notes = _mm_sub_epi8(notes, _mm_and_si128(feeds, _mm_cmpeq_epi8(after, noteTag)));
            animations = _mm_sub_epi8(animations, _mm_and_si128(feeds, _mm_cmpeq_epi8(after, animationTag)));
            auto spaced =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(feeds, _mm_cmpeq_epi8(after, space))));
            while (spaced != 0) {
                CountLine(at + __builtin_ctz(spaced) + 1, end, counts);
                spaced &= spaced - 1;
            }
        }
        counts.notes += sum(notes);
        counts.animations += sum(animations);
    }
#endif
    while (true) {
        const auto* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
        if (newline == nullptr) {
            break;
        }
        CountLine(newline + 1, end, counts);
        at = newline + 1;
    }
    return counts;
}

void ReadChartText(std::span<char> chart, ChartEmitter& emitter) {
    const std::string_view text(chart.data(), chart.size());
    int rank = -1;
    bool sawLines = false;
    size_t lineNumber = 0;
    NoteRecord note;
    AnimationRecord animation;
    std::string key;
    std::string value;
    std::string fv;
    std::string tv;
    std::string customEaseExpression;
    // Hands on a note or animation segment read in the usual shape, its faults named by its line.
    const auto handPlain = [&](int tag) {
        try {
            if (tag == static_cast<int>(Tag::Not)) {
                emitter.Note(note);
                return;
            }
            // The texts end with a NUL written over their closing quotation marks.
            const auto endText = [&](const std::string_view& read) {
                chart[static_cast<size_t>(read.data() - text.data()) + read.size()] = '\0';
            };
            endText(animation.fv);
            endText(animation.tv);
            endText(animation.customEaseExpression);
            emitter.Animation(animation);
        } catch (const ChartError& e) {
            throw ChartError("line " + std::to_string(lineNumber) + " (" + kTagNames[tag] + "): " + e.what());
        }
    };
    const char* next = text.data();
    const char* const textEnd = text.data() + text.size();
    // Records in the usual shape that start before the last line feed are read before the end of
    // their line is looked for: reading them finds it.
    const auto* lastFeed = static_cast<const char*>(::memrchr(text.data(), '\n', text.size()));
    const char* const plainEnd = lastFeed == nullptr ? text.data() : lastFeed;
    while (next < textEnd) {
        ++lineNumber;
        if (plainEnd - next >= 3 && rank >= static_cast<int>(Tag::Lns)) {
            const int tag = PlainTag(next);
            const char* end = nullptr;
            if (tag >= rank) {
                end = tag == static_cast<int>(Tag::Not) ? ReadPlainNote(next, note)
                                                        : ReadPlainAnimation(next, animation);
            }
            if (end != nullptr) {
                rank = tag;
                handPlain(tag);
                next = end + (*end == '\r' ? 2 : 1);
                continue;
            }
        }
        const auto* newline =
            static_cast<const char*>(std::memchr(next, '\n', static_cast<size_t>(textEnd - next)));
        const char* first = next;
        const char* end = newline == nullptr ? textEnd : newline;
        next = newline == nullptr ? textEnd : newline + 1;
        if (end > first && end[-1] == '\r') {
            --end;
        }
        while (first < end && *first == ' ') {
            ++first;
        }
        if (first == end || *first == '#') {
            continue;
        }
        const std::string_view line(first, static_cast<size_t>(end - first));
        const int tag = FindTag(line);
        try {
            if (tag < 0) {
                throw ChartError("unknown record \"" + std::string(line.substr(0, line.find(','))) +
                                 "\" (records are " + OrderText() + ")");
            }
            if (rank < 0 && tag != static_cast<int>(Tag::Ver)) {
                throw ChartError("the chart text must start with a \"ver\" record");
            }
            if (tag < rank ||
                (tag == rank && (tag == static_cast<int>(Tag::Ver) || tag == static_cast<int>(Tag::Lns)))) {
                throw ChartError(std::string("a \"") + kTagNames[tag] + "\" record after \"" +
                                 kTagNames[rank] + "\" records (records go in the order " + OrderText() +
                                 ", \"ver\" and \"lns\" once)");
            }
            if (tag > static_cast<int>(Tag::Lns) && !sawLines) {
                throw ChartError(std::string("a \"") + kTagNames[tag] +
                                 "\" record before the \"lns\" record that gives the line count");
            }
            rank = tag;
            Fields fields(line);
            switch (static_cast<Tag>(tag)) {
            case Tag::Ver: {
                const int64_t version = fields.Int("FormatVersionCode");
                fields.End();
                emitter.Version(version);
                break;
            }
            case Tag::Prp: {
                if (!fields.Text("key", key)) {
                    throw ChartError("key: a property needs a name");
                }
                if (fields.NextIsText()) {
                    const bool present = fields.Text(key.c_str(), value);
                    fields.End();
                    if (present) {
                        emitter.TextProperty(key, value);
                    } else {
                        emitter.ClearProperty(key);
                    }
                } else {
                    const double number = fields.Number(key.c_str());
                    fields.End();
                    emitter.NumberProperty(key, number);
                }
                break;
            }
            case Tag::Tmg: {
                const double start = fields.Number("Start");
                const double bpm = fields.Number("BPM");
                const int64_t beatsPerBar = fields.Int("BeatsPerBar");
                fields.End();
                emitter.Tempo(start, bpm, beatsPerBar);
                break;
            }
            case Tag::Lns: {
                const int64_t count = fields.Int("LineCount");
                fields.End();
                sawLines = true;
                emitter.Lines(count);
                break;
            }
            case Tag::Sbo: {
                const int64_t type = fields.Int("Type");
                fields.Text("Data", value);
                const int64_t layer = fields.Int("Layer");
                fields.End();
                emitter.Storyboard(type, value, layer);
                break;
            }
            case Tag::Not: {
                note.line = static_cast<int32_t>(fields.Int("Line"));
                note.bpm = static_cast<int32_t>(fields.Int("BPM"));
                fields.Time("From", note.start);
                fields.Time("To", note.end);
                note.type = static_cast<int32_t>(fields.Int("Type"));
                note.fake = fields.Bool("Fake");
                note.alwaysPerfect = fields.Bool("AP");
                fields.End();
                emitter.Note(note);
                break;
            }
            case Tag::Ani: {
                animation.asciiTexts = false;
                animation.bpm = static_cast<int32_t>(fields.Int("BPM"));
                fields.Time("FromBeat", animation.from);
                fields.Time("ToBeat", animation.to);
                animation.key = static_cast<int32_t>(fields.Int("Key"));
                fields.Text("FV", fv);
                animation.fv = fv;
                fields.Text("TV", tv);
                animation.tv = tv;
                animation.data = static_cast<int32_t>(fields.Int("Data"));
                animation.i1 = static_cast<int32_t>(fields.Int("I1"));
                animation.press = static_cast<int32_t>(fields.Int("Press"));
                animation.ease = static_cast<int32_t>(fields.Int("Ease"));
                animation.valueExpression = fields.Bool("ValueExpression");
                fields.Text("CustomEaseExpression", customEaseExpression);
                animation.customEaseExpression = customEaseExpression;
                fields.End();
                emitter.Animation(animation);
                break;
            }
            }
        } catch (const ChartError& e) {
            const std::string where = tag < 0 ? "" : std::string(" (") + kTagNames[tag] + ")";
            throw ChartError("line " + std::to_string(lineNumber) + where + ": " + e.what());
        }
    }
    if (rank < 0) {
        throw ChartError("the chart text has no records");
    }
    if (!sawLines) {
        throw ChartError("the chart text has no \"lns\" record giving its line count");
    }
}

} // namespace Corvik::Native::Beatmap
