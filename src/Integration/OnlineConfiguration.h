// Integration::Configuration: the service's configuration document for the game (the data of
// "v1/game/config"), with its defaults.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Integration {

struct ConfigurationLoginCallbackMode {
    std::optional<std::string> Ios = std::string("universal_link");
    std::optional<std::string> Android = std::string("scheme");
};

struct ConfigurationEndpoints {
    std::optional<std::string> SettingsSecurity = std::string();
    std::optional<std::string> AccountDeletion = std::string();
};

struct ConfigurationSiteConfig {
    std::optional<std::string> BaseUrl = std::string();
    std::optional<std::string> BasePath = std::string();
    std::optional<std::string> BaseOrigin = std::string();
    std::optional<std::string> ApiUrl = std::string();
};

struct Configuration {
    bool EnableRainShower = false;
    std::optional<std::string> EventAprilFool2026 = std::string("ended");
    std::optional<std::string> MinimalSupportedVersion = std::string("v0.0.0");
    // Absent when the document gives null.
    std::optional<ConfigurationLoginCallbackMode> LoginCallbackMode = ConfigurationLoginCallbackMode{};
    std::optional<ConfigurationEndpoints> Endpoints = ConfigurationEndpoints{};
    std::optional<ConfigurationSiteConfig> SiteConfig = ConfigurationSiteConfig{};
};

// Reading: missing members keep their defaults; null gives an absent text or record; a null or
// non-boolean "enable_rainshower" is a read error.
void from_json(const nlohmann::json& json, Configuration& value);
// Writing: every member in the document's order, absent ones as null.
nlohmann::ordered_json ToWire(const Configuration& value);

} // namespace Integration
