// The RainCity boss route in the composed game: a returning player whose best grade on the key
// song's Drizzle chart is exactly C turns Downpour on in the modifier panel and plays the Drizzle
// chart of "Ashen Boulevard" with keys. Its colour drains twice, then it turns bright and foggy; at
// its end the game carries on, without a result screen, into the Drizzle chart of the YuNv boss
// song "Cloud Maiden", where from 120 s rain falls, the interface goes and two covers darken the
// field. The win (B or better) plays the video into the Drizzle chart of "Duvorud Izo", whose
// picture goes grey with a colour fringe, and whose end returns to the start-up scene. The save
// then holds both boss marks of the difficulty.
#include "tests/support/PlayerRoad.h"
#include "tests/support/RoadScreens.h"

#include "src/Model/PlayerFileModel.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Storage/VexStore.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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
// The song list's modifier button, the panel's Downpour toggle (outer ring, at 300°) and its back.
constexpr int ModifiersX = 233, ModifiersY = 687;
constexpr int DownpourX = 473, DownpourY = 637;
constexpr int ModifiersBackX = 40, ModifiersBackY = 46;
// The picture above the field, away from the notes and the score.
constexpr Area Sky{40, 100, 1000, 280};
// The song's title under the field: white text.
constexpr Area SongTitle{470, 630, 340, 70};

// The notes of the field: bright cyan bars, or the yellow drags every note becomes under Downpour.
bool NotePixel(Rgb c) {
    const bool cyan = c.B > 150 && c.G > 170 && c.R < 175 && c.B - c.R > 40;
    const bool yellow = c.R > 200 && c.G > 170 && c.B < 150 && c.R - c.B > 80;
    return cyan || yellow;
}

