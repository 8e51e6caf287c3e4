// Sonvare::Native::MemoryAudioFile: an encoded audio file held in memory, read through libsndfile.
#pragma once

#include "native/sonvare/core/AudioData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace Sonvare::Native {

// What an opened file holds.
struct AudioFileInfo {
    double sampleRate = 0;
    int channels = 0;
    // Samples per channel; libsndfile's count, exact for every format it reads.
    int64_t frames = 0;
    // Bits of the stored samples (16 for lossy codecs, which decode to floats).
    int bitsPerSample = 0;
    // libsndfile's format word (major | subtype).
    int format = 0;
};

// Polled between decoded chunks; true stops the decode with SONVARE_E_CANCELLED.
using CancelPoll = std::function<bool()>;

// One encoded file (WAV, FLAC, Ogg Vorbis, Ogg Opus, MP3, ...) over bytes it shares, opened at
// construction. Not thread-safe: one user at a time.
class MemoryAudioFile {
public:
    // Opens bytes[offset, offset + size); raises SONVARE_E_DECODE with libsndfile's reason when the
    // bytes are no audio file it reads.
    MemoryAudioFile(std::shared_ptr<const std::vector<uint8_t>> bytes, std::size_t offset, std::size_t size);
    ~MemoryAudioFile();
    MemoryAudioFile(const MemoryAudioFile&) = delete;
    MemoryAudioFile& operator=(const MemoryAudioFile&) = delete;

    const AudioFileInfo& Info() const { return info_; }

    // Decodes count samples per channel from start (count < 0: to the end) into planar samples at the
    // file's rate, polling cancelled between chunks of 8192 samples. A stream shorter than announced
    // gives what it has. Memory follows what is decoded, not what the file claims, and the result
    // holds exactly its samples; a stream that decodes to more than MaxFrames() samples per channel
    // is refused with SONVARE_E_LIMIT_EXCEEDED.
    std::shared_ptr<AudioData> Decode(int64_t start, int64_t count, const CancelPoll& cancelled = {},
                                      bool lockMemory = false);
    // The most samples per channel a decode of these bytes gives: FramesPerByteBound samples (all
    // channels together) per encoded byte plus 2^20, at most 2^31 - 1.
    int64_t MaxFrames() const;
    static constexpr int64_t FramesPerByteBound = 4096;

    // The libsndfile callbacks' view of the bytes.
    struct Cursor {
        const uint8_t* data = nullptr;
        int64_t size = 0;
        int64_t position = 0;
    };

private:
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    Cursor cursor_;
    SNDFILE* file_ = nullptr;
    AudioFileInfo info_;
};

// Copies bytes into a shared vector, for the owners above.
std::shared_ptr<const std::vector<uint8_t>> CopyBytes(const void* data, uint64_t size);

} // namespace Sonvare::Native
