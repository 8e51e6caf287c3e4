// The event bus: registration by subscription, snapshot delivery, failures and removal rules.
#include "src/Quenta/Event/EventBus.h"
#include "tests/support/LogSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using Quenta::EventBus;
using Quenta::EventListener;

// The value is joined to the recorder's name in Hear, so an entry such as "a1" says who heard
// which publication.
struct Ping : Quenta::IEventArgs {
    int value = 0;
};
// No test subscribes to this type, so it stays unregistered on the shared bus whatever order the
// tests run in.
struct Unheard : Quenta::IEventArgs {};

// A subscriber that records what it hears.
struct Recorder {
    // Borrowed from the fixture's heard list. Recorders share it, so the order of calls between
    // listeners shows up too.
    std::vector<std::string>* log;
    std::string name;
    void Hear(Ping p) { log->push_back(name + std::to_string(p.value)); }
    // Builds a new listener on every call. Removal therefore depends on an equal target and
    // method, not on handing back the object that was subscribed.
    EventListener<Ping> Listener() { return EventListener<Ping>::Of(this, &Recorder::Hear, "Hear"); }
};

class Bus : public ::testing::Test {
protected:
    // The bus outlives the fixture, so listeners left on it would point at destroyed recorders. A
    // test subscribes the same recorder at most twice, so three removals clear it, and the surplus
    // calls must tolerate an absent listener. Keyed listeners are not covered here; the tests that
    // add them take them off themselves.
    void TearDown() override {
        for (auto& r : recorders)
            for (int i = 0; i < 3; ++i)
                EventBus::Instance().UnSubscribe(r->Listener());
    }
    Recorder& Make(std::string name) {
        // Listeners hold the recorder's address, so it lives on the heap and stays put when the
        // vector grows.
        recorders.push_back(std::make_unique<Recorder>(Recorder{&heard, std::move(name)}));
        return *recorders.back();
    }
    std::vector<std::string> heard;
    std::vector<std::unique_ptr<Recorder>> recorders;
};

TEST_F(Bus, PublishingAnUnregisteredTypeWarnsAndCallsNothing) {
    TestSupport::LogCapture log;
    EventBus::Instance().Publish(Unheard{});
    EXPECT_EQ(log.Messages(), "EventBus: Event Unheard not registered\n");
    EXPECT_TRUE(EventBus::Instance().GetSubscribers(typeid(Unheard)).empty());
    EXPECT_TRUE(EventBus::Instance().GetSubscribers(std::nullopt).empty());
}

TEST_F(Bus, ListenersChangedDuringAPublicationTakeEffectFromTheNextOne) {
    Recorder& a = Make("a");
    Recorder& b = Make("b");
    Recorder& late = Make("late");
    auto& bus = EventBus::Instance();
    bus.Subscribe(a.Listener());
    // Removes itself and b, and adds late, while the publication runs.
    bus.Subscribe(EventListener<Ping>::Keyed(this, "changer", [&](Ping) {
        heard.push_back("changer");
        // Owner and key are enough to find the entry, so the callback can be left empty.
        bus.UnSubscribe(EventListener<Ping>::Keyed(this, "changer", {}));
        bus.UnSubscribe(b.Listener());
        bus.Subscribe(late.Listener());
    }));
    bus.Subscribe(b.Listener());
    bus.Publish(Ping{.value = 1});
    // The list is fixed when Publish starts, as a, changer, b. Removing b does not spare it this
    // round, and late has to wait.
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "changer", "b1"})) << "b removed but still called";
    heard.clear();
    bus.Publish(Ping{.value = 2});
    // By now the list is a, late. An entry from changer or b here would mean that a removal was
    // lost.
    EXPECT_EQ(heard, (std::vector<std::string>{"a2", "late2"}));
}

TEST_F(Bus, AThrowingListenerStopsThePublicationAndReachesThePublisher) {
    Recorder& b = Make("b");
    auto& bus = EventBus::Instance();
    bus.Subscribe(EventListener<Ping>::Keyed(this, "thrower", [](Ping) { throw std::runtime_error("boom"); }));
    bus.Subscribe(b.Listener());
    // Listeners run in subscription order and the exception passes straight through Publish, so b,
    // second in line, is not reached.
    EXPECT_THROW(bus.Publish(Ping{}), std::runtime_error);
    EXPECT_TRUE(heard.empty());
    // Needed because TearDown removes recorders only; a thrower left behind would break later Ping
    // publications.
    bus.UnSubscribe(EventListener<Ping>::Keyed(this, "thrower", {}));
}

TEST_F(Bus, TwiceSubscribedIsCalledTwiceAndTheLastRemovalUnregisters) {
    Recorder& a = Make("a");
    auto& bus = EventBus::Instance();
    bus.Subscribe(a.Listener());
    bus.Subscribe(a.Listener());
    bus.Publish(Ping{.value = 1});
    EXPECT_EQ(heard.size(), 2u);
    const auto subscribers = bus.GetSubscribers(typeid(Ping));
    ASSERT_EQ(subscribers.size(), 2u);
    EXPECT_EQ(subscribers[0].MethodName, "Hear");
    EXPECT_NE(subscribers[0].ToString().find("Recorder.Hear (target: "), std::string::npos);
    // Takes away one of the two equal entries, not both, so the next publication is heard once.
    bus.UnSubscribe(a.Listener());
    heard.clear();
    bus.Publish(Ping{.value = 2});
    EXPECT_EQ(heard.size(), 1u);
    std::vector<std::string> infos;
    // Hooked up just before the last removal, so infos holds that removal's message alone. The
    // callback refers to a local vector and must be unsubscribed before the test ends.
    const auto id = Engine::Log::MessageReceived().Subscribe(
        [&](const std::string& m, const std::string&, Engine::LogType) { infos.push_back(m); });
    bus.UnSubscribe(a.Listener());
    Engine::Log::MessageReceived().Unsubscribe(id);
    EXPECT_EQ(infos, (std::vector<std::string>{"EventBus: Event Ping auto-unregistered (no subscribers remain)"}));
    EXPECT_FALSE(bus.IsRegistered(typeid(Ping)));
    bus.Subscribe(a.Listener());
    heard.clear();
    bus.Publish(Ping{.value = 3});
    EXPECT_EQ(heard, (std::vector<std::string>{"a3"})) << "registered afresh";
}

TEST_F(Bus, EachListenerOfAValueEventGetsItsOwnCopy) {
    auto& bus = EventBus::Instance();
    std::vector<int> seen;
    bus.Subscribe(EventListener<Ping>::Keyed(this, "first", [&](Ping p) {
        seen.push_back(p.value);
        // Changes this listener's own copy. If the event were shared, the second listener would
        // record 99 instead of 5.
        p.value = 99;
    }));
    bus.Subscribe(EventListener<Ping>::Keyed(this, "second", [&](Ping p) { seen.push_back(p.value); }));
    bus.Publish(Ping{.value = 5});
    EXPECT_EQ(seen, (std::vector<int>{5, 5}));
    bus.UnSubscribe(EventListener<Ping>::Keyed(this, "first", {}));
    bus.UnSubscribe(EventListener<Ping>::Keyed(this, "second", {}));
}

TEST(EventContainerTest, ANullCollectionIsRefused) {
    EXPECT_THROW(Quenta::EventContainer<Ping>(nullptr), std::invalid_argument);
}

} // namespace
