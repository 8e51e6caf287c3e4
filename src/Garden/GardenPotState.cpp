// Garden::GardenPotState: status redraws and reminders.
#include "src/Garden/GardenPotState.h"

#include "src/Integration/OfflineStorage.h"
#include "src/Translation/LanguageManager.h"

namespace Garden {

GardenPotState::GardenPotState(std::int32_t index, Clock now) : index_(index), now_(std::move(now)) {
    // An empty clock is replaced here, so the other methods can call now_() without a check.
    if (!now_) now_ = [] { return std::chrono::system_clock::now(); };
}

void GardenPotState::SetPotInfo(std::optional<Integration::GameGardenPotJson> pot) {
    potInfo_ = std::move(pot);
    Redraw();
}

bool GardenPotState::Tick(double frameSeconds) {
    // Time without a record isn't added to the sum, so the count towards the next redraw stands
    // still until a record arrives.
    if (!potInfo_) return false;
    refreshTick_ += frameSeconds;
    if (refreshTick_ <= 1.0) return false;
    // Subtracting keeps the remainder: 0.75 s plus a 0.5 s frame leaves 0.25 s. A 3.5 s frame
    // redraws once and leaves 2.5 s for the following calls.
    refreshTick_ -= 1.0;
    Redraw();
    return true;
}

void GardenPotState::Redraw() {
    if (potInfo_) status_ = potInfo_->StatusAt(now_());
}

std::vector<Notifications::GameNotificationData>
GardenPotState::Reminders(std::int32_t index, const Integration::GameGardenPotJson& pot,
                          std::chrono::system_clock::time_point now) {
    std::vector<Notifications::GameNotificationData> out;
    const auto gain = Integration::OfflineStorage::ParseDate(pot.NextGainUntil);
    // Without a harvest time still ahead there is no water reminder either.
    if (!gain || *gain <= now) return out;
    out.push_back({HarvestReminderId(index), "Orvane", Translation::Lang::Get("garden.timeto.harvest"), *gain, 0});
    const auto water = Integration::OfflineStorage::ParseDate(pot.NextWaterUntil);
    // Water at 10:00 and harvest at 12:00 give both reminders; equal times give the harvest alone.
    if (water && *water > now && *water < *gain)
        out.push_back({WaterReminderId(index), "Orvane", Translation::Lang::Get("garden.timeto.watering"), *water, 0});
    return out;
}

void GardenPotState::CancelNotifications(Notifications::INotifyCenter& center) const {
    // The ids follow from the index alone (301 and 302 for pot 3), so cancelling works without a
    // record.
    center.CancelNotification(WaterReminderId(index_));
    center.CancelNotification(HarvestReminderId(index_));
}

void GardenPotState::UpdateNotifications(Notifications::INotifyCenter& center) const {
    CancelNotifications(center);
    if (!potInfo_) return;
    for (const auto& reminder : Reminders(index_, *potInfo_, now_())) center.ScheduleNotification(reminder);
}

Engine::Task<> GardenPotState::RemovePlant(Integration::RestCirrovaClient& client,
                                           Notifications::INotifyCenter& center) {
    UpdateNotifications(center);
    // Both references are used across this await, so the client and the centre must outlive the
    // task.
    co_await client.PostGardenPotRemove(index_);
    CancelNotifications(center);
}

} // namespace Garden
