// libCorvik entry points of the chart parser: parser objects, callback registration, time wrappers.
#pragma once

#include "native/corvik/api/CorvikBase.h"

// The chart formats the parser knows, by the numbers the game's vocabulary gives them. This
// library reads JSON (the chart model's JSON form) and CSV (the line-based chart text); the
// scripted forms are not supported. Each may come as a Zstandard frame (SetCompressedInput).
typedef uint64_t CorvikBeatmapType;
#define CORVIK_BEATMAP_TYPE_EMPTY 0ull
#define CORVIK_BEATMAP_TYPE_JSON 1ull
#define CORVIK_BEATMAP_TYPE_JS 8ull
#define CORVIK_BEATMAP_TYPE_JS_NORMAL 8ull
#define CORVIK_BEATMAP_TYPE_PRESERVE 9ull
#define CORVIK_BEATMAP_TYPE_JS_COMPACT 10ull
#define CORVIK_BEATMAP_TYPE_JS_COMPRESSED 12ull
#define CORVIK_BEATMAP_TYPE_CSV 16ull

// Largest chart the parser reads, plain or after decompression.
#define CORVIK_BEATMAP_MAX_DATA_SIZE (64ull * 1024 * 1024)
// Largest number of judgement lines of one chart.
#define CORVIK_BEATMAP_MAX_LINE_COUNT 65536
// Newest chart format version this parser reads.
#define CORVIK_BEATMAP_LATEST_FORMAT_VERSION 9

// The callbacks, by option number of CorvikBeatmapSetOpt. Every callback receives the context
// value of the parser object first. Texts are NUL-terminated UTF-8 owned by the parser for the
// duration of the call; times are timestamp wrappers valid only during the call. A callback
// that returns a negative status aborts the parse, and LoadData returns that status.
#define CORVIK_BEATMAP_OPT_ADD_BPM 0
#define CORVIK_BEATMAP_OPT_ADD_LINE 1
#define CORVIK_BEATMAP_OPT_ADD_NOTE 2
#define CORVIK_BEATMAP_OPT_ADD_STORYBOARD_OBJECT 3
#define CORVIK_BEATMAP_OPT_ADD_ANIMATION 4
#define CORVIK_BEATMAP_OPT_ADD_PROPERTY_NUMBER 5
#define CORVIK_BEATMAP_OPT_ADD_PROPERTY_STRING 6
#define CORVIK_BEATMAP_OPT_DELETE_PROPERTY 7
#define CORVIK_BEATMAP_OPT_ALLOCATE_ENVIRONMENT_ENVELOP 8
#define CORVIK_BEATMAP_OPT_DESTROY_ENVIRONMENT_ENVELOP 9
#define CORVIK_BEATMAP_OPT_COUNT 10

// Any of the callbacks below, as CorvikBeatmapSetOpt takes it.
typedef void (*CorvikBeatmapCallback)(void);

// 0: a tempo segment; answers its index.
typedef int64_t (*CorvikBeatmapAddBpmCallback)(void* ctx, float start, float bpm, int32_t beatsPerBar);
// 1: a judgement line; answers its index.
typedef int64_t (*CorvikBeatmapAddLineCallback)(void* ctx);
// 2: a note; answers its index.
typedef int64_t (*CorvikBeatmapAddNoteCallback)(void* ctx, int32_t line, int32_t bpm, CorvikHandle startTime,
                                                CorvikHandle endTime, int32_t type, int32_t isFake,
                                                int32_t isAlwaysPerfect);
// 3: a storyboard object; answers its index.
typedef int64_t (*CorvikBeatmapAddStoryboardObjectCallback)(void* ctx, int32_t type, const char* data,
                                                            int32_t layer);
// 4: an animation segment; answers its index.
typedef int64_t (*CorvikBeatmapAddAnimationCallback)(void* ctx, int32_t bpmId, CorvikHandle fromBeat,
                                                     CorvikHandle toBeat, int32_t key, const char* fv,
                                                     const char* tv, int32_t data, int32_t i1, int32_t press,
                                                     int32_t ease, int32_t valueExpression,
                                                     const char* customEaseExpression);
