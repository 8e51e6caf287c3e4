// The chart parser object and the entry points of the chart parser.
#include "native/corvik/api/CorvikBeatmap.h"
#include "native/corvik/api/CorvikCompressing.h"
#include "native/corvik/beatmap/Callbacks.h"
#include "native/corvik/beatmap/ChartReaders.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>

using namespace Corvik::Native;
using namespace Corvik::Native::Beatmap;

namespace {

// The first bytes of a Zstandard frame.
constexpr unsigned char kZstdMagic[] = {0x28, 0xB5, 0x2F, 0xFD};

bool IsZstdFrame(std::string_view bytes) {
    return bytes.size() >= sizeof kZstdMagic && std::memcmp(bytes.data(), kZstdMagic, sizeof kZstdMagic) == 0;
}

// Chart bytes of a parser's or a parse's own (the text reader changes them), with the readers'
// padding after them, zeroed.
struct OwnChart {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;

    // Room for size bytes, to be written, and the padding.
    static OwnChart Sized(size_t size) {
        OwnChart chart{std::make_unique_for_overwrite<char[]>(size + kChartPadding), size};
        std::memset(chart.bytes.get() + size, 0, kChartPadding);
        return chart;
    }
    // A copy of text.
    static OwnChart Of(std::string_view text) {
        OwnChart chart = Sized(text.size());
        if (!text.empty()) {
            std::memcpy(chart.bytes.get(), text.data(), text.size());
        }
        return chart;
    }
    std::string_view View() const { return {bytes.get(), size}; }
};

// One parser: the chart bytes, whether they are compressed, and the context of its callbacks.
class Parser : public Object {
public:
    static constexpr Kind kKind = kParserKind;
    Parser() : Object(kKind) {}

    // New bytes or a new compression mark: what was worked out for the old ones goes, and a
    // count asked for from now on is one of the new bytes, also while a parse of the old runs.
    void Forget() {
        inflated.reset();
        counts.reset();
        parsing.reset();
    }

