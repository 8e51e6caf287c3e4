// Entry points of the device manager and of the device descriptions.
#include "native/sonvare/api/SonvareDevice.h"
#include "native/sonvare/core/Boundary.h"
#include "native/sonvare/core/Text.h"
#include "native/sonvare/device/DeviceManager.h"
#include "native/sonvare/entry/Callbacks.h"

#include <string>

using namespace Sonvare::Native;

namespace {

// Drives a device manager through its handle: choose a driver type, output name and buffer size,
// register players as audio callbacks, and ask for state, errors and timing. Calls resolve their
// handles and hand the work to DeviceManager, so little is decided here. Descriptions, type lists
// and texts come back as new objects, which the caller destroys with the matching call. Structured
// answers leave as JSON text, read through SonvareGameModelBytesWrapperCStr and freed through
// SonvareGameModelBytesWrapperDestroy.
std::string TextArgument(const char* text) {
    // Building a std::string from a null pointer is undefined behaviour, so null stops here. An
    // empty text passes; SdlOutputDevice takes an empty name as the system's default output.
    if (text == nullptr)
        Fail(SONVARE_E_INVALID_ARGUMENT, "null text");
    return text;
}

} // namespace

SONVARE_EXTERN_C int64_t SonvareAudioAudioIODeviceInfoToJson(SonvareHandle info, SonvareHandle* text) {
    return Guard([&] {
        auto& object = Expect<DeviceInfoObject>(info);
        // The JSON goes into a text object of its own, so the info handle and the text handle are
        // destroyed separately.
        return Emit(Out(text), new TextObject(object.Description().ToJson()));
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioAudioIODeviceInfoDestroy(SonvareHandle* info) {
    return Guard([&] { return DestroyIn<DeviceInfoObject>(info); });
}

SONVARE_EXTERN_C int64_t SonvareAudioAudioIODeviceTypeInfoListToJson(SonvareHandle list,
                                                                     SonvareHandle* text) {
    return Guard([&] {
        auto& object = Expect<DeviceTypeInfoListObject>(list);
        return Emit(Out(text), new TextObject(ToJson(object.Types())));
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioAudioIODeviceTypeInfoListDestroy(SonvareHandle* list) {
    return Guard([&] { return DestroyIn<DeviceTypeInfoListObject>(list); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerCreate(SonvareHandle* manager) {
    return Guard([&] {
        auto** slot = Out(manager);
        return Emit(slot, new DeviceManager());
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerDestroy(SonvareHandle* manager) {
    return Guard([&] { return DestroyIn<DeviceManager>(manager); });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerInitialize(SonvareHandle manager) {
    return Guard([&] {
        Expect<DeviceManager>(manager).Initialize();
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerSetChangeListenerCallback(
    SonvareHandle manager, SonvareJuceAudioDeviceManagerChangeListenerCallback callback, void* context) {
    return Guard([&] {
        // The context is handed over with the callback and not looked at here. A null callback is
        // passed on as well, not refused at this point.
        Expect<DeviceManager>(manager).SetChangeListener(callback, context);
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerGetAvailableDeviceTypes(SonvareHandle manager,
                                                                              SonvareHandle* list) {
    return Guard([&] {
        auto& object = Expect<DeviceManager>(manager);
        auto** slot = Out(list);
        // A new list object is emitted per call, so a caller that polls must destroy the previous
        // one with SonvareAudioAudioIODeviceTypeInfoListDestroy.
        return Emit(slot, new DeviceTypeInfoListObject(object.AvailableTypes()));
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceInfo(SonvareHandle manager,
                                                                                SonvareHandle* info) {
    return Guard([&] {
        auto& object = Expect<DeviceManager>(manager);
        auto** slot = Out(info);
        return Emit(slot, new DeviceInfoObject(object.CurrentDevice()));
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceGetLastError(SonvareHandle manager,
                                                                                        SonvareHandle* text) {
    return Guard([&] {
        auto& object = Expect<DeviceManager>(manager);
        auto** slot = Out(text);
        // This is the manager's own error text, not the library's last error, which Guard clears
        // for a new call.
        return Emit(slot, new TextObject(object.LastError()));
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceGetXRunCount(SonvareHandle manager,
                                                                                        int32_t* count) {
    return Guard([&] {
        auto& object = Expect<DeviceManager>(manager);
        *Out(count) = object.XRunCount();
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t
SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceNextFrameTime(SonvareHandle manager, int64_t* steadyNanoseconds) {
    return Guard([&] {
        // Naming the pointer first makes Out run before the manager is asked; in a single
        // assignment the right side would be evaluated first.
        auto* out = Out(steadyNanoseconds);
        *out = Expect<DeviceManager>(manager).NextFrameTime();
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceType(SonvareHandle manager,
                                                                                 const char* type) {
    return Guard([&] {
        // The manager is resolved before the text, so a wrong manager handle is the failure
        // reported when the text is null as well.
        Expect<DeviceManager>(manager).SetType(TextArgument(type));
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceName(SonvareHandle manager,
                                                                                 const char* name) {
    return Guard([&] {
        Expect<DeviceManager>(manager).SetName(TextArgument(name));
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerSetCurrentBufferSize(SonvareHandle manager,
                                                                           int32_t frames) {
    return Guard([&] {
        // The size goes on as asked, with no range check here. What the device runs with can be
        // larger, as SdlOutputDevice describes.
        Expect<DeviceManager>(manager).SetBufferSize(frames);
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerAddAudioCallback(SonvareHandle manager,
                                                                       SonvareHandle player) {
    return Guard([&] {
        auto& object = Expect<DeviceManager>(manager);
        // ExpectCallback takes a source, KSO or sound player and converts it to its AudioCallback
        // base. The manager gets a plain pointer, so the player must stay alive while it is
        // registered; the players' destroy calls detach from the mixers first.
        object.AddCallback(&ExpectCallback(player));
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerRemoveAudioCallback(SonvareHandle manager,
                                                                          SonvareHandle player) {
    return Guard([&] {
        auto& object = Expect<DeviceManager>(manager);
        // The same handle goes through the same conversion as on adding, so the address passed
        // here matches the one that was registered.
        object.RemoveCallback(&ExpectCallback(player));
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerEnableDaemonCallback(SonvareHandle manager) {
    return Guard([&] {
        Expect<DeviceManager>(manager).EnableDaemon();
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerDaemonCallbackGetCount(SonvareHandle manager,
                                                                             int64_t* count) {
    return Guard([&] {
        auto& object = Expect<DeviceManager>(manager);
        *Out(count) = object.DaemonCount();
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerDaemonCallbackIsStopped(SonvareHandle manager,
                                                                              int64_t* stopped) {
    return Guard([&] {
        // The flag is written as a 64-bit 1 or 0, so the caller's variable must be eight bytes
        // wide.
        auto& object = Expect<DeviceManager>(manager);
        *Out(stopped) = object.DaemonStopped() ? 1 : 0;
        return SONVARE_OK;
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerDaemonCallbackGetErrorMessage(SonvareHandle manager,
                                                                                    SonvareHandle* text) {
    return Guard([&] {
        auto& object = Expect<DeviceManager>(manager);
        auto** slot = Out(text);
        // The daemon has no separate error text here: this returns the same LastError() as
        // SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceGetLastError.
        return Emit(slot, new TextObject(object.LastError()));
    });
}

SONVARE_EXTERN_C int64_t SonvareAudioJuceDeviceManagerRenderNullOutput(SonvareHandle manager, uint32_t frames,
                                                                       float* out) {
    return Guard([&] {
        // The out pointer is a block of samples, not a single result, and reaches RenderNull as
        // given, without going through Out.
        Expect<DeviceManager>(manager).RenderNull(frames, out);
        return SONVARE_OK;
    });
}
