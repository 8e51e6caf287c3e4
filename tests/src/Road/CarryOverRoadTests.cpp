// The carry-over road: a returning player who cleared Tidewater Signal's Clear chart on the first
// try switches SweetDream on and starts that chart with Honoka: the song list plays the song's
// story chart instead, with its longer anomaly recording. The player plays along by keys (the
// chart's anomaly allows no AutoPlay). Past 143 s the glitch sound starts, the play ends without a
// result screen and 3 s into the sound the play is carried, without a loading screen, into Rei's
// Clear chart, which starts with the score, accuracy, combo and progress reached so far. Once Rei's
// music is over the boss mark is written and the game starts again from its title.
#include "src/Model/PlayerFileModel.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Storage/VexStore.h"
#include "tests/support/PlayerRoad.h"
#include "tests/support/ReturningPlayerRoad.h"
#include "tests/support/RoadSave.h"
#include "tests/support/RoadScreens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace TestSupport::RoadScreens;
using namespace std::chrono_literals;
using TestSupport::Area;
using TestSupport::PlayerRoad;
using TestSupport::Rgb;
using TestSupport::Shot;
using Clock = std::chrono::steady_clock;

constexpr const char* TidewaterSignal = "2ec0d732-d2e1-4ed8-b2c4-acab52f9cbd7";
constexpr const char* TutorialChart = "364be32e-f685-4efb-80b5-64281c93939d";
constexpr const char* TidewaterSprinkle = "3f7a2c8e-9d41-4b65-8e0f-a1c6d3b7e592";
constexpr const char* TidewaterClear = "d0b6e3a9-4c7f-4812-9a5e-f2c8b1d6e047";

// The character screen (as the character roads click it).
constexpr int StartX = 1147, StartY = 493;
constexpr int CharacterRowY = 627;
// The progress bar along the top edge: up to 0.75 of the width, and the last tenth.
constexpr Area ProgressBar{0, 0, 960, 3};
constexpr Area ProgressBarEnd{1152, 0, 128, 3};

// The save of the new player's road with the records the side story asks for: the tutorial and
// Tidewater Signal's Sprinkle chart completed, its Clear chart completed on the first try; the
// song list opens on that chart.
void WriteReturningSave(const PlayerRoad& road) {
    TestSupport::RoadSave store(road);
    Model::PlayerFileModel save;
    save.SaveVersionCode = PlayerFile::PlayerFile::LATEST_VERSION_CODE;
    const std::array<std::pair<const char*, std::vector<Model::SummaryStatus>>, 3> records{{
        {TutorialChart, {Model::SummaryStatus::Complete}},
        {TidewaterSprinkle, {Model::SummaryStatus::Complete}},
        {TidewaterClear, {Model::SummaryStatus::Complete, Model::SummaryStatus::FirstTry}},
    }};
    for (const auto& [chart, statuses] : records)
        save.SongRecordsV3->push_back(TestSupport::BestRecord(chart, 900000, 0.9, Model::SummaryLevel::A, statuses));
    save.LastSelectChapterID = "All";
    Model::ChapterSelectPreference all;
    all.ChapterID = "All";
    all.LastSelectSongID = TidewaterSignal;
    all.LastSelectDifficulty = "Clear";
    save.ChapterSelectPreferences.push_back(all);
    store.Write(save);
}

// A player pressing in time with the song: a key goes down on every half beat from a start, each
// of four keys in turn, and comes up three half beats later, so holds stay held. Whatever the
// phase, every note on the half-beat grid has a press within a quarter beat of it.
class Metronome {
public:
    explicit Metronome(PlayerRoad& road) : road_(road) {}
    void Restart(double bpm) {
        ReleaseAll();
        half_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(30.0 / bpm));
        start_ = Clock::now();
        next_ = 0;
    }
    // Sends the presses and releases that are due.
    void Step() {
        const auto now = Clock::now();
        while (start_ + next_ * half_ <= now) {
            const std::size_t key = next_ % Keys.size();
            if (down_[key])
                road_.KeyUp(Keys[key]);
            road_.KeyDown(Keys[key]);
            down_[key] = true;
            // The key pressed three half beats ago comes up.
            const std::size_t old = (next_ + Keys.size() - 3) % Keys.size();
            if (next_ >= 3 && down_[old]) {
                road_.KeyUp(Keys[old]);
                down_[old] = false;
            }
            ++next_;
        }
    }
    void ReleaseAll() {
        for (std::size_t k = 0; k < Keys.size(); ++k)
            if (down_[k]) {
                road_.KeyUp(Keys[k]);
                down_[k] = false;
            }
    }
    long Presses() const { return next_; }

