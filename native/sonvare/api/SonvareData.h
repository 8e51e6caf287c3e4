// libSonvare entry points of encoded audio readers and decoded sample buffers.
#pragma once

#include "native/sonvare/api/SonvareBase.h"

// A reader over an encoded audio file (WAV, FLAC, Ogg Vorbis, Ogg Opus, MP3, and what else libsndfile
// reads); the bytes are copied.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioFormatReaderCreate(SonvareHandle* reader,
                                                                             const void* data, uint64_t size);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioFormatReaderDestroy(SonvareHandle* reader);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioFormatReaderGetSampleRate(SonvareHandle reader,
                                                                                    double* rate);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioFormatReaderGetBitsPerSample(SonvareHandle reader,
                                                                                       uint32_t* bits);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioFormatReaderGetLengthInSamples(SonvareHandle reader,
                                                                                         int64_t* samples);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioFormatReaderGetNumChannels(SonvareHandle reader,
                                                                                     uint32_t* channels);

// Decoded samples, one float array per channel.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioBufferCreate(SonvareHandle* buffer,
                                                                       int32_t numChannels,
                                                                       int32_t numSamples, int32_t mlock);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioBufferCreateFromFile(SonvareHandle* buffer,
                                                                               int32_t mlock,
                                                                               SonvareHandle reader);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioBufferDestroy(SonvareHandle* buffer);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioBufferResample(SonvareHandle buffer,
                                                                         double sourceRate,
                                                                         SonvareHandle* resampled,
                                                                         double targetRate);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioBufferGetNumChannels(SonvareHandle buffer,
                                                                               int32_t* channels);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioBufferGetNumSamples(SonvareHandle buffer,
                                                                              int32_t* samples);
// The first sample of one channel; valid until the buffer is destroyed.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioBufferGetReaderPointer(SonvareHandle buffer,
                                                                                 int32_t channel,
                                                                                 float** samples);
// Overwrite the whole buffer from channels × samples interleaved values; refused while a player
// plays the buffer.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioBufferWriteFloat(SonvareHandle buffer,
                                                                           const float* interleaved);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceAudioBufferWriteInt16(SonvareHandle buffer,
                                                                           const int16_t* interleaved);
