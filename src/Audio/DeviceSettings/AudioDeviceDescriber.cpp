// The device description of config.toml, taken on the main thread and read by the file's writer.
#include "src/Audio/DeviceSettings/AudioDeviceDescriber.h"

#include "src/Audio/DeviceSettings/AudioIODeviceInfoJsonConverter.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace Audio::DeviceSettings {

namespace {

// Holds one process-wide description behind a mutex, so that one thread can replace it while
// another reads it. The updates build their JSON before taking the lock and then only move the
// texts in, and Describe hands out a copy.
std::mutex descriptionMutex;
Configurations::AudioDeviceDescription& Description() {
    static Configurations::AudioDeviceDescription description;
    return description;
}

} // namespace

std::string AudioDeviceDescriber::DeviceTypesJson(const std::vector<Sonvare::Model::AudioIODeviceTypeInfo>& types) {
    // Made an array explicitly, because a default JSON value would print as "null" instead of "[]"
    // when there are no types. The ordered variant keeps device_names ahead of type_name.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& type : types) {
        nlohmann::ordered_json entry;
        entry["device_names"] = type.DeviceNames;
        entry["type_name"] = type.TypeName;
        list.push_back(std::move(entry));
    }
    return list.dump(2);
}

void AudioDeviceDescriber::Update(const std::vector<Sonvare::Model::AudioIODeviceTypeInfo>& types,
                                  const std::optional<Sonvare::Model::AudioIODeviceInfo>& current) {
    Configurations::AudioDeviceDescription description;
    description.DeviceTypes = DeviceTypesJson(types);
    description.CurrentDeviceType = AudioIODeviceInfoJsonConverter::Write(current);
    std::lock_guard lock(descriptionMutex);
    Description() = std::move(description);
}

// Leaves DeviceTypes as the last Update stored it.
void AudioDeviceDescriber::UpdateCurrent(const Sonvare::Model::AudioIODeviceInfo& current) {
    std::string text = AudioIODeviceInfoJsonConverter::Write(current);
    std::lock_guard lock(descriptionMutex);
    Description().CurrentDeviceType = std::move(text);
}

Configurations::AudioDeviceDescription AudioDeviceDescriber::Describe() {
    std::lock_guard lock(descriptionMutex);
    // The returned copy is made before the lock is released.
    return Description();
}

void AudioDeviceDescriber::Install() { Configurations::LocalizedComment::SetAudioDeviceDescriber(Describe); }

} // namespace Audio::DeviceSettings
