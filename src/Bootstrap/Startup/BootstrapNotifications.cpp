// The boot notice stack and its showing order.
#include "src/Bootstrap/Startup/BootstrapNotifications.h"

#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Integration/Cirrova.h"
#include "src/Translation/LanguageManager.h"

#include <vector>

namespace Bootstrap {

namespace {

// Keeps start-up notices in one process-wide stack until the game is ready to show them.
// CollectAndPopup stores the presenter and the final callback, pushes the late notices and starts
// the showing. PopupNotification then takes one notice off the top and is called again by that
// notice's confirmation, until the stack is empty and the callback runs.
struct State {
    std::vector<Notification> stack;
    std::function<void()> callback;
    INotificationPresenter* presenter = nullptr;
};

// Built on first use, so stages can push notices long before a presenter exists.
State& Notices() {
    static State state;
    return state;
}

} // namespace

LateNotices LateNotices::FromConfiguration(bool versionOutDated) {
    auto& daemon = Configurations::VexCfg::ConfigDaemon();
    return {versionOutDated, !daemon.Succeed(), daemon.ErrorMessage()};
}

LateNotices LateNotices::Current() { return FromConfiguration(Integration::OnlineStatus::IsCurrentVersionOutDated); }

void BootstrapNotifications::PushNotification(Notification notification) {
    Notices().stack.push_back(std::move(notification));
}

// The texts are resolved now, not when shown, so the translation must already be initialised. The
// button stays a key.
void BootstrapNotifications::PushSettingNotification(const std::string& key, const std::string& reason) {
    using Translation::Lang;
    PushNotification({Lang::Get("Configuration.Initialization.ValueNotice.Title"),
                      Lang::Get("Configuration.Initialization.ValueNotice.Content", {{"Key", key}, {"Reason", reason}}),
                      "General.Confirm", {}});
}

std::size_t BootstrapNotifications::Count() { return Notices().stack.size(); }

// Also drops the stored callback and presenter.
void BootstrapNotifications::ClearForTesting() { Notices() = State{}; }

void BootstrapNotifications::CollectAndPopup(INotificationPresenter& presenter, std::function<void()> callback,
                                             const LateNotices& late) {
    using Translation::Lang;
    auto& state = Notices();
    state.callback = std::move(callback);
    state.presenter = &presenter;
    // Pushed last to be seen first: with A then B already stacked and both flags set, the order
    // shown is configuration, version, B, A.
    if (late.VersionOutDated) {
        PushNotification({Lang::Get("online.obsolete_version.title"), Lang::Get("online.obsolete_version.description"),
                          "General.Confirm", {}});
    }
    if (late.ConfigurationFailed) {
        const std::string message = late.ConfigurationError.empty() ? "Unknown Error" : late.ConfigurationError;
        PushNotification({Lang::Get("Configuration.Initialization.ErrorNotice.Title"),
                          Lang::Get("Configuration.Initialization.ErrorNotice.Content", "ErrorMessage", message),
                          "General.Confirm", {}});
    }
    PopupNotification();
}

void BootstrapNotifications::PopupNotification() {
    auto& state = Notices();
    if (state.stack.empty()) {
        if (auto callback = std::move(state.callback)) {
            // A moved-from std::function has no guaranteed state, so it is emptied explicitly.
            // This happens before the call, leaving the callback free to start another showing
            // with its own callback.
            state.callback = nullptr;
            callback();
        }
        return;
    }
    Notification notification = std::move(state.stack.back());
    // Removed before Show, so a presenter that confirms at once already finds the next notice on
    // top.
    state.stack.pop_back();
    // The lambda owns a copy because the local notice may be gone by the time the button is
    // pressed.
    auto action = notification.Action;
    state.presenter->Show(notification, [action] {
        if (action) {
            action();
        }
        // Runs after the action, so a notice pushed by the action is the next one shown.
        PopupNotification();
    });
}

} // namespace Bootstrap
