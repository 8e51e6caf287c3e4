// libCorvik entry points of the ICU text services: data loading, normaliser, segmenter, transliterator, case
// map, collator.
#pragma once

#include "native/corvik/api/CorvikBase.h"

// Makes ICU data ready. With ptr, that data is used as ICU's common data (the caller keeps it
// alive); with dir, the data file at that path is read; with neither, or when the file does
// not exist, ICU's built-in data is used. Answers 0 when given data was installed, 1 when the
// built-in data serves.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikLoadICU(const void* ptr, const char* dir);
// As CorvikLoadICU, the size bytes at ptr being copied first.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikCopyAndLoadICU(const void* ptr, uint64_t size, const char* dir);

// Normaliser by ICU name ("nfc", "nfkc", "nfkc_cf") and mode (0 compose, 1 decompose, 2 FCD,
// 3 compose contiguous).
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeNormalizerCreate(CorvikHandle* slot, const char* name,
                                                                 int32_t mode);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeNormalizerDestroy(CorvikHandle* slot);
// The normalised text as a new byte envelope owned by the caller.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeNormalizerNormalize(CorvikHandle normalizer,
                                                                    CorvikHandle* envelope, const char* text);

// Word segmenter over a copy of text; boundaries are UTF-16 code-unit offsets, -1 when none is left.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeSegmenterCreate(CorvikHandle* slot, const char* locale,
                                                                const char* text);
// A segmenter of another kind: 0 word, 1 line, 2 sentence, 3 character (grapheme cluster).
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeSegmenterCreateOfKind(CorvikHandle* slot, const char* locale,
                                                                      const char* text, int32_t kind);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeSegmenterDestroy(CorvikHandle* slot);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeSegmenterFirst(CorvikHandle segmenter, int32_t* boundary);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeSegmenterNext(CorvikHandle segmenter, int32_t* boundary);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeSegmenterCurrent(CorvikHandle segmenter, int32_t* boundary);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeSegmenterPrevious(CorvikHandle segmenter, int32_t* boundary);
// The len UTF-16 code units of the text from start, as a byte envelope.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeSegmenterSubString(CorvikHandle segmenter,
                                                                   CorvikHandle* envelope, int32_t start,
                                                                   int32_t len);

// Transliterator by ICU transform id, direction 0 forward, 1 reverse.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeTransliteratorCreate(CorvikHandle* slot, const char* id,
                                                                     int32_t direction);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeTransliteratorDestroy(CorvikHandle* slot);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeTransliteratorTransliterate(CorvikHandle transliterator,
                                                                            CorvikHandle* envelope,
                                                                            const char* input);

// Locale-aware case mapping (locale first, text second); a null or empty locale is the root locale.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeCaseMapToLower(CorvikHandle* envelope, const char* locale,
                                                               const char* data);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikUnicodeCaseMapToUpper(CorvikHandle* envelope, const char* locale,
                                                               const char* data);

// Collator of an ICU locale or collation identifier ("ja", "zh@collation=pinyin").
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStringComparatorCreate(CorvikHandle* slot, const char* collation);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStringComparatorDestroy(CorvikHandle* slot);
// result: -1 when a sorts first, 0 when equal, 1 when b sorts first.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikStringComparatorCompare(CorvikHandle comparator, int32_t* result,
                                                                 const char* a, const char* b);
