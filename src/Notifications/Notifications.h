// Notifications: reminders in the desktop's notification tray. NotifyCenterManager hands them
// to the platform centre when the configuration allows; NotificationIdAndTimeProvider remembers,
// for ids 0 to 127, when each was last scheduled ("NotificationTimes" in the save store).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Notifications {

using TimePoint = std::chrono::system_clock::time_point;

struct GameNotificationData {
    std::int32_t Id = 0;
    std::string Title;
    std::string Body;
    TimePoint FireTime{};
    std::int32_t BadgeNumber = 0;
};

class INotifyCenter {
public:
    virtual ~INotifyCenter() = default;
    virtual void Initialize() = 0;
    virtual void ScheduleNotification(const GameNotificationData& data) = 0;
    virtual void CancelNotification(std::int32_t id) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void ClearBadgeAndShownNotifications() = 0;
    virtual bool CheckPermission() = 0;
    virtual void RequestPermission() = 0;
};

// Where a due notification is shown: the desktop's notification service, or the log.
class INotificationPresenter {
public:
    virtual ~INotificationPresenter() = default;
    virtual void Show(std::int32_t id, const std::string& title, const std::string& body) = 0;
    // Takes a shown notification off the tray.
    virtual void Close(std::int32_t id) = 0;
    // The freedesktop service over libnotify when a session bus answers, else the log.
    static std::unique_ptr<INotificationPresenter> ForThisSession();
};

// The desktop centre: keeps scheduled notifications until their time and shows them from Tick.
class DesktopNotifyCenter final : public INotifyCenter {
public:
    explicit DesktopNotifyCenter(std::unique_ptr<INotificationPresenter> presenter);
    void Initialize() override {}
    void ScheduleNotification(const GameNotificationData& data) override;
    void CancelNotification(std::int32_t id) override;
    // Every pending notification (the reminders not shown yet).
    void CancelAllNotifications() override;
    // Takes the shown notifications off the tray; pending reminders stay scheduled.
    void ClearBadgeAndShownNotifications() override;
    bool CheckPermission() override { return true; }
    void RequestPermission() override {}
    // Shows every pending notification whose time has come (main thread, each frame).
    void Tick(TimePoint now);

    std::size_t PendingCount() const { return pending_.size(); }
    std::size_t ShownCount() const { return shown_.size(); }

private:
    std::unique_ptr<INotificationPresenter> presenter_;
    std::map<std::int32_t, GameNotificationData> pending_;
    std::map<std::int32_t, bool> shown_;
};

class NotificationIdAndTimeProvider {
public:
    static constexpr const char* StorageKey = "NotificationTimes";
    static constexpr std::size_t Size = 128;

    static NotificationIdAndTimeProvider& Instance();
    // Reads the stored table (128 entries; a shorter one is padded, a longer one cut; an
    // unreadable one counts as empty).
    void Init();
    // Ignores ids outside 0..127; otherwise stores the time and writes the table back.
    void RegisterNotificationTime(std::int32_t id, std::optional<TimePoint> time);
    const std::array<std::optional<TimePoint>, Size>& NotifyTime() const { return notifyTime_; }

    static std::int32_t GetWateringNotificationId(std::int32_t pot) { return 2 * pot - 2; }
    static std::int32_t GetHarvestNotificationId(std::int32_t pot) { return 2 * pot - 1; }
    static std::int32_t GetPotIdFromWateringNotificationId(std::int32_t n) { return (n + 2) >> 1; }
    static std::int32_t GetPotIdFromHarvestNotificationId(std::int32_t n) { return (n + 1) >> 1; }

    // The stored text (the save store by default).
    std::function<std::optional<std::string>()> Read;
    std::function<void(const std::string&)> Write;

private:
    NotificationIdAndTimeProvider();
    std::array<std::optional<TimePoint>, Size> notifyTime_{};
};

// The process-wide manager; its object is kept across scene loads.
class NotifyCenterManager : public Engine::Behaviour {
public:
    // Makes the kept "[NotifyCenterManager]" object with the desktop centre (main thread).
    static NotifyCenterManager& Create(std::unique_ptr<INotifyCenter> center = nullptr);
    static NotifyCenterManager* Instance() { return instance_; }

    // Hands data to the centre when notifications are switched on; otherwise logs
    // "[Notify] Ignored ID:<id> (Config OFF)".
    void ScheduleNotification(const GameNotificationData& data);
    void CancelNotification(std::int32_t id) { center_->CancelNotification(id); }
    void CancelAllNotifications() { center_->CancelAllNotifications(); }
    void SetNotificationEnabled(bool isOn);
    bool checkPermission() { return center_->CheckPermission(); }
    INotifyCenter& Center() { return *center_; }

    // Whether notifications are on (the configuration's switch by default).
    static std::function<bool()>& Enabled();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline NotifyCenterManager* instance_ = nullptr;
    std::unique_ptr<INotifyCenter> center_;
    Engine::SubscriptionId focus_ = 0;
};

// The start-up's permission check: makes the manager (when none exists yet) and reads the id-to-time
// table on the main thread, then on a worker, not awaited: a centre without permission has its
// notifications cancelled and the configuration's EnableNotifications switched off and saved.
// Failures are logged as warnings ("[PermissionFetchTask] Failed to check permission: …",
// "[PermissionFetchTask] Failed to cancel notifications: …"). Returns the worker's job, finished
// when the check is done (the start-up does not wait for it).
std::shared_future<void> CheckNotificationPermissions();

} // namespace Notifications
