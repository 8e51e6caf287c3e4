// The start-up's notification-permission check: a centre without permission has its reminders
// cancelled and the configuration switch turned off; a failing check changes nothing.
#include "src/Notifications/Notifications.h"

#include "src/Configurations/ConfigurationDaemon.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/LogSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Notifications;
using namespace std::chrono_literals;

// Runs CheckNotificationPermissions once for each row of a case table against a fake notification
// centre, then compares the configuration switch, the number of cancel calls and the log with that
// row. The fake answers from plain flags and can throw from its permission check or its cancel
// call, so one table covers the refusal and both failure paths. Each row starts the application,
// turns the switch on, hands a fresh fake to the manager, waits for the check and shuts down
// again.
struct PermissionCentre final : INotifyCenter {
    bool Permitted = true;
    bool CheckThrows = false;
    bool CancelThrows = false;
    int Cancels = 0;
    void Initialize() override {}
    void ScheduleNotification(const GameNotificationData&) override {}
    void CancelNotification(std::int32_t) override {}
    void CancelAllNotifications() override {
        // Counted before the throw, so the row whose cancel fails still expects one call.
        ++Cancels;
        if (CancelThrows)
            throw std::runtime_error("tray gone");
    }
    void ClearBadgeAndShownNotifications() override {}
    bool CheckPermission() override {
        if (CheckThrows)
            throw std::runtime_error("no answer");
        return Permitted;
    }
    void RequestPermission() override {}
};

TEST(NotificationPermission, MissingPermissionSwitchesNotificationsOff) {
    struct Case {
        const char* name;
        bool permitted, checkThrows, cancelThrows;
        bool enabledAfter;
        int cancels;
        const char* warning;
    };
    const Case cases[] = {
        {"permitted", true, false, false, true, 0, ""},
        {"refused", false, false, false, false, 1, ""},
        {"refused, cancel fails", false, false, true, false, 1, "[PermissionFetchTask] Failed to cancel notifications: tray gone"},
        {"check fails", false, true, false, true, 0, "[PermissionFetchTask] Failed to check permission: no answer"},
    };
    TestSupport::TempFolder folder("orvane-notify");
    auto& times = NotificationIdAndTimeProvider::Instance();
    // Read reports no stored value and Write drops its text, so nothing is kept through these two
    // hooks.
    times.Read = [] { return std::optional<std::string>(); };
    times.Write = [](const std::string&) {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Configurations::VexCfg::ResetForTesting((folder.Path() / "config.toml").string());
        Configurations::VexCfg::Config().GameplaySetting.EnableNotifications = true;
        auto centre = std::make_unique<PermissionCentre>();
        // Taken before the centre is moved into the manager; it is read only while that manager
        // still exists.
        PermissionCentre* seen = centre.get();
        centre->Permitted = c.permitted;
        centre->CheckThrows = c.checkThrows;
        centre->CancelThrows = c.cancelThrows;
        NotifyCenterManager& manager = NotifyCenterManager::Create(std::move(centre));
        TestSupport::LogCapture log;
        const auto done = CheckNotificationPermissions();
        // No Application::Step runs here, so the check has to finish without the main loop being
        // pumped; the time limit turns a hang into a failure.
        ASSERT_EQ(done.wait_for(10s), std::future_status::ready);
        EXPECT_EQ(NotifyCenterManager::Instance(), &manager) << "the existing manager is used";
        EXPECT_EQ(Configurations::VexCfg::Config().GameplaySetting.EnableNotifications, c.enabledAfter);
        EXPECT_EQ(seen->Cancels, c.cancels);
        // A row without a warning demands an entirely empty log, so an ordinary refusal must be
        // silent.
        if (*c.warning)
            EXPECT_NE(log.Messages().find(c.warning), std::string::npos) << log.Messages();
        else
            EXPECT_EQ(log.Messages(), "");
        Configurations::VexCfg::Flush();
        Engine::Application::Shutdown();
        EXPECT_EQ(NotifyCenterManager::Instance(), nullptr);
    }
    Configurations::VexCfg::ResetForTesting("");
}

} // namespace
