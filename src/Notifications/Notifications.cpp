// The notification manager, the desktop centre and the id-to-time table.
#include "src/Notifications/Notifications.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tasks/ThreadPool.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Storage/VexStore.h"

#include <libnotify/notify.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>

namespace Notifications {

namespace {

// Local time with its offset, as the save store keeps it ("2026-12-28T09:30:00+01:00").
std::string ToIso(TimePoint time) {
    // Keeps whole seconds; any fraction of the time point is lost in the stored text.
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string out(text);
    // strftime writes the offset as "+0100". Inserting the colon before the last two characters
    // gives "+01:00", the form FromIso needs.
    if (out.size() > 5)
        out.insert(out.size() - 2, ":");
    return out;
}

// Reverses ToIso and gives nothing for text it cannot read. After the seconds it accepts an
// offset, "Z" or the end of the text, the last two meaning UTC. An offset without a colon, such as
// "+0100", has five characters and is refused.
std::optional<TimePoint> FromIso(const std::string& text) {
    std::tm parts{};
    const char* end = ::strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &parts);
    if (!end)
        return std::nullopt;
    int offsetMinutes = 0;
    std::string rest(end);
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-') && rest.size() >= 6) {
        const int hours = std::atoi(rest.substr(1, 2).c_str());
        const int minutes = std::atoi(rest.substr(4, 2).c_str());
        offsetMinutes = (rest[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
    } else if (rest != "Z" && !rest.empty()) {
        return std::nullopt;
    }
    // timegm reads the fields as UTC regardless of the local zone, so the offset is subtracted
    // afterwards. For 09:30 with "+01:00" that is 60 minutes, giving 08:30 UTC.
    const std::time_t utc = ::timegm(&parts) - offsetMinutes * 60;
    return std::chrono::system_clock::from_time_t(utc);
}

class LogPresenter final : public INotificationPresenter {
public:
    void Show(std::int32_t id, const std::string& title, const std::string& body) override {
        Engine::Log::Info("[Notify] " + std::to_string(id) + ": " + title + " - " + body);
    }
    // A log line cannot be withdrawn, so there is nothing to do.
    void Close(std::int32_t) override {}
};

// Holds one reference to each notification in shown_, released by Close or by the destructor. The
// destructor does not close the notifications, it just gives up the references.
class LibnotifyPresenter final : public INotificationPresenter {
public:
    ~LibnotifyPresenter() override {
        for (auto& [id, note] : shown_)
            g_object_unref(note);
    }
    void Show(std::int32_t id, const std::string& title, const std::string& body) override {
        // Showing an id again first closes its earlier notification. Without this the map entry
        // would be overwritten and the old reference lost.
        Close(id);
        NotifyNotification* note = notify_notification_new(title.c_str(), body.c_str(), "orvane");
        GError* error = nullptr;
        // A notification that could not be shown is released here and stays out of the map, so a
        // later Close finds nothing for it.
        if (!notify_notification_show(note, &error)) {
            Engine::Log::Error(std::string("[Notify] ") + (error ? error->message : "not shown"));
            if (error)
                g_error_free(error);
            g_object_unref(note);
            return;
        }
        shown_[id] = note;
    }
    // An unknown id is ignored, which lets Show call this without checking. Passing no error
    // pointer means a failed close goes unreported, and the entry is dropped regardless.
    void Close(std::int32_t id) override {
        const auto found = shown_.find(id);
        if (found == shown_.end())
            return;
        notify_notification_close(found->second, nullptr);
        g_object_unref(found->second);
        shown_.erase(found);
    }

private:
    std::map<std::int32_t, NotifyNotification*> shown_;
};

} // namespace

// Without a session bus address libnotify is not even initialised. The log presenter takes over in
// that case, and also when the initialisation fails.
std::unique_ptr<INotificationPresenter> INotificationPresenter::ForThisSession() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus && *bus && (notify_is_initted() || notify_init("Orvane")))
        return std::make_unique<LibnotifyPresenter>();
    return std::make_unique<LogPresenter>();
}

