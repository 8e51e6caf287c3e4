// The configuration-error and log pages.
#include "src/Settings/Pages/MaintenancePages.h"

#include "engine/core/Log.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/MessageBox.h"

namespace Settings {

namespace {

using B = SettingsBoostrapper;
using Configurations::VexCfg;
using Translation::Lang;

// Provides a page that resets a configuration which failed to load, and a page that records and
// uploads logs. The reset reports success or the caught error in a message box. An upload button
// starts a task and passes it to a coroutine that runs detached, waits for the outcome and shows
// it, so the button handler does not wait. The recording toggle has no stored setting: it mirrors
// the recorder's state and starts or stops it on a change.
Engine::Task<> AwaitUpload(Engine::Task<::Util::LogUtils::UploadOutcome> upload) {
    ::Util::LogUtils::UploadOutcome outcome;
    try {
        outcome = co_await std::move(upload);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        // The task is detached, so no caller could receive the exception; it becomes an ordinary
        // outcome and the user still gets a box.
        outcome = {false, "Failed", e.what()};
    }
    UI::MessageBox::Show(outcome.Title, outcome.Content);
}

} // namespace

std::string ConfigurationErrorPage::LoadErrorMessage() {
    const std::string message = VexCfg::ConfigDaemon().ErrorMessage();
    return message.empty() ? std::string("Unknown Error") : message;
}

void ConfigurationErrorPage::ResumeFactorySetting() {
    try {
        VexCfg::ResetToWrittenModel();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        // Returning after this box keeps the success message below from following a failed reset.
        UI::MessageBox::Show(
            Lang::Get("general.failed"),
            Lang::Get("Configuration.ErrorHandlingConfigurationPage.ResumeFactorySetting.Failed",
                      Translation::LangArgs{{"ErrorMessage", std::string(e.what())}}));
        return;
    }
    UI::MessageBox::Show(Lang::Get("general.succeed"),
                         Lang::Get("Configuration.ErrorHandlingConfigurationPage.ResumeFactorySetting.Succeed"));
}

SettingElementConfigs ConfigurationErrorPage::GetConfigs() {
    // The message is read when the elements are built, so it is a snapshot and does not change
    // after a successful reset.
    return {B::Description(Lang::Get("Configuration.Initialization.ErrorNotice.Content",
                                     Translation::LangArgs{{"ErrorMessage", LoadErrorMessage()}}),
                           false),
            B::Button("{Configuration.ErrorHandlingConfigurationPage.ResumeFactorySetting.Title}",
                      ResumeFactorySetting)};
}

void LogPage::ShowUpload(Engine::Task<::Util::LogUtils::UploadOutcome> upload) {
    // Moving the task into the coroutine's by-value parameter lets the coroutine keep it alive
    // after this method has returned.
    AwaitUpload(std::move(upload)).Forget();
}

SettingElementConfigs LogPage::GetConfigs() {
    using ::Util::LogUtils;
    // The toggle reads the recording's state each time it is shown, so coming back to the page
    // shows (and keeps) a recording started earlier in the same opening.
    return {B::Toggle(
                "Log Recording", [] { return LogUtils::Enabled(); }, {}, LogUtils::Enabled(),
                [](SettingElement<bool>&, const bool& on) {
                    // A change that only repeats the recorder's state is ignored, so showing the
                    // toggle cannot start a running recording a second time.
                    if (on == LogUtils::Enabled()) {
                        return;
                    }
                    if (on) {
                        LogUtils::StartLogRecording();
                    } else {
                        LogUtils::StopLogRecording();
                    }
                }),
            B::Button("Upload Current Log", [] { ShowUpload(LogUtils::UploadCurrentRecord()); }),
            B::Button("Upload Last Log", [] { ShowUpload(LogUtils::UploadLastRecord()); })};
}

} // namespace Settings
