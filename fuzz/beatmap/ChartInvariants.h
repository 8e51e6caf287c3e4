// What the chart parser may hand its callbacks, checked on every call: for the fuzzer and its replay test.
#pragma once

#include "native/corvik/Corvik.h"
#include "native/corvik/api/CorvikBeatmap.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ChartInvariants {

// What one parse handed out so far, and every rule it broke.
struct Tally {
    // Each count is also the next index to hand out: a callback returns it and then raises it. The
    // first tempo is therefore 0, and after three tempos the valid indices are 0 to 2.
    int64_t tempos = 0;
    int64_t lines = 0;
    int64_t notes = 0;
    int64_t storyboards = 0;
    int64_t animations = 0;
    std::vector<std::string> violations;
};

namespace Detail {

// The callbacks are plain functions shared by the whole process, so ctx is what ties a call to its
// parse. The cast holds because Parse sets the context to a Tally.
inline Tally& Of(void* ctx) {
    return *static_cast<Tally*>(ctx);
}

// Records the broken rule and carries on, so one parse can list several, or the same one twice.
// Code after a failed check still runs and must cope with the bad value.
inline void Expect(void* ctx, bool condition, const char* rule) {
    if (!condition) {
        Of(ctx).violations.emplace_back(rule);
    }
}

// Null fails and an empty string passes. The test is of byte shape, lead and continuation bits,
// not of the code point they spell.
inline bool IsUtf8Text(const char* text) {
    if (text == nullptr) {
        return false;
    }
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0;) {
        // The lead byte's high bits give the sequence length: 0xE2 masked with 0xF0 is 0xE0, so 3.
        // A stray continuation byte such as 0x80 matches no case and gives 0.
        const int length = *p < 0x80             ? 1
                           : (*p & 0xE0) == 0xC0 ? 2
                           : (*p & 0xF0) == 0xE0 ? 3
                           : (*p & 0xF8) == 0xF0 ? 4
                                                 : 0;
        if (length == 0) {
            return false;
        }
        // A sequence cut short meets the terminating zero, which is not a continuation byte, so
        // the loop returns before reading beyond the text.
        for (int k = 1; k < length; ++k) {
            if ((p[k] & 0xC0) != 0x80) {
                return false;
            }
        }
        p += length;
    }
    return true;
}

// Checks one time against the tempo count; bpm is the record's tempo field.
inline void CheckTime(void* ctx, CorvikHandle wrapper, int32_t bpm) {
    // 1 means a beat time and 0 a time in seconds. Any other answer is recorded, then treated as
    // seconds.
    const int64_t isBeat = CorvikBeatmapTimestampWrapperIsTimestamp(wrapper);
    Expect(ctx, isBeat == 0 || isBeat == 1, "a time wrapper answers 0 or 1");
    if (isBeat == 1) {
        const int64_t size = CorvikBeatmapTimestampWrapperTimestampSize(wrapper);
        // Zeroed so that an unwrap that writes nothing also fails the denominator check below.
        int32_t cells[8] = {};
        Expect(ctx, size == 3 || size == 4, "a beat time has 3 or 4 cells");
        Expect(ctx, CorvikBeatmapTimestampWrapperUnwrapTimestamp(wrapper, cells, 8) == size,
               "all cells unwrap");
        Expect(ctx, cells[2] > 0, "a denominator is positive");
        if (size == 4) {
            // Tempos must be announced before the times that use them: with two so far, only 0 and
            // 1 pass.
            Expect(ctx, cells[3] >= 0 && cells[3] < Of(ctx).tempos, "a tempo cell names a tempo segment");
        } else {
            // Only the lower bound is tested here; the callers run CheckTempoField first for the
            // upper one.
            Expect(ctx, bpm >= 0, "a beat time without a tempo cell has a tempo field");
        }
    } else {
        double seconds = 0;
        Expect(ctx, CorvikBeatmapTimestampWrapperUnwrapAbsoluteTime(wrapper, &seconds) == 0,
               "seconds unwrap");
        // Tested after narrowing, because a value such as 1e300 is finite as a double but beyond
        // the range of a float.
        Expect(ctx, std::isfinite(static_cast<float>(seconds)), "seconds are finite in single precision");
    }
}