// ---- desktop centre ----

DesktopNotifyCenter::DesktopNotifyCenter(std::unique_ptr<INotificationPresenter> presenter)
    : presenter_(std::move(presenter)) {}

// Scheduling an id that is still waiting replaces its entry, so at most one notification per id is
// pending.
void DesktopNotifyCenter::ScheduleNotification(const GameNotificationData& data) {
    pending_[data.Id] = data;
}

void DesktopNotifyCenter::CancelNotification(std::int32_t id) {
    pending_.erase(id);
    if (shown_.erase(id))
        presenter_->Close(id);
}

// Drops what is still waiting and leaves notifications already on screen.
// ClearBadgeAndShownNotifications does the reverse.
void DesktopNotifyCenter::CancelAllNotifications() {
    pending_.clear();
}

void DesktopNotifyCenter::ClearBadgeAndShownNotifications() {
    for (const auto& [id, shown] : shown_)
        presenter_->Close(id);
    shown_.clear();
}

// Shows each entry whose time is now or past, so several overdue ones appear in the same call. The
// iterator advances either by hand or through erase, which returns the next entry.
void DesktopNotifyCenter::Tick(TimePoint now) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.FireTime > now) {
            ++it;
            continue;
        }
        presenter_->Show(it->first, it->second.Title, it->second.Body);
        // Recorded before the erase, because the id is read through the iterator that the erase
        // invalidates.
        shown_[it->first] = true;
        it = pending_.erase(it);
    }
}

// ---- id table ----

NotificationIdAndTimeProvider::NotificationIdAndTimeProvider() {
    // The defaults go to the save store. Both are replaceable functions, and Init and
    // RegisterNotificationTime also cope with an empty one.
    Read = []() -> std::optional<std::string> {
        return Storage::VexStore::SaveStore().GetString(StorageKey);
    };
    Write = [](const std::string& text) { Storage::VexStore::SaveStore().SetString(StorageKey, text); };
}

NotificationIdAndTimeProvider& NotificationIdAndTimeProvider::Instance() {
    static NotificationIdAndTimeProvider instance;
    return instance;
}

// The position in the stored array is the id. Entries past Size are ignored, and missing, null or
// unreadable ones leave their slot empty.
void NotificationIdAndTimeProvider::Init() {
    notifyTime_ = {};
    try {
        const auto text = Read ? Read() : std::nullopt;
        if (!text)
            return;
        const nlohmann::json stored = nlohmann::json::parse(*text);
        if (!stored.is_array())
            return;
        for (std::size_t i = 0; i < stored.size() && i < Size; ++i)
            if (stored[i].is_string())
                notifyTime_[i] = FromIso(stored[i].get<std::string>());
    } catch (const std::exception&) {
        // Malformed text throws, and the whole table is then emptied instead of keeping a
        // half-read one.
        notifyTime_ = {};
    }
}

// Ids outside the table are ignored, and an empty time clears the slot. The whole table is written
// on each call, with null for empty slots to keep the positions: with just id 1 set it begins with
// null, then the time. Init has to run first, or the write replaces stored times with nulls.
void NotificationIdAndTimeProvider::RegisterNotificationTime(std::int32_t id, std::optional<TimePoint> time) {
    if (id < 0 || static_cast<std::size_t>(id) >= Size)
        return;
    notifyTime_[static_cast<std::size_t>(id)] = time;
    nlohmann::json table = nlohmann::json::array();
    for (const auto& entry : notifyTime_)
        table.push_back(entry ? nlohmann::json(ToIso(*entry)) : nlohmann::json(nullptr));
    if (Write)
        Write(table.dump());
}

// ---- manager ----

std::function<bool()>& NotifyCenterManager::Enabled() {
    // The default reads the setting on each call, so a change counts at once. Returning a
    // reference lets the check be replaced, and explains the double call Enabled()(): the first
    // fetches the function, the second runs it.
    static std::function<bool()> enabled = [] {
        return Configurations::VexCfg::Config().GameplaySetting.EnableNotifications;
    };
    return enabled;
}