    OwnChart data = OwnChart::Sized(0);
    bool compressed = false;
    void* context = nullptr;
    // The chart inflated for a count of its records before its parse, which takes it.
    std::optional<OwnChart> inflated;
    // The record counts of data, once asked for.
    std::optional<RecordCounts> counts;
    // The chart text of the running parse, where its records are counted when a callback asks.
    std::optional<std::string_view> parsing;
};

// The chart inside a compressed input: one or more Zstandard frames that state their size.
OwnChart Inflate(std::string_view input) {
    if (!IsZstdFrame(input)) {
        Fail(CORVIK_E_COMPRESSION, "the chart is marked as compressed but is not a Zstandard frame");
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(input.data());
    const int64_t size =
        CorvikCompressingDecompressGetTargetBufferSize(CORVIK_COMPRESSING_ZSTD, bytes, input.size());
    if (size < 0) {
        Fail(size, "compressed chart: " + LastError());
    }
    if (static_cast<uint64_t>(size) > CORVIK_BEATMAP_MAX_DATA_SIZE) {
        Fail(CORVIK_E_LIMIT_EXCEEDED, "the chart inflates to " + std::to_string(size) +
                                          " bytes, above the limit of " +
                                          std::to_string(CORVIK_BEATMAP_MAX_DATA_SIZE));
    }
    // Sized once from the frames; the decompression writes every byte that is read.
    OwnChart output = OwnChart::Sized(static_cast<size_t>(size));
    const int64_t written =
        CorvikCompressingDecompress(CORVIK_COMPRESSING_ZSTD, bytes, input.size(),
                                    reinterpret_cast<uint8_t*>(output.bytes.get()), output.size);
    if (written < 0) {
        Fail(written, "compressed chart: " + LastError());
    }
    output.size = static_cast<size_t>(written);
    return output;
}

int64_t Refuse(int64_t status, const char* message) noexcept {
    try {
        SetLastError(message);
    } catch (...) {
    }
    return status;
}

int64_t NotAWrapper() noexcept {
    return Refuse(CORVIK_E_INVALID_ARGUMENT, "not a timestamp wrapper");
}

// The time behind a wrapper handle, or null for a null handle or one of another kind. The
// wrappers of the running parse, nearly every handle asked about, are known without the registry.
const ChartTime* TimeIn(CorvikHandle wrapper) noexcept {
    if (const ChartTime* own = ChartEmitter::TimeOfOwnWrapper(wrapper)) {
        return own;
    }
    return Object::KindOf(wrapper) == kTimestampKind
               ? &static_cast<TimestampWrapper*>(static_cast<Object*>(wrapper))->time
               : nullptr;
}

// The chart behind its byte-order mark, or an empty view when it holds nothing but white space.
std::string_view Content(std::string_view chart) {
    if (chart.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        chart.remove_prefix(3);
    }
    return chart.find_first_not_of(" \t\r\n") == std::string_view::npos ? std::string_view() : chart;
}

bool IsJson(std::string_view content) {
    const char first = content[content.find_first_not_of(" \t\r\n")];
    return first == '{' || first == '[';
}

// The record counts of a chart's content: known for the text form only.
RecordCounts CountRecords(std::string_view content) {
    return content.empty() || IsJson(content) ? RecordCounts{} : CountChartTextRecords(content);
}

// The record counts of the parser's chart, worked out once for its bytes. Before a parse a
// compressed chart is inflated here and kept for the parse; a chart the parse would refuse
// counts as unknown, and the parse then gives the refusal.
RecordCounts CountsOf(Parser& parser) {
    if (parser.counts) {
        return *parser.counts;
    }
    RecordCounts counts;
    if (parser.parsing) {
        counts = CountRecords(*parser.parsing);
    } else if (!parser.compressed) {
        if (!IsZstdFrame(parser.data.View())) {
            counts = CountRecords(Content(parser.data.View()));
        }
    } else {
        if (!parser.inflated) {
            try {
                parser.inflated = Inflate(parser.data.View());
            } catch (const Error&) {
                return RecordCounts{};
            }
        }
        counts = CountRecords(Content(parser.inflated->View()));
    }
    parser.counts = counts;
    return counts;
}

// Marks the chart text of a parse as the one being read until the parse ends.
class ParsingScope {
public:
    ParsingScope(Parser& parser, std::string_view chart) : parser_(parser) { parser_.parsing = chart; }
    ~ParsingScope() { parser_.parsing.reset(); }
    ParsingScope(const ParsingScope&) = delete;
    ParsingScope& operator=(const ParsingScope&) = delete;

private:
    Parser& parser_;
};

void Parse(Parser& parser) {
    const CallbackSet callbacks = CallbacksForParse();
    // The chart text is read in place, so the parse works on its own copy of it.
    OwnChart own;
    std::string_view chart = parser.data.View();
    if (parser.compressed) {
        own = parser.inflated ? std::move(*parser.inflated) : Inflate(parser.data.View());
        parser.inflated.reset();
        chart = own.View();
    } else if (IsZstdFrame(chart)) {
        Fail(CORVIK_E_INVALID_ARGUMENT, "the chart is a Zstandard frame but is not marked as compressed");
    }
    chart = Content(chart);
    if (chart.empty()) {
        Fail(CORVIK_E_INVALID_ARGUMENT, "the chart is empty");
    }
    ChartEmitter emitter(callbacks, parser.context);
    if (IsJson(chart)) {
        parser.counts = RecordCounts{};
        ReadChartJson(chart, emitter);
        return;
    }
    if (!parser.compressed) {
        own = OwnChart::Of(chart);
        chart = own.View();
    }
    const ParsingScope scope(parser, chart);
    ReadChartText(std::span<char>(own.bytes.get() + (chart.data() - own.bytes.get()), chart.size()), emitter);
}

} // namespace

int64_t CorvikBeatmapBeatmapCreate(CorvikHandle* slot) {
    return Guard([&] {
        Out(slot, "slot");
        Emit(slot, std::make_unique<Parser>());
    });
}

int64_t CorvikBeatmapBeatmapDestroy(CorvikHandle* slot) {
    return Guard([&] { return DestroyInSlot<Parser>(slot); });
}

int64_t CorvikBeatmapBeatmapSetContext(CorvikHandle beatmap, void* context) {
    return Guard([&] { Expect<Parser>(beatmap).context = context; });
}

int64_t CorvikBeatmapBeatmapSetData(CorvikHandle beatmap, const uint8_t* data, uint64_t size) {
    return Guard([&] {
        auto& parser = Expect<Parser>(beatmap);
        if (data == nullptr && size != 0) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "null data with a non-zero size");
        }
        if (size > CORVIK_BEATMAP_MAX_DATA_SIZE) {
            Fail(CORVIK_E_LIMIT_EXCEEDED, "a chart of " + std::to_string(size) +
                                              " bytes is above the limit of " +
                                              std::to_string(CORVIK_BEATMAP_MAX_DATA_SIZE));
        }
        parser.data = OwnChart::Of(
            std::string_view(reinterpret_cast<const char*>(data), size == 0 ? 0 : static_cast<size_t>(size)));
        parser.Forget();
    });
}

