// The boot notices: newest first, late notices before the chain's, fatal notices stop the showing.
#include "src/Bootstrap/Startup/BootstrapNotifications.h"
#include "src/Translation/LanguageManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bootstrap::BootstrapNotifications;
using Bootstrap::Notification;

// Records each shown notice and presses its button at once.
class PressingPresenter : public Bootstrap::INotificationPresenter {
public:
    void Show(const Notification& notification, std::function<void()> confirmed) override {
        shown.push_back(notification.Title);
        contents.push_back(notification.Content);
        confirmed();
    }
    std::vector<std::string> shown;
    std::vector<std::string> contents;
};

class BootNotices : public testing::Test {
protected:
    // No translation loaded (whatever an earlier test of the binary loaded): titles stay keys.
    void SetUp() override {
        Translation::LanguageManager::Instance().ResetForTesting();
        BootstrapNotifications::ClearForTesting();
    }
    void TearDown() override { BootstrapNotifications::ClearForTesting(); }
    PressingPresenter presenter;
    bool done = false;
};

TEST_F(BootNotices, ShownNewestFirstWithTheLateNoticesOnTop) {
    BootstrapNotifications::PushNotification({"Database Error", "db", "General.Confirm", {}});
    BootstrapNotifications::PushNotification({"GPG Keyring Expired", "key", "General.Confirm", {}});
    BootstrapNotifications::CollectAndPopup(presenter, [this] { done = true; }, {true, true, "line 2: bad {x}"});
    // Titles are localisation keys (no translation files are loaded here, so they show as keys).
    EXPECT_EQ(presenter.shown, (std::vector<std::string>{"Configuration.Initialization.ErrorNotice.Title",
                                                         "online.obsolete_version.title", "GPG Keyring Expired",
                                                         "Database Error"}));
    EXPECT_TRUE(done);
    EXPECT_EQ(BootstrapNotifications::Count(), 0u);
}

// Stands for the application ending inside a fatal notice's action.
struct Halted {};

TEST_F(BootNotices, FatalNoticeEndsTheShowing) {
    auto halt = [] { throw Halted{}; };
    BootstrapNotifications::PushNotification({"Database Error", "db", "General.Confirm", halt});
    BootstrapNotifications::PushNotification({"GPG Keyring Expired", "key", "General.Confirm", halt});
    EXPECT_THROW(BootstrapNotifications::CollectAndPopup(presenter, [this] { done = true; }, {}), Halted);
    EXPECT_EQ(presenter.shown, std::vector<std::string>{"GPG Keyring Expired"});
    EXPECT_FALSE(done);
}

TEST_F(BootNotices, NothingToShowRunsTheCallback) {
    BootstrapNotifications::CollectAndPopup(presenter, [this] { done = true; }, {});
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_TRUE(done);
}

} // namespace