NotifyCenterManager& NotifyCenterManager::Create(std::unique_ptr<INotifyCenter> center) {
    Engine::GameObject* go = Engine::GameObject::Create("[NotifyCenterManager]");
    Engine::GameObject::DontDestroyOnLoad(go);
    // The object stays inactive until center_ is set, because Awake uses the centre straight away.
    // A null argument selects the desktop centre.
    go->SetActive(false);
    auto* manager = go->AddComponent<NotifyCenterManager>();
    manager->center_ = center
                           ? std::move(center)
                           : std::make_unique<DesktopNotifyCenter>(INotificationPresenter::ForThisSession());
    go->SetActive(true);
    return *manager;
}

void NotifyCenterManager::Awake() {
    instance_ = this;
    center_->Initialize();
    // The handler captures this, so OnDestroy must unsubscribe it. It runs on both gain and loss
    // of focus and acts on the gain.
    focus_ = Engine::Application::FocusChanged().Subscribe([this](bool focused) {
        if (focused && Enabled()())
            center_->ClearBadgeAndShownNotifications();
    });
}

void NotifyCenterManager::Update() {
    // The desktop centre is driven by Tick from here; for another kind of centre the cast gives
    // null and the frame does nothing.
    if (auto* desktop = dynamic_cast<DesktopNotifyCenter*>(center_.get()))
        desktop->Tick(std::chrono::system_clock::now());
}

void NotifyCenterManager::OnDestroy() {
    Engine::Application::FocusChanged().Unsubscribe(focus_);
    if (instance_ == this)
        instance_ = nullptr;
}

// A request made while the setting is off is dropped, not kept for later, so switching it on does
// not bring it back.
void NotifyCenterManager::ScheduleNotification(const GameNotificationData& data) {
    if (!Enabled()()) {
        Engine::Log::Info("[Notify] Ignored ID:" + std::to_string(data.Id) + " (Config OFF)");
        return;
    }
    center_->ScheduleNotification(data);
}

// Acts on the centre alone. It does not write EnableNotifications, which Enabled() reads by
// default.
void NotifyCenterManager::SetNotificationEnabled(bool isOn) {
    if (isOn)
        center_->RequestPermission();
    else
        center_->CancelAllNotifications();
}

// The manager and the time table are prepared on the calling thread, and the permission check runs
// on the pool. The future carries no result: a refusal shows in the EnableNotifications setting.
std::shared_future<void> CheckNotificationPermissions() {
    NotifyCenterManager* manager = NotifyCenterManager::Instance();
    if (!manager)
        manager = &NotifyCenterManager::Create();
    NotificationIdAndTimeProvider::Instance().Init();
    // Shared because a promise cannot be copied, and the posted task must keep it alive after this
    // function returns.
    auto done = std::make_shared<std::promise<void>>();
    std::shared_future<void> result = done->get_future().share();
    // The centre lives with the kept manager object until the application ends.
    INotifyCenter* center = &manager->Center();
    Engine::ThreadPool::Instance().Post([center, done] {
        try {
            bool permitted = false;
            try {
                permitted = center->CheckPermission();
            } catch (const std::exception& e) {
                Engine::Log::Warning(std::string("[PermissionFetchTask] Failed to check permission: ") + e.what());
                permitted = true; // nothing is known: the switch stays as the player set it
            }
            if (!permitted) {
                // A separate try, so that a failed cancellation still lets the setting be switched
                // off and saved.
                try {
                    center->CancelAllNotifications();
                } catch (const std::exception& e) {
                    Engine::Log::Warning(std::string("[PermissionFetchTask] Failed to cancel notifications: ") +
                                         e.what());
                }
                Configurations::VexCfg::Config().GameplaySetting.EnableNotifications = false;
                Configurations::VexCfg::ScheduleSave();
            }
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("[PermissionFetchTask] ") + e.what());
        }
        // Placed after the catch, so waiters are released also when the work above ended in a
        // caught exception.
        done->set_value();
    });
    return result;
}

} // namespace Notifications
