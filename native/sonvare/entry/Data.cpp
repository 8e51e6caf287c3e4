// Entry points of encoded readers and decoded buffers.
#include "native/sonvare/api/SonvareData.h"
#include "native/sonvare/core/Boundary.h"
#include "native/sonvare/format/Resampler.h"
#include "native/sonvare/mix/AudioObjects.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace Sonvare::Native;

namespace {

// Turns encoded bytes into reader objects and decoded samples into buffer objects, both handed out
// as handles the caller destroys. A reader gives its format details or is decoded whole into a new
// buffer; a buffer can also be made at a given size, filled from interleaved samples, or resampled
// into another. Samples are held per channel inside and are interleaved only in what the caller
// writes. Frame counts are 64-bit inside, so lengths that must fit 32 bits pass a limit check.
int32_t CheckedFrames(int64_t frames) {
    // 2147483647 frames pass and 2147483648 fail; at 48 kHz the limit is about 12.4 hours. Without
    // the test the cast could turn a long buffer's length negative.
    if (frames > std::numeric_limits<int32_t>::max())
        Fail(SONVARE_E_LIMIT_EXCEEDED, "more than 2^31 - 1 samples per channel");
    return static_cast<int32_t>(frames);
}

// Resolves a buffer for writing and refuses one whose data is shared, so that samples another
// holder reads are not changed under it. Both write entry points get here through
// WriteInterleaved.
BufferObject& Writable(SonvareHandle buffer) {
    auto& object = Expect<BufferObject>(buffer);
    if (object.IsShared())
        Fail(SONVARE_E_WRONG_STATE, "the buffer is being played");
    return object;
}

// Fills a writable buffer's channels from interleaved samples, each made a float by toFloat.
template <typename Sample, typename ToFloat>
int64_t WriteInterleaved(SonvareHandle buffer, const Sample* interleaved, ToFloat toFloat) {
    auto& data = *Writable(buffer).Data();
    // Null is accepted for a buffer of zero frames, since the loop below then reads nothing.
    // Otherwise the caller must supply Frames() times Channels() samples; no length comes with the
    // pointer.
    if (interleaved == nullptr && data.Frames() > 0)
        Fail(SONVARE_E_INVALID_ARGUMENT, "null samples");
    const int channels = data.Channels();
    // One channel is filled per pass, stepping over the other channels' samples: with 2 channels,
    // frame 3 of channel 1 comes from index 3 * 2 + 1 = 7. The index is 64-bit because i is, so
    // the product does not overflow int in long buffers.
    for (int c = 0; c < channels; ++c) {
        float* out = data.Channel(c);
        for (int64_t i = 0; i < data.Frames(); ++i)
            out[i] = toFloat(interleaved[i * channels + c]);
    }
    return SONVARE_OK;
}

} // namespace

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioFormatReaderCreate(SonvareHandle* reader, const void* data,
                                                                 uint64_t size) {
    return Guard([&] {
        // The slot is resolved before the reader is built, so whatever Out rejects is rejected
        // while there is no object to clean up.
        auto** slot = Out(reader);
        return Emit(slot, new ReaderObject(data, size));
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioFormatReaderDestroy(SonvareHandle* reader) {
    return Guard([&] { return DestroyIn<ReaderObject>(reader); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioFormatReaderGetSampleRate(SonvareHandle reader, double* rate) {
    return Guard([&] {
        auto& object = Expect<ReaderObject>(reader);
        *Out(rate) = object.Info().sampleRate;
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioFormatReaderGetBitsPerSample(SonvareHandle reader,
                                                                           uint32_t* bits) {
    return Guard([&] {
        auto& object = Expect<ReaderObject>(reader);
        *Out(bits) = static_cast<uint32_t>(object.Info().bitsPerSample);
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioFormatReaderGetLengthInSamples(SonvareHandle reader,
                                                                             int64_t* samples) {
    // A negative frame count in the info is reported as 0.
    return Guard([&] {
        auto& object = Expect<ReaderObject>(reader);
        *Out(samples) = std::max<int64_t>(0, object.Info().frames);
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioFormatReaderGetNumChannels(SonvareHandle reader,
                                                                         uint32_t* channels) {
    return Guard([&] {
        auto& object = Expect<ReaderObject>(reader);
        *Out(channels) = static_cast<uint32_t>(object.Info().channels);
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioBufferCreate(SonvareHandle* buffer, int32_t numChannels,
                                                           int32_t numSamples, int32_t mlock) {
    return Guard([&] {
        auto** slot = Out(buffer);
        return Emit(slot, new BufferObject(AudioData::Create(numChannels, numSamples, 0, mlock != 0)));
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioBufferCreateFromFile(SonvareHandle* buffer, int32_t mlock,
                                                                   SonvareHandle reader) {
    return Guard([&] {
        auto** slot = Out(buffer);
        auto data = Expect<ReaderObject>(reader).DecodeAll(mlock != 0);
        // Called only for its failure, the returned value being dropped: a decode too long for
        // SonvareAudioJuceAudioBufferGetNumSamples to report does not become a buffer.
        CheckedFrames(data->Frames());
        return Emit(slot, new BufferObject(std::move(data)));
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioBufferDestroy(SonvareHandle* buffer) {
    return Guard([&] { return DestroyIn<BufferObject>(buffer); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioBufferResample(SonvareHandle buffer, double sourceRate,
                                                             SonvareHandle* resampled, double targetRate) {
    return Guard([&] {
        auto& object = Expect<BufferObject>(buffer);
        auto** slot = Out(resampled);
        auto data = Resample(*object.Data(), sourceRate, targetRate);
        // Raising the rate can push a valid buffer over the limit: 1.2 billion frames taken from
        // 24 kHz to 48 kHz become 2.4 billion and are refused here.
        CheckedFrames(data->Frames());
        return Emit(slot, new BufferObject(std::move(data)));
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioBufferGetNumChannels(SonvareHandle buffer, int32_t* channels) {
    return Guard([&] {
        auto& object = Expect<BufferObject>(buffer);
        *Out(channels) = object.Data()->Channels();
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioBufferGetNumSamples(SonvareHandle buffer, int32_t* samples) {
    return Guard([&] {
        auto& object = Expect<BufferObject>(buffer);
        *Out(samples) = CheckedFrames(object.Data()->Frames());
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioBufferGetReaderPointer(SonvareHandle buffer, int32_t channel,
                                                                     float** samples) {
    return Guard([&] {
        auto& object = Expect<BufferObject>(buffer);
        // For stereo, 0 and 1 pass. No copy of the samples is made here, so the pointer must not
        // be used after the buffer's data is gone.
        if (channel < 0 || channel >= object.Data()->Channels())
            Fail(SONVARE_E_INVALID_ARGUMENT, "channel out of range");
        *Out(samples) = object.Data()->Channel(channel);
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioBufferWriteFloat(SonvareHandle buffer,
                                                               const float* interleaved) {
    return Guard([&] { return WriteInterleaved(buffer, interleaved, [](float v) { return v; }); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceAudioBufferWriteInt16(SonvareHandle buffer,
                                                               const int16_t* interleaved) {
    return Guard([&] {
        // Dividing by 32768 maps -32768 to exactly -1.0 and 16384 to 0.5, while 32767 stays just
        // under 1.0, so no int16 value leaves the -1..1 range.
        return WriteInterleaved(buffer, interleaved,
                                [](int16_t v) { return static_cast<float>(v) / 32768.0f; });
    });
}
