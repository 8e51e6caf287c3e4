// The event switch with its override, the camera fit on wide and narrow screens, and the music
// level that drives the glitch.
#include "src/Fool/FoolCameraFit.h"
#include "src/Fool/FoolEffect.h"
#include "src/Fool/FoolEvent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Fool::FoolEvent;

// The remote configuration as a fixed value.
class FixedOnline final : public GameLock::OnlineSource {
public:
    explicit FixedOnline(std::optional<std::string> value) : value_(std::move(value)) {}
    // Every key but the event's gets "other", even when the held value is empty, so a test can
    // tell whether a wrapper passes unrelated keys on.
    std::optional<std::string> GameConfigValue(std::string_view key) const override {
        return key == FoolEvent::Key ? value_ : std::optional<std::string>("other");
    }

private:
    std::optional<std::string> value_;
};

class FoolEventTest : public ::testing::Test {
protected:
    // The installed source is global and outlives a test, so it is cleared here; otherwise the
    // next test would start with this one's remote value.
    void TearDown() override { GameLock::InstallOnline(nullptr); }
};

TEST_F(FoolEventTest, RunsOnlyWhenStartedOrOverridden) {
    struct Case {
        std::optional<std::string> remote;
        bool overrideOn;
        std::string state;
        bool running;
    };
    const std::vector<Case> cases{
        {std::nullopt, false, "ended", false}, // nothing fetched: the default
        {"ended", false, "ended", false},
        {"pending", false, "pending", false},
        {"started", false, "started", true},
        {"Started", false, "Started", false}, // compared exactly
        {std::nullopt, true, "started", true},
        {"pending", true, "started", true},
        {"ended", true, "started", true},
    };
    for (const auto& c : cases) {
        // The fixed source goes in before the override, since the override answers the event key
        // itself when on and leaves other keys to the source already installed. Each round starts
        // over with a new one, so no row depends on the row before.
        GameLock::InstallOnline(std::make_shared<FixedOnline>(c.remote));
        const bool on = c.overrideOn;
        Fool::FoolEventOverrideSource::Install([on] { return on; });
        EXPECT_EQ(FoolEvent::State(), c.state) << c.remote.value_or("(none)") << " override " << on;
        EXPECT_EQ(FoolEvent::Running(), c.running) << c.remote.value_or("(none)") << " override " << on;
        // Other values pass through the override.
        EXPECT_EQ(GameLock::Online()->GameConfigValue("Other"), std::optional<std::string>("other"));
    }
}

TEST_F(FoolEventTest, TheOverrideIsReadAtEachAsk) {
    GameLock::InstallOnline(std::make_shared<FixedOnline>("ended"));
    bool on = false;
    // Captured by reference, unlike the copy in the table test, so that flipping the local flag
    // reaches the override without a second Install.
    Fool::FoolEventOverrideSource::Install([&on] { return on; });
    EXPECT_FALSE(FoolEvent::Running());
    on = true;
    EXPECT_TRUE(FoolEvent::Running());
}

TEST(FoolCameraFitTest, KeepsTheWidthOfA16x9View) {
    struct Case {
        const char* name;
        float width, height;
        bool limitHeight, limitWidth;
        float size;
        Engine::Rect viewport;
        float lost;
    };
    // The base size 5 is half the height, so the 16:9 view is 10 units high and 17.78 wide. The
    // free rows keep that width: at 2:1, 8.889 high times 2; at 4:3, 13.333 high times 1.333. Each
    // limit acts in one direction only: the width limit leaves the 4:3 viewport full.
    const std::vector<Case> cases{
        {"16:9", 1920, 1080, true, true, 5.0f, {0, 0, 1, 1}, 0},
        // 2:1: the size divided by 1.125; a centred band 0.889 wide; 10 - 8.889 units of height lost.
        {"2:1 limited", 2000, 1000, false, true, 5.0f / 1.125f, {0.0555556f, 0, 0.888889f, 1}, 10 - 10 / 1.125f},
        {"2:1 free", 2000, 1000, false, false, 5.0f / 1.125f, {0, 0, 1, 1}, 10 - 10 / 1.125f},
        // 4:3 with the height limit: a centred band 0.75 high.
        {"4:3 limited", 1024, 768, true, false, 5.0f * 1.3333334f, {0, 0.125f, 1, 0.75f}, 0},
        {"4:3 free", 1024, 768, false, true, 5.0f * 1.3333334f, {0, 0, 1, 1}, 0},
    };
    for (const auto& c : cases) {
        const auto fit = Fool::FoolCameraFit::Compute(5, c.width, c.height, c.limitHeight, c.limitWidth);
        EXPECT_NEAR(fit.OrthographicSize, c.size, 1e-4) << c.name;
        EXPECT_NEAR(fit.Viewport.x, c.viewport.x, 1e-4) << c.name;
        EXPECT_NEAR(fit.Viewport.y, c.viewport.y, 1e-4) << c.name;
        EXPECT_NEAR(fit.Viewport.width, c.viewport.width, 1e-4) << c.name;
        EXPECT_NEAR(fit.Viewport.height, c.viewport.height, 1e-4) << c.name;
        EXPECT_NEAR(fit.LostHeight, c.lost, 1e-4) << c.name;
    }
}

TEST(FoolEffectTest, TheMusicLevelIsTwiceTheSampleUnderThePlayback) {
    const std::vector<float> samples{0.1f, -0.4f, 0.25f, 0.5f};
    struct Case {
        float time, length, level;
    };
    // Four samples over four seconds make one a second, with the position rounded down: 1.5 reads
    // sample 1, whose -0.4 gives 0 and not -0.8, and 2.2 reads sample 2, 0.25 doubled. Times
    // outside the clip use the nearest end, and a zero length gives 0.
    for (const Case& c : {Case{0, 4, 0.2f}, Case{1.5f, 4, 0}, Case{2.2f, 4, 0.5f}, Case{3.99f, 4, 1.0f},
                          Case{9, 4, 1.0f}, Case{-1, 4, 0.2f}, Case{1, 0, 0}})
        EXPECT_FLOAT_EQ(Fool::FoolEffect::LevelAt(c.time, c.length, samples.data(), 4), c.level) << c.time;
    // With no samples there is no last one to fall back on, so the level is 0 and the null pointer
    // must not be read.
    EXPECT_FLOAT_EQ(Fool::FoolEffect::LevelAt(1, 4, nullptr, 0), 0.0f);
}

} // namespace
