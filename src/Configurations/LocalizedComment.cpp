// The localised comments of config.toml and their arguments.
#include "src/Configurations/LocalizedComment.h"

#include "engine/core/Log.h"
#include "src/Configurations/ConfigurationModel.h"
#include "src/Translation/LanguageManager.h"

#include <mutex>

namespace Configurations {

namespace {

// Looks up the text of a config.toml comment by its key and supplies the arguments that a few keys
// take. The instance GetComment passes its stored key to the static one, which chooses the
// arguments. For the audio device key they come from a callback installed through
// SetAudioDeviceDescriber. That callback sits in one shared slot guarded by describerMutex; while
// the slot is empty, the default description is used.
std::mutex describerMutex;
std::function<AudioDeviceDescription()>& Describer() {
    static std::function<AudioDeviceDescription()> describer;
    return describer;
}

AudioDeviceDescription DescribeDevices() {
    std::function<AudioDeviceDescription()> describer;
    {
        // The callback is copied under the lock and called after its release, so a slow one does
        // not block SetAudioDeviceDescriber and one that calls it cannot deadlock.
        std::lock_guard lock(describerMutex);
        describer = Describer();
    }
    if (!describer) {
        return {};
    }
    try {
        return describer();
    } catch (const std::exception& e) {
        // A failing describer costs only the device list: the comment is still produced, with the
        // defaults.
        Engine::Log::Warning("cannot list the audio devices for config.toml: {}", e.what());
        return {};
    }
}

} // namespace

std::string LocalizedComment::GetComment() const { return GetComment(key_); }

std::string LocalizedComment::GetComment(std::string_view key) {
    using Translation::Lang;
    if (key == "Configuration.GameplaySetting.SongTitlePolicy") {
        return Lang::Get(key, "candidate_values", JoinedEnumNames<TitlePolicy>());
    }
    if (key == "Configuration.GameplaySetting.NonexistentDifficultyEntryPriority") {
        return Lang::Get(key, "candidate_values", JoinedEnumNames<NonexistentDifficultyEntryPriorityEnum>());
    }
    if (key == "Configuration.AudioSetting.ActivatedDevice") {
        const AudioDeviceDescription devices = DescribeDevices();
        return Lang::Get(key, "device_types", devices.DeviceTypes, "current_device_type", devices.CurrentDeviceType);
    }
    return Lang::Get(key);
}

void LocalizedComment::SetAudioDeviceDescriber(std::function<AudioDeviceDescription()> describer) {
    std::lock_guard lock(describerMutex);
    Describer() = std::move(describer);
}

} // namespace Configurations
