// Bootstrap::BootstrapNotifications: notices collected during start-up and shown, newest first, after the splash.
#pragma once

#include <functional>
#include <string>

namespace Bootstrap {

// One deferred notice: a one-button message box.
struct Notification {
    std::string Title;
    std::string Content;
    // The button's localisation key.
    std::string ConfirmButton = "General.Confirm";
    // Run when the button is pressed; a fatal notice ends the application here.
    std::function<void()> Action;
};

// Shows one notice and calls confirmed once its button has been pressed (the message box).
class INotificationPresenter {
public:
    virtual ~INotificationPresenter() = default;
    virtual void Show(const Notification& notification, std::function<void()> confirmed) = 0;
};

// What CollectAndPopup adds last, so that it is shown first.
struct LateNotices {
    // The online configuration reported this version as out of date.
    bool VersionOutDated = false;
    // config.toml failed to load, with the failure's message (empty: "Unknown Error").
    bool ConfigurationFailed = false;
    std::string ConfigurationError;

    // The configuration part from the live configuration store (VexCfg).
    static LateNotices FromConfiguration(bool versionOutDated);
    // Both parts as the game stands now: the online configuration's verdict on this version
    // (known once the loading screen's boot tasks have run) and the configuration store.
    static LateNotices Current();
};

// A last-in-first-out stack of notices. Main thread.
class BootstrapNotifications {
public:
    static void PushNotification(Notification notification);
    // Pushes the obsolete-version notice, then the configuration notice, then shows every notice
    // newest first, one at a time through presenter (which must outlive the showing); callback runs
    // after the last. A notice's action runs before the next notice is shown.
    static void CollectAndPopup(INotificationPresenter& presenter, std::function<void()> callback,
                                const LateNotices& late);
    // Pushes the notice that the setting key (its dotted config.toml path) could not be used for
    // reason and its default is used instead.
    static void PushSettingNotification(const std::string& key, const std::string& reason);
    static std::size_t Count();
    static void ClearForTesting();

private:
    static void PopupNotification();
};

} // namespace Bootstrap
