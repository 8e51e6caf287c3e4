// Cached server values: one fetch for callers that arrive together, a failed fetch failing every
// waiter, sign-in and sign-out forgetting the value, the identity check of the screen form; and
// the post-sign-in steps with a token that cannot be stored.
#include "src/Integration/CirrovaSignIn.h"
#include "src/Integration/WebProperty.h"

#include "tests/engine/content/FramePump.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace Integration;

// A source whose answers the test releases.
struct Source {
    int calls = 0;
    int value = 0;
    bool fail = false;
    std::atomic<bool> release{true};
    static Engine::Task<int> Answer(Source* self) {
        ++self->calls;
        const int answer = ++self->value;
        const bool failing = self->fail;
        std::atomic<bool>* gate = &self->release;
        co_await Engine::WaitUntil([gate] { return gate->load(); });
        if (failing) throw CirrovaException(CirrovaError{"Busy", "try later"});
        co_return answer;
    }
    WebProperty<int>::Source Make() {
        return [this](Engine::CancellationToken) { return Answer(this); };
    }
};

template <typename T> bool Done(Engine::Testing::FramePump& pump, const Engine::Task<T>& task) {
    return pump.RunUntil([&] { return task.IsCompleted(); });
}

TEST(WebPropertyTest, CallersTogetherShareOneFetchAndItsOutcome) {
    Engine::Testing::FramePump pump;
    struct Case {
        const char* name;
        bool fail;
    } cases[] = {{"success", false}, {"failure reaches the waiter as a failure", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Source source;
        source.fail = c.fail;
        source.release.store(false);
        WebProperty<int> property(source.Make());
        auto first = property.Get({});
        for (int i = 0; i < 3; ++i) pump.Frame();
        auto second = property.Get({});
        for (int i = 0; i < 3; ++i) pump.Frame();
        source.release.store(true);
        ASSERT_TRUE(Done(pump, first));
        ASSERT_TRUE(Done(pump, second));
        EXPECT_EQ(source.calls, 1);
        if (c.fail) {
            EXPECT_THROW(std::move(first).GetResult(), CirrovaException);
            EXPECT_THROW(std::move(second).GetResult(), CirrovaException);
            EXPECT_FALSE(property.IsReady());
            EXPECT_THROW(property.GetCached(), std::logic_error);
        } else {
            EXPECT_EQ(std::move(first).GetResult(), 1);
            EXPECT_EQ(std::move(second).GetResult(), 1);
            EXPECT_TRUE(property.IsReady());
            EXPECT_EQ(property.GetCached(), 1);
        }
    }
}

TEST(WebPropertyTest, SignInAndOutForgetTheValueAndTheScreenFormChecksTheIdentity) {
    Engine::Testing::FramePump pump;
    Source source;
    std::shared_ptr<const void> identity = std::make_shared<int>(1);
    WebProperty<int> property(source.Make(), [&] { return identity; });
    auto get = [&] {
        auto task = property.Get({});
        EXPECT_TRUE(Done(pump, task));
        return std::move(task).GetResult();
    };
    EXPECT_EQ(get(), 1);
    EXPECT_EQ(get(), 1);
    for (const bool signedIn : {true, false}) {
        CirrovaSignInEvents::Publish(signedIn);
        EXPECT_FALSE(property.IsReady());
    }
    EXPECT_EQ(get(), 2);

    // The screen form fetches again once the authorisation object changed; the plain form not.
    std::vector<int> shown;
    std::vector<std::string> errors;
    auto screen = [&] {
        auto task = property.Get({}, [&](const int& v) { shown.push_back(v); },
                                 [&](std::exception_ptr e) {
                                     try {
                                         std::rethrow_exception(e);
                                     } catch (const std::exception& x) {
                                         errors.push_back(x.what());
                                     }
                                 });
        EXPECT_TRUE(Done(pump, task));
        std::move(task).GetResult();
    };
    screen();
    EXPECT_EQ(shown.back(), 3) << "the first screen call sees a new identity";
    screen();
    EXPECT_EQ(shown.back(), 3);
    identity = std::make_shared<int>(2);
    EXPECT_EQ(get(), 3);
    screen();
    EXPECT_EQ(shown.back(), 4);
    source.fail = true;
    property.Invalidate();
    screen();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Code: Busy, try later");

    // After Dispose the value no longer follows sign-in changes.
    source.fail = false;
    EXPECT_EQ(get(), 6);
    property.Dispose();
    CirrovaSignInEvents::Publish(true);
    EXPECT_TRUE(property.IsReady());
}

TEST(CirrovaLoginHandlerTest, ATokenThatCannotBeStoredIsReportedAndNotAnnounced) {
    Engine::Testing::FramePump pump;
    struct Case {
        const char* name;
        bool storeFails;
        bool profileFails;
        bool result;
        int announced;
        int fetches;
    } cases[] = {
        {"stored: fetched and announced", false, false, true, 1, 2},
        {"profile fails: still announced", false, true, true, 1, 1},
        {"store fails: no fetch, no announcement", true, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int announced = 0;
        const int id = CirrovaSignInEvents::Subscribe([&](bool signedIn) { announced += signedIn ? 1 : 0; });
        int fetches = 0;
        CirrovaLoginHandler::Steps steps;
        steps.StoreToken = [&](const Token&) {
            if (c.storeFails) throw std::runtime_error("disk full");
        };
        steps.UpdateProfile = [&](Engine::CancellationToken) -> Engine::Task<> {
            ++fetches;
            if (c.profileFails) throw CirrovaException(CirrovaError{"Down", "no"});
            co_return;
        };
        steps.FetchUserItems = [&](Engine::CancellationToken) -> Engine::Task<> {
            ++fetches;
            co_return;
        };
        auto task = CirrovaLoginHandler::PerformPostLoginActions(Token{"Bearer", 60, "a", "", "r"}, steps);
        ASSERT_TRUE(Done(pump, task));
        EXPECT_EQ(std::move(task).GetResult(), c.result);
        EXPECT_EQ(announced, c.announced);
        EXPECT_EQ(fetches, c.fetches);
        CirrovaSignInEvents::Unsubscribe(id);
    }
}

} // namespace