private:
    static constexpr std::array<unsigned long, 4> Keys{XK_j, XK_k, XK_l, XK_h};
    PlayerRoad& road_;
    Clock::duration half_{};
    Clock::time_point start_{};
    long next_ = 0;
    std::array<bool, 4> down_{};
};

// The number after `key` in the last log line holding `line`, or none.
std::optional<double> LoggedNumber(const std::string& log, const std::string& line, const std::string& key) {
    const auto at = log.rfind(line);
    if (at == std::string::npos)
        return std::nullopt;
    const auto end = log.find('\n', at);
    const std::string text = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const auto k = text.find(key);
    if (k == std::string::npos)
        return std::nullopt;
    return std::strtod(text.c_str() + k + key.size(), nullptr);
}

class CarryOverRoadTest : public TestSupport::ReturningPlayerRoad {
protected:
    void SetUp() override {
        ReturningPlayerRoad::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        WriteReturningSave(*road);
    }
    static std::size_t Count(TestSupport::GameProcess& game, const std::string& text) {
        const std::string log = game.Log();
        std::size_t n = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++n;
        return n;
    }
    // Plays along until the log holds text `times` times (by default once more than when called);
    // false at the deadline.
    bool PlayUntilLog(TestSupport::GameProcess& game, Metronome& player, const std::string& text,
                      Clock::time_point deadline, std::optional<std::size_t> times = std::nullopt) {
        const std::size_t wanted = times ? *times : Count(game, text) + 1;
        auto lastCheck = Clock::now();
        while (Clock::now() < deadline) {
            player.Step();
            if (Clock::now() - lastCheck > 250ms) {
                lastCheck = Clock::now();
                if (Count(game, text) >= wanted)
                    return true;
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
};

TEST_F(CarryOverRoadTest, TidewaterSignalsStoryPlayIsCarriedIntoRei) {
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    TestSupport::GameProcess& game = road->Game();
    // The records open characters: their unlock popups go with a tap each once they have opened.
    std::this_thread::sleep_for(1500ms);
    const auto menuShown = [](const Shot& s) {
        return !s.MostlyFlat() && !SongListWithSongs(s) && s.ShareBrighterThan(MenuPlayButton, 180) > 0.006;
    };
    for (int tap = 0; tap < 8 && !road->WaitForScreen("menu", menuShown, 1500ms); ++tap)
        road->Click(640, 360);
    road->Click(MenuPlayX, MenuPlayY);
    ASSERT_TRUE(road->WaitForScreen("song-list", SongListWithSongs, 15s)) << "no song list";
    std::this_thread::sleep_for(1500ms);

    // SweetDream on; the start then opens the character screen, whose first character is Honoka.
    ToggleModifier(*road, SweetDreamX, SweetDreamY, "sweet-dream-on");
    road->Screenshot("tidewater-signal-clear");
    ASSERT_TRUE(road->ClickUntilLog(game, JacketX, JacketY, "Character screen shown", 10s)) << "no character screen";
    std::this_thread::sleep_for(1s);
    // Honoka among the characters along the bottom (one every 100 px around the middle).
    bool honoka = false;
    for (const int x : {690, 590, 790, 490})
        if ((honoka = road->ClickUntilLog(game, x, CharacterRowY, "Character chosen: honoka", 1500ms)))
            break;
    ASSERT_TRUE(honoka) << "Honoka is not on the character screen";
    road->Screenshot("honoka-chosen");
    road->Click(StartX, StartY);
    // Offline, the droplet question comes first.
    Shot box;
    ASSERT_TRUE(road->WaitForScreen("droplet-question",
                                    [](const Shot& s) { return TestSupport::FindBoxButton(s).has_value(); }, 10s, &box))
        << "no droplet question before the play";
    const Area button = *TestSupport::FindBoxButton(box);
    road->Click(button.X + button.W / 2, button.Y + button.H / 2);
    ASSERT_TRUE(game.WaitForLog("Sweet dream with honoka", 10s)) << "the play did not start with Honoka";
    ASSERT_TRUE(game.WaitForLog("触发支线一表魔王异象谱", 10s)) << "the song list did not start the story chart";
    ASSERT_TRUE(game.WaitForLog("Scene PlayScene loaded", 30s));
    ASSERT_TRUE(game.LogHas("异象已启动")) << "the story chart's anomaly did not start";
    EXPECT_TRUE(game.LogHas("Song audio resources:///Songs/tidewater_signal/audio plays its \"anomaly\" recording"))
        << "the story chart does not play the anomaly recording";

    // Play along; a few screenshots on the way (the play's song time is some 3 s behind its load):
    // the torn colours and the glitching difficulty label from beat 204 (83 s), the glitching
    // screen from beat 328 (133 s).
    Metronome player(*road);
    player.Restart(132);
    const auto loaded = Clock::now();
    ASSERT_FALSE(PlayUntilLog(game, player, "Story play kept", loaded + 92s)) << "the story play ended early";
    road->Screenshot("tidewater-torn");
    ASSERT_FALSE(PlayUntilLog(game, player, "Story play kept", loaded + 137s)) << "the story play ended early";
    road->Screenshot("tidewater-glitching");
    ASSERT_TRUE(PlayUntilLog(game, player, "Story play kept", loaded + 175s)) << "the story play never ended";
    EXPECT_FALSE(game.LogHas("Rei carries on")) << "the carry-over came before the play had ended";
    // The play ends without a result screen; the glitch sound carries it into Rei.
    ASSERT_TRUE(PlayUntilLog(game, player, "Rei carries on", Clock::now() + 10s)) << "no carry-over into Rei";
    player.Restart(200);
    const std::string log = game.Log();
    const auto kept = LoggedNumber(log, "Story play kept", "score ");
    const auto carried = LoggedNumber(log, "Rei carries on", "score ");
    ASSERT_TRUE(kept && carried) << log;
    EXPECT_GT(*kept, 100000) << "the story play's presses scored nothing";
    EXPECT_EQ(*carried, *kept) << "Rei did not take the story play's score";
    EXPECT_EQ(LoggedNumber(log, "Rei carries on", "combo "), LoggedNumber(log, "Story play kept", "combo "));
    // The progress bar goes on until the carry-over.
    EXPECT_GE(LoggedNumber(log, "Rei carries on", "progress "), LoggedNumber(log, "Story play kept", "progress "));
    EXPECT_GT(LoggedNumber(log, "Rei carries on", "progress ").value_or(0), 0.7) << "the progress was not carried";
    ASSERT_TRUE(PlayUntilLog(game, player, "Scene PlayScene loaded", Clock::now() + 10s, 2)) << "Rei's play did not load";
    // Rei's chart starts disguised, with the numbers carried over.
    for (const auto until = Clock::now() + 1500ms; Clock::now() < until;) {
        player.Step();
        std::this_thread::sleep_for(2ms);
    }
    // On the screen: the progress bar along the top edge is carried over at four fifths of the
    // width (Rei's own progress has barely begun), and Tidewater Signal's title still shows.
    const Shot carriedOn = road->Screenshot("rei-carried-on");
    EXPECT_GT(carriedOn.ShareBrighterThan(ProgressBar, 200), 0.6) << "no carried progress along the top";
    EXPECT_LT(carriedOn.ShareBrighterThan(ProgressBarEnd, 200), 0.2) << "the progress bar is full";
    EXPECT_TRUE(PlayHudShown(carriedOn)) << "no score at the start of Rei's chart";
    ASSERT_FALSE(PlayUntilLog(game, player, "Scene Startup loaded", Clock::now() + 30s));
    road->Screenshot("rei-later");

    // Rei's music ends; the boss mark is written and the game starts again from its title.
    ASSERT_TRUE(PlayUntilLog(game, player, "Scene Startup loaded", Clock::now() + 200s)) << "Rei never ended";
    player.ReleaseAll();
    EXPECT_FALSE(game.LogHas("Play failed")) << "a play stopped";
    {
        // The save holds the boss mark of the difficulty played.
        const auto save = TestSupport::RoadSave(*road).Read();
        ASSERT_NE(save, nullptr) << "no save";
        EXPECT_EQ(TestSupport::MarkOf(*save, "rei-Clear"), std::optional<bool>(true)) << "no boss mark rei-Clear";
    }
    ASSERT_TRUE(road->WaitForScreen("title-again", TitleShown, 60s)) << "no title after Rei";
    // Its tap leads to the story screen (the side story's next episode) instead of the menu.
    EXPECT_TRUE(road->ClickUntilLog(game, TitleTapX, TitleTapY, "Scene Story loaded", 30s)) << "the title led elsewhere";
}

} // namespace
