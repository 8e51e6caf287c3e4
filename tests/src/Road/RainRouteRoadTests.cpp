// The RainCity boss route in the composed game: a returning player whose best grade on the key
// song's Drizzle chart is exactly C turns Downpour on in the modifier panel and plays the Drizzle
// chart of "Ashen Boulevard" with keys. Its colour drains twice, then it turns bright and foggy; at
// its end the game carries on, without a result screen, into the Drizzle chart of the YuNv boss
// song "Cloud Maiden", where from 120 s rain falls, the interface goes and two covers darken the
// field. The win (B or better) plays the video into the Drizzle chart of "Duvorud Izo", whose
// picture goes grey with a colour fringe, and whose end returns to the start-up scene. The save
// then holds both boss marks of the difficulty.
#include "tests/support/PlayerRoad.h"
#include "tests/support/ReturningPlayerRoad.h"
#include "tests/support/RoadSave.h"
#include "tests/support/RoadScreens.h"

#include "src/Model/PlayerFileModel.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Storage/VexStore.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace TestSupport::RoadScreens;

using namespace std::chrono_literals;
using TestSupport::Area;
using TestSupport::GameProcess;
using TestSupport::PlayerRoad;
using TestSupport::Rgb;
using TestSupport::Shot;
using Clock = std::chrono::steady_clock;

constexpr const char* KeyChart = "2cfa74ee-7e6d-4ebf-8f0a-e7cfb3a7e94c";
// The picture above the field, away from the notes and the score.
constexpr Area Sky{40, 100, 1000, 280};
// The song's title under the field: white text.
constexpr Area SongTitle{470, 630, 340, 70};

// The notes of the field: bright cyan bars, or the yellow drags every note becomes under Downpour.
bool RouteNotePixel(Rgb c) {
    const bool yellow = c.R > 200 && c.G > 170 && c.B < 150 && c.R - c.B > 80;
    return NotePixel(c) || yellow;
}

// The share of an area's lit pixels with a tint: round white text, a colour fringe.
double Fringed(const Shot& s, Area area) {
    return s.Share(area, [](Rgb c) { return c.Brightness() > 40 && std::max({c.R, c.G, c.B}) - std::min({c.R, c.G, c.B}) > 20; });
}

std::size_t Occurrences(const std::string& log, const std::string& text) {
    std::size_t n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++n;
    return n;
}

