// A pot slot on an injected clock: the status redrawn once per second as the service's instants
// pass, the reminder ids and times a record calls for, and the removal that cancels the removed
// plant's reminders only once the service has removed it.
#include "src/Garden/GardenPotState.h"

#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Integration/OfflineStorage.h"
#include "src/Rpc/HTTP.h"

#include "tests/engine/content/FramePump.h"
#include "tests/support/CirrovaDouble.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Garden::GardenPotState;
using Integration::GameGardenPotJson;
using Integration::OfflineStorage;
using Integration::PotStatus;
using SysClock = std::chrono::system_clock;
using namespace std::chrono_literals;

// Runs a pot slot on a clock the tests supply, so time passes only when a test moves it, and hands
// it a notification centre that records calls instead of showing anything. SetPotInfo comes first
// in each scenario, since status and reminders are worked out from that record. Tick then
// refreshes the status, UpdateNotifications turns the record into reminders, and RemovePlant does
// so around a request to a local service double. The text given here has to be a readable date, as
// the parsed result is dereferenced without a check.
SysClock::time_point At(const char* text) { return *OfflineStorage::ParseDate(text); }

// Records what the pot hands to the notification centre.
class RecordingCenter final : public Notifications::INotifyCenter {
public:
    void Initialize() override {}
    void ScheduleNotification(const Notifications::GameNotificationData& data) override {
        // Cancels and schedules share one log, so their order relative to each other can be
        // checked; the full data is kept beside it for the fire time and title.
        log.push_back("schedule " + std::to_string(data.Id));
        scheduled.push_back(data);
    }
    void CancelNotification(std::int32_t id) override { log.push_back("cancel " + std::to_string(id)); }
    void CancelAllNotifications() override { log.push_back("cancel all"); }
    void ClearBadgeAndShownNotifications() override {}
    bool CheckPermission() override { return true; }
    void RequestPermission() override {}
    std::vector<std::string> log;
    std::vector<Notifications::GameNotificationData> scheduled;
};

TEST(GardenPotStateTest, StatusFollowsTheClockOncePerSecond) {
    SysClock::time_point now = At("2026-03-01T12:00:00+00:00");
    // The clock captures now by reference, so raising now in the loop below moves the pot's time
    // as well.
    GardenPotState pot(3, [&] { return now; });
    // These 5 s must not count later either: the first step after the record arrives gathers only
    // 0.5 s and is not redrawn.
    EXPECT_FALSE(pot.Tick(5)); // no record: never redrawn
    // Watering due at 12:00:02 (given in another zone), harvest at 12:00:04.
    pot.SetPotInfo(GameGardenPotJson{3, 1, 7, "2026-03-01T11:00:00+00:00", "2026-03-01T13:00:04+01:00",
                                     "2026-03-01T21:00:02+09:00", 0});
    struct Step {
        // Frame seconds decide when the status is redrawn, the clock decides what it becomes.
        // After the second step it is already 12:00:02 and watering is due, yet the status stays
        // Default because 0.5 + 0.5 does not exceed 1. The third step reaches 1.25, redraws and
        // carries 0.25 over. These fractions are exact in binary, so the comparison with 1 s is
        // not blurred by rounding.
        double frame;
        SysClock::duration advance;
        bool redrawn;
        PotStatus status;
    } steps[] = {
        {0.5, 1s, false, PotStatus::Default},  // 12:00:01, half a second gathered
        {0.5, 1s, false, PotStatus::Default},  // exactly 1 s gathered: not yet
        {0.25, 0s, true, PotStatus::Water},    // 12:00:02: passes 1 s
        {1.0, 1s, true, PotStatus::Water},     // 12:00:03: 0.25 + 1.0 gathered passes 1 s
        {1.0, 1s, true, PotStatus::Harvest},   // 12:00:04: 0.25 + 1.0 again
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // The clock moves before Tick, so a redraw sees the new instant. At 12:00:04 watering and
        // harvest are both due, and harvest wins.
        now += steps[i].advance;
        EXPECT_EQ(pot.Tick(steps[i].frame), steps[i].redrawn);
        EXPECT_EQ(pot.Status(), steps[i].status);
    }
    pot.SetPotInfo(GameGardenPotJson{3, 0, 7, "", "", "", 0});
    // A record with level 0 shows as locked at once, without waiting for a Tick, even though it
    // names a plant.
    EXPECT_EQ(pot.Status(), PotStatus::Locked);
}

