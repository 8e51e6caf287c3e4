// Configurations::ConfigurationModel: every user setting, in the shape of config.toml.
#pragma once

#include "src/Configurations/Duration.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Configurations {

// How the song list shows song titles.
enum class TitlePolicy : std::int32_t {
    CultureFriendly = 0,
    AlwaysOriginal = 1,
    AlwaysLatin = 2,
    AlwaysBoth = 3,
    CultureGreedy = 4,
};

// Where the song list sorts songs that lack the selected difficulty.
enum class NonexistentDifficultyEntryPriorityEnum : std::int32_t {
    GreaterThanAllValid = 0,
    LessThanAllValid = 1,
    AlwaysBottom = 2,
    AlwaysTop = 3,
};

// The HTTP back end of the one HTTP client.
enum class HttpClientBackendType : std::int32_t {
    Auto = 0,
    SocketsHandler = 1,
    PlatformWebRequest = 2,
};

// The names of an enumeration's values, in the order of their values; the text of one value
// (its number for a value without a name); the value of a name (exact comparison).
template <typename E> struct EnumNames;
template <> struct EnumNames<TitlePolicy> {
    static constexpr std::array<std::string_view, 5> Names{"CultureFriendly", "AlwaysOriginal", "AlwaysLatin",
                                                          "AlwaysBoth", "CultureGreedy"};
};
template <> struct EnumNames<NonexistentDifficultyEntryPriorityEnum> {
    static constexpr std::array<std::string_view, 4> Names{"GreaterThanAllValid", "LessThanAllValid",
                                                          "AlwaysBottom", "AlwaysTop"};
};
template <> struct EnumNames<HttpClientBackendType> {
    static constexpr std::array<std::string_view, 3> Names{"Auto", "SocketsHandler", "PlatformWebRequest"};
};

template <typename E> std::string EnumName(E value) {
    const auto index = static_cast<std::int32_t>(value);
    const auto& names = EnumNames<E>::Names;
    if (index >= 0 && static_cast<std::size_t>(index) < names.size()) {
        return std::string(names[static_cast<std::size_t>(index)]);
    }
    return std::to_string(index);
}
template <typename E> std::optional<E> EnumFromName(std::string_view name) {
    const auto& names = EnumNames<E>::Names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}
// The names joined with ", " (the candidate values a comment lists).
template <typename E> std::string JoinedEnumNames() {
    std::string out;
    for (std::string_view name : EnumNames<E>::Names) {
        out += (out.empty() ? "" : ", ") + std::string(name);
    }
    return out;
}

struct GeneralSettingModel {
    // "auto" (any letter case) detects the language from the system; else a culture name.
    std::string Language = "auto";
};

struct GameplaySettingModel {
    float NoteFlowSpeed = 0.25f;
    // Negative: the device's default size.
    float NoteSize = -1.0f;
    bool HighlightChord = true;
    bool DisableHitSound = false;
    std::int32_t HitSoundSetID = 0;
    bool EnableHitBiasIndicator = false;
    bool EnableAdLibEffect = true;
    float BackgroundDim = 0.0f;
    // "SingleClick" or "DoubleClick".
    std::string TimeSavingRetryPolicy = "SingleClick";
    TitlePolicy SongTitlePolicy = TitlePolicy::CultureFriendly;
    bool EnableNotifications = false;
    NonexistentDifficultyEntryPriorityEnum NonexistentDifficultyEntryPriority =
        NonexistentDifficultyEntryPriorityEnum::GreaterThanAllValid;
    // Empty: the current language's culture.
    std::string SongListSortingLocale;
    // On: the April-fools event counts as running whatever the online configuration says.
    bool OverrideAprilFoolEvent = false;
};

// The chosen output device; "auto" (any letter case) lets the audio engine choose.
struct AudioSettingActivatedDeviceSettingModel {
    std::string DeviceType = "auto";
    std::string DeviceName = "auto";
};

// Settings remembered for one output device, identified by (DeviceType, DeviceName).
struct AudioSettingDeviceSettingModel {
    std::string DeviceType;
    std::string DeviceName;
    // 0 or less: the device's own buffer size.
    std::int32_t BufferSize = 0;
    // Milliseconds; readers clamp it to -800..800.
    double Offset = 0;

    bool operator==(const AudioSettingDeviceSettingModel&) const = default;
};

struct AudioSettingModel {
    float BGMVolume = 0.75f;
    float HitVolume = 0.75f;
    float UIVolume = 0.75f;
    bool PlayOnFocusLoss = true;
    // Milliseconds from a key press to its hit sound at the speaker; 0 or less: automatic (one
    // frame, the device's latency and one output block, plus 1 ms).
    double HitSoundLead = 0;
    AudioSettingActivatedDeviceSettingModel ActivatedDevice;
    std::vector<AudioSettingDeviceSettingModel> DeviceSettings;
};

struct VideoSettingModel {
    // 0 automatic (the display's rate), negative unlimited, else frames per second.
    std::int32_t FrameRate = 0;
    bool EnableVSync = true;
    // "fullscreen", or a window size such as "1280x720".
    std::string Resolution = "fullscreen";
    bool RenderWithinSafeArea = false;
    bool EnableLowResolution = false;
    float LowResolutionScale = 0.5f;
    bool FitGamePlayScreenRatio = false;
    // No part of the game reads it.
    std::string GraphicsBackend = "auto";
};

struct GeneralHttpClientSettingModel {
    // Time-out of the network probes that decide the region.
    Duration NetworkEnvironmentCheckTimeout{2};
    Duration DownloadTimeout{20};
};

struct OrvaneHttpClientSettingModel {
    Duration GeneralTimeout{20};
    Duration OnlineConfigurationRetrievingTimeout{5};
};

// Where the online service lives. The hosts are our deployment's origins; the defaults are
// placeholders that never resolve, and the service is only used when Enabled is set.
struct CirrovaServiceSettingModel {
    bool Enabled = false;
    std::string ChinaHost = "https://cn.cirrova.invalid";
    std::string GlobalHost = "https://global.cirrova.invalid";
    std::string StagingHost = "https://staging.cirrova.invalid";
    // Use the staging host (development builds).
    bool UseStaging = false;
    // An origin on the loopback address ("http://127.0.0.1:<port>") used instead of the hosts
    // (tests); any other value is ignored.
    std::string LoopbackOverride;
    // The public keys (an armoured OpenPGP file) that verify the service's signed answers;
    // empty: the game's built-in key.
    std::string VerificationKeyring;
    // The sign-in provider (OpenID Connect): its issuer (empty: the chosen host + "/api/oidc"),
    // the registered client, its secret when the provider wants one (empty: the public client
    // with PKCE) and where the browser returns (empty: the host + "/login/complete/orvane").
    std::string OidcIssuer;
    std::string OidcClientId = "orvane";
    std::string OidcClientSecret;
    std::string OidcRedirectUri;
};

struct NetworkSettingModel {
    GeneralHttpClientSettingModel GeneralHttpClient;
    OrvaneHttpClientSettingModel OrvaneHttpClient;
    CirrovaServiceSettingModel Cirrova;
    // Written under the key "Backend".
    Configurations::HttpClientBackendType HttpClientBackendType = Configurations::HttpClientBackendType::Auto;
};

// The whole configuration. Notice is not stored: the file's explanation is written in the
// current language at each save and ignored when read.
struct ConfigurationModel {
    GeneralSettingModel GeneralSetting;
    GameplaySettingModel GameplaySetting;
    AudioSettingModel AudioSetting;
    VideoSettingModel VideoSetting;
    NetworkSettingModel NetworkSetting;
};

} // namespace Configurations
