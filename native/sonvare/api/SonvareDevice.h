// libSonvare entry points of the output device manager, device descriptions and native texts.
#pragma once

#include "native/sonvare/api/SonvareBase.h"

// The library's version (major, minor, patch).
SONVARE_EXTERN_C SONVARE_API int64_t SonvareGetVersion(int32_t* major, int32_t* minor, int32_t* patch);
// The text of the calling thread's last failed entry point ("" when none), as a new text handle.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareGetLastError(SonvareHandle* text);
// Bytes of sample memory held by the library right now (buffers, decoded songs, voices' data).
SONVARE_EXTERN_C SONVARE_API int64_t SonvareDiagnosticsGetSampleMemory(int64_t* bytes);
// Native objects behind live handles right now.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareDiagnosticsGetLiveObjects(int64_t* count);

// Native text: UTF-8 bytes without the closing NUL (which the memory still has), valid until Destroy.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareGameModelBytesWrapperCStr(SonvareHandle text, const char** data,
                                                                      uint64_t* size);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareGameModelBytesWrapperDestroy(SonvareHandle* text);

// A snapshot of one output device, written as JSON with snake_case keys.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioAudioIODeviceInfoToJson(SonvareHandle info,
                                                                         SonvareHandle* text);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioAudioIODeviceInfoDestroy(SonvareHandle* info);
// A snapshot of the device types and their device names, written as a JSON array.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioAudioIODeviceTypeInfoListToJson(SonvareHandle list,
                                                                                 SonvareHandle* text);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioAudioIODeviceTypeInfoListDestroy(SonvareHandle* list);

// The output device manager: one mixer whose audio callbacks (players) feed one output device. The
// device opens on first need (Initialize, a callback added, the current device asked for).
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceDeviceManagerCreate(SonvareHandle* manager);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceDeviceManagerDestroy(SonvareHandle* manager);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceDeviceManagerInitialize(SonvareHandle manager);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceDeviceManagerSetChangeListenerCallback(
    SonvareHandle manager, SonvareJuceAudioDeviceManagerChangeListenerCallback callback, void* context);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceDeviceManagerGetAvailableDeviceTypes(SonvareHandle manager, SonvareHandle* list);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceInfo(SonvareHandle manager, SonvareHandle* info);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceGetLastError(SonvareHandle manager, SonvareHandle* text);
// The number of audio cycles (blocks the device asked the mixer for) since the device opened, modulo
// 2^31: it rises while the device runs and stands still when it stalls or is closed.
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceGetXRunCount(SonvareHandle manager, int32_t* count);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceType(SonvareHandle manager, const char* type);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceName(SonvareHandle manager, const char* name);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceDeviceManagerSetCurrentBufferSize(SonvareHandle manager,
                                                                                       int32_t frames);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceDeviceManagerAddAudioCallback(SonvareHandle manager,
                                                                                   SonvareHandle player);
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceDeviceManagerRemoveAudioCallback(SonvareHandle manager,
                                                                                      SonvareHandle player);
// The watchdog: a counting audio callback of the manager's own, with the cycles it has seen, whether it
// stood still for a second, and the device's last error.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceDeviceManagerEnableDaemonCallback(SonvareHandle manager);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceDeviceManagerDaemonCallbackGetCount(SonvareHandle manager, int64_t* count);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceDeviceManagerDaemonCallbackIsStopped(SonvareHandle manager, int64_t* stopped);
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceDeviceManagerDaemonCallbackGetErrorMessage(SonvareHandle manager, SonvareHandle* text);
// The instant on the library's clock at which the next frame the device renders reaches the speaker
// (after the device's latency), from its speaker clock; SONVARE_E_WRONG_STATE before the clock has a
// reading. On the manual-clock Null device frame n of its run is at its start instant + n / rate.
SONVARE_EXTERN_C SONVARE_API int64_t
SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceNextFrameTime(SonvareHandle manager, int64_t* steadyNanoseconds);
// Renders frames of the manual-clock Null device ("Null Output (Manual Clock)") on the calling thread,
// which acts as the audio thread; writes them interleaved stereo into out when out is not null.
SONVARE_EXTERN_C SONVARE_API int64_t SonvareAudioJuceDeviceManagerRenderNullOutput(SonvareHandle manager,
                                                                                   uint32_t frames,
                                                                                   float* out);
