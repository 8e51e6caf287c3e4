// config.toml: one field table per section drives both the writer and the reader.
#include "src/Configurations/ConfigurationToml.h"

#include "src/Configurations/TomlWriter.h"

#include <toml++/toml.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace Configurations {

namespace {

std::string_view TypeName(const toml::node& node) {
    switch (node.type()) {
    case toml::node_type::table: return "table";
    case toml::node_type::array: return "array";
    case toml::node_type::string: return "string";
    case toml::node_type::integer: return "integer";
    case toml::node_type::floating_point: return "float";
    case toml::node_type::boolean: return "boolean";
    case toml::node_type::date: return "date";
    case toml::node_type::time: return "time";
    case toml::node_type::date_time: return "date-time";
    default: return "nothing";
    }
}

[[noreturn]] void WrongType(const std::string& path, std::string_view expected, const toml::node& node) {
    throw ConfigurationFileException(
        fmt::format("config.toml: the value of {} is a {}, expected a {}", path, TypeName(node), expected));
}

// Writing one value of each field type.
void WriteValue(TomlWriter& w, std::string_view key, float v) { w.Float(key, v); }
void WriteValue(TomlWriter& w, std::string_view key, double v) { w.Double(key, v); }
void WriteValue(TomlWriter& w, std::string_view key, std::int32_t v) { w.Integer(key, v); }
void WriteValue(TomlWriter& w, std::string_view key, bool v) { w.Bool(key, v); }
void WriteValue(TomlWriter& w, std::string_view key, const std::string& v) { w.String(key, v); }
// Clamped, so that the file never holds a duration its reader refuses.
void WriteValue(TomlWriter& w, std::string_view key, const Duration& v) {
    w.String(key, Duration(std::clamp<std::int64_t>(v.Seconds, 0, Duration::MaxSeconds)).ToString());
}
template <typename E>
requires std::is_enum_v<E>
void WriteValue(TomlWriter& w, std::string_view key, E v) { w.String(key, EnumName(v)); }

using Notices = std::vector<ConfigurationValueNotice>;

// Reading one value of each field type; a value of another type fails the load. A value of the
// right type that the game cannot use leaves the default in out and adds a notice naming the key.
void ReadValue(const toml::node& node, double& out, const std::string& path, Notices& notices) {
    double value = 0;
    if (const auto* f = node.as_floating_point()) {
        value = f->get();
    } else if (const auto* i = node.as_integer()) {
        value = static_cast<double>(i->get());
    } else {
        WrongType(path, "float", node);
    }
    if (!std::isfinite(value)) {
        notices.push_back({path, fmt::format("{} is not a finite number", value)});
        return;
    }
    out = value;
}
void ReadValue(const toml::node& node, float& out, const std::string& path, Notices& notices) {
    double value = out;
    const std::size_t before = notices.size();
    ReadValue(node, value, path, notices);
    if (notices.size() != before) {
        return;
    }
    if (std::abs(value) > std::numeric_limits<float>::max()) {
        notices.push_back({path, fmt::format("{} is out of range", value)});
        return;
    }
    out = static_cast<float>(value);
}
void ReadValue(const toml::node& node, std::int32_t& out, const std::string& path, Notices&) {
    const auto* i = node.as_integer();
    if (!i) {
        WrongType(path, "integer", node);
    }
    if (i->get() < std::numeric_limits<std::int32_t>::min() || i->get() > std::numeric_limits<std::int32_t>::max()) {
        throw ConfigurationFileException(fmt::format("config.toml: the value of {} is out of range: {}", path, i->get()));
    }
    out = static_cast<std::int32_t>(i->get());
}
void ReadValue(const toml::node& node, bool& out, const std::string& path, Notices&) {
    const auto* b = node.as_boolean();
    if (!b) {
        WrongType(path, "boolean", node);
    }
    out = b->get();
}
void ReadValue(const toml::node& node, std::string& out, const std::string& path, Notices& notices) {
    const auto* s = node.as_string();
    if (!s) {
        WrongType(path, "string", node);
    }
    if (s->get().size() > ConfigurationToml::MaxTextLength) {
        notices.push_back({path, fmt::format("the text is longer than {} bytes", ConfigurationToml::MaxTextLength)});
        return;
    }
    out = s->get();
}
void ReadValue(const toml::node& node, Duration& out, const std::string& path, Notices& notices) {
    const auto* s = node.as_string();
    if (!s) {
        WrongType(path, "string", node);
    }
    try {
        const auto parsed = Duration::TryParse(s->get());
        if (!parsed) {
            throw ArgumentException("fail to parse arguments: " + s->get().substr(0, 64));
        }
        out = *parsed;
    } catch (const DurationOutOfRangeException& e) {
        notices.push_back({path, e.what()});
    }
}
template <typename E>
requires std::is_enum_v<E>
void ReadValue(const toml::node& node, E& out, const std::string& path, Notices&) {
    const auto* s = node.as_string();
    if (!s) {
        WrongType(path, "string", node);
    }
    const auto value = EnumFromName<E>(s->get());
    if (!value) {
        throw ArgumentException(fmt::format("config.toml: {} is not a value of {} (one of {})", s->get().substr(0, 64), path,
                                            JoinedEnumNames<E>()));
    }
    out = *value;
}

// One plain key of a section: its name, blank lines before it and whether it has a comment.
template <typename S> struct Field {
    std::string_view Key;
    int Blank;
    bool Commented;
    std::function<void(TomlWriter&, const S&)> Write;
    std::function<void(S&, const toml::node&, const std::string&, Notices&)> Read;
};

template <typename S, typename T> Field<S> Plain(std::string_view key, T S::*member, int blank, bool commented = true) {
    return {key, blank, commented,
            [key, member](TomlWriter& w, const S& s) { WriteValue(w, key, s.*member); },
            [member](S& s, const toml::node& node, const std::string& path, Notices& notices) {
                ReadValue(node, s.*member, path, notices);
            }};
}

using Gameplay = GameplaySettingModel;
using Audio = AudioSettingModel;
using Video = VideoSettingModel;

const std::vector<Field<GeneralSettingModel>>& GeneralFields() {
    static const std::vector<Field<GeneralSettingModel>> fields{Plain("Language", &GeneralSettingModel::Language, 0)};
    return fields;
}

const std::vector<Field<Gameplay>>& GameplayFields() {
    static const std::vector<Field<Gameplay>> fields{
        Plain("NoteFlowSpeed", &Gameplay::NoteFlowSpeed, 0),
        Plain("NoteSize", &Gameplay::NoteSize, 1),
        Plain("HighlightChord", &Gameplay::HighlightChord, 1),
        Plain("DisableHitSound", &Gameplay::DisableHitSound, 1),
        Plain("HitSoundSetID", &Gameplay::HitSoundSetID, 1),
        Plain("EnableHitBiasIndicator", &Gameplay::EnableHitBiasIndicator, 1),
        Plain("EnableAdLibEffect", &Gameplay::EnableAdLibEffect, 1),
        Plain("BackgroundDim", &Gameplay::BackgroundDim, 1),
        Plain("TimeSavingRetryPolicy", &Gameplay::TimeSavingRetryPolicy, 1),
        Plain("SongTitlePolicy", &Gameplay::SongTitlePolicy, 1),
        Plain("EnableNotifications", &Gameplay::EnableNotifications, 1),
        Plain("NonexistentDifficultyEntryPriority", &Gameplay::NonexistentDifficultyEntryPriority, 1),
        Plain("SongListSortingLocale", &Gameplay::SongListSortingLocale, 1),
        Plain("OverrideAprilFoolEvent", &Gameplay::OverrideAprilFoolEvent, 1),
    };
    return fields;
}

const std::vector<Field<Audio>>& AudioFields() {
    static const std::vector<Field<Audio>> fields{
        Plain("BGMVolume", &Audio::BGMVolume, 0),
        Plain("HitVolume", &Audio::HitVolume, 1),
        Plain("UIVolume", &Audio::UIVolume, 1),
        Plain("PlayOnFocusLoss", &Audio::PlayOnFocusLoss, 1),
        Plain("HitSoundLead", &Audio::HitSoundLead, 1),
    };
    return fields;
}

const std::vector<Field<AudioSettingActivatedDeviceSettingModel>>& ActivatedDeviceFields() {
    using A = AudioSettingActivatedDeviceSettingModel;
    static const std::vector<Field<A>> fields{
        Plain("DeviceType", &A::DeviceType, 0, false),
        Plain("DeviceName", &A::DeviceName, 0, false),
    };
    return fields;
}

const std::vector<Field<AudioSettingDeviceSettingModel>>& DeviceSettingFields() {
    using D = AudioSettingDeviceSettingModel;
    static const std::vector<Field<D>> fields{
        Plain("DeviceType", &D::DeviceType, 0, false),
        Plain("DeviceName", &D::DeviceName, 0, false),
        Plain("BufferSize", &D::BufferSize, 0, false),
        Plain("Offset", &D::Offset, 0, false),
    };
    return fields;
}

const std::vector<Field<Video>>& VideoFields() {
    static const std::vector<Field<Video>> fields{
        Plain("FrameRate", &Video::FrameRate, 0),
        Plain("EnableVSync", &Video::EnableVSync, 1),
        Plain("Resolution", &Video::Resolution, 1),
        Plain("RenderWithinSafeArea", &Video::RenderWithinSafeArea, 1),
        Plain("EnableLowResolution", &Video::EnableLowResolution, 1),
        Plain("LowResolutionScale", &Video::LowResolutionScale, 1),
        Plain("FitGamePlayScreenRatio", &Video::FitGamePlayScreenRatio, 1),
        Plain("GraphicsBackend", &Video::GraphicsBackend, 1),
    };
    return fields;
}

const std::vector<Field<NetworkSettingModel>>& NetworkFields() {
    static const std::vector<Field<NetworkSettingModel>> fields{
        {"Backend", 0, true,
         [](TomlWriter& w, const NetworkSettingModel& s) { WriteValue(w, "Backend", s.HttpClientBackendType); },
         [](NetworkSettingModel& s, const toml::node& node, const std::string& path, Notices& notices) {
             ReadValue(node, s.HttpClientBackendType, path, notices);
         }},
    };
    return fields;
}

const std::vector<Field<GeneralHttpClientSettingModel>>& GeneralHttpFields() {
    using G = GeneralHttpClientSettingModel;
    static const std::vector<Field<G>> fields{
        Plain("NetworkEnvironmentCheckTimeout", &G::NetworkEnvironmentCheckTimeout, 0),
        Plain("DownloadTimeout", &G::DownloadTimeout, 1),
    };
    return fields;
}

const std::vector<Field<OrvaneHttpClientSettingModel>>& OrvaneHttpFields() {
    using O = OrvaneHttpClientSettingModel;
    static const std::vector<Field<O>> fields{
        Plain("GeneralTimeout", &O::GeneralTimeout, 0),
        Plain("OnlineConfigurationRetrievingTimeout", &O::OnlineConfigurationRetrievingTimeout, 1),
    };
    return fields;
}

const std::vector<Field<CirrovaServiceSettingModel>>& CirrovaFields() {
    using C = CirrovaServiceSettingModel;
    static const std::vector<Field<C>> fields{
        Plain("Enabled", &C::Enabled, 0),
        Plain("ChinaHost", &C::ChinaHost, 1),
        Plain("GlobalHost", &C::GlobalHost, 1),
        Plain("StagingHost", &C::StagingHost, 1),
        Plain("UseStaging", &C::UseStaging, 1),
        Plain("LoopbackOverride", &C::LoopbackOverride, 1),
        Plain("VerificationKeyring", &C::VerificationKeyring, 1),
        Plain("OidcIssuer", &C::OidcIssuer, 1),
        Plain("OidcClientId", &C::OidcClientId, 1),
        Plain("OidcClientSecret", &C::OidcClientSecret, 1),
        Plain("OidcRedirectUri", &C::OidcRedirectUri, 1),
    };
    return fields;
}

// The comment key of a field: "Configuration." + the section path + "." + the property name.
std::string CommentKey(std::string_view path, std::string_view property) {
    return fmt::format("Configuration.{}.{}", path, property);
}

class Writer {
public:
    Writer(const ConfigurationToml::CommentProvider& comments) : comments_(comments) {}

