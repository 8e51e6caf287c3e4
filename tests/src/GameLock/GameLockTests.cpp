// Unlock groups: alternatives and conditions, the rules that read marks and records, the JSON reader.
#include "src/GameLock/GameLockConfig.h"
#include "src/GameLock/GameLockJson.h"
#include "src/GameLock/GameLockSources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace {

using namespace GameLock;
using T = UnlockConditionType;
using P = GameLockParameterType;

// A save file of a few marks and records.
class FakeSave : public SaveSource {
public:
    std::set<std::string, std::less<>> marks;
    std::map<std::string, ChartRecord, std::less<>> records;
    bool HasMark(std::string_view mark) const override { return marks.contains(mark); }
    std::optional<ChartRecord> GetRecord(std::string_view chart) const override {
        const auto it = records.find(chart);
        return it == records.end() ? std::nullopt : std::optional(it->second);
    }
};

class GameLockTest : public ::testing::Test {
protected:
    void SetUp() override { InstallSave(save); }
    void TearDown() override { InstallSave(nullptr); }
    std::shared_ptr<FakeSave> save = std::make_shared<FakeSave>();
};

GameLockConfig::UnlockCondition Condition(T type, std::vector<GameLockData::ParameterData> params = {}) {
    return {type, {std::move(params)}};
}

TEST_F(GameLockTest, EmptyGroupAndEmptyAlternativeAreMet) {
    const GameLockConfigGroup none;
    EXPECT_TRUE(none.IsMeetRequirement());
    GameLockConfigGroup emptyAlternative;
    emptyAlternative.Configs.push_back({});
    EXPECT_TRUE(emptyAlternative.IsMeetRequirement());
}

TEST_F(GameLockTest, AlternativesAreOrConditionsAreAndAndTheLastFailureIsReported) {
    GameLockConfigGroup group;
    group.Configs.push_back({{Condition(T::DogbiteSP), Condition(T::RainWorldMark)}});
    group.Configs.push_back({{Condition(T::RainWorldMark), Condition(T::Unreachable)}});
    const GameLockConfig::UnlockCondition* failed = nullptr;
    EXPECT_FALSE(group.IsMeetRequirement(false, &failed));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed, &group.Configs[1].Conditions[0]); // the first failing one of the last alternative

    save->marks = {"RainWorld"};
    EXPECT_FALSE(group.IsMeetRequirement(false, &failed));
    EXPECT_EQ(failed, &group.Configs[1].Conditions[1]);

    save->marks = {"RainWorld", "DogbiteSP"};
    EXPECT_TRUE(group.IsMeetRequirement(false, &failed));
    EXPECT_EQ(failed, nullptr);
}

TEST_F(GameLockTest, BossMarksCountForTheirDifficultyAndEasierOnes) {
    save->marks = {"rei-Cloudburst"};
    const struct {
        const char* difficulty;
        bool unlocked;
    } cases[] = {{"Drizzle", true}, {"Sprinkle", true}, {"Cloudburst", true}, {"Clear", false},
                 {"Special", false}, {"cloudburst", false}, {"Unknown", false}};
    for (const auto& c : cases)
        EXPECT_EQ(GameLockConfig::IsBossUnlocked("rei", c.difficulty), c.unlocked) << c.difficulty;
}

