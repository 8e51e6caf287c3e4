// Searching::IcuTransliteratorTokenProcessor: adds the Latin transliteration of tokens written in
// Han, Hiragana or Katakana, and the accent-free form of accented Latin ones.
#pragma once

#include "src/Corvik/Unicode/TextServices.h"

#include <memory>
#include <string>
#include <vector>

namespace Searching {

class IcuTransliteratorTokenProcessor {
public:
    static constexpr const char* TransformId =
        "Han-Latin; Hiragana-Latin; Katakana-Latin; Latin-ASCII; NFD; [:Nonspacing Mark:] Remove; NFC";

    // Creates the native transliterator (its failure propagates as CorvikException).
    IcuTransliteratorTokenProcessor();

    // Each input in order, each followed by its transliteration when that differs from it.
    std::vector<std::string> Process(const std::vector<std::string>& tokenList) const;
    // Disposes the transliterator; later calls of Process throw.
    void Dispose();

private:
    std::unique_ptr<Corvik::Unicode::Transliterator> transliterator_;
};

} // namespace Searching
