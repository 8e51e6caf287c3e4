// Garden::GardenPotState: the device-side state of one pot slot: its record, its status worked out
// once per second from the record and the clock, and its two local reminders (water and harvest).
#pragma once

#include "src/Integration/CirrovaGardenModels.h"
#include "src/Integration/CirrovaRestClient.h"
#include "src/Notifications/Notifications.h"

#include "engine/tasks/Task.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Garden {

class GardenPotState {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // index: the pot index; now: the device clock (the system clock when empty).
    explicit GardenPotState(std::int32_t index, Clock now = {});

    std::int32_t Index() const { return index_; }
    const std::optional<Integration::GameGardenPotJson>& PotInfo() const { return potInfo_; }
    Integration::PotStatus Status() const { return status_; }

    // A new record from a garden load; redraws at once.
    void SetPotInfo(std::optional<Integration::GameGardenPotJson> pot);
    // The frame's time: once the sum passes 1 s the status is worked out again (true then). A pot
    // without a record never redraws.
    bool Tick(double frameSeconds);
    // Works the status out from the record and now.
    void Redraw();

    // The reminder ids of a pot: index × 100 + 1 (water), + 2 (harvest).
    static std::int32_t WaterReminderId(std::int32_t index) { return index * 100 + 1; }
    static std::int32_t HarvestReminderId(std::int32_t index) { return index * 100 + 2; }
    // The reminders a pot record calls for at now: harvest when its time lies ahead, water when
    // its time lies ahead and before the harvest.
    static std::vector<Notifications::GameNotificationData> Reminders(std::int32_t index,
                                                                      const Integration::GameGardenPotJson& pot,
                                                                      std::chrono::system_clock::time_point now);
    // Cancels both reminders of the pot, then schedules what the record calls for.
    void UpdateNotifications(Notifications::INotifyCenter& center) const;
    // Cancels both reminders (the plant is gone).
    void CancelNotifications(Notifications::INotifyCenter& center) const;

    // The confirmed removal: renews the reminders from the record held now, asks the service to
    // remove the plant and, once it has, cancels the removed plant's reminders. A failure of the
    // request propagates and leaves the reminders renewed.
    Engine::Task<> RemovePlant(Integration::RestCirrovaClient& client, Notifications::INotifyCenter& center);

private:
    std::int32_t index_;
    Clock now_;
    std::optional<Integration::GameGardenPotJson> potInfo_;
    Integration::PotStatus status_ = Integration::PotStatus::Empty;
    double refreshTick_ = 0;
};

} // namespace Garden