TEST_F(GameLockTest, ConditionRulesOverMarksAndRecords) {
    save->marks = {"zidazodaveve-Special", "tip_7_read", "episode_intro_read", "seen_the_sea"};
    // A chart graded A with a full combo and a score of 950000.
    save->records["c1"] = {4, 950000, {0, 4}};
    const std::vector<GameLockData::ParameterData> chart = {{P::Chart, "c1"}};
    const auto with = [&chart](std::vector<GameLockData::ParameterData> more) {
        auto all = chart;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const struct {
        const char* name;
        GameLockConfig::UnlockCondition condition;
        bool met;
    } cases[] = {
        {"GradeS", Condition(T::GradeS, chart), false},
        {"GradeA", Condition(T::GradeA, chart), true},
        {"GradeC", Condition(T::GradeC, chart), true},
        {"SpecificGrade B", Condition(T::SpecificGrade, with({{P::Grade, "B"}})), true},
        {"SpecificGrade SS", Condition(T::SpecificGrade, with({{P::Grade, "SS"}})), false},
        {"SpecificGrade unknown", Condition(T::SpecificGrade, with({{P::Grade, "ss"}})), false},
        {"Complete", Condition(T::Complete, chart), true},
        {"FullCombo", Condition(T::FullCombo, chart), true},
        {"AllPerfect", Condition(T::AllPerfect, chart), false},
        {"SpecificStatus FullCombo", Condition(T::SpecificStatus, with({{P::Rating, "FullCombo"}})), true},
        {"SpecificStatus FirstTry", Condition(T::SpecificStatus, with({{P::Rating, "FirstTry"}})), false},
        {"MeetScore reached", Condition(T::MeetScore, with({{P::Score, "950000"}})), true},
        {"MeetScore above", Condition(T::MeetScore, with({{P::Score, "950001"}})), false},
        {"MeetScore not a number", Condition(T::MeetScore, with({{P::Score, "lots"}})), false},
        {"no record", Condition(T::GradeC, {{P::Chart, "other"}}), false},
        {"Zidazodaveve any", Condition(T::Zidazodaveve), true},
        {"ZidazodaveveSpecific Clear", Condition(T::ZidazodaveveSpecific, {{P::Difficulty, "Clear"}}), true},
        {"ContrastyAngels", Condition(T::ContrastyAngels), false},
        {"ReadTip", Condition(T::ReadTip, {{P::Mark, "7"}}), true},
        {"ReadTip unread", Condition(T::ReadTip, {{P::Mark, "8"}}), false},
        {"ReadEpisode", Condition(T::ReadEpisode, {{P::Episode, "intro"}}), true},
        {"PlayOnce", Condition(T::PlayOnce, {{P::Mark, "seen_the_sea"}}), true},
        {"FindAnswerInStory", Condition(T::FindAnswerInStory, {{P::Mark, "not_yet"}}), false},
        {"Unreachable", Condition(T::Unreachable), false},
        {"ComingSoon", Condition(T::ComingSoon, {{P::Mark, "soon"}}), false},
        {"Redeem without an inventory", Condition(T::Redeem, {{P::Mark, "3"}}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.condition.IsMeetRequirement(), c.met) << c.name;
}

TEST_F(GameLockTest, ParametersAreFoundByTypeAndIndex) {
    const GameLockData data{{{P::Chart, "a"}, {P::Mark, "m"}, {P::Chart, "b"}}};
    EXPECT_EQ(data.GetParameterRaw(P::Chart), "a");
    EXPECT_EQ(data.GetParameter(P::Chart, 1), "b");
    EXPECT_EQ(data.GetParameter(P::Chart, 2), std::nullopt);
    EXPECT_EQ(data.GetParameterRaw(P::Song), std::nullopt);
}

TEST(GameLockJsonTest, ReadsTheDocumentedFormIncludingTheEarlierFieldName) {
    const auto group = ReadGameLockConfigGroup(nlohmann::json::parse(R"({
        "InheritHarderChart": true,
        "Configs": [{"Conditions": [
            {"ConditionType": 3, "data": {"Parameters": [{"Type": 0, "Data": "c1"}]}},
            {"ConditionType": 25, "Context": {"Parameters": [{"Type": 3, "Data": "m"}]}}]},
            {}]})"),
                                               "group");
    ASSERT_EQ(group->Configs.size(), 2u);
    EXPECT_TRUE(group->InheritHarderChart);
    const auto& conditions = group->Configs[0].Conditions;
    ASSERT_EQ(conditions.size(), 2u);
    EXPECT_EQ(conditions[0].ConditionType, T::Complete);
    EXPECT_EQ(conditions[0].data.GetParameterRaw(P::Chart), "c1");
    EXPECT_EQ(conditions[1].ConditionType, T::PlayOnce);
    EXPECT_EQ(conditions[1].data.GetParameterRaw(P::Mark), "m");
    EXPECT_TRUE(group->Configs[1].Conditions.empty());
}

TEST(GameLockJsonTest, RefusesWhatIsNotInTheFormAndNamesThePlace) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"([])", "g: expected an object"},
        {R"({"Config": []})", "g: unknown member \"Config\""},
        {R"({"InheritHarderChart": 1})", "g.InheritHarderChart: expected true or false"},
        {R"({"Configs": [{"Conditions": [{"ConditionType": 35}]}]})",
         "g.Configs[0].Conditions[0].ConditionType: value 35 is outside 0..34"},
        {R"({"Configs": [{"Conditions": [{"ConditionType": -1}]}]})",
         "g.Configs[0].Conditions[0].ConditionType: value -1 is outside 0..34"},
        {R"({"Configs": [{"Conditions": [{"data": {}, "Context": {}}]}]})",
         "g.Configs[0].Conditions[0]: both \"data\" and its earlier name \"Context\""},
        {R"({"Configs": [{"Conditions": [{"data": {"Parameters": [{"Type": 10}]}}]}]})",
         "g.Configs[0].Conditions[0].data.Parameters[0].Type: value 10 is outside 0..9"},
        {R"({"Configs": [{"Conditions": [{"data": {"Parameters": [{"Data": 5}]}}]}]})",
         "g.Configs[0].Conditions[0].data.Parameters[0].Data: expected a text"},
    };
    for (const auto& c : cases) {
        try {
            ReadGameLockConfigGroup(nlohmann::json::parse(c.json), "g");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const GameLockFormatException& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.json;
        }
    }
}

} // namespace
