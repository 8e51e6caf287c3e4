// The song clock on an injected clock and a fake player: lead-in, start, pause, drift, re-anchor, input times.
#include "src/Audio/AudioTimeUpdater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Audio::AudioTimeUpdater;

namespace {

// Engine time and real time are one hand-moved clock.
class FakeTime final : public Audio::ITimeSource {
public:
    // Scaling happens in double and the result is narrowed to float last, so precision is lost
    // only once.
    float EngineTime() const override { return static_cast<float>(static_cast<double>(now) * 1e-9); }
    std::int64_t RealTimeNanoseconds() const override { return now; }
    std::int64_t now = 0;
};

// A player whose position runs with the fake clock while it plays, plus a chosen drift.
class FakePlayer final : public Audio::ISongPlayer {
public:
    explicit FakePlayer(const FakeTime& time) : time_(time) {}
    bool IsPlaying() const override { return playing; }
    // A paused player reports its bare position; a playing one adds elapsed time and drift. With
    // position 2, 0.5 s elapsed and drift 0.03, it reports 2.53.
    float Time() const override {
        if (!playing) {
            return position;
        }
        return position + static_cast<float>(static_cast<double>(time_.now - since) * 1e-9) + drift;
    }
    float Length() const override { return length; }
    // Only Play is counted. Tests that resume the player directly leave the count alone, so it
    // shows how often the clock started the music.
    void Play(bool) override {
        ++plays;
        Resume();
    }
    void Resume() {
        playing = true;
        since = time_.now;
    }
    void Pause() override {
        // The position must be read before `playing` is cleared, or Time would return the old one.
        // Drift is taken out because Time adds it again after a resume.
        position = Time() - drift;
        playing = false;
    }
    void Seek(float t) {
        position = t;
        // Restarting the elapsed time keeps what was played before the seek from being added to
        // the new position.
        since = time_.now;
    }
    void SetTime(float t) override { Seek(t); }

    bool playing = false;
    float position = 0;
    float drift = 0;
    float length = 120;
    int plays = 0;

private:
    const FakeTime& time_;
    std::int64_t since = 0;
};

class SongClock : public ::testing::Test {
protected:
    SongClock() : player(time), clock(time) {
        // The clock reaches the player through a static pointer, which the destructor clears
        // before the player member is destroyed.
        AudioTimeUpdater::SetAudio(&player);
        clock.ResetForChart(3.0f);
    }
    ~SongClock() override { AudioTimeUpdater::SetAudio(nullptr); }

    // Frames of dt seconds for a total of `seconds`.
    void Frames(double seconds, double dt = 1.0 / 60.0) {
        // Rounding guards against a quotient just under a whole number: 0.5 s at 60 frames per
        // second must give 30 steps, not 29.
        const auto steps = static_cast<int>(std::llround(seconds / dt));
        for (int i = 0; i < steps; ++i) {
            // Time moves before the update, so the clock sees the end of the frame. A 1/60 s frame
            // is rounded to 16,666,667 ns.
            time.now += static_cast<std::int64_t>(std::llround(dt * 1e9));
            clock.LateUpdate(static_cast<float>(dt), true);
        }
    }

    // Declaration order matters: the player and the clock are constructed from the time source, so
    // it has to come first.
    FakeTime time;
    FakePlayer player;
    AudioTimeUpdater clock;
};

} // namespace

TEST_F(SongClock, LeadInCountsUpFromMinusThePrepareDurationAndStartsTheMusic) {
    EXPECT_EQ(AudioTimeUpdater::Time(), -3.0f);
    // The advances add up: 1, 2 and 2.5 s into a 3 s lead-in give -2, -1 and -0.5.
    const std::vector<std::pair<double, float>> table = {{1.0, -2.0f}, {1.0, -1.0f}, {0.5, -0.5f}};
    for (const auto& [advance, expected] : table) {
        Frames(advance);
        EXPECT_NEAR(AudioTimeUpdater::Time(), expected, 1e-5);
        EXPECT_FALSE(AudioTimeUpdater::Started);
    }
    // This completes 180 frames, which the rounding up puts just past 3 s, so the music starts on
    // the last of them.
    Frames(0.5);
    EXPECT_TRUE(AudioTimeUpdater::Started);
    EXPECT_EQ(player.plays, 1);
    Frames(1.0);
    EXPECT_NEAR(AudioTimeUpdater::Time(), player.Time(), 1e-5);
    EXPECT_NEAR(AudioTimeUpdater::Time(), 1.0f, 1.0f / 60.0f + 1e-5);
}

