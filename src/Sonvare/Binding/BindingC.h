// Sonvare::Binding::BindingC: every libSonvare entry point, bound by name at its first call.
#pragma once

#include "native/sonvare/Sonvare.h"
#include "src/Sonvare/Binding/NativeLibrary.h"

// The entry points of libSonvare, by family; X(name) for each.
#define SONVARE_ENTRY_POINTS(X)                                                                              \
    X(SonvareGetVersion)                                                                                     \
    X(SonvareGetLastError)                                                                                   \
    X(SonvareGetSteadyClockNanoseconds)                                                                      \
    X(SonvareDiagnosticsGetLiveObjects)                                                                      \
    X(SonvareDiagnosticsGetSampleMemory)                                                                     \
    X(SonvareGameModelBytesWrapperCStr)                                                                      \
    X(SonvareGameModelBytesWrapperDestroy)                                                                   \
    X(SonvareAudioAudioIODeviceInfoDestroy)                                                                  \
    X(SonvareAudioAudioIODeviceInfoToJson)                                                                   \
    X(SonvareAudioAudioIODeviceTypeInfoListDestroy)                                                          \
    X(SonvareAudioAudioIODeviceTypeInfoListToJson)                                                           \
    X(SonvareAudioJuceDeviceManagerAddAudioCallback)                                                         \
    X(SonvareAudioJuceDeviceManagerCreate)                                                                   \
    X(SonvareAudioJuceDeviceManagerDaemonCallbackGetCount)                                                   \
    X(SonvareAudioJuceDeviceManagerDaemonCallbackGetErrorMessage)                                            \
    X(SonvareAudioJuceDeviceManagerDaemonCallbackIsStopped)                                                  \
    X(SonvareAudioJuceDeviceManagerDestroy)                                                                  \
    X(SonvareAudioJuceDeviceManagerEnableDaemonCallback)                                                     \
    X(SonvareAudioJuceDeviceManagerGetAvailableDeviceTypes)                                                  \
    X(SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceGetLastError)                                        \
    X(SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceGetXRunCount)                                        \
    X(SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceNextFrameTime)                                       \
    X(SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceInfo)                                                \
    X(SonvareAudioJuceDeviceManagerInitialize)                                                               \
    X(SonvareAudioJuceDeviceManagerRemoveAudioCallback)                                                      \
    X(SonvareAudioJuceDeviceManagerRenderNullOutput)                                                         \
    X(SonvareAudioJuceDeviceManagerSetChangeListenerCallback)                                                \
    X(SonvareAudioJuceDeviceManagerSetCurrentBufferSize)                                                     \
    X(SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceName)                                               \
    X(SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceType)                                               \
    X(SonvareAudioJuceAudioSourcePlayerCreate)                                                               \
    X(SonvareAudioJuceAudioSourcePlayerDestroy)                                                              \
    X(SonvareAudioJuceAudioSourcePlayerGetIsPlaying)                                                         \
    X(SonvareAudioJuceAudioSourcePlayerGetLoop)                                                              \
    X(SonvareAudioJuceAudioSourcePlayerGetPlaybackIndex)                                                     \
    X(SonvareAudioJuceAudioSourcePlayerGetPlaybackTime)                                                      \
    X(SonvareAudioJuceAudioSourcePlayerGetPlaybackTimeAt)                                                    \
    X(SonvareAudioJuceAudioSourcePlayerGetSourceIndexLength)                                                 \
    X(SonvareAudioJuceAudioSourcePlayerGetSourceTimeLength)                                                  \
    X(SonvareAudioJuceAudioSourcePlayerHasNormalEnd)                                                         \
    X(SonvareAudioJuceAudioSourcePlayerLoadFromMemory)                                                       \
    X(SonvareAudioJuceAudioSourcePlayerPause)                                                                \
    X(SonvareAudioJuceAudioSourcePlayerResume)                                                               \
    X(SonvareAudioJuceAudioSourcePlayerSetAudioBuffer)                                                       \
    X(SonvareAudioJuceAudioSourcePlayerSetGain)                                                              \
    X(SonvareAudioJuceAudioSourcePlayerSetLoop)                                                              \
    X(SonvareAudioJuceAudioSourcePlayerSetSpeed)                                                             \
    X(SonvareAudioJuceAudioSourcePlayerSetTransportPositionWithSourceIndexPosition)                          \
    X(SonvareAudioJuceAudioSourcePlayerSetTransportPositionWithSourceTimePosition)                           \
    X(SonvareAudioJuceAudioSourcePlayerSourceLoaded)                                                         \
    X(SonvareAudioJuceAudioSourcePlayerStart)                                                                \
    X(SonvareAudioJuceAudioSourcePlayerStop)                                                                 \
    X(SonvareAudioJuceKSOSourcePlayerApplyIIRFilterState)                                                    \
    X(SonvareAudioJuceKSOSourcePlayerCreate)                                                                 \
    X(SonvareAudioJuceKSOSourcePlayerDecodeFullSong)                                                         \
    X(SonvareAudioJuceKSOSourcePlayerDecodePreview)                                                          \
    X(SonvareAudioJuceKSOSourcePlayerDestroy)                                                                \
    X(SonvareAudioJuceKSOSourcePlayerDetach)                                                                 \
    X(SonvareAudioJuceKSOSourcePlayerFullSongDecoded)                                                        \
    X(SonvareAudioJuceKSOSourcePlayerGetChannels)                                                            \
    X(SonvareAudioJuceKSOSourcePlayerGetIsPlaying)                                                           \
    X(SonvareAudioJuceKSOSourcePlayerGetPlaybackIndex)                                                       \
    X(SonvareAudioJuceKSOSourcePlayerGetPreviewSampleLength)                                                 \
    X(SonvareAudioJuceKSOSourcePlayerGetSampleLength)                                                        \
    X(SonvareAudioJuceKSOSourcePlayerGetSampleRate)                                                          \
    X(SonvareAudioJuceKSOSourcePlayerPlay)                                                                   \
    X(SonvareAudioJuceKSOSourcePlayerPreviewDecoded)                                                         \
    X(SonvareAudioJuceKSOSourcePlayerReleaseFullSong)                                                        \
    X(SonvareAudioJuceKSOSourcePlayerResumeAtTime)                                                           \
    X(SonvareAudioJuceKSOSourcePlayerSetGain)                                                                \
    X(SonvareAudioJuceKSOSourcePlayerStop)                                                                   \
    X(SonvareAudioJuceAudioBufferCreate)                                                                     \
    X(SonvareAudioJuceAudioBufferCreateFromFile)                                                             \
    X(SonvareAudioJuceAudioBufferDestroy)                                                                    \
    X(SonvareAudioJuceAudioBufferGetNumChannels)                                                             \
    X(SonvareAudioJuceAudioBufferGetNumSamples)                                                              \
    X(SonvareAudioJuceAudioBufferGetReaderPointer)                                                           \
    X(SonvareAudioJuceAudioBufferResample)                                                                   \
    X(SonvareAudioJuceAudioBufferWriteFloat)                                                                 \
    X(SonvareAudioJuceAudioBufferWriteInt16)                                                                 \
    X(SonvareAudioJuceAudioFormatReaderCreate)                                                               \
    X(SonvareAudioJuceAudioFormatReaderDestroy)                                                              \
    X(SonvareAudioJuceAudioFormatReaderGetBitsPerSample)                                                     \
    X(SonvareAudioJuceAudioFormatReaderGetLengthInSamples)                                                   \
    X(SonvareAudioJuceAudioFormatReaderGetNumChannels)                                                       \
    X(SonvareAudioJuceAudioFormatReaderGetSampleRate)                                                        \
    X(SonvareAudioJuceSoundPlayerCreate)                                                                     \
    X(SonvareAudioJuceSoundPlayerDestroy)                                                                    \
    X(SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer)                                                        \
    X(SonvareAudioJuceSoundPlayerPlayJuceAudioBufferAt)                                                      \
    X(SonvareAudioJuceSoundPlayerPlayJuceAudioFormatReader)                                                  \
    X(SonvareAudioJuceSoundPlayerSetGain)                                                                    \
    X(SonvareContextManagedCancellationTokenContextCreate)                                                   \
    X(SonvareContextManagedCancellationTokenContextDestroy)                                                  \
    X(SonvareContextNativeCancellationTokenContextCancel)                                                    \
    X(SonvareContextNativeCancellationTokenContextCreate)                                                    \
    X(SonvareContextNativeCancellationTokenContextDestroy)

namespace Sonvare::Binding::BindingC {

// One callable per entry point, with the signature the library's header declares (the header is read
// for its types only: the binding never links libSonvare).
#define SONVARE_DECLARE_ENTRY_POINT(name) extern const EntryPoint<decltype(::name)> name;
// Each name in the list becomes one extern object here, and BindingC.cpp expands the same list to
// define it. The one token gives the signature, the object's name and the string looked up in the
// library, so a new entry must be spelt exactly as in Sonvare.h. A name the header lacks fails to
// compile, while one that only the loaded library lacks raises NativeLibraryException at its first
// call. The "::" picks the header's function rather than the object of the same name, and extern
// is needed because a namespace-level const would otherwise be local to each source file.
SONVARE_ENTRY_POINTS(SONVARE_DECLARE_ENTRY_POINT)
#undef SONVARE_DECLARE_ENTRY_POINT

} // namespace Sonvare::Binding::BindingC
