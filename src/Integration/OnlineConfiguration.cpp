// Integration::Configuration: JSON reading and writing.
#include "src/Integration/OnlineConfiguration.h"

namespace Integration {

namespace {

// A missing member leaves the target alone, while null clears it. A value that is neither null nor
// a string makes get throw, which ends the whole read.
void Text(const nlohmann::json& json, const char* name, std::optional<std::string>& into) {
    const auto found = json.find(name);
    if (found == json.end()) return;
    if (found->is_null())
        into.reset();
    else
        into = found->get<std::string>();
}

template <typename R, typename F> void Record(const nlohmann::json& json, const char* name, std::optional<R>& into, F read) {
    const auto found = json.find(name);
    if (found == json.end()) return;
    if (found->is_null()) {
        into.reset();
        return;
    }
    // The record starts from the defaults of R, not from what the target held: {"ios": "x"} gives
    // Android "scheme" even if another value was there before. It is assigned only after read
    // succeeds, so a throw leaves the target as it was.
    R record;
    read(*found, record);
    into = std::move(record);
}

// Absence has to be written as null rather than left out. On reading, a missing
// "minimal_supported_version" would bring back the default "v0.0.0", whereas null stays absent.
nlohmann::ordered_json Opt(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

} // namespace

void from_json(const nlohmann::json& json, Configuration& value) {
    if (const auto found = json.find("enable_rainshower"); found != json.end()) value.EnableRainShower = found->get<bool>();
    Text(json, "event_april_fool_2026", value.EventAprilFool2026);
    Text(json, "minimal_supported_version", value.MinimalSupportedVersion);
    Record(json, "login_callback_mode", value.LoginCallbackMode, [](const nlohmann::json& j, ConfigurationLoginCallbackMode& r) {
        Text(j, "ios", r.Ios);
        Text(j, "android", r.Android);
    });
    Record(json, "endpoints", value.Endpoints, [](const nlohmann::json& j, ConfigurationEndpoints& r) {
        Text(j, "settings_security", r.SettingsSecurity);
        Text(j, "account_deletion", r.AccountDeletion);
    });
    Record(json, "site_config", value.SiteConfig, [](const nlohmann::json& j, ConfigurationSiteConfig& r) {
        Text(j, "base_url", r.BaseUrl);
        Text(j, "base_path", r.BasePath);
        Text(j, "base_origin", r.BaseOrigin);
        Text(j, "api_url", r.ApiUrl);
    });
}

// OnlineStatus caches this text and reads it back through from_json, so a member added to one
// function needs the same name and null handling in the other.
nlohmann::ordered_json ToWire(const Configuration& value) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["enable_rainshower"] = value.EnableRainShower;
    json["event_april_fool_2026"] = Opt(value.EventAprilFool2026);
    json["minimal_supported_version"] = Opt(value.MinimalSupportedVersion);
    // nlohmann::json turns a braced list into an object only when each element is a pair starting
    // with a string. An element of another shape would make the whole list an array.
    if (value.LoginCallbackMode)
        json["login_callback_mode"] = {{"ios", Opt(value.LoginCallbackMode->Ios)}, {"android", Opt(value.LoginCallbackMode->Android)}};
    else
        json["login_callback_mode"] = nullptr;
    if (value.Endpoints)
        json["endpoints"] = {{"settings_security", Opt(value.Endpoints->SettingsSecurity)},
                             {"account_deletion", Opt(value.Endpoints->AccountDeletion)}};
    else
        json["endpoints"] = nullptr;
    if (value.SiteConfig)
        json["site_config"] = {{"base_url", Opt(value.SiteConfig->BaseUrl)},
                               {"base_path", Opt(value.SiteConfig->BasePath)},
                               {"base_origin", Opt(value.SiteConfig->BaseOrigin)},
                               {"api_url", Opt(value.SiteConfig->ApiUrl)}};
    else
        json["site_config"] = nullptr;
    return json;
}

} // namespace Integration
