// Tests of task timing into the log.
#include "src/Common/Metrics/StopWatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Collects the information lines of the engine log while alive.
class LogCapture {
public:
    // The initializer saves the stderr switch before the body turns it off, so the destructor can
    // put back the state it found.
    LogCapture() : wasStderr_(Engine::Log::StderrEnabled()) {
        Engine::Log::SetStderrEnabled(false);
        // The handler captures this, so the id is kept and the destructor unsubscribes with it
        // before the lines vector goes away.
        id_ = Engine::Log::MessageReceived().Subscribe(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                if (type == Engine::LogType::Log)
                    lines.push_back(message);
            });
    }
    ~LogCapture() {
        Engine::Log::MessageReceived().Unsubscribe(id_);
        Engine::Log::SetStderrEnabled(wasStderr_);
    }
    std::vector<std::string> lines;

private:
    bool wasStderr_;
    Engine::SubscriptionId id_ = 0;
};

TEST(StopWatchTest, LogsTheTaskAndReturnsItsResult) {
    LogCapture log;
    int runs = 0;
    Common::Metrics::StopWatch([&] { ++runs; }, "warm-up");
    // A unique_ptr cannot be copied, so this compiles only while StopWatch hands the result on by
    // move.
    std::unique_ptr<int> value = Common::Metrics::StopWatch([] { return std::make_unique<int>(7); }, "load");
    ASSERT_EQ(runs, 1);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, 7);
    // Fatal check, because the two lines are indexed next.
    ASSERT_EQ(log.lines.size(), 2u);
    // regex_match needs the whole line to fit, and a task faster than a millisecond still passes
    // as 0ms.
    EXPECT_TRUE(std::regex_match(log.lines[0], std::regex("Metrics: task warm-up took [0-9]+ms")))
        << log.lines[0];
    EXPECT_TRUE(std::regex_match(log.lines[1], std::regex("Metrics: task load took [0-9]+ms")))
        << log.lines[1];
}

TEST(StopWatchTest, FailingTaskPropagatesAndLogsNothing) {
    LogCapture log;
    // The return type is spelled out because a lambda that only throws would deduce void; this way
    // the value-returning form is tested.
    EXPECT_THROW(Common::Metrics::StopWatch([]() -> int { throw std::runtime_error("boom"); }, "fail"),
                 std::runtime_error);
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
