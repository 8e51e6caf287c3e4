// Event: changes made by handlers while the event fires.
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "tests/support/LogSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Fires events whose handlers unsubscribe, subscribe, destroy the event or throw, and compares the
// recorded calls with the expected order. A handler removed during a firing is skipped and one
// added waits for the next firing, while destroying the event does not cancel the handlers still
// due.
TEST(EventTest, HandlersMayChangeTheListWhileItFires) {
    Event<int> event;
    std::vector<int> calls;
    SubscriptionId self = 0, other = 0;
    self = event.Subscribe([&](int v) {
        calls.push_back(10 + v);
        event.Unsubscribe(self); // removes itself while running
        event.Unsubscribe(other);
        event.Subscribe([&](int w) { calls.push_back(30 + w); }); // first called next time
    });
    other = event.Subscribe([&](int v) { calls.push_back(20 + v); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{11}));
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{11, 32}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(EventTest, EventDestroyedByItsOwnHandler) {
    auto event = std::make_unique<Event<>>();
    int calls = 0;
    // The reset deletes the event while Invoke is still running on it, so Invoke must not depend
    // on the event's own members afterwards.
    event->Subscribe([&] { event.reset(); });
    event->Subscribe([&] { ++calls; });
    event->Invoke();
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(calls, 1) << "handlers present when firing started still run";
}

TEST(EventTest, ScopedSubscriptionUnsubscribesOnce) {
    Event<> event;
    int calls = 0;
    {
        ScopedSubscription sub(event, [&] { ++calls; });
        event.Invoke();
        // The moved-from object must give up its subscription, so only the destructor of `moved`
        // unsubscribes; the calls before and after the move make 2.
        ScopedSubscription moved = std::move(sub);
        event.Invoke();
    }
    event.Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(event.Empty());
}

} // namespace

TEST(EventTest, AThrowingHandlerIsLoggedAndLaterHandlersStillRun) {
    Event<int> event;
    std::vector<int> calls;
    event.Subscribe([&](int v) {
        calls.push_back(v);
        throw std::runtime_error("first handler failed");
    });
    event.Subscribe([&](int) { throw 7; }); // not even a std::exception
    event.Subscribe([&](int v) { calls.push_back(100 + v); });
    TestSupport::LogCapture log;
    std::vector<std::string> logged;
    const SubscriptionId id = Log::MessageReceived().Subscribe(
        [&](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Exception)
                logged.push_back(message);
        });
    EXPECT_NO_THROW(event.Invoke(1));
    EXPECT_NO_THROW(event.Invoke(2)) << "the event still works after a handler threw";
    // The handler refers to the local `logged`, so it has to go before the test returns.
    Log::MessageReceived().Unsubscribe(id);
    EXPECT_EQ(calls, (std::vector<int>{1, 101, 2, 102}));
    // Two throwing handlers over two firings give 4 entries; the thrown int carries no text, hence
    // the generic message.
    ASSERT_EQ(logged.size(), 4u) << "each failure is logged";
    EXPECT_EQ(logged[0], "first handler failed");
    EXPECT_EQ(logged[1], "unknown exception");
}
