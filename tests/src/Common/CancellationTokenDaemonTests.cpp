// Tests of the restartable cancellation source of views.
#include "src/Common/Infrastructures/CancellationTokenDaemon.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace {

using Common::Infrastructures::CancellationTokenDaemon;

// Checks a daemon that owns at most one live cancellation source. Asking for a new token, calling
// Cancel or destroying the daemon cancels the token handed out last, and a token requested
// afterwards starts uncancelled. Cancelling with no token handed out does nothing, and moving a
// daemon passes on the duty to cancel.
TEST(CancellationTokenDaemonTest, NewTokenCancelsThePreviousOne) {
    CancellationTokenDaemon daemon;
    daemon.Cancel(); // nothing to cancel yet
    Engine::CancellationToken first = daemon.GetNewToken();
    Engine::CancellationToken second = daemon.GetNewToken();
    EXPECT_TRUE(first.IsCancellationRequested());
    EXPECT_FALSE(second.IsCancellationRequested());
    EXPECT_TRUE(second.CanBeCanceled());
    daemon.Cancel();
    EXPECT_TRUE(second.IsCancellationRequested());
    Engine::CancellationToken third = daemon.GetNewToken();
    EXPECT_FALSE(third.IsCancellationRequested());
}

TEST(CancellationTokenDaemonTest, DestroyingOrMovingAwayCancelsTheRightWork) {
    Engine::CancellationToken moved;
    Engine::CancellationToken replaced;
    {
        CancellationTokenDaemon owner;
        {
            CancellationTokenDaemon view;
            moved = view.GetNewToken();
            // The source behind moved now belongs to owner, so the end of this block destroys view
            // without cancelling anything.
            owner = std::move(view);
        }
        EXPECT_FALSE(moved.IsCancellationRequested()) << "a moved-from daemon must not cancel";
        replaced = owner.GetNewToken();
        EXPECT_TRUE(moved.IsCancellationRequested());
    }
    EXPECT_TRUE(replaced.IsCancellationRequested());
}

TEST(CancellationTokenDaemonTest, FailingCallbackStillLeavesNoSource) {
    CancellationTokenDaemon daemon;
    Engine::CancellationToken token = daemon.GetNewToken();
    auto registration = token.Register([] { throw std::runtime_error("callback failed"); });
    EXPECT_THROW(daemon.Cancel(), std::runtime_error);
    EXPECT_TRUE(token.IsCancellationRequested());
    // The source has to be dropped although its callback threw; otherwise this second Cancel would
    // meet the cancelled source again.
    EXPECT_NO_THROW(daemon.Cancel());
    EXPECT_FALSE(daemon.GetNewToken().IsCancellationRequested());
}

} // namespace