TEST_F(SongClock, NeverBelowTheLeadInAndMonotonicWhilePlaying) {
    AudioTimeUpdater::StartTime = 5.0f; // a start in the future would count below -3
    clock.Refresh();
    EXPECT_EQ(AudioTimeUpdater::Time(), -3.0f);
    AudioTimeUpdater::StartTime = 0;
    Frames(3.2);
    float previous = AudioTimeUpdater::Time();
    player.drift = 0.004f;
    for (int i = 0; i < 600; ++i) {
        // The drift climbs from 0 to 12 ms and then drops back, so the reported position advances
        // unevenly while the clock must not step backwards.
        player.drift = (i % 7) * 0.002f; // jittery reports
        Frames(1.0 / 60.0);
        EXPECT_GE(AudioTimeUpdater::Time(), previous) << i;
        previous = AudioTimeUpdater::Time();
    }
}

TEST_F(SongClock, PauseFreezesAtThePlayerAndResumeReanchors) {
    Frames(5.0);
    player.Pause();
    // The clock notices the pause only at its next update, so one frame runs before the frozen
    // time is read.
    Frames(1.0 / 60.0);
    const float paused = AudioTimeUpdater::Time();
    EXPECT_FLOAT_EQ(paused, player.position);
    Frames(2.0);
    EXPECT_EQ(AudioTimeUpdater::Time(), paused);
    player.Resume();
    Frames(1.0 / 60.0);
    // The first frame after the resume takes a new anchor from the player, already one frame past
    // the pause, and starts with no drift correction.
    EXPECT_FLOAT_EQ(AudioTimeUpdater::BeginSyncTime(), player.Time());
    EXPECT_GT(AudioTimeUpdater::BeginSyncTime(), paused);
    EXPECT_EQ(AudioTimeUpdater::SyncTimeOffset(), 0.0f);
    Frames(1.0);
    EXPECT_NEAR(AudioTimeUpdater::Time(), player.Time(), 1e-4);
}

TEST_F(SongClock, ConstantDriftIsFoldedInATenthAtATime) {
    Frames(3.5);
    player.drift = 0.03f;
    // The offset stays at zero until a batch of measurements is complete, which takes several
    // frames.
    while (AudioTimeUpdater::SyncTimeOffset() == 0.0f) {
        Frames(1.0 / 60.0);
    }
    // The first step moves a tenth of what the batch measured; the rest waits in the buffer.
    const float offset = AudioTimeUpdater::SyncTimeOffset();
    // Offset and buffer together make up the measured drift: 0.03 would split into 0.003 applied
    // and 0.027 waiting.
    const float measured = offset + AudioTimeUpdater::SyncTimeOffsetBuffer();
    EXPECT_GT(measured, 0.01f);
    EXPECT_FLOAT_EQ(offset, measured / 10.0f);
    Frames(20.0);
    EXPECT_NEAR(AudioTimeUpdater::SyncTimeOffset(), 0.03f, 0.006f);
    EXPECT_NEAR(AudioTimeUpdater::Time(), player.Time(), 0.006f);
    // No re-anchor was counted, so the whole drift was absorbed by gradual steps.
    EXPECT_EQ(AudioTimeUpdater::FixedCount, 0);
}

