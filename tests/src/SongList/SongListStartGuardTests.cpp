// The start guard: a second start while one is in progress is ignored; a launch that throws clears
// the guard so that the next start runs.
#include "src/SongList/SongListStartGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(SongListStartGuardTest, OneStartAtATimeAndAFailedLaunchCanBeRetried) {
    SongList::SongListStartGuard guard;
    int launches = 0;
    EXPECT_THROW(guard.Run([&] {
        ++launches;
        throw std::runtime_error("chart missing");
    }),
                 std::runtime_error);
    EXPECT_FALSE(guard.InProgress());
    EXPECT_TRUE(guard.Run([&] { ++launches; }));
    EXPECT_TRUE(guard.InProgress());
    EXPECT_FALSE(guard.Run([&] { ++launches; })); // the play is on its way
    EXPECT_EQ(launches, 2);
    guard.Reset();
    EXPECT_TRUE(guard.Run([&] { ++launches; }));
    EXPECT_EQ(launches, 3);
}

} // namespace