    // Blank lines, then the comment of key. A table header always has a blank line before it,
    // except at the top of the file, so that the file stays readable where the layout gives 0.
    void Lead(int blank, const std::string& commentKey, bool header = false) {
        if (header && blank == 0 && !w.Text().empty()) {
            blank = 1;
        }
        w.BlankLines(blank);
        if (!commentKey.empty()) {
            w.Comment(comments_(commentKey));
        }
    }

    template <typename S> void Fields(const std::vector<Field<S>>& fields, const S& section, std::string_view path) {
        for (const Field<S>& field : fields) {
            const std::string property = field.Key == "Backend" ? "HttpClientBackendType" : std::string(field.Key);
            Lead(field.Blank, field.Commented ? CommentKey(path, property) : std::string());
            field.Write(w, section);
        }
    }

    TomlWriter w;

private:
    const ConfigurationToml::CommentProvider& comments_;
};

template <typename S>
void ReadFields(const toml::table* table, const std::vector<Field<S>>& fields, S& section, std::string_view path,
                Notices& notices) {
    if (!table) {
        return;
    }
    for (const Field<S>& field : fields) {
        if (const toml::node* node = table->get(field.Key)) {
            field.Read(section, *node, fmt::format("{}.{}", path, field.Key), notices);
        }
    }
}

// A device buffer size of 1 or more outside the range the audio engine accepts is brought into it.
void ClampBufferSize(AudioSettingDeviceSettingModel& device, const std::string& path, Notices& notices) {
    const std::int32_t clamped =
        std::clamp(device.BufferSize, ConfigurationToml::MinBufferSize, ConfigurationToml::MaxBufferSize);
    if (device.BufferSize >= 1 && clamped != device.BufferSize) {
        notices.push_back({path + ".BufferSize", fmt::format("{} is outside {}..{}, {} is used", device.BufferSize,
                                                             ConfigurationToml::MinBufferSize,
                                                             ConfigurationToml::MaxBufferSize, clamped)});
        device.BufferSize = clamped;
    }
}

// The sub-table of key in table; nothing when absent; fails when key holds something else.
const toml::table* SubTable(const toml::table* table, std::string_view key, const std::string& path) {
    if (!table) {
        return nullptr;
    }
    const toml::node* node = table->get(key);
    if (!node) {
        return nullptr;
    }
    const toml::table* sub = node->as_table();
    if (!sub) {
        WrongType(path, "table", *node);
    }
    return sub;
}

} // namespace

