// Local notifications: the switch, showing due reminders, a focus regain that clears only what
// was shown (future reminders stay), and the stored table of ids and times.
#include "src/Notifications/Notifications.h"

#include "engine/core/Application.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/LogSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Notifications;
using namespace std::chrono_literals;

// Writes into a vector owned by the caller, which must outlive the presenter. The message body is
// not recorded, so the tests compare only id and title.
struct RecordingPresenter final : INotificationPresenter {
    explicit RecordingPresenter(std::vector<std::string>& log) : log(log) {}
    void Show(std::int32_t id, const std::string& title, const std::string&) override {
        log.push_back("show " + std::to_string(id) + " " + title);
    }
    void Close(std::int32_t id) override { log.push_back("close " + std::to_string(id)); }
    std::vector<std::string>& log;
};

class NotificationCentre : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The hook reads the member each time it is called, so a test can flip the switch after
        // SetUp.
        NotifyCenterManager::Enabled() = [this] { return enabled_; };
        auto center = std::make_unique<DesktopNotifyCenter>(std::make_unique<RecordingPresenter>(log_));
        // The raw pointer is taken before ownership moves to the manager; it is valid only as long
        // as the manager keeps this centre.
        center_ = center.get();
        manager_ = &NotifyCenterManager::Create(std::move(center));
    }
    // A negative offset gives a reminder that is already due.
    static GameNotificationData Reminder(std::int32_t id, std::chrono::seconds in) {
        return {id, "Orvane", "water", std::chrono::system_clock::now() + in, 0};
    }
    bool enabled_ = true;
    std::vector<std::string> log_;
    DesktopNotifyCenter* center_ = nullptr;
    NotifyCenterManager* manager_ = nullptr;
};

TEST_F(NotificationCentre, SwitchedOffSchedulesNothing) {
    enabled_ = false;
    std::string logged;
    const auto id = Engine::Log::MessageReceived().Subscribe(
        [&](const std::string& message, const std::string&, Engine::LogType) { logged += message; });
    // Due at once, so it would show within the two frames below if the switch did not stop it.
    manager_->ScheduleNotification(Reminder(6, 0s));
    // The handler holds a reference to a local string and must be gone before that string is.
    Engine::Log::MessageReceived().Unsubscribe(id);
    Frames(2);
    EXPECT_EQ(center_->PendingCount(), 0u);
    EXPECT_TRUE(log_.empty());
    EXPECT_NE(logged.find("[Notify] Ignored ID:6 (Config OFF)"), std::string::npos);
}

TEST_F(NotificationCentre, DueRemindersShowAndFocusRegainClearsOnlyShownOnes) {
    manager_->ScheduleNotification(Reminder(6, -1s));
    manager_->ScheduleNotification(Reminder(7, 3600s));
    Frames(1);
    EXPECT_EQ(log_, std::vector<std::string>{"show 6 Orvane"});
    Engine::Application::SetFocused(false);
    Engine::Application::SetFocused(true);
    // No frame runs after the focus returns, so the shown reminder is closed within that call.
    EXPECT_EQ(log_, (std::vector<std::string>{"show 6 Orvane", "close 6"}));
    EXPECT_EQ(center_->PendingCount(), 1u) << "the reminder of the next hour survives the focus change";
    // Switching off goes further than a focus change: it also cancels the reminder that is not due
    // yet, so the count drops from 1 to 0.
    manager_->SetNotificationEnabled(false);
    EXPECT_EQ(center_->PendingCount(), 0u);
}

TEST(NotificationTimes, StoredTableIsPaddedCutAndWrittenBack) {
    auto& provider = NotificationIdAndTimeProvider::Instance();
    std::optional<std::string> stored;
    int writes = 0;
    // Both hooks work on one local string, which stands in for the stored setting; the counter
    // tells whether anything was written.
    provider.Read = [&] { return stored; };
    provider.Write = [&](const std::string& text) {
        stored = text;
        ++writes;
    };
    struct Case {
        std::optional<std::string> text;
        bool firstSet;
    };
    // One time and 99 nulls make 100 entries, fewer than the 128 of the table, so Init() must fill
    // up the rest. The 200 entries built next must be cut down instead.
    std::string hundred = "[\"2030-01-02T03:04:05+00:00\"";
    for (int i = 1; i < 100; ++i)
        hundred += ",null";
    hundred += "]";
    std::string twoHundred = "[\"2030-01-02T03:04:05+00:00\"";
    for (int i = 1; i < 200; ++i)
        twoHundred += ",\"2030-01-02T03:04:05+00:00\"";
    twoHundred += "]";
    // Missing text and text that cannot be parsed both give a full table of empty entries, not an
    // error. The long text comes last because the check after the loop reads its first entry.
    for (const Case& c :
         {Case{std::nullopt, false}, Case{"not json", false}, Case{hundred, true}, Case{twoHundred, true}}) {
        stored = c.text;
        provider.Init();
        EXPECT_EQ(provider.NotifyTime().size(), 128u);
        EXPECT_EQ(provider.NotifyTime()[0].has_value(), c.firstSet);
    }
    EXPECT_EQ(std::chrono::system_clock::to_time_t(*provider.NotifyTime()[0]), 1893553445);
    // Valid indexes run from 0 to 127. One past the end and a negative one are ignored without a
    // write, and the four Init() calls have not written either.
    provider.RegisterNotificationTime(128, std::chrono::system_clock::now());
    provider.RegisterNotificationTime(-1, std::chrono::system_clock::now());
    EXPECT_EQ(writes, 0);
    // A whole second, so the equality below does not depend on the text keeping fractions.
    const auto when = std::chrono::system_clock::from_time_t(1900000000);
    provider.RegisterNotificationTime(7, when);
    EXPECT_EQ(writes, 1);
    provider.Init();
    EXPECT_EQ(provider.NotifyTime()[7], when) << "read back from its stored text";
    // Pot 3 has id 4 for watering and 5 for harvest, and each id leads back to pot 3 only through
    // the inverse of its own kind.
    EXPECT_EQ(NotificationIdAndTimeProvider::GetWateringNotificationId(3), 4);
    EXPECT_EQ(NotificationIdAndTimeProvider::GetHarvestNotificationId(3), 5);
    EXPECT_EQ(NotificationIdAndTimeProvider::GetPotIdFromWateringNotificationId(4), 3);
    EXPECT_EQ(NotificationIdAndTimeProvider::GetPotIdFromHarvestNotificationId(5), 3);
}

} // namespace
