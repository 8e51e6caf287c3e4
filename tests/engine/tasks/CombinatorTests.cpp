// Tests of WhenAll and WhenAny over completion sources and frame waits.
#include "engine/tasks/FrameAwaitables.h"
#include "engine/tasks/TaskCombinators.h"
#include "tests/engine/tasks/FrameStepper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace Engine {
namespace {

using Testing::MessageOf;
// Each file has its own suite name over the shared fixture.
using TaskCombinatorTest = Testing::TaskTest;

TEST_F(TaskCombinatorTest, WhenAllGivesResultsInTaskOrderOnceTheLastCompletes) {
    std::vector<TaskCompletionSource<int>> sources(3);
    Task<std::vector<int>> all =
        WhenAll(std::vector<Task<int>>{sources[0].Task(), sources[1].Task(), sources[2].Task()});
    // Completed in the order 2, 0, 1, so results gathered by completion time would come out as 30,
    // 10, 20.
    sources[2].SetResult(30);
    sources[0].SetResult(10);
    EXPECT_FALSE(all.IsCompleted());
    sources[1].SetResult(20);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.GetResult(), (std::vector<int>{10, 20, 30}));

    // Waiting for no tasks is complete at once, with an empty result.
    EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).GetResult().empty());
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
}

TEST_F(TaskCombinatorTest, WhenAllReportsTheFirstFaultInOrderAfterEveryTaskHasFinished) {
    // FaultA and FaultB differ only in their message, which tells the test whose exception was
    // reported.
    enum class End { Ok, FaultA, FaultB, Cancel };
    struct Case {
        const char* name;
        std::vector<End> ends; // in task order; completed in reverse order
        TaskStatus status;
        std::string message;
    };
    // In "two faults" B happens before A, because completion runs backwards, yet A is expected:
    // the place in the list decides, not the time. In the second case the cancellation comes first
    // in the list and still loses to the fault.
    const Case cases[] = {
        {"two faults", {End::Ok, End::FaultA, End::FaultB}, TaskStatus::Faulted, "A"},
        {"fault beats an earlier cancellation", {End::Cancel, End::FaultB}, TaskStatus::Faulted, "B"},
        {"cancellation only", {End::Cancel, End::Ok}, TaskStatus::Canceled, "The operation was canceled."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TaskCompletionSource<>> sources(c.ends.size());
        std::vector<Task<>> tasks;
        for (auto& source : sources)
            tasks.push_back(source.Task());
        Task<> all = WhenAll(tasks);
        // Counts down safely with an unsigned index: for three tasks i takes the values 2, 1, 0,
        // as the test comes before the decrement.
        for (std::size_t i = c.ends.size(); i-- > 0;) {
            // Checked before each completion, so also after a fault has already happened: WhenAll
            // must not finish early on failure.
            EXPECT_FALSE(all.IsCompleted()) << "not before every task finished";
            switch (c.ends[i]) {
            case End::Ok:
                sources[i].SetResult();
                break;
            case End::FaultA:
                sources[i].SetException(std::make_exception_ptr(std::runtime_error("A")));
                break;
            case End::FaultB:
                sources[i].SetException(std::make_exception_ptr(std::runtime_error("B")));
                break;
            case End::Cancel:
                sources[i].SetCanceled();
                break;
            }
        }
        EXPECT_EQ(all.Status(), c.status);
        // A cancelled result also gives an exception to read, which is why one comparison covers
        // all the cases.
        EXPECT_EQ(MessageOf(all.Exception()), c.message);
    }
}

TEST_F(TaskCombinatorTest, WhenAllOfMixedTasksGivesATuple) {
    TaskCompletionSource<std::string> name;
    // A task without a result holds a std::monostate in the tuple, so each position still matches
    // its task.
    Task<std::tuple<int, std::monostate, std::string>> all =
        WhenAll(Task<int>::FromResult(4), Task<>::CompletedTask(), name.Task());
    name.SetResult("song");
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    const auto [number, nothing, text] = all.GetResult();
    EXPECT_EQ(number, 4);
    EXPECT_EQ(text, "song");

    // With only void tasks there is nothing to return, and the result is a plain Task<> instead of
    // a tuple.
    Task<> voids = WhenAll(Task<>::CompletedTask(), ToTask(NextFrame()));
    EXPECT_FALSE(voids.IsCompleted());
    frames_.Step();
    EXPECT_TRUE(voids.IsCompletedSuccessfully());
}

TEST_F(TaskCombinatorTest, WhenAnyGivesTheFirstToCompleteInAnyStatus) {
    std::vector<TaskCompletionSource<int>> sources(3);
    std::vector<Task<int>> tasks{sources[0].Task(), sources[1].Task(), sources[2].Task()};
    // Built from a copy of the handles in tasks; the vector stays in use below to compare against
    // the winner.
    Task<WhenAnyResult<int>> any = WhenAny(tasks);
    EXPECT_FALSE(any.IsCompleted());
    // A fault counts as completing. WhenAny itself still succeeds and hands over the failed task,
    // whose exception is read from Winner. The later result of task 0 must not change the choice.
    sources[1].SetException(std::make_exception_ptr(std::runtime_error("lost")));
    sources[0].SetResult(1);
    ASSERT_TRUE(any.IsCompletedSuccessfully());
    const WhenAnyResult<int> first = any.GetResult();
    EXPECT_EQ(first.Index, 1u);
    // Task handles compare equal when they stand for the same task, so this checks identity and
    // not the outcome.
    EXPECT_TRUE(first.Winner == tasks[1]);
    EXPECT_EQ(MessageOf(first.Winner.Exception()), "lost");

    // Several already complete: the first in order.
    EXPECT_EQ(WhenAny(std::vector<Task<int>>{sources[2].Task(), tasks[0], tasks[1]}).GetResult().Index, 1u);
    sources[2].SetResult(3);

    // The call itself throws instead of returning a faulted task. Unlike WhenAll, it has no
    // sensible answer for an empty list, since there is no first task to name.
    EXPECT_THROW((void)WhenAny(std::vector<Task<int>>{}), std::invalid_argument);
}

TEST_F(TaskCombinatorTest, WhenAnyOfMixedTasksGivesTheIndex) {
    // Tasks of different result types have no common winner type, so only the position is given.
    // The delay needs three frames and the third task has no one to complete it, which leaves the
    // frame wait at index 1 to win after one step.
    Task<std::size_t> any =
        WhenAny(ToTask(Delay(50)), ToTask(NextFrame()), Task<int>(TaskCompletionSource<int>().Task()));
    frames_.Step();
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.GetResult(), 1u);
    frames_.Step(3); // lets the delay finish
}

} // namespace
} // namespace Engine
