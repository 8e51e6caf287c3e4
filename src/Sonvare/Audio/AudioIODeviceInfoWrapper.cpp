// Reading device snapshots as JSON, logging what cannot be read.
#include "src/Sonvare/Audio/AudioIODeviceInfoWrapper.h"

#include "engine/core/Log.h"
#include "src/Sonvare/Binding/BindingC.h"
#include "src/Sonvare/Model/BytesWrapper.h"
#include "src/Sonvare/Util/SonvareStateUtil.h"

#include <nlohmann/json.hpp>

namespace Sonvare::Audio {

namespace BindingC = Binding::BindingC;
using Util::SonvareStateUtil;

namespace {

// The text behind a ToJson entry, parsed by read; nothing when reading fails (logged with prefix).
template <typename Result, typename Entry, typename ReadJson>
std::optional<Result> ReadValue(void* handle, const Entry& toJson, const char* failure, const char* prefix,
                                ReadJson read) {
    void* text = nullptr;
    // Outside the try on purpose of the contract: a failing native call throws to the caller,
    // while unreadable JSON is only logged and gives an empty result.
    SonvareStateUtil::ThrowIfFail(toJson(handle, &text), failure);
    Model::BytesWrapper wrapper(text);
    std::optional<Result> result;
    try {
        // Assigned only when both parsing and read succeed, so an exception from either leaves
        // result empty.
        result = read(nlohmann::json::parse(wrapper.GetValue()));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(prefix) + e.what());
        Engine::Log::Exception(e);
    }
    // Reached after success and after a logged failure alike; the native text must last until
    // parsing is done.
    wrapper.Dispose();
    return result;
}

} // namespace

// The destroy call receives the address of the handle, not the handle itself, and its status is
// checked like that of other native calls.
AudioIODeviceInfoWrapper::AudioIODeviceInfoWrapper(void* handle)
    : DisposableNativeObject(handle, true, [](void** slot) {
          SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioAudioIODeviceInfoDestroy(slot));
      }) {}

AudioIODeviceInfoWrapper::~AudioIODeviceInfoWrapper() {
    // Called from this destructor because virtual calls still resolve to this class here; in the
    // base destructor they no longer would.
    Finalize();
}

std::optional<Model::AudioIODeviceInfo> AudioIODeviceInfoWrapper::Value() const {
    return ReadValue<Model::AudioIODeviceInfo>(
        NativePtr(), BindingC::SonvareAudioAudioIODeviceInfoToJson, "AudioIODeviceInfoWrapper Error",
        "Failed to deserialize AudioIODeviceInfoWrapper: ", [](const nlohmann::json& json) {
            return Model::AudioIODeviceInfo::FromJson(json);
        });
}

// Same ownership as the single-device wrapper, but a list handle needs its own destroy function.
AudioIODeviceTypeInfoListWrapper::AudioIODeviceTypeInfoListWrapper(void* handle)
    : DisposableNativeObject(handle, true, [](void** slot) {
          SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioAudioIODeviceTypeInfoListDestroy(slot));
      }) {}

AudioIODeviceTypeInfoListWrapper::~AudioIODeviceTypeInfoListWrapper() {
    Finalize();
}

std::optional<std::vector<Model::AudioIODeviceTypeInfo>> AudioIODeviceTypeInfoListWrapper::Value() const {
    return ReadValue<std::vector<Model::AudioIODeviceTypeInfo>>(
        NativePtr(), BindingC::SonvareAudioAudioIODeviceTypeInfoListToJson,
        "AudioIODeviceTypeInfoListWrapper Error",
        "Failed to deserialize AudioIODeviceTypeInfoListWrapper: ", [](const nlohmann::json& json) {
            // Iterating a JSON object would visit its values as if they were list entries, so
            // other kinds are refused first; ReadValue logs the exception and returns nothing.
            if (!json.is_array())
                throw std::runtime_error("the device type list is not a JSON array");
            std::vector<Model::AudioIODeviceTypeInfo> types;
            // An entry whose FromJson throws discards the whole list, not just itself. An empty
            // array gives an empty vector, which differs from the nothing of a failed read.
            for (const auto& entry : json)
                types.push_back(Model::AudioIODeviceTypeInfo::FromJson(entry));
            return types;
        });
}

} // namespace Sonvare::Audio