TEST(GardenPotStateTest, RemindersFollowTheRecord) {
    const SysClock::time_point now = At("2026-03-01T12:00:00+00:00");
    struct Case {
        const char* name;
        std::int32_t index;
        const char* gain;
        const char* water;
        // Listed in the order of scheduling, harvest before water. Ids are index x 100 + 2 for
        // harvest and + 1 for water, so pot 3 uses 302 and 301, and pot 0 uses 2 and 1.
        std::vector<std::pair<std::int32_t, SysClock::time_point>> expected;
    } cases[] = {
        {"harvest in 2 h, water in 30 min", 3, "2026-03-01T14:00:00+00:00", "2026-03-01T12:30:00+00:00",
         {{302, At("2026-03-01T14:00:00+00:00")}, {301, At("2026-03-01T12:30:00+00:00")}}},
        {"water after the harvest", 3, "2026-03-01T14:00:00+00:00", "2026-03-01T15:00:00+00:00",
         {{302, At("2026-03-01T14:00:00+00:00")}}},
        {"water at the harvest", 0, "2026-03-01T14:00:00+00:00", "2026-03-01T16:00:00+02:00",
         {{2, At("2026-03-01T14:00:00+00:00")}}},
        {"harvest already due", 5, "2026-03-01T11:00:00+00:00", "2026-03-01T12:30:00+00:00", {}},
        {"harvest at this instant", 5, "2026-03-01T12:00:00+00:00", "2026-03-01T12:30:00+00:00", {}},
        {"water already due", 12, "2026-03-01T14:00:00+00:00", "2026-03-01T11:00:00+00:00",
         {{1202, At("2026-03-01T14:00:00+00:00")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new centre for each case, so that log positions 0 and 1 are this case's first calls.
        RecordingCenter center;
        GardenPotState pot(c.index, [&] { return now; });
        pot.SetPotInfo(GameGardenPotJson{static_cast<std::uint32_t>(c.index), 1, 4, "", c.gain, c.water, 0});
        pot.UpdateNotifications(center);
        ASSERT_GE(center.log.size(), 2u);
        // Both ids are cancelled before anything is scheduled, even when nothing follows, so a
        // reminder from an earlier record cannot linger.
        EXPECT_EQ(center.log[0], "cancel " + std::to_string(c.index * 100 + 1));
        EXPECT_EQ(center.log[1], "cancel " + std::to_string(c.index * 100 + 2));
        // A water reminder needs a time still ahead and strictly before the harvest: 16:00 at
        // +02:00 is 14:00 UTC, equal to the harvest, so it is dropped. Once the harvest is due,
        // nothing is scheduled at all.
        ASSERT_EQ(center.scheduled.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(center.scheduled[i].Id, c.expected[i].first);
            EXPECT_EQ(center.scheduled[i].FireTime, c.expected[i].second);
            EXPECT_EQ(center.scheduled[i].Title, "Orvane");
        }
    }
}

TEST(GardenPotStateTest, RemovalCancelsTheRemovedPlantsRemindersOnlyAfterTheServiceRemovedIt) {
    Configurations::VexCfg::Config().NetworkSetting.OrvaneHttpClient.GeneralTimeout = Configurations::Duration(20);
    Engine::Testing::FramePump pump;
    TestSupport::CirrovaDouble service;
    auto rest = Rpc::HTTP::CreateClient(Configurations::HttpClientBackendType::SocketsHandler).Client;
    Integration::RestCirrovaClient client(rest, service.ApiBase(), "tok-1");
    const SysClock::time_point now = At("2026-03-01T12:00:00+00:00");
    struct Case {
        const char* name;
        TestSupport::DoubleAnswer answer;
        bool succeeds;
        // The centre is passed only to RemovePlant, so the whole log is its work: the reminders
        // are first set from the current record, and the last two cancels appear only when the
        // service accepted.
        std::vector<std::string> log;
    } cases[] = {
        {"removed", TestSupport::DoubleAnswer::Ok({{"plant_id", 0}, {"count", 0}}), true,
         {"cancel 401", "cancel 402", "schedule 402", "schedule 401", "cancel 401", "cancel 402"}},
        {"refused", TestSupport::DoubleAnswer::Error(400, "GardenPotEmpty", "nothing to remove"), false,
         {"cancel 401", "cancel 402", "schedule 402", "schedule 401"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.Script("POST", "/api/v1/game/garden/pot", c.answer);
        RecordingCenter center;
        GardenPotState pot(4, [&] { return now; });
        pot.SetPotInfo(GameGardenPotJson{4, 1, 4, "", "2026-03-01T14:00:00+00:00", "2026-03-01T12:30:00+00:00", 0});
        Engine::Task<> task = pot.RemovePlant(client, center);
        // The request completes over pumped frames, so the result is read only after the task is
        // done.
        ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
        bool succeeded = true;
        try {
            // GetResult rethrows the task's failure, which is how a refusal reaches the caller.
            std::move(task).GetResult();
        } catch (const std::exception&) {
            succeeded = false;
        }
        EXPECT_EQ(succeeded, c.succeeds);
        EXPECT_EQ(center.log, c.log);
        // The service is shared by both cases, so the newest request is this one's. The body is
        // compared as text, so key order and spacing count.
        EXPECT_EQ(service.Requests().back().Body, R"({"index":4,"action":"delete","plant_id":0,"require":[]})");
    }
}

} // namespace
