// Settings::ConfigurationErrorPage and LogPage: the factory reset of a configuration that failed
// to load, and the debug log recording with its uploads.
#pragma once

#include "src/Settings/SettingsBoostrapper.h"
#include "src/Util/LogUtils.h"

namespace Settings {

class ConfigurationErrorPage : public ISettingsPage {
public:
    ConfigurationErrorPage() {
        ID = "ConfigurationError";
        Title = "{Configuration.ErrorHandlingConfigurationPage.Title}";
        Icon = "Debug";
    }
    SettingElementConfigs GetConfigs() override;
    // The load error's message, or "Unknown Error".
    static std::string LoadErrorMessage();
    // Writes the configuration in memory over the unreadable file; on success the written file
    // counts as loaded from now on, so later changes of this run are saved again. Shows the
    // outcome: on failure the write's own error.
    static void ResumeFactorySetting();
};

class LogPage : public ISettingsPage {
public:
    LogPage() {
        ID = "Log";
        Title = "Log";
        Icon = "Log";
    }
    SettingElementConfigs GetConfigs() override;
    // Shows the outcome of an upload in a one-button box.
    static void ShowUpload(Engine::Task<::Util::LogUtils::UploadOutcome> upload);
};

} // namespace Settings
