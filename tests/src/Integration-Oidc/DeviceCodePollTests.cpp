// The device-code poll on a fake clock: its waits (the issuer's interval, 5 s more per
// "slow_down"), and that every way it ends — token, refusal, expiry by the issuer or the deadline,
// cancellation, failure — announces an outcome for the code's dialog.
#include "src/Integration/Oidc/DeviceCodePoll.h"
#include "tests/engine/content/FramePump.h"

#include <gtest/gtest.h>

#include <deque>
#include <variant>

namespace {

using namespace Integration::Oidc;

// A poll answer: a token, an OAuth error code, or another failure.
struct Failure {
    std::string what;
};
using Answer = std::variant<Token, ErrorResponse, Failure>;

Token AToken() {
    Token t;
    t.TokenType = "Bearer";
    t.AccessToken = "access";
    return t;
}

struct PollRun {
    std::vector<int> waits;
    std::vector<std::string> published;
    int signIns = 0;
    int polls = 0;
};

PollRun RunPoll(std::deque<Answer> answers, DeviceAuthorizationResponse response, bool panelAlive = true,
            Engine::CancellationTokenSource* cancel = nullptr, int cancelAfterWaits = -1) {
    Engine::Testing::FramePump pump;
    PollRun run;
    auto now = std::chrono::steady_clock::time_point{};
    DeviceCodePollHooks hooks;
    hooks.Now = [&] { return now; };
    hooks.Wait = [&](std::chrono::seconds s, Engine::CancellationToken token) -> Engine::Task<> {
        run.waits.push_back(static_cast<int>(s.count()));
        now += s;
        if (cancel && static_cast<int>(run.waits.size()) == cancelAfterWaits)
            cancel->Cancel();
        token.ThrowIfCancellationRequested();
        co_return;
    };
    hooks.Poll = [&](const std::string& code) -> Engine::Task<Token> {
        EXPECT_EQ(code, "device-1");
        ++run.polls;
        Answer answer = answers.empty() ? Answer(ErrorResponse{"authorization_pending", std::nullopt}) : answers.front();
        if (!answers.empty())
            answers.pop_front();
        if (auto* error = std::get_if<ErrorResponse>(&answer))
            throw ErrorResponseException(*error);
        if (auto* failure = std::get_if<Failure>(&answer))
            throw std::runtime_error(failure->what);
        co_return std::get<Token>(answer);
    };
    hooks.SignIn = [&](const Token& token) -> Engine::Task<bool> {
        EXPECT_EQ(token.AccessToken, "access");
        ++run.signIns;
        co_return panelAlive;
    };
    hooks.Publish = [&](const DeviceCodeLoginArgs& args) {
        EXPECT_EQ(args.DeviceCode, "device-1");
        run.published.push_back(args.Message);
    };
    response.DeviceCode = "device-1";
    Engine::Task<> task = PollTokenLoop(hooks, response, cancel ? cancel->Token() : Engine::CancellationToken{});
    EXPECT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
    std::move(task).GetResult();
    return run;
}

DeviceAuthorizationResponse Response(std::optional<int> interval, int expiresIn = 600) {
    DeviceAuthorizationResponse r;
    r.Interval = interval;
    r.ExpiresIn = expiresIn;
    return r;
}

ErrorResponse Oauth(const char* code) { return {code, std::nullopt}; }

TEST(DeviceCodePoll, WaitsTheIntervalAndFiveSecondsMorePerSlowDownUntilTheToken) {
    const PollRun run = RunPoll({Oauth("authorization_pending"), Oauth("slow_down"), Oauth("slow_down"), AToken()},
                            Response(std::nullopt));
    EXPECT_EQ(run.waits, (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(run.polls, 4);
    EXPECT_EQ(run.signIns, 1);
    EXPECT_EQ(run.published, std::vector<std::string>{"success"});
    EXPECT_EQ(RunPoll({Oauth("authorization_pending"), AToken()}, Response(2)).waits, std::vector<int>{2});
}

TEST(DeviceCodePoll, EveryEndAnnouncesItsOutcome) {
    struct Case {
        const char* name;
        std::deque<Answer> answers;
        int expiresIn;
        const char* outcome;
    };
    const Case cases[] = {
        {"refused on the phone", {Oauth("authorization_pending"), Oauth("access_denied")}, 600, "denied"},
        {"expired at the issuer", {Oauth("expired_token")}, 600, "expired"},
        {"another OAuth error", {Oauth("invalid_client")}, 600, "error"},
        {"an error body without a code", {ErrorResponse{"", std::nullopt}}, 600, "error"},
        {"a failure of the request", {Failure{"Failed to exchange access token: no route"}}, 600, "error"},
        // Pending at 0, 5 and 10 s; at 15 s the 12 s lifetime has passed.
        {"the deadline", {}, 12, "expired"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PollRun run = RunPoll(c.answers, Response(5, c.expiresIn));
        EXPECT_EQ(run.published, std::vector<std::string>{c.outcome});
        EXPECT_EQ(run.signIns, 0);
    }
    EXPECT_EQ(RunPoll({}, Response(5, 12)).polls, 3);
}

TEST(DeviceCodePoll, ACancelledWaitEndsThePollAndATokenForAClosedPanelIsNotAnnounced) {
    Engine::CancellationTokenSource cancel;
    const PollRun cancelled = RunPoll({}, Response(5), true, &cancel, 2);
    EXPECT_EQ(cancelled.polls, 2);
    EXPECT_EQ(cancelled.published, std::vector<std::string>{"cancelled"});

    const PollRun closed = RunPoll({AToken()}, Response(5), false);
    EXPECT_EQ(closed.signIns, 1);
    EXPECT_TRUE(closed.published.empty());
}

} // namespace
