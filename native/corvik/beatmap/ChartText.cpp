// The line-based chart text: one record per line, a three-letter tag and comma-separated fields.
#include "native/corvik/beatmap/ChartReaders.h"

#include <charconv>
#include <cstring>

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

// Reads the fields of one record in turn, in one pass over the line; each read takes the comma
// before its field.
class Fields {
public:
    explicit Fields(std::string_view line) : line_(line), pos_(3) {}

    // Refuses the field that began at start: "<name>: "<its text>" is not <what>".
    [[noreturn]] [[gnu::cold]] void Refuse(const char* name, size_t start, const char* what) const {
        Reject(name, "\"" + std::string(Until(start)) + "\" is not " + what);
    }

    int64_t Int(const char* name) {
        Comma(name);
        const size_t start = pos_;
        int64_t value = 0;
        if (!ScanInt(value)) {
            Refuse(name, start, "an integer");
        }
        FieldEnd(name, start, "an integer");
        CheckRange(name, start);
        return value;
    }

    double Number(const char* name) {
        Comma(name);
        const size_t start = pos_;
        double value = 0;
        if (!ScanDouble(value)) {
            Refuse(name, start, "a number");
        }
        FieldEnd(name, start, "a number");
        return value;
    }

    // A beat time (cells joined by tab characters) or seconds.
    void Time(const char* name, ChartTime& time) {
        Comma(name);
        const size_t start = pos_;
        int64_t cell = 0;
        // An integer followed by a tab starts a beat time; anything else is seconds.
        if (ScanInt(cell) && SkipSpaces() && pos_ < line_.size() && line_[pos_] == '\t') {
            CheckRange(name, start);
            time.isBeat = true;
            time.seconds = 0;
            time.count = 0;
            while (true) {
                if (time.count < ChartTime::kMaxCells) {
                    time.cells[static_cast<size_t>(time.count)] = static_cast<int32_t>(cell);
                }
                ++time.count;
                if (pos_ >= line_.size() || line_[pos_] != '\t') {
                    break;
                }
                ++pos_;
                SkipSpaces();
                const size_t cellStart = pos_;
                if (!ScanInt(cell)) {
                    Refuse(name, cellStart, "an integer cell of a beat time");
                }
                CheckRange(name, cellStart);
                SkipSpaces();
            }
            FieldEnd(name, start, "a beat time");
            return;
        }
        pos_ = start;
        time = ChartTime::Seconds(0);
        if (!ScanDouble(time.seconds)) {
            Refuse(name, start, "seconds or a beat time");
        }
        FieldEnd(name, start, "seconds");
    }

    bool Bool(const char* name) {
        Comma(name);
        const size_t start = pos_;
        bool value = false;
        if (pos_ < line_.size() && (line_[pos_] == 'T' || line_[pos_] == 'F')) {
            value = line_[pos_++] == 'T';
        } else {
            Refuse(name, start, "T or F");
        }
        FieldEnd(name, start, "T or F");
        return value;
    }

    // A JSON string literal into out; false (and out empty) for null.
    bool Text(const char* name, std::string& out) {
        Comma(name);
        out.clear();
        if (pos_ < line_.size() && line_[pos_] == '"') {
            Decode(name, out);
            SkipSpaces();
            if (pos_ < line_.size() && line_[pos_] != ',') {
                Reject(name, "unexpected characters after the closing quotation mark");
            }
            return true;
        }
        const size_t start = pos_;
        if (line_.compare(pos_, 4, "null") == 0) {
            pos_ += 4;
            SkipSpaces();
            if (pos_ >= line_.size() || line_[pos_] == ',') {
                return false;
            }
        }
        Reject(name,
               "expected a text in quotation marks or null, found \"" + std::string(Until(start)) + "\"");
    }

    // True when the next field is a text (or null) rather than a number.
    bool NextIsText() const {
        size_t at = pos_ + 1;
        while (at < line_.size() && IsSpace(line_[at])) {
            ++at;
        }
        return at < line_.size() && (line_[at] == '"' || line_.compare(at, 4, "null") == 0);
    }

    void End() {
        SkipSpaces();
        if (pos_ < line_.size()) {
            throw ChartError("the record has more fields than it takes");
        }
    }

private:
    // Decimal digits with an optional minus sign; pos_ moves past them. False when there are
    // none; outOfRange_ tells a value beyond 32 bits.
    bool ScanInt(int64_t& value) {
        size_t at = pos_;
        const bool negative = at < line_.size() && line_[at] == '-';
        at += negative ? 1 : 0;
        const size_t digits = at;
        int64_t magnitude = 0;
        while (at < line_.size() && line_[at] >= '0' && line_[at] <= '9') {
            if (magnitude <= int64_t{1} << 40) {
                magnitude = magnitude * 10 + (line_[at] - '0');
            }
            ++at;
        }
        if (at == digits) {
            return false;
        }
        value = negative ? -magnitude : magnitude;
        outOfRange_ = value < INT32_MIN || value > INT32_MAX;
        pos_ = at;
        return true;
    }

    void CheckRange(const char* name, size_t start) const {
        if (outOfRange_) {
            OutOfRange(name, start);
        }
    }

