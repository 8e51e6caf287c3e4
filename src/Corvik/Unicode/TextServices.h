// Corvik::Unicode text services over libCorvik's ICU: normaliser, segmenter, transliterator, string
// comparator.
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"
#include "src/Corvik/Unicode/Icu.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvik::Unicode {

// Unicode normalisation by ICU name ("nfkc") and mode (0 compose).
class Normalizer : public Common::Native::DisposableNativeObject {
public:
    Normalizer(std::string_view name, std::int32_t mode);
    std::string Normalize(std::string_view text) const;
};

// Boundaries of a text (words by default), as UTF-16 code-unit offsets; -1 once none is left.
class Segmenter : public Common::Native::DisposableNativeObject {
public:
    // What the segmenter cuts at.
    enum class Kind : std::int32_t { Word = 0, Line = 1, Sentence = 2, Character = 3 };

    Segmenter(std::string_view locale, std::string_view text);
    Segmenter(std::string_view locale, std::string_view text, Kind kind);

    std::int32_t First() const;
    std::int32_t Next() const;
    std::int32_t Current() const;
    std::int32_t Previous() const;
    // The len UTF-16 code units from start of the segmenter's text.
    std::string CurrentAndNext(std::int32_t start, std::int32_t len) const;
};

// An ICU transform by id and direction.
class Transliterator : public Common::Native::DisposableNativeObject {
public:
    Transliterator(std::string_view id, UTransDirection direction);
    std::string Transliterate(std::string_view input) const;
};

// A collator of an ICU locale or collation identifier; its handle lives in Ptr(), the base's
// handle stays zero.
class StringComparator : public Common::Native::DisposableNativeObject {
public:
    // Adopts an existing collator handle.
    explicit StringComparator(void* ptr);
    explicit StringComparator(std::string_view collation);
    ~StringComparator() override;

    void* Ptr() const { return comparatorPtr_; }
    // Negative when a sorts first, 0 when equal, positive when b sorts first.
    std::int32_t Compare(std::string_view a, std::string_view b) const;

protected:
    void DisposeUnmanaged() override;

private:
    void* comparatorPtr_ = nullptr;
};

} // namespace Corvik::Unicode