inline void CheckTempoField(void* ctx, int32_t bpm) {
    // A negative field passes as no tempo; CheckTime refuses it where a three-cell beat time
    // depends on it.
    Expect(ctx, bpm < 0 || bpm < Of(ctx).tempos, "a tempo field names a tempo segment");
}

inline int64_t AddBpm(void* ctx, float start, float bpm, int32_t) {
    Expect(ctx, std::isfinite(start) && std::isfinite(bpm) && bpm > 0, "a tempo is finite and positive");
    return Of(ctx).tempos++;
}

inline int64_t AddLine(void* ctx) {
    // Tested before the count is raised, so the last line allowed has index
    // CORVIK_BEATMAP_MAX_LINE_COUNT - 1.
    Expect(ctx, Of(ctx).lines < CORVIK_BEATMAP_MAX_LINE_COUNT, "lines stay within the limit");
    return Of(ctx).lines++;
}

inline int64_t AddNote(void* ctx, int32_t line, int32_t bpm, CorvikHandle start, CorvikHandle end,
                       int32_t type, int32_t isFake, int32_t isAlwaysPerfect) {
    // Lines must arrive before their notes; while there are none, every note fails.
    Expect(ctx, line >= 0 && line < Of(ctx).lines, "a note's line exists");
    CheckTempoField(ctx, bpm);
    CheckTime(ctx, start, bpm);
    CheckTime(ctx, end, bpm);
    Expect(ctx, type >= 0 && type <= 2, "a note type is 0, 1 or 2");
    Expect(ctx, (isFake == 0 || isFake == 1) && (isAlwaysPerfect == 0 || isAlwaysPerfect == 1),
           "flags are 0 or 1");
    return Of(ctx).notes++;
}

inline int64_t AddStoryboardObject(void* ctx, int32_t type, const char* data, int32_t layer) {
    Expect(ctx, type >= 0 && type <= 2 && layer >= 0 && layer <= 2, "a storyboard type and layer are known");
    Expect(ctx, IsUtf8Text(data), "storyboard data is UTF-8 text");
    return Of(ctx).storyboards++;
}

inline int64_t AddAnimation(void* ctx, int32_t bpmId, CorvikHandle from, CorvikHandle to, int32_t key,
                            const char* fv, const char* tv, int32_t data, int32_t i1, int32_t press,
                            int32_t ease, int32_t valueExpression, const char* customEaseExpression) {
    CheckTempoField(ctx, bpmId);
    CheckTime(ctx, from, bpmId);
    CheckTime(ctx, to, bpmId);
    Expect(ctx,
           key >= 0 && key <= 23 && data >= 0 && data <= 2 && press >= 0 && press <= 15 && ease >= 0 &&
               ease <= 2,
           "animation enumerations are known");
    const Tally& tally = Of(ctx);
    // data picks which count bounds i1: with data 1 and five notes so far, 4 passes and 5 fails. A
    // target must thus be added before its animation.
    const int64_t targets = data == 0 ? tally.lines : data == 1 ? tally.notes : tally.storyboards;
    Expect(ctx, i1 < targets, "an animation target exists");
    Expect(ctx, valueExpression == 0 || valueExpression == 1, "flags are 0 or 1");
    Expect(ctx, IsUtf8Text(fv) && IsUtf8Text(tv) && IsUtf8Text(customEaseExpression),
           "animation texts are UTF-8");
    return Of(ctx).animations++;
}

inline int64_t AddPropertyNumber(void* ctx, const char* key, double value) {
    Expect(ctx, key != nullptr && std::isfinite(value), "a number property is named and finite");
    return 0;
}

inline int64_t AddPropertyString(void* ctx, const char* key, const char* value) {
    Expect(ctx, key != nullptr && IsUtf8Text(value), "a text property is named UTF-8 text");
    return 0;
}

inline int64_t DeleteProperty(void* ctx, const char* key) {
    Expect(ctx, key != nullptr, "a deleted property is named");
    return 0;
}

inline CorvikHandle AllocateEnvelop(void* ctx, const char* key) {
    Expect(ctx, key != nullptr && std::strlen(key) <= 128, "an environment key is short");
    // Null is tested again because Expect does not stop the call. A single key has a value, so
    // charts can reach both the found and the not found answer.
    if (key == nullptr || std::strcmp(key, "user.name") != 0) {
        return nullptr;
    }
    CorvikHandle envelope = nullptr;
    CorvikGameModelBytesWrapperCreate(&envelope, reinterpret_cast<const uint8_t*>("Ann"), 3);
    return envelope;
}