class RainRouteRoadTest : public TestSupport::ReturningPlayerRoad {
protected:
    void SetUp() override {
        ReturningPlayerRoad::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        // The returning player's best on the key song's Drizzle chart: exactly grade C.
        TestSupport::RoadSave store(*road);
        auto save = store.Read();
        ASSERT_TRUE(save) << "the tutorial save holds no player file";
        save->SongRecordsV3->push_back(TestSupport::BestRecord(KeyChart, 620000, 0.7, Model::SummaryLevel::C));
        store.Write(*save);
    }
    // Plays the chart on the screen with the space key, pressing while a note is at the line,
    // until `done` holds for the log (checked twice a second) or the timeout. The song time is read
    // from the progress bar along the top edge while the interface shows it (a song of `length`
    // seconds fills its 1280 px) up to 100 s, and runs on by the clock after that or while the bar
    // is hidden. At each song time of `shots` the screen is kept and written as <chart>-<name>.png
    // after the play, with the first note seen at the line as <chart>-first-note.png. The
    // pictures, by name.
    std::map<std::string, Shot> PlayWithKeys(GameProcess& game, const std::string& chart, double length,
                                             const std::vector<std::pair<double, std::string>>& shots,
                                             const std::function<bool(const std::string&)>& done,
                                             std::chrono::seconds timeout) {
        const Area zone = UnderTheLine;
        const Area barRows{0, 0, PlayerRoad::ScreenWidth, 11};
        std::map<std::string, Shot> kept;
        const auto start = Clock::now();
        std::optional<Clock::time_point> anchor;
        std::optional<double> songStart; // seconds after `start` at which the song was at 0
        std::size_t next = 0;
        bool down = false;
        int presses = 0;
        auto lastCheck = Clock::now();
        for (const auto deadline = Clock::now() + timeout; Clock::now() < deadline;) {
            // Only the strip under the line and the bar's rows are read between presses, so the
            // presses keep up with the play; the whole screen when a picture is due.
            const bool note = road->Grab(zone).Share(zone, RouteNotePixel) > 0.0004;
            if (note != down) {
                note ? road->KeyDown(XK_space) : road->KeyUp(XK_space);
                down = note;
                if (note && !anchor) {
                    anchor = Clock::now();
                    kept["first-note"] = road->Grab();
                }
                presses += note;
            }
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            const Shot top = road->Grab(barRows);
            int bar = 0;
            while (bar < PlayerRoad::ScreenWidth && top.At(bar, 1).Brightness() > 150 && top.At(bar, 10).Brightness() < 150)
                ++bar;
            // Not the loading screen's bar (before the first note), and not past 100 s, where the
            // DuvorudIzo fringe smears the bar: from there on the clock alone is the better guide.
            // A reading far off the running estimate is not the bar (a brightened sky behind it).
            const double fromBar = elapsed - bar * length / PlayerRoad::ScreenWidth;
            if (anchor && bar > 2 && bar < PlayerRoad::ScreenWidth - 2 && (!songStart || elapsed - *songStart < 100) &&
                (!songStart || std::abs(fromBar - *songStart) < 2))
                songStart = fromBar;
            if (songStart && next < shots.size()) {
                const double songTime = elapsed - *songStart;
                if (songTime >= shots[next].first) {
                    kept[shots[next].second] = road->Grab();
                    ++next;
                }
            }
            if (Clock::now() - lastCheck > 500ms) {
                lastCheck = Clock::now();
                resultShown = resultShown || ResultShown(road->Grab());
                if (done(game.Log()))
                    break;
            }
        }
        if (down)
            road->KeyUp(XK_space);
        for (const auto& [name, shot] : kept)
            shot.SavePng(road->ShotFolder() / (chart + "-" + name + ".png"));
        if (anchor)
            std::cout << chart << ": the first note at the line " << std::chrono::duration<double>(*anchor - start).count()
                      << " s into the loop, " << presses << " presses\n";
        EXPECT_GT(presses, 20) << chart << ": the notes were not seen reaching the line";
        EXPECT_EQ(next, shots.size()) << chart << ": the play ended before every picture was taken";
        return kept;
    }

    bool resultShown = false; // a result screen came up during a play of the route
};