    [[noreturn]] [[gnu::cold]] void OutOfRange(const char* name, size_t start) const {
        Reject(name, std::string(Until(start)) + " is out of the 32-bit range");
    }

    bool ScanDouble(double& value) {
        const char* first = line_.data() + pos_;
        const auto result = std::from_chars(first, line_.data() + line_.size(), value);
        if (result.ec != std::errc() || result.ptr == first) {
            return false;
        }
        pos_ = static_cast<size_t>(result.ptr - line_.data());
        return true;
    }

    bool SkipSpaces() {
        while (pos_ < line_.size() && IsSpace(line_[pos_])) {
            ++pos_;
        }
        return true;
    }

    // After a value: spaces, then the next comma or the end of the line.
    void FieldEnd(const char* name, size_t start, const char* what) {
        SkipSpaces();
        if (pos_ < line_.size() && line_[pos_] != ',') {
            Refuse(name, start, what);
        }
    }

    // The text from start to the next comma, for messages.
    std::string_view Until(size_t start) const {
        const size_t comma = line_.find(',', start);
        return TrimSpaces(line_.substr(start, comma == std::string_view::npos ? line_.npos : comma - start));
    }

    void Comma(const char* name) {
        if (pos_ >= line_.size()) {
            Reject(name, "the field is missing");
        }
        // Only a comma or the end of the line can follow a field, so a comma is here.
        ++pos_;
        SkipSpaces();
    }

    void Decode(const char* name, std::string& out) {
        ++pos_;
        size_t run = pos_;
        while (true) {
            if (pos_ >= line_.size()) {
                Reject(name, "the text has no closing quotation mark");
            }
            const char c = line_[pos_];
            if (c == '"') {
                out.append(line_.data() + run, pos_ - run);
                ++pos_;
                return;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                Reject(name, "a control character inside a text must be written as an escape");
            }
            if (c != '\\') {
                ++pos_;
                continue;
            }
            out.append(line_.data() + run, pos_ - run);
            ++pos_;
            if (pos_ >= line_.size()) {
                Reject(name, "the text ends inside an escape");
            }
            switch (line_[pos_]) {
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
                uint32_t codePoint = Hex4(name);
                if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
                    if (line_.compare(pos_ + 1, 2, "\\u") != 0) {
                        Reject(name, "an escaped high surrogate without its low surrogate");
                    }
                    pos_ += 2;
                    const uint32_t low = Hex4(name);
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
                Reject(name, std::string("unknown escape \\") + line_[pos_]);
            }
            ++pos_;
            run = pos_;
        }
    }

    // The four hexadecimal digits after "\u"; leaves pos_ on the last one.
    uint32_t Hex4(const char* name) {
        if (line_.size() - pos_ < 5) {
            Reject(name, "\\u needs four hexadecimal digits");
        }
        uint32_t value = 0;
        for (size_t k = 1; k <= 4; ++k) {
            const int digit = HexDigit(line_[pos_ + k]);
            if (digit < 0) {
                Reject(name, "\\u needs four hexadecimal digits");
            }
            value = value * 16 + static_cast<uint32_t>(digit);
        }
        pos_ += 4;
        return value;
    }

    std::string_view line_;
    size_t pos_;
    bool outOfRange_ = false;
};

int FindTag(std::string_view line) {
    if (line.size() < 3 || (line.size() > 3 && line[3] != ',')) {
        return -1;
    }
    for (int tag = 0; tag < kTagCount; ++tag) {
        const char* name = kTagNames[tag];
        if (line[0] == name[0] && line[1] == name[1] && line[2] == name[2]) {
            return tag;
        }
    }
    return -1;
}

std::string OrderText() {
    std::string text;
    for (int tag = 0; tag < kTagCount; ++tag) {
        text += tag == 0 ? "" : ", ";
        text += kTagNames[tag];
    }
    return text;
}

} // namespace

void ReadChartText(std::string_view text, ChartEmitter& emitter) {
    int rank = -1;
    bool sawLines = false;
    size_t lineNumber = 0;
    NoteRecord note;
    AnimationRecord animation;
    std::string key;
    std::string value;
    size_t pos = 0;
    while (pos < text.size()) {
        const void* newline = std::memchr(text.data() + pos, '\n', text.size() - pos);
        const size_t end = newline == nullptr ? text.size() : static_cast<const char*>(newline) - text.data();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string_view::npos || line[first] == '#') {
            continue;
        }
        line.remove_prefix(first);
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
                animation.bpm = static_cast<int32_t>(fields.Int("BPM"));
                fields.Time("FromBeat", animation.from);
                fields.Time("ToBeat", animation.to);
                animation.key = static_cast<int32_t>(fields.Int("Key"));
                fields.Text("FV", animation.fv);
                fields.Text("TV", animation.tv);
                animation.data = static_cast<int32_t>(fields.Int("Data"));
                animation.i1 = static_cast<int32_t>(fields.Int("I1"));
                animation.press = static_cast<int32_t>(fields.Int("Press"));
                animation.ease = static_cast<int32_t>(fields.Int("Ease"));
                animation.valueExpression = fields.Bool("ValueExpression");
                fields.Text("CustomEaseExpression", animation.customEaseExpression);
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