struct Look {
    double brightness = 0; // mean of the channels' mean
    double colour = 0;     // mean spread between a pixel's largest and smallest channel
};
Look LookOf(const Shot& s, Area area) {
    Look look;
    long n = 0;
    for (int y = area.Y; y < area.Y + area.H; y += 3)
        for (int x = area.X; x < area.X + area.W; x += 3) {
            const Rgb c = s.At(x, y);
            look.brightness += c.Brightness();
            look.colour += std::max({c.R, c.G, c.B}) - std::min({c.R, c.G, c.B});
            ++n;
        }
    if (n > 0) {
        look.brightness /= static_cast<double>(n);
        look.colour /= static_cast<double>(n);
    }
    return look;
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

std::filesystem::path TutorialDoneHome() {
    return std::filesystem::path(ORVANE_PLAYER_ROAD_OUTPUT_DIR) / "saves" / "tutorial-done";
}

// Opens the road's save store as the game does (its XDG folders).
class SaveStore {
public:
    explicit SaveStore(const PlayerRoad& road) {
        setenv("XDG_CONFIG_HOME", road.ConfigHome().c_str(), 1);
        setenv("XDG_DATA_HOME", road.DataHome().c_str(), 1);
        Storage::OrvaneStorage::Init();
    }
    ~SaveStore() { Storage::VexStore::Dispose(); }
    std::shared_ptr<Model::PlayerFileModel> Load() {
        const std::string text =
            Storage::VexStore::SaveStore().GetString(PlayerFile::PlayerFile::PLAYER_FILE_KEY_V2, "");
        return text.empty() ? nullptr : Model::PlayerFileModel::Deserialize(text);
    }
    void Store(const Model::PlayerFileModel& save) {
        Storage::VexStore::SaveStore().SetString(PlayerFile::PlayerFile::PLAYER_FILE_KEY_V2, save.Serialize());
    }
};

std::optional<bool> MarkOf(const Model::PlayerFileModel& save, const std::string& name) {
    for (const auto& m : save.MarkRecords)
        if (m.MarkName == name)
            return m.Mark;
    return std::nullopt;
}

class RainRouteRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        road = std::make_unique<PlayerRoad>(::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (!road->Ready())
            GTEST_SKIP() << road->SkipReason();
        if (!UseSave(*road, TutorialDoneHome()))
            GTEST_SKIP() << "no save of a player who did the tutorial: run PlayerRoad.NewPlayer first";
        // The returning player's best on the key song's Drizzle chart: exactly grade C.
        SaveStore store(*road);
        auto save = store.Load();
        ASSERT_TRUE(save) << "the tutorial save holds no player file";
        auto record = std::make_shared<Model::SongRecord>();
        record->BeatmapID = KeyChart;
        record->BestScore = 620000;
        record->BestAccuracy = 0.7;
        record->BestLevel = Model::SummaryLevel::C;
        record->AchievedStatus = {Model::SummaryStatus::Complete};
        save->SongRecordsV3->push_back(record);
        store.Store(*save);
    }
    void TearDown() override {
        if (road && HasFailure())
            road->Screenshot("at-failure");
        road.reset();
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
        const Area zone{0, JudgementLineY + 3, PlayerRoad::ScreenWidth, 12};
        std::map<std::string, Shot> kept;
        const auto start = Clock::now();
        std::optional<Clock::time_point> anchor;
        std::optional<double> songStart; // seconds after `start` at which the song was at 0
        std::size_t next = 0;
        bool down = false;
        int presses = 0;
        auto lastCheck = Clock::now();
        for (const auto deadline = Clock::now() + timeout; Clock::now() < deadline;) {
            const Shot shot = road->Grab();
            const bool note = shot.Share(zone, NotePixel) > 0.0004;
            if (note != down) {
                note ? road->KeyDown(XK_space) : road->KeyUp(XK_space);
                down = note;
                if (note && !anchor) {
                    anchor = Clock::now();
                    kept["first-note"] = shot;
                }
                presses += note;
            }
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            int bar = 0;
            while (bar < PlayerRoad::ScreenWidth && shot.At(bar, 1).Brightness() > 150 && shot.At(bar, 10).Brightness() < 150)
                ++bar;
            // Not the loading screen's bar (before the first note), and not past 100 s, where the
            // DuvorudIzo fringe smears the bar: from there on the clock alone is the better guide.
            if (anchor && bar > 2 && bar < PlayerRoad::ScreenWidth - 2 && (!songStart || elapsed - *songStart < 100))
                songStart = elapsed - bar * length / PlayerRoad::ScreenWidth;
            if (songStart && next < shots.size()) {
                const double songTime = elapsed - *songStart;
                if (songTime >= shots[next].first) {
                    kept[shots[next].second] = shot;
                    ++next;
                }
            }
            if (Clock::now() - lastCheck > 500ms) {
                lastCheck = Clock::now();
                resultShown = resultShown || ResultShown(shot);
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

    std::unique_ptr<PlayerRoad> road;
    bool resultShown = false; // a result screen came up during a play of the route
};

TEST_F(RainRouteRoadTest, DownpourCityLeadsThroughTheBossAndItsVideoToDuvorudIzo) {
    GameProcess& game = road->Start();
    ASSERT_TRUE(road->WaitForWindow(30s)) << "no game window";
    road->FocusGame();
    ASSERT_TRUE(game.WaitForLog("Boot tasks finished", 60s));
    ASSERT_TRUE(road->WaitForScreen("title", TitleShown, 30s));
    ASSERT_TRUE(road->ClickUntilLog(game, TitleTapX, TitleTapY, "Scene MainScene loaded", 30s)) << "the title led nowhere";
    auto& link = road->Start({"orvane:songlist/All?q=Boulevard"});
    ASSERT_EQ(link.WaitExit(20s), std::optional<int>(0)) << "the link was not handed over";
    ASSERT_TRUE(road->WaitForScreen("song-list", SongListShown, 20s)) << "no song list";
    std::this_thread::sleep_for(1500ms);
    road->Click(FirstDifficultyX, FirstDifficultyY);
    std::this_thread::sleep_for(800ms);

    // Downpour on, through the modifier panel.
    road->Click(ModifiersX, ModifiersY);
    std::this_thread::sleep_for(1500ms);
    road->Screenshot("modifiers");
    road->Click(DownpourX, DownpourY);
    std::this_thread::sleep_for(800ms);
    road->Screenshot("downpour-on");
    road->Click(ModifiersBackX, ModifiersBackY);
    std::this_thread::sleep_for(1500ms);

    // The RainCity chart: plain at first, grey at the first dip's deepest (43.8 s), then bright
    // and foggy (brightness, contrast and fog rising from 56.5 s).
    ASSERT_TRUE(road->ClickUntilLog(game, JacketX, JacketY, "Scene PlayScene loaded", 20s)) << "the jacket did not start the chart";
    // Only with Downpour on does the RainCity anomaly start.
    ASSERT_EQ(Occurrences(game.Log(), "异象已启动"), 1u) << "the RainCity anomaly did not start";
    const auto city = PlayWithKeys(game, "city", 80, {{30, "plain"}, {43.8, "grey"}, {57.5, "bright"}},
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
    SaveStore store(*road);
    const auto save = store.Load();
    ASSERT_TRUE(save);
    EXPECT_EQ(MarkOf(*save, "RainCity-Drizzle"), std::optional<bool>(true));
    EXPECT_EQ(MarkOf(*save, "DuvorudIzo-Drizzle"), std::optional<bool>(true));
}

} // namespace
