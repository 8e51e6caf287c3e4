// The wait for a worker's full song decode ends when the song is there and when the decode failed.
#include "src/Audio/FullSongDecode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using Audio::FullSongDecode;
using namespace std::chrono_literals;

TEST(FullSongDecode, TheWaitEndsOnSuccessFailureAndAnEmptyEnd) {
    struct Case {
        const char* name;
        bool decodes;
        bool throws;
        FullSongDecode::State state;
        const char* error;
    };
    const Case cases[] = {
        {"decoded", true, false, FullSongDecode::State::Decoded, ""},
        {"the decode raised", false, true, FullSongDecode::State::Failed, "Sonvare Error: bad block"},
        {"the decode ended without the song", false, false, FullSongDecode::State::Failed, "the song was not decoded"},
    };
    for (const auto& c : cases) {
        // Declared before the job so that it outlives the worker, which writes to it by reference.
        std::atomic<bool> done{false};
        FullSongDecode job(
            [&](Engine::CancellationToken) {
                // The work outlasts the 1 ms passed to Wait, so a Wait that gave up after that
                // time would not see the final state.
                std::this_thread::sleep_for(20ms);
                if (c.throws) {
                    throw std::runtime_error("Sonvare Error: bad block");
                }
                // In the third case this stores false and the worker returns normally, so the job
                // must consult the second callback to report Failed.
                done = c.decodes;
            },
            [&] { return done.load(); });
        EXPECT_EQ(job.Wait(1ms), c.state) << c.name;
        EXPECT_EQ(job.Error(), c.error) << c.name;
    }
}

TEST(FullSongDecode, LeavingWhileDecodingCancelsTheWorker) {
    std::atomic<bool> cancelled{false};
    {
        // The inner scope destroys the job before the flag is read. The destructor has to request
        // cancellation and also wait for the worker, or the flag could still be false.
        FullSongDecode job(
            [&](Engine::CancellationToken token) {
                while (!token.IsCancellationRequested()) {
                    std::this_thread::sleep_for(1ms);
                }
                cancelled = true;
            },
            [] { return false; });
        // Poll returns at once, while the worker is still looping on its token.
        EXPECT_EQ(job.Poll(), FullSongDecode::State::Running);
    }
    EXPECT_TRUE(cancelled);
}