std::string ConfigurationToml::Write(const ConfigurationModel& model, const CommentProvider& comments,
                                     std::string_view notice) {
    Writer out(comments);
    out.Lead(0, "Configuration.Notice.Heading");
    out.w.String("Notice", notice);

    out.Lead(4, "Configuration.GeneralSetting", true);
    out.w.Table("GeneralSetting");
    out.Fields(GeneralFields(), model.GeneralSetting, "GeneralSetting");

    out.Lead(2, "Configuration.GameplaySetting", true);
    out.w.Table("GameplaySetting");
    out.Fields(GameplayFields(), model.GameplaySetting, "GameplaySetting");

    out.Lead(2, "Configuration.AudioSetting", true);
    out.w.Table("AudioSetting");
    out.Fields(AudioFields(), model.AudioSetting, "AudioSetting");
    out.Lead(1, "Configuration.AudioSetting.ActivatedDevice", true);
    out.w.Table("AudioSetting.ActivatedDevice");
    out.Fields(ActivatedDeviceFields(), model.AudioSetting.ActivatedDevice, "AudioSetting.ActivatedDevice");
    out.Lead(1, "Configuration.AudioSetting.DeviceSettings", true);
    bool first = true;
    for (const auto& device : model.AudioSetting.DeviceSettings) {
        if (!first) {
            out.w.BlankLines(1);
        }
        first = false;
        out.w.ArrayTable("AudioSetting.DeviceSettings");
        out.Fields(DeviceSettingFields(), device, "AudioSetting.DeviceSettings");
    }

    out.Lead(2, "Configuration.VideoSetting", true);
    out.w.Table("VideoSetting");
    out.Fields(VideoFields(), model.VideoSetting, "VideoSetting");

    out.Lead(4, "Configuration.NetworkSetting", true);
    out.w.Table("NetworkSetting");
    // The plain key first: a key written after a sub-table would belong to that sub-table.
    out.Fields(NetworkFields(), model.NetworkSetting, "NetworkSetting");
    out.Lead(1, "Configuration.NetworkSetting.GeneralHttpClient", true);
    out.w.Table("NetworkSetting.GeneralHttpClient");
    out.Fields(GeneralHttpFields(), model.NetworkSetting.GeneralHttpClient, "NetworkSetting.GeneralHttpClient");
    out.Lead(0, "Configuration.NetworkSetting.OrvaneHttpClient", true);
    out.w.Table("NetworkSetting.OrvaneHttpClient");
    out.Fields(OrvaneHttpFields(), model.NetworkSetting.OrvaneHttpClient, "NetworkSetting.OrvaneHttpClient");
    out.Lead(0, "Configuration.NetworkSetting.Cirrova", true);
    out.w.Table("NetworkSetting.Cirrova");
    out.Fields(CirrovaFields(), model.NetworkSetting.Cirrova, "NetworkSetting.Cirrova");
    return out.w.Text();
}

