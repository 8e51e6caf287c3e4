// One run of libSonvare's KSO reader and audio decoder over arbitrary bytes: the fuzz target's body,
// also replayed by the tests.
#pragma once

#include "native/sonvare/core/AudioData.h"
#include "native/sonvare/core/Boundary.h"
#include "native/sonvare/format/KsoFile.h"
#include "native/sonvare/format/MemoryAudioFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace KsoFuzz {

// Aborts (so that the fuzzer reports it) when a promise of the decoder does not hold.
inline void Require(bool condition) {
    if (!condition)
        std::abort();
}

// A decode gives at most what the bytes can hold and exactly as many samples as it keeps memory for.
inline void CheckDecode(Sonvare::Native::MemoryAudioFile& file, int64_t start, int64_t count) {
    using Sonvare::Native::AudioData;
    const int64_t before = AudioData::TotalBytes();
    {
        const auto data = file.Decode(start, count);
        Require(data->Channels() == file.Info().channels);
        Require(data->Frames() <= file.MaxFrames() && (count < 0 || data->Frames() <= count));
        Require(AudioData::TotalBytes() - before <=
                static_cast<int64_t>(sizeof(float)) * data->Channels() * (data->Frames() + 16) + 64);
    }
    Require(AudioData::TotalBytes() == before);
}

// The bytes as a KSO song (header, payload check, preview and full decodes), then as a plain
// audio file; every failure must be a clean Error.
inline void Run(const std::uint8_t* data, std::size_t size) {
    using namespace Sonvare::Native;
    const auto bytes = CopyBytes(data, size);
    try {
        const KsoHeader header = ParseKsoHeader(std::span(*bytes));
        Require(header.headerSize + header.payloadSize <= size && header.previewStart <= header.length);
        MemoryAudioFile file(bytes, header.headerSize, static_cast<std::size_t>(header.payloadSize));
        if (PayloadIsOf(header.codec, file.Info().format)) {
            CheckDecode(file, static_cast<int64_t>(header.previewStart),
                        static_cast<int64_t>(header.EffectivePreviewLength()));
            CheckDecode(file, 0, static_cast<int64_t>(header.length));
        }
    } catch (const Error& e) {
        Require(e.Status() < 0);
    }
    try {
        MemoryAudioFile file(bytes, 0, size);
        CheckDecode(file, 0, -1);
    } catch (const Error& e) {
        Require(e.Status() < 0);
    }
}

} // namespace KsoFuzz
