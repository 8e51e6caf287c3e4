// Recording callbacks for the chart parser tests.
#include "tests/native/corvik-beatmap/ParserRecorder.h"

#include <charconv>

namespace CorvikBeatmapTest {

namespace {

// std::to_chars writes the shortest digits that read back as the same value, without regard to
// locale and without a closing zero, so the string ends at result.ptr. The overload follows T: a
// float 0.1 gives "0.1", not the longer digits it would show once widened to double.
template <typename T> std::string Num(T value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Null and empty stay apart in a recorded line: a null pointer gives <null>, an empty text gives
// ''.
std::string Text(const char* text) {
    return text == nullptr ? "<null>" : "'" + std::string(text) + "'";
}

// Asks the wrapper for its form first, then unwraps with the matching entry point. A failure is
// noted in wrapperErrors and a placeholder takes the time's place, so the callback still records
// its line.
std::string Time(Recorder& recorder, CorvikHandle wrapper) {
    const int64_t isBeat = CorvikBeatmapTimestampWrapperIsTimestamp(wrapper);
    if (isBeat == 1) {
        const int64_t size = CorvikBeatmapTimestampWrapperTimestampSize(wrapper);
        int32_t cells[8] = {};
        const int64_t copied = CorvikBeatmapTimestampWrapperUnwrapTimestamp(wrapper, cells, 8);
        // By the second comparison size is not negative, so a negative status from the unwrap
        // counts as a mismatch too.
        if (size < 0 || copied != size) {
            recorder.wrapperErrors.push_back(LastError());
            return "[?]";
        }
        std::string text = "[";
        for (int64_t i = 0; i < size; ++i) {
            text += (i == 0 ? "" : " ") + std::to_string(cells[i]);
        }
        return text + "]";
    }
    double seconds = 0;
    // An answer other than 0 or 1 skips the unwrap, so LastError() still tells of the failed form
    // query.
    if (isBeat != 0 || CorvikBeatmapTimestampWrapperUnwrapAbsoluteTime(wrapper, &seconds) < 0) {
        recorder.wrapperErrors.push_back(LastError());
        return "?";
    }
    return Num(seconds);
}

// Records line and answers the index of the call, or the failure status at the chosen call.
int64_t Record(void* ctx, std::string line) {
    auto& recorder = *static_cast<Recorder*>(ctx);
    // Taken before the push, so the index is the line's own position in calls and failAt counts
    // from 0.
    const size_t index = recorder.calls.size();
    recorder.calls.push_back(std::move(line));
    // An empty failAt equals no index. The failing call has been recorded by now and counts in
    // calls.size().
    return recorder.failAt == index ? recorder.failStatus : static_cast<int64_t>(index);
}

Recorder& Of(void* ctx) {
    return *static_cast<Recorder*>(ctx);
}

int64_t AddBpm(void* ctx, float start, float bpm, int32_t beatsPerBar) {
    return Record(ctx, "bpm " + Num(start) + " " + Num(bpm) + " " + std::to_string(beatsPerBar));
}

int64_t AddLine(void* ctx) {
    return Record(ctx, "line");
}

int64_t AddNote(void* ctx, int32_t line, int32_t bpm, CorvikHandle start, CorvikHandle end, int32_t type,
                int32_t isFake, int32_t isAlwaysPerfect) {
    return Record(ctx, "not " + std::to_string(line) + " " + std::to_string(bpm) + " " +
                           Time(Of(ctx), start) + " " + Time(Of(ctx), end) + " " + std::to_string(type) +
                           " " + std::to_string(isFake) + " " + std::to_string(isAlwaysPerfect));
}

int64_t AddStoryboardObject(void* ctx, int32_t type, const char* data, int32_t layer) {
    return Record(ctx, "sbo " + std::to_string(type) + " " + Text(data) + " " + std::to_string(layer));
}

int64_t AddAnimation(void* ctx, int32_t bpmId, CorvikHandle from, CorvikHandle to, int32_t key,
                     const char* fv, const char* tv, int32_t data, int32_t i1, int32_t press, int32_t ease,
                     int32_t valueExpression, const char* customEaseExpression) {
    return Record(ctx, "ani " + std::to_string(bpmId) + " " + Time(Of(ctx), from) + " " + Time(Of(ctx), to) +
                           " " + std::to_string(key) + " " + Text(fv) + " " + Text(tv) + " " +
                           std::to_string(data) + " " + std::to_string(i1) + " " + std::to_string(press) +
                           " " + std::to_string(ease) + " " + std::to_string(valueExpression) + " " +
                           Text(customEaseExpression));
}

int64_t AddPropertyNumber(void* ctx, const char* key, double value) {
    return Record(ctx, "num " + std::string(key) + " " + Num(value));
}

int64_t AddPropertyString(void* ctx, const char* key, const char* value) {
    return Record(ctx, "str " + std::string(key) + " " + Text(value));
}

int64_t DeleteProperty(void* ctx, const char* key) {
    return Record(ctx, "del " + std::string(key));
}

// Answers a handle, not a status, so it bypasses Record: failAt has no effect on an "env" line,
// though the line takes up a position. A key missing from environment gives null, while a key with
// an empty value gives an envelope of no bytes.
CorvikHandle AllocateEnvelop(void* ctx, const char* key) {
    auto& recorder = Of(ctx);
    recorder.calls.push_back("env " + std::string(key));
    const auto found = recorder.environment.find(key);
    if (found == recorder.environment.end()) {
        return nullptr;
    }
    CorvikHandle envelope = nullptr;
    EXPECT_GE(CorvikGameModelBytesWrapperCreate(
                  &envelope, reinterpret_cast<const uint8_t*>(found->second.data()), found->second.size()),
              0);
    return envelope;
}

// Records no line; tests detect an envelope left over through LiveObjects(). The address passed on
// is that of the parameter, so the caller's handle variable is not touched.
int64_t DestroyEnvelop(void*, CorvikHandle envelope) {
    return CorvikGameModelDataEnvelopDestroy(&envelope);
}

// Calling through the common type is undefined unless the pointer is first cast back to its real
// type, so each callback's signature must match what its option expects.
template <typename F> CorvikBeatmapCallback Generic(F* callback) {
    return reinterpret_cast<CorvikBeatmapCallback>(callback);
}

// The position is the option number, so the order matters: AddNote is option 2.
const CorvikBeatmapCallback kCallbacks[CORVIK_BEATMAP_OPT_COUNT] = {
    Generic(&AddBpm),
    Generic(&AddLine),
    Generic(&AddNote),
    Generic(&AddStoryboardObject),
    Generic(&AddAnimation),
    Generic(&AddPropertyNumber),
    Generic(&AddPropertyString),
    Generic(&DeleteProperty),
    Generic(&AllocateEnvelop),
    Generic(&DestroyEnvelop),
};

} // namespace

std::vector<std::string> Recorder::Only(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const auto& call : calls) {
        if (call.compare(0, prefix.size(), prefix) == 0) {
            lines.push_back(call);
        }
    }
    return lines;
}

void RegisterRecorder() {
    for (int32_t option = 0; option < CORVIK_BEATMAP_OPT_COUNT; ++option) {
        ASSERT_EQ(CorvikBeatmapSetOpt(option, kCallbacks[option]), 0);
    }
}

void Unregister(int32_t option) {
    ASSERT_EQ(CorvikBeatmapSetOpt(option, nullptr), 0);
}

std::string LastError() {
    char buffer[2048];
    uint64_t needed = 0;
    const int64_t n = CorvikGetLastError(buffer, sizeof buffer, &needed);
    return n >= 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

ParseResult Parse(Recorder& recorder, const std::string& bytes, bool compressed) {
    CorvikHandle parser = nullptr;
    EXPECT_EQ(CorvikBeatmapBeatmapCreate(&parser), 0);
    EXPECT_EQ(CorvikBeatmapBeatmapSetContext(parser, &recorder), 0);
    EXPECT_EQ(
        CorvikBeatmapBeatmapSetData(parser, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    EXPECT_EQ(CorvikBeatmapBeatmapSetCompressedInput(parser, compressed ? 1 : 0), 0);
    ParseResult result;
    result.status = CorvikBeatmapBeatmapLoadData(parser);
    // Read before the destroy call, while the load is still the latest failure, and skipped on
    // success, when the text could stem from an earlier one.
    result.error = result.status < 0 ? LastError() : std::string();
    EXPECT_EQ(CorvikBeatmapBeatmapDestroy(&parser), 0);
    return result;
}

std::string Compress(const std::string& bytes) {
    // Leaves room for input that does not shrink: 510 bytes get 510 + 2 + 128 = 640, and empty
    // input still has 128 for the frame itself.
    std::string output(bytes.size() + bytes.size() / 255 + 128, '\0');
    const int64_t n =
        CorvikCompressingCompress(CORVIK_COMPRESSING_ZSTD, reinterpret_cast<const uint8_t*>(bytes.data()),
                                  bytes.size(), reinterpret_cast<uint8_t*>(output.data()), output.size(), 3);
    EXPECT_GE(n, 0) << LastError();
    // Cuts the unused zeros off the frame; a failed compression gives an empty string.
    output.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return output;
}

// Tests compare two readings, so objects that were alive beforehand do not disturb them.
int64_t LiveObjects() {
    int64_t count = 0;
    EXPECT_EQ(CorvikGetLiveObjectCount(&count), 0);
    return count;
}

} // namespace CorvikBeatmapTest