TEST_F(RainRouteRoadTest, DownpourCityLeadsThroughTheBossAndItsVideoToDuvorudIzo) {
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    GameProcess& game = road->Game();
    auto& link = road->Start({"orvane:songlist/All?q=Boulevard"});
    ASSERT_EQ(link.WaitExit(20s), std::optional<int>(0)) << "the link was not handed over";
    ASSERT_TRUE(road->WaitForScreen("song-list", SongListShown, 20s)) << "no song list";
    std::this_thread::sleep_for(1500ms);
    road->Click(FirstDifficultyX, FirstDifficultyY);
    std::this_thread::sleep_for(800ms);

    // Downpour on, through the modifier panel.
    ToggleModifier(*road, DownpourX, DownpourY, "downpour-on");

    // The RainCity chart: plain at first, grey at the first dip's deepest (43.8 s), then bright
    // and foggy (brightness, contrast and fog rising from 56.5 s).
    ASSERT_TRUE(road->ClickUntilLog(game, JacketX, JacketY, "Scene PlayScene loaded", 20s)) << "the jacket did not start the chart";
    // Only with Downpour on does the RainCity anomaly start.
    ASSERT_EQ(Occurrences(game.Log(), "异象已启动"), 1u) << "the RainCity anomaly did not start";
    // Bright: brightness and contrast have risen to full by 66.5 s (earlier, the contrast darkens
    // the dark city more than the brightness lifts it), under the fog that thickens to 76.5 s.
    const auto city = PlayWithKeys(game, "city", 80, {{30, "plain"}, {43.8, "grey"}, {66, "bright"}},
                                   [](const std::string& log) { return Occurrences(log, "Scene PlayScene loaded") >= 2; },
                                   150s);
    ASSERT_FALSE(HasFailure());
    const Look plain = LookOf(city.at("plain"), Sky), grey = LookOf(city.at("grey"), Sky),
               bright = LookOf(city.at("bright"), Sky);
    EXPECT_LT(grey.colour, plain.colour * 0.4) << "the colour did not drain";
    EXPECT_GT(bright.brightness, plain.brightness + 25) << "the picture did not turn bright";

    // The YuNv chart of the same difficulty follows at once, its anomaly in its full form.
    EXPECT_FALSE(resultShown) << "the RainCity play showed its result";
    ASSERT_EQ(Occurrences(game.Log(), "异象已启动"), 2u) << "the YuNv anomaly did not start";
    const auto maiden = PlayWithKeys(game, "maiden", 128, {{112, "before"}, {124, "rain"}},
                                     [](const std::string& log) { return Occurrences(log, "Scene PVScene loaded") >= 1; },
                                     190s);
    ASSERT_FALSE(HasFailure());
    const Shot& before = maiden.at("before");
    const Shot& rain = maiden.at("rain");
    EXPECT_TRUE(PlayHudShown(before));
    EXPECT_FALSE(PlayHudShown(rain)) << "the interface stayed after 120 s";
    const Look open = LookOf(before, Sky), covered = LookOf(rain, Sky);
    EXPECT_LT(covered.colour, open.colour * 0.6) << "no covers over the field";

    // The win opens the video's scene; a tap plays the video, then the DuvorudIzo chart of the same
    // difficulty follows.
    ASSERT_TRUE(road->WaitForScreen("video-tap", [](const Shot& s) { return s.ShareBrighterThan({540, 595, 200, 40}, 200) > 0.05; },
                                    10s)) << "no tap hint before the video";
    road->Click(640, 360);
    std::this_thread::sleep_for(2s);
    road->Screenshot("video");
    for (const auto deadline = Clock::now() + 60s;
         Occurrences(game.Log(), "Scene PlayScene loaded") < 3 && Clock::now() < deadline;)
        std::this_thread::sleep_for(250ms);
    ASSERT_EQ(Occurrences(game.Log(), "Scene PlayScene loaded"), 3u) << "the video led to no chart";
    ASSERT_EQ(Occurrences(game.Log(), "异象已启动"), 3u) << "the DuvorudIzo anomaly did not start";
    const auto izo = PlayWithKeys(game, "izo", 134, {{98, "before"}, {128, "grey"}},
                                  [](const std::string& log) { return Occurrences(log, "Scene Startup loaded") >= 2; },
                                  200s);
    ASSERT_FALSE(HasFailure());
    const Look coloured = LookOf(izo.at("before"), Sky), drained = LookOf(izo.at("grey"), Sky);
    EXPECT_LT(drained.colour, coloured.colour * 0.5) << "the DuvorudIzo picture did not go grey";
    // Grey as the picture is, the fringe tints the edges of the song's white title.
    EXPECT_GT(Fringed(izo.at("grey"), SongTitle), Fringed(izo.at("before"), SongTitle) + 0.05)
        << "no colour fringe round the song's title";
    EXPECT_FALSE(resultShown) << "a result screen was shown on the route";
    EXPECT_TRUE(road->WaitForScreen("back-at-the-title", TitleShown, 30s)) << "the route did not end at the title";

    // The save: both boss marks of the difficulty.
    game.Kill();
    TestSupport::RoadSave store(*road);
    const auto save = store.Read();
    ASSERT_TRUE(save);
    EXPECT_EQ(TestSupport::MarkOf(*save, "RainCity-Drizzle"), std::optional<bool>(true));
    EXPECT_EQ(TestSupport::MarkOf(*save, "DuvorudIzo-Drizzle"), std::optional<bool>(true));
}

} // namespace
