// Audio::KsoAudioAsset: song audio as a content asset. A ".kso" file is one recording; a ".ksoaudio"
// file is a small JSON document naming a selector type, its fields and the recordings it chooses
// between (docs/formats/ksoaudio.md).
#pragma once

#include "src/Sonvare/Model/KsoAudio.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Audio {

// A selector document that cannot be used; the message says what is wrong and where.
class KsoAudioFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct KsoAudioAsset {
    // The largest selector document read.
    static constexpr std::size_t MaxDocumentBytes = 64 * 1024;
    // The most periods of a time-based selector and modifiers of a modifier-based one.
    static constexpr std::size_t MaxListEntries = 64;
    // How deep selectors may name selectors (a cycle stops here too).
    static constexpr int MaxNesting = 4;

    // The asset of a recording URI; throws (or gives null) for one that cannot be loaded.
    using Resolver = std::function<std::shared_ptr<Sonvare::Model::KsoAudio>(const std::string& uri)>;

    // The selector described by text; its recordings come from resolve. Throws
    // KsoAudioFormatException for a document that is not one.
    static std::shared_ptr<Sonvare::Model::KsoAudio> Parse(std::string_view text, const Resolver& resolve);

    // Makes the built-in resources load KsoAudio from ".kso" and ".ksoaudio" files; the recordings
    // a selector names are built-in resources too ("resources:///…"). Idempotent.
    static void RegisterLoader();
};

} // namespace Audio