TEST_F(SongClock, DriftUnderHalfAMillisecondIsIgnored) {
    Frames(3.5);
    player.drift = 0.0004f;
    Frames(5.0);
    // A drift of 0.4 ms must leave both values at exactly zero, so it does not pile up in the
    // buffer either.
    EXPECT_EQ(AudioTimeUpdater::SyncTimeOffset(), 0.0f);
    EXPECT_EQ(AudioTimeUpdater::SyncTimeOffsetBuffer(), 0.0f);
}

TEST_F(SongClock, SeekOfMoreThanTwoTenthsReanchorsAtOnce) {
    Frames(5.0);
    player.Seek(player.Time() + 0.5f);
    Frames(1.0 / 60.0);
    EXPECT_EQ(AudioTimeUpdater::FixedCount, 1);
    EXPECT_NEAR(AudioTimeUpdater::Time(), player.Time(), 1e-5);
    player.Seek(player.Time() + 0.1f); // below the threshold: corrected gradually instead
    Frames(1.0 / 60.0);
    EXPECT_EQ(AudioTimeUpdater::FixedCount, 1);
}

TEST_F(SongClock, AfterTheSongTheClockRunsOnInEngineTime) {
    player.length = 5.0f;
    Frames(3.1);
    // The lead-in took 3 s of the earlier 3.1, so this brings the song to about 5.1 s, past its
    // length of 5.
    Frames(5.0);
    // The fields are set directly because Pause would keep the reached position instead of the
    // start.
    player.playing = false;
    player.position = 0; // a player that ended reports its start
    Frames(1.0 / 60.0);
    // The clock continues from the song's length and not from the 0 the player reports; one more
    // second gives 6.
    EXPECT_EQ(AudioTimeUpdater::Time(), 5.0f);
    Frames(1.0);
    EXPECT_NEAR(AudioTimeUpdater::Time(), 6.0f, 1e-4);
}

TEST_F(SongClock, InputTimesMapToTheirOwnInstants) {
    Frames(4.0);
    const double refresh = time.RealTime();
    const float now = AudioTimeUpdater::RawTime();
    struct Case {
        double before; // seconds before this frame's refresh
        double expected;
    };
    const std::vector<Case> cases = {
        {0.0, now},
        {0.004, now - 0.004},
        {0.0166, now - 0.0166},
        {0.5, now - 1.0 / 60.0}, // bounded to the span since the previous refresh
        {-0.01, now},            // not after the refresh
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(clock.GetAccelerateInputTime(refresh - c.before), c.expected, 2e-6) << c.before;
    }
    // At half speed, 0.01 s of real time is 0.005 s of song time. PlaySpeed is static, so it is
    // put back afterwards.
    AudioTimeUpdater::PlaySpeed = 0.5f;
    EXPECT_NEAR(clock.GetAccelerateInputTime(refresh - 0.01), now - 0.005, 2e-6);
    AudioTimeUpdater::PlaySpeed = 1.0f;
    player.Pause();
    Frames(1.0 / 60.0);
    // After a second paused frame the span since the previous refresh lies wholly within the
    // pause, so an earlier input maps to the same frozen time.
    Frames(1.0 / 60.0);
    EXPECT_EQ(clock.GetAccelerateInputTime(time.RealTime() - 0.01), AudioTimeUpdater::RawTime());
}

TEST_F(SongClock, LatencyWindowKeepsSixtySamples) {
    // With no frame sample to add to, the render latency is discarded and the window stays empty.
    clock.PushRenderLatency(0.5f);
    EXPECT_EQ(clock.FrameLatencyCount(), 0u);
    // Of the 61 samples 0 to 60, the oldest is pushed out, so index 0 holds 1 and index 59 holds
    // 60, which the render latency raises to 60.5.
    for (int i = 0; i < 61; ++i) {
        clock.PushFrameLatency(static_cast<float>(i));
    }
    EXPECT_EQ(clock.FrameLatencyCount(), 60u);
    EXPECT_EQ(clock.FrameLatencySample(0), 1.0f);
    clock.PushRenderLatency(0.5f);
    EXPECT_EQ(clock.FrameLatencySample(59), 60.5f);
}