// 5: a number property of the chart.
typedef int64_t (*CorvikBeatmapAddPropertyNumberCallback)(void* ctx, const char* key, double value);
// 6: a text property of the chart.
typedef int64_t (*CorvikBeatmapAddPropertyStringCallback)(void* ctx, const char* key, const char* value);
// 7: a property the chart clears.
typedef int64_t (*CorvikBeatmapDeletePropertyCallback)(void* ctx, const char* key);
// 8: the environment value of key as a new byte envelope that the parser then owns, or null
// when the environment lacks the key.
typedef CorvikHandle (*CorvikBeatmapAllocateAndGetEnvironmentEnvelopCallback)(void* ctx, const char* key);
// 9: destroys an envelope that callback 8 handed out.
typedef int64_t (*CorvikBeatmapDestroyEnvironmentEnvelopCallback)(void* ctx, CorvikHandle envelope);

// A new parser object.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikBeatmapBeatmapCreate(CorvikHandle* slot);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikBeatmapBeatmapDestroy(CorvikHandle* slot);
// The value handed to every callback of this parser's parses (null for none).
CORVIK_EXTERN_C CORVIK_API int64_t CorvikBeatmapBeatmapSetContext(CorvikHandle beatmap, void* context);
// The chart bytes; the parser keeps its own copy (data may be null when size is 0).
CORVIK_EXTERN_C CORVIK_API int64_t CorvikBeatmapBeatmapSetData(CorvikHandle beatmap, const uint8_t* data,
                                                               uint64_t size);
// 1: the bytes are a Zstandard frame of a chart; 0: they are the chart itself.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikBeatmapBeatmapSetCompressedInput(CorvikHandle beatmap,
                                                                          int32_t compressed);
// Parses the bytes, calling the registered callbacks on this thread before it returns. A chart
// that does not parse calls no callback after the first fault and answers a negative status
// with the fault's location in the last error text.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikBeatmapBeatmapLoadData(CorvikHandle beatmap);

// How many notes and animation segments the chart holds, into notes and animations, to size
// lists by before the records come: exact for a chart in the text form that parses, -1 for a
// chart in the JSON form, an empty one, or one that cannot be read (its parse then gives the
// refusal). A hint only: a chart that the parse refuses may hold more or fewer records. It can
// be asked before LoadData (a compressed chart is then inflated once, and the parse reuses
// that) or from a callback of the running parse; it answers for the bytes last set.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikBeatmapBeatmapRecordCounts(CorvikHandle beatmap, int64_t* notes,
                                                                    int64_t* animations);

// Registers (with null: removes) the process-wide callback of an option, cast to the generic type.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikBeatmapSetOpt(int32_t option, CorvikBeatmapCallback callback);

// The time wrappers of the note and animation callbacks. They run for every time of every
// record, so unlike the other entry points they set the thread's last error only when they fail
// and leave it as it was when they succeed.
// 1 when the wrapper holds a beat time, 0 when it holds seconds.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikBeatmapTimestampWrapperIsTimestamp(CorvikHandle wrapper);
// The number of cells of a beat time (3 or 4); CORVIK_E_WRONG_STATE for seconds.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikBeatmapTimestampWrapperTimestampSize(CorvikHandle wrapper);
// Copies the cells of a beat time into cells, which holds count cells; answers the number copied.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikBeatmapTimestampWrapperUnwrapTimestamp(CorvikHandle wrapper,
                                                                                int32_t* cells,
                                                                                uint64_t count);
// The seconds of a time given in seconds; CORVIK_E_WRONG_STATE for a beat time.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikBeatmapTimestampWrapperUnwrapAbsoluteTime(CorvikHandle wrapper,
                                                                                   double* seconds);
