// Sonvare::Native::EncodeAudio and BuildKso: decoded samples written as an audio file or a KSO song.
#pragma once

#include "native/sonvare/core/AudioData.h"
#include "native/sonvare/format/KsoFile.h"

#include <cstdint>
#include <vector>

namespace Sonvare::Native {

// Encodes samples (at their own rate) into a file of codec through libsndfile. quality runs from 0
// (smallest) to 1 (best) for the lossy codecs; for stereo Opus 0.3 gives about 160 kbit/s. Ogg Opus
// takes only 8, 12, 16, 24 and 48 kHz; raises SONVARE_E_INVALID_ARGUMENT for other rates or an
// unknown codec.
std::vector<uint8_t> EncodeAudio(const AudioData& samples, KsoCodec codec, double quality = 0.3);

// A whole KSO file: header and payload. Opus songs not at an Opus rate are first converted to 48 kHz.
// The header's length is the payload's decoded length; previewLength 0 makes the whole song the preview.
std::vector<uint8_t> BuildKso(const AudioData& song, KsoCodec codec, uint64_t previewStart,
                              uint64_t previewLength, double quality = 0.3);

} // namespace Sonvare::Native
