// Configurations::ConfigurationToml: the config.toml form of the configuration model.
#pragma once

#include "src/Configurations/ConfigurationModel.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Configurations {

// Raised when a config.toml cannot be read: a syntax error (with its line and column) or a value
// of the wrong type for its key (with the key's dotted path).
class ConfigurationFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value of the right type that the game cannot use: the key's dotted path and why. The value's
// default (or, for a buffer size, the nearest usable size) is used instead.
struct ConfigurationValueNotice {
    std::string Key;
    std::string Reason;

    bool operator==(const ConfigurationValueNotice&) const = default;
};

struct ConfigurationToml {
    // The longest text value read; a longer one keeps its default.
    static constexpr std::size_t MaxTextLength = 4096;
    // A device buffer size of 1 or more is clamped to this range (0 or less keeps the device's own).
    static constexpr std::int32_t MinBufferSize = 16;
    static constexpr std::int32_t MaxBufferSize = 16384;

    // The comment text of a comment key ("Configuration.GameplaySetting.NoteSize").
    using CommentProvider = std::function<std::string(std::string_view commentKey)>;

    // The whole model as TOML: the root key Notice (with the notice text), then the tables
    // GeneralSetting, GameplaySetting, AudioSetting, VideoSetting and NetworkSetting, each key
    // and table after its comment and its blank lines; plain keys come before the sub-tables of
    // a table, DeviceSettings is an array of tables, enumerations are written by value name and
    // durations as their text.
    static std::string Write(const ConfigurationModel& model, const CommentProvider& comments,
                             std::string_view notice);

    // The model of a config.toml text: every key present replaces the default; missing keys and
    // tables keep their defaults; Notice and unknown keys are ignored. Throws
    // ConfigurationFileException for a syntax error or a value of the wrong type, and
    // ArgumentException or FormatException for a duration or an enumeration name that does not
    // parse.
    //
    // A value the game cannot use keeps its default and adds a notice: a float that is not
    // finite or beyond the range of float, a duration above Duration::MaxSeconds, a text longer
    // than MaxTextLength; a device BufferSize outside MinBufferSize..MaxBufferSize is clamped.
    static ConfigurationModel Read(std::string_view text, std::vector<ConfigurationValueNotice>& notices);
    static ConfigurationModel Read(std::string_view text);
};

} // namespace Configurations
