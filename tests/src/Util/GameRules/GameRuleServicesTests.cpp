// The special song's anomaly rule and the replay error box over installed services.
#include "src/Util/GameRules/DovezevureUtils.h"
#include "src/Util/GameRules/GameRuleServices.h"
#include "src/Util/GameRules/PlayBackUtils.h"

#include "src/Format/Localizer.h"
#include "tests/support/LogSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Util::GameRules;

// A small game state the rules read.
struct World {
    std::string difficulty = "Clear";
    bool bossUnlocked = false;
    std::set<Modifier> on;
    bool hasChart = true;
    bool firstTry = false;
    std::string askedChart;

    void Install() {
        GameRuleServices services;
        services.CurrentDifficulty = [this] { return difficulty; };
        services.IsBossUnlocked = [this](const std::string& mark, const std::string& d) {
            return bossUnlocked && mark == "rei" && d == difficulty;
        };
        services.IsModifierOn = [this](Modifier m) { return on.count(m) > 0; };
        services.ChartIdOf = [this](const std::string& song,
                                    const std::string& d) -> std::optional<std::string> {
            if (!hasChart || song != DovezevureUtils::SongId)
                return std::nullopt;
            return "chart-" + d;
        };
        services.HasAchievedStatus = [this](const std::string& chart,
                                            const std::vector<SummaryStatus>& statuses) {
            askedChart = chart;
            return firstTry && !chart.empty() &&
                   statuses == std::vector<SummaryStatus>{SummaryStatus::FirstTry};
        };
        GameRuleServices::Install(std::move(services));
    }
};

class GameRuleServicesTest : public ::testing::Test {
protected:
    void TearDown() override {
        GameRuleServices::Install({});
        Format::Localizer::Install(nullptr);
    }
};

TEST_F(GameRuleServicesTest, AnomalyVersionFollowsTheBossMarkOrTheSweetDreamRecord) {
    const struct {
        bool boss;
        std::set<Modifier> on;
        bool hasChart, firstTry, fromUI, expected;
    } cases[] = {
        {true, {Modifier::Nightmare}, true, false, false, true},
        {true, {Modifier::Nightmare}, true, true, true, false},
        {true, {Modifier::SweetDream}, true, true, false, false},
        {false, {}, true, true, false, false},
        {false, {Modifier::SweetDream}, true, true, false, true},
        {false, {Modifier::SweetDream}, true, false, false, false},
        {false, {Modifier::SweetDream}, false, true, false, false},
        {false, {Modifier::SweetDream, Modifier::Nightmare}, true, true, true, true},
    };
    for (const auto& c : cases) {
        World world;
        world.bossUnlocked = c.boss;
        world.on = c.on;
        world.hasChart = c.hasChart;
        world.firstTry = c.firstTry;
        world.Install();
        EXPECT_EQ(DovezevureUtils::CanCurrentStateEnterAnomalyVer(c.fromUI), c.expected)
            << c.boss << c.hasChart << c.firstTry << c.fromUI;
    }
    GameRuleServices::Install({});
    EXPECT_FALSE(DovezevureUtils::CanCurrentStateEnterAnomalyVer(false));
}

// Renders the way the localisation does, with arguments inserted as they stand.
class ArgumentBackend : public Format::Localizer::Backend {
public:
    std::string Get(std::string_view key, const Format::TemplateArgs& args) override {
        std::string text(key);
        for (const auto& [name, value] : args)
            text += " " + name + "=" + value;
        return text;
    }
    std::string RenderTemplate(std::string_view text) override { return std::string(text); }
};

TEST_F(GameRuleServicesTest, ReplayErrorsShowTheRecordAndTheErrorAsArguments) {
    Format::Localizer::Install(std::make_shared<ArgumentBackend>());
    std::string shown;
    std::function<void()> close;
    int left = 0;
    GameRuleServices services;
    services.ShowMessageBox = [&](const std::string& title, const std::string& content,
                                  const std::string& button, std::function<void()> onClosed) {
        shown = title + "|" + content + "|" + button;
        close = std::move(onClosed);
    };
    services.LeaveResultScreen = [&] { ++left; };
    GameRuleServices::Install(services);

    Corvik::Storage::Model::ScoreModel score;
    score.OnlineID = "score-1";
    PlayBackUtils::ReportError(score, "bad {frame} 7", true);
    EXPECT_EQ(
        shown,
        "nouns.general.info|playback.corruption.tip scoreId=score-1 errorCode=bad {frame} 7|General.Confirm");
    EXPECT_EQ(left, 0) << "the result screen is left only once the box is gone";
    close();
    EXPECT_EQ(left, 1);

    PlayBackUtils::ReportError(score, "x", false);
    close();
    EXPECT_EQ(left, 1);
}

TEST_F(GameRuleServicesTest, ReplayErrorsWithoutAMessageBoxAreLogged) {
    TestSupport::LogCapture log;
    Corvik::Storage::Model::ScoreModel score;
    score.OnlineID = "s";
    PlayBackUtils::ReportError(score, "E42", true);
    EXPECT_NE(log.Messages().find("playback.corruption.tip"), std::string::npos);
}

} // namespace
