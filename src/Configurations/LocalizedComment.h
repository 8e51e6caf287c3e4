// Configurations::LocalizedComment: the comment written above a key of config.toml, in the player's language.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Configurations {

// What the comment of the activated audio device lists: the device types with their devices, and
// the current device, each as JSON text.
struct AudioDeviceDescription {
    std::string DeviceTypes = "[]";
    std::string CurrentDeviceType = "null";
};

class LocalizedComment {
public:
    explicit LocalizedComment(std::string key) : key_(std::move(key)) {}

    // Lang.Get of the key; the song-title policy and the difficulty-entry priority receive
    // candidate_values (their value names joined with ", "), the activated device receives
    // device_types and current_device_type.
    std::string GetComment() const;
    static std::string GetComment(std::string_view key);

    // Where the audio devices come from (the audio start-up installs its device manager's);
    // called on the thread that writes config.toml. Empty: "[]" and "null".
    static void SetAudioDeviceDescriber(std::function<AudioDeviceDescription()> describer);

private:
    std::string key_;
};

} // namespace Configurations