inline int64_t DestroyEnvelop(void*, CorvikHandle envelope) {
    // The parameter is a local copy, so whatever the call writes to the handle does not reach the
    // caller.
    return CorvikGameModelDataEnvelopDestroy(&envelope);
}

template <typename F> CorvikBeatmapCallback Generic(F* callback) {
    // The cast drops the signature, so the compiler cannot notice a callback whose parameters
    // differ from what the parser passes.
    return reinterpret_cast<CorvikBeatmapCallback>(callback);
}

} // namespace Detail

// Registers the checking callbacks (process-wide).
inline void Register() {
    using namespace Detail;
    // The position in this array is the option number. Swapping two entries would have the parser
    // call a function with another's arguments.
    const CorvikBeatmapCallback callbacks[CORVIK_BEATMAP_OPT_COUNT] = {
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
    for (int32_t option = 0; option < CORVIK_BEATMAP_OPT_COUNT; ++option) {
        CorvikBeatmapSetOpt(option, callbacks[option]);
    }
}

inline int64_t LiveObjects() {
    int64_t count = 0;
    CorvikGetLiveObjectCount(&count);
    return count;
}

// Parses the bytes with a fresh parser; the tally collects what the callbacks saw. A failed
// parse must explain itself, and no parse may leave native objects behind.
inline int64_t Parse(Tally& tally, const uint8_t* data, size_t size, bool compressed) {
    // Taken before the parser is created and compared after it is destroyed, so the parser itself
    // counts too: 5 before must be 5 after, whether the parse succeeded or failed.
    const int64_t live = LiveObjects();
    CorvikHandle parser = nullptr;
    CorvikBeatmapBeatmapCreate(&parser);
    CorvikBeatmapBeatmapSetContext(parser, &tally);
    CorvikBeatmapBeatmapSetData(parser, data, size);
    CorvikBeatmapBeatmapSetCompressedInput(parser, compressed ? 1 : 0);
    const int64_t status = CorvikBeatmapBeatmapLoadData(parser);
    if (status < 0) {
        // Only the reported length is judged, so the reason need not fit in this buffer.
        char message[16];
        uint64_t needed = 0;
        CorvikGetLastError(message, sizeof message, &needed);
        Detail::Expect(&tally, needed > 1, "a failed parse leaves its reason");
    }
    CorvikBeatmapBeatmapDestroy(&parser);
    Detail::Expect(&tally, LiveObjects() == live, "a parse leaves no native objects behind");
    return status;
}

// A Zstandard frame of the bytes (empty when compression fails).
inline std::vector<uint8_t> Compress(const uint8_t* data, size_t size) {
    // Data that does not compress can grow, hence the spare room: 1280 bytes get 1280 + 10 + 128 =
    // 1418.
    std::vector<uint8_t> frame(size + size / 128 + 128);
    const int64_t n =
        CorvikCompressingCompress(CORVIK_COMPRESSING_ZSTD, data, size, frame.data(), frame.size(), 1);
    // A negative result means failure; the empty frame still goes to the parser as compressed
    // input.
    frame.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return frame;
}

// One fuzz input: the first byte chooses how the rest reaches the parser (0 as a plain chart, 1
// as compressed input, 2 packed into a Zstandard frame first).
inline Tally RunInput(const uint8_t* data, size_t size) {
    Tally tally;
    // Without a first byte there is no mode to read, so nothing is parsed.
    if (size == 0) {
        return tally;
    }
    // The remainder gives every byte value a mode: 7 selects 1, compressed input.
    const uint8_t mode = data[0] % 3;
    if (mode == 2) {
        const auto frame = Compress(data + 1, size - 1);
        Parse(tally, frame.data(), frame.size(), true);
    } else {
        // In mode 1 the fuzzer's own bytes stand as the compressed data, which tries malformed
        // frames; mode 2 above gets chart bytes past decompression.
        Parse(tally, data + 1, size - 1, mode == 1);
    }
    return tally;
}

} // namespace ChartInvariants
