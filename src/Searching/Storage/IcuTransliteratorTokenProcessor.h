// Searching::IcuTransliteratorTokenProcessor: adds the Latin transliteration of tokens written in
// Han, Hiragana or Katakana, and the accent-free form of accented Latin ones.
#pragma once

#include "src/Corvik/Unicode/TextServices.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Searching {

class IcuTransliteratorTokenProcessor {
public:
    static constexpr const char* TransformId =
        "Han-Latin; Hiragana-Latin; Katakana-Latin; Latin-ASCII; NFD; [:Nonspacing Mark:] Remove; NFC";

    // Creates the native transliterator (its failure propagates as CorvikException).
    IcuTransliteratorTokenProcessor();

    // How many transliterations are remembered (the transform is slow and players repeat words).
    static constexpr std::size_t MemoSize = 4096;

    // Each input in order, each followed by its transliteration when that differs from it.
    // Safe to call from several threads.
    std::vector<std::string> Process(const std::vector<std::string>& tokenList) const;
    // Disposes the transliterator; later calls of Process throw.
    void Dispose();

private:
    // The transform of one token, remembered; the native transform runs under the lock.
    std::string Transliterate(const std::string& token) const;

    std::unique_ptr<Corvik::Unicode::Transliterator> transliterator_;
    mutable std::mutex memoMutex_;
    mutable std::unordered_map<std::string, std::string> memo_;
};

} // namespace Searching
