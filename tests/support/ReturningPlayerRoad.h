// TestSupport::ReturningPlayerRoad: the fixture of a road that plays as a player who has done the
// tutorial (from the save PlayerRoad.NewPlayer leaves; skipped without one), and the start such a
// road takes: the game, its window and boot, the title tapped through to the main menu.
// For road programs made with PLAYER_SAVES.
#pragma once

#include "tests/support/RoadScreens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// Where PlayerRoad.NewPlayer leaves the save of a player who completed the tutorial.
inline std::filesystem::path TutorialDoneHome() {
    return std::filesystem::path(ORVANE_PLAYER_ROAD_OUTPUT_DIR) / "saves" / "tutorial-done";
}

class ReturningPlayerRoad : public ::testing::Test {
protected:
    void SetUp() override {
        road = std::make_unique<PlayerRoad>(::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (!road->Ready())
            GTEST_SKIP() << road->SkipReason();
        if (!RoadScreens::UseSave(*road, TutorialDoneHome()))
            GTEST_SKIP() << "no save of a player who did the tutorial: run PlayerRoad.NewPlayer first";
    }
    void TearDown() override {
        if (road && HasFailure())
            road->ReportFailure();
        road.reset(); // ends the game and the X server, failed or not
    }

    bool ClickUntilLog(GameProcess& game, int x, int y, const std::string& text, std::chrono::milliseconds timeout,
                       std::chrono::milliseconds every = std::chrono::milliseconds(1200)) {
        return road->ClickUntilLog(game, x, y, text, timeout, every);
    }

    // The game started and tapped through to the main menu (see RoadScreens::StartToMainMenu).
    void StartToMainMenu(const std::vector<std::string>& args = {}) {
        ASSERT_NO_FATAL_FAILURE(RoadScreens::StartToMainMenu(*road, args));
    }

#ifdef ORVANE_CONTENT_FOR_ROADS
    // Plays on a copy of the build's content that opens the developer menu (F10).
    void UseDeveloperContent() { ASSERT_NO_FATAL_FAILURE(RoadScreens::UseDeveloperContent(*road, ORVANE_CONTENT_FOR_ROADS)); }
#endif

    std::unique_ptr<PlayerRoad> road;
};

} // namespace TestSupport