int64_t CorvikBeatmapBeatmapSetCompressedInput(CorvikHandle beatmap, int32_t compressed) {
    return Guard([&] {
        auto& parser = Expect<Parser>(beatmap);
        if (compressed != 0 && compressed != 1) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "compressed input is 0 or 1, not " + std::to_string(compressed));
        }
        if (parser.compressed != (compressed == 1)) {
            parser.Forget();
        }
        parser.compressed = compressed == 1;
    });
}

int64_t CorvikBeatmapBeatmapLoadData(CorvikHandle beatmap) {
    return Guard([&] { Parse(Expect<Parser>(beatmap)); });
}

int64_t CorvikBeatmapBeatmapRecordCounts(CorvikHandle beatmap, int64_t* notes, int64_t* animations) {
    return Guard([&] {
        auto& parser = Expect<Parser>(beatmap);
        Out(notes, "notes");
        Out(animations, "animations");
        const RecordCounts counts = CountsOf(parser);
        *notes = counts.notes;
        *animations = counts.animations;
    });
}

int64_t CorvikBeatmapSetOpt(int32_t option, CorvikBeatmapCallback callback) {
    return Guard([&] { RegisterCallback(option, callback); });
}

// The timestamp entry points run two or three times for every time of every record; unlike the
// other entry points they touch the thread's last error only when they fail.

int64_t CorvikBeatmapTimestampWrapperIsTimestamp(CorvikHandle wrapper) {
    const ChartTime* time = TimeIn(wrapper);
    return time == nullptr ? NotAWrapper() : time->isBeat ? 1 : 0;
}

int64_t CorvikBeatmapTimestampWrapperTimestampSize(CorvikHandle wrapper) {
    const ChartTime* time = TimeIn(wrapper);
    if (time == nullptr) {
        return NotAWrapper();
    }
    return time->isBeat ? time->count
                        : Refuse(CORVIK_E_WRONG_STATE, "the time is given in seconds, not as a beat time");
}

int64_t CorvikBeatmapTimestampWrapperUnwrapTimestamp(CorvikHandle wrapper, int32_t* cells, uint64_t count) {
    const ChartTime* time = TimeIn(wrapper);
    if (time == nullptr) {
        return NotAWrapper();
    }
    if (!time->isBeat) {
        return Refuse(CORVIK_E_WRONG_STATE, "the time is given in seconds, not as a beat time");
    }
    const size_t size = std::min<size_t>(static_cast<size_t>(time->count), ChartTime::kMaxCells);
    if (count < size) {
        return Refuse(CORVIK_E_BUFFER_TOO_SMALL, "the cells of a beat time do not fit the buffer");
    }
    if (cells == nullptr) {
        return Refuse(CORVIK_E_INVALID_ARGUMENT, "null out pointer: cells");
    }
    // At most four cells, copied without a call: this runs for nearly every time of a chart.
    switch (size) {
    case 4:
        cells[3] = time->cells[3];
        [[fallthrough]];
    case 3:
        cells[2] = time->cells[2];
        [[fallthrough]];
    case 2:
        cells[1] = time->cells[1];
        [[fallthrough]];
    case 1:
        cells[0] = time->cells[0];
        break;
    default:
        break;
    }
    return static_cast<int64_t>(size);
}

int64_t CorvikBeatmapTimestampWrapperUnwrapAbsoluteTime(CorvikHandle wrapper, double* seconds) {
    const ChartTime* time = TimeIn(wrapper);
    if (time == nullptr) {
        return NotAWrapper();
    }
    if (time->isBeat) {
        return Refuse(CORVIK_E_WRONG_STATE, "the time is a beat time, not seconds");
    }
    if (seconds == nullptr) {
        return Refuse(CORVIK_E_INVALID_ARGUMENT, "null out pointer: seconds");
    }
    *seconds = time->seconds;
    return CORVIK_OK;
}
