// The device manager's entry points, its one-time platform initialisation and its wrappers.
#include "src/Sonvare/Audio/JuceDeviceManager.h"

#include "src/Common/Native/StringExtension.h"
#include "src/Sonvare/Binding/BindingC.h"
#include "src/Sonvare/Binding/BindingJVM.h"
#include "src/Sonvare/Model/BytesWrapper.h"
#include "src/Sonvare/Util/SonvareStateUtil.h"

#include <exception>
#include <mutex>

namespace Sonvare::Audio {

namespace BindingC = Binding::BindingC;
using Common::Native::StringExtension;
using Util::SonvareStateUtil;

namespace {

// The platform's audio initialisation, run once; a failure is kept and raised again.
bool AndroidInit() {
    // Both statics are shared by all calls. A caller that arrives while the first is still
    // initialising waits in call_once, so it sees failure in its final state.
    static std::once_flag once;
    static std::exception_ptr failure;
    std::call_once(once, [] {
        // An exception leaving call_once would keep the flag unset and let the next call try
        // again. Catching it here makes a failed attempt count as done.
        try {
            Binding::BindingJVM::InitializeAudio();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

} // namespace

// Passes device queries and settings to the native manager, checking the status of each call. The
// handle does not exist yet at this point, so only the destroy function is set; Create fills the
// slot afterwards. Results that arrive as native objects go into a wrapper, are copied out as
// plain values, and the wrapper is disposed before the value is returned.
JuceDeviceManager::JuceDeviceManager() {
    SetDestroyFunction([](void** slot) {
        SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceDeviceManagerDestroy(slot));
    });
}

JuceDeviceManager::~JuceDeviceManager() {
    Finalize();
}

std::unique_ptr<JuceDeviceManager> JuceDeviceManager::Create() {
    // Must come before the native manager is made. Failure shows only as an exception, so the
    // returned true can be ignored.
    AndroidInit();
    std::unique_ptr<JuceDeviceManager> manager(new JuceDeviceManager());
    SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceDeviceManagerCreate(manager->PtrSlot()));
    return manager;
}

void JuceDeviceManager::Initialize() {
    SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceDeviceManagerInitialize(NativePtr()));
}

// The context is passed on as a bare pointer. Nothing here keeps it alive, so the caller must do
// so for as long as the callback can run.
void JuceDeviceManager::SetChangeListenerCallback(
    SonvareJuceAudioDeviceManagerChangeListenerCallback callback, void* context) {
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceDeviceManagerSetChangeListenerCallback(NativePtr(), callback, context));
}

// The returned wrapper holds the native list; a caller using it directly should dispose it when
// done, as GetAvailableDeviceTypes does.
std::unique_ptr<AudioIODeviceTypeInfoListWrapper> JuceDeviceManager::GetAvailableDeviceTypesWrapper() {
    void* list = nullptr;
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceDeviceManagerGetAvailableDeviceTypes(NativePtr(), &list),
        "GetAvailableDeviceTypes Error");
    return std::make_unique<AudioIODeviceTypeInfoListWrapper>(list);
}

std::unique_ptr<AudioIODeviceInfoWrapper> JuceDeviceManager::GetCurrentAudioDeviceInfoWrapper() {
    void* info = nullptr;
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceInfo(NativePtr(), &info),
        "GetCurrentAudioDeviceInfo Error");
    return std::make_unique<AudioIODeviceInfoWrapper>(info);
}

std::optional<std::vector<Model::AudioIODeviceTypeInfo>> JuceDeviceManager::GetAvailableDeviceTypes() {
    auto wrapper = GetAvailableDeviceTypesWrapper();
    // The value is taken before Dispose, because the wrapper reads it from the native object. If
    // reading throws, the unique_ptr still destroys the wrapper.
    auto value = wrapper->Value();
    wrapper->Dispose();
    return value;
}

std::optional<Model::AudioIODeviceInfo> JuceDeviceManager::GetCurrentAudioDeviceInfo() {
    auto wrapper = GetCurrentAudioDeviceInfoWrapper();
    auto value = wrapper->Value();
    wrapper->Dispose();
    return value;
}

std::string JuceDeviceManager::GetCurrentAudioDeviceGetLastError() {
    void* text = nullptr;
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceGetLastError(NativePtr(), &text),
        "GetCurrentAudioDeviceLastError Error");
    Model::BytesWrapper wrapper(text);
    // Copied into a std::string first, so the result does not depend on the native text released
    // on the next line.
    std::string value = wrapper.GetValue();
    wrapper.Dispose();
    return value;
}

// The count wraps to 0 after 2147483647, so test whether it has changed rather than whether it has
// grown.
int32_t JuceDeviceManager::GetCurrentAudioDeviceGetXRunCount() {
    int32_t count = 0;
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceGetXRunCount(NativePtr(), &count));
    return count;
}

// A missing clock reading arrives as an exception, so callers need not treat 0 as a special value.
int64_t JuceDeviceManager::GetCurrentAudioDeviceNextFrameTime() {
    int64_t nanos = 0;
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceNextFrameTime(NativePtr(), &nanos));
    return nanos;
}

void JuceDeviceManager::SetCurrentOutputDeviceType(std::string_view deviceType) {
    // A string_view need not end in a zero byte, which a C string requires. The local keeps the
    // converted text alive until the native call returns.
    const auto text = StringExtension::CStr(deviceType);
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceType(NativePtr(), text.data()));
}

void JuceDeviceManager::SetCurrentOutputDeviceName(std::string_view deviceName) {
    const auto text = StringExtension::CStr(deviceName);
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceName(NativePtr(), text.data()));
}

void JuceDeviceManager::SetCurrentBufferSize(int32_t bufferSize) {
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceDeviceManagerSetCurrentBufferSize(NativePtr(), bufferSize));
}

// Only the bare native handle is handed over; this object keeps no reference to the callback's
// owner.
void JuceDeviceManager::AddAudioCallback(const Common::Native::INativePtrHolder& callback) {
    void* manager = NativePtr();
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceDeviceManagerAddAudioCallback(manager, callback.NativePtr()));
}

// Takes the raw handle, for callers that no longer have the holder; the other overload forwards
// here.
void JuceDeviceManager::RemoveAudioCallback(void* callback) {
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceDeviceManagerRemoveAudioCallback(NativePtr(), callback));
}

void JuceDeviceManager::RemoveAudioCallback(const Common::Native::INativePtrHolder& callback) {
    RemoveAudioCallback(callback.NativePtr());
}

std::vector<float> JuceDeviceManager::RenderNullOutput(uint32_t frames) {
    // Two floats per frame: 480 frames need 960 floats, with frame i at 2i and 2i + 1. Widening
    // before doubling matters where size_t has 64 bits, since 2147483648 frames doubled in 32 bits
    // would wrap to 0.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceDeviceManagerRenderNullOutput(NativePtr(), frames, out.data()));
    return out;
}

} // namespace Sonvare::Audio