ConfigurationModel ConfigurationToml::Read(std::string_view text) {
    std::vector<ConfigurationValueNotice> ignored;
    return Read(text, ignored);
}

ConfigurationModel ConfigurationToml::Read(std::string_view text, std::vector<ConfigurationValueNotice>& notices) {
    toml::table document;
    try {
        document = toml::parse(text, std::string_view("config.toml"));
    } catch (const toml::parse_error& e) {
        throw ConfigurationFileException(fmt::format("config.toml line {}, column {}: {}", e.source().begin.line,
                                                     e.source().begin.column, e.description()));
    }
    ConfigurationModel model;
    const toml::table* root = &document;
    ReadFields(SubTable(root, "GeneralSetting", "GeneralSetting"), GeneralFields(), model.GeneralSetting,
               "GeneralSetting", notices);
    ReadFields(SubTable(root, "GameplaySetting", "GameplaySetting"), GameplayFields(), model.GameplaySetting,
               "GameplaySetting", notices);

    const toml::table* audio = SubTable(root, "AudioSetting", "AudioSetting");
    ReadFields(audio, AudioFields(), model.AudioSetting, "AudioSetting", notices);
    ReadFields(SubTable(audio, "ActivatedDevice", "AudioSetting.ActivatedDevice"), ActivatedDeviceFields(),
               model.AudioSetting.ActivatedDevice, "AudioSetting.ActivatedDevice", notices);
    if (audio) {
        if (const toml::node* node = audio->get("DeviceSettings")) {
            const toml::array* devices = node->as_array();
            if (!devices) {
                WrongType("AudioSetting.DeviceSettings", "array of tables", *node);
            }
            for (std::size_t i = 0; i < devices->size(); ++i) {
                const std::string path = fmt::format("AudioSetting.DeviceSettings[{}]", i);
                const toml::table* entry = devices->get(i)->as_table();
                if (!entry) {
                    WrongType(path, "table", *devices->get(i));
                }
                AudioSettingDeviceSettingModel device;
                ReadFields(entry, DeviceSettingFields(), device, path, notices);
                ClampBufferSize(device, path, notices);
                model.AudioSetting.DeviceSettings.push_back(std::move(device));
            }
        }
    }

    ReadFields(SubTable(root, "VideoSetting", "VideoSetting"), VideoFields(), model.VideoSetting, "VideoSetting", notices);

    const toml::table* network = SubTable(root, "NetworkSetting", "NetworkSetting");
    ReadFields(network, NetworkFields(), model.NetworkSetting, "NetworkSetting", notices);
    ReadFields(SubTable(network, "GeneralHttpClient", "NetworkSetting.GeneralHttpClient"), GeneralHttpFields(),
               model.NetworkSetting.GeneralHttpClient, "NetworkSetting.GeneralHttpClient", notices);
    ReadFields(SubTable(network, "OrvaneHttpClient", "NetworkSetting.OrvaneHttpClient"), OrvaneHttpFields(),
               model.NetworkSetting.OrvaneHttpClient, "NetworkSetting.OrvaneHttpClient", notices);
    ReadFields(SubTable(network, "Cirrova", "NetworkSetting.Cirrova"), CirrovaFields(), model.NetworkSetting.Cirrova,
               "NetworkSetting.Cirrova", notices);
    return model;
}

} // namespace Configurations
