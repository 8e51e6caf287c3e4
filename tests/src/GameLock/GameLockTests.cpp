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
    // The transparent comparator std::less<> lets contains and find take a std::string_view
    // directly. With the default comparator the two lookups below would not compile without
    // building a std::string first.
    std::set<std::string, std::less<>> marks;
    std::map<std::string, ChartRecord, std::less<>> records;
    bool HasMark(std::string_view mark) const override { return marks.contains(mark); }
    // A chart without an entry gives nullopt rather than a default record, so a rule can tell
    // "never played" from "played with a poor result". The "no record" case further down depends
    // on this.
    std::optional<ChartRecord> GetRecord(std::string_view chart) const override {
        const auto it = records.find(chart);
        return it == records.end() ? std::nullopt : std::optional(it->second);
    }
};

// The lock rules take no save argument; they read whichever source is installed globally. This
// fixture therefore installs its own fake around each test, and a test that evaluates rules should
// derive from it.
class GameLockTest : public ::testing::Test {
protected:
    // The installed source and the member are the same object. A test can change save->marks or
    // save->records at any point and the next evaluation sees it, with no second install.
    void SetUp() override { InstallSave(save); }
    // The source is global, so leaving the fake installed would carry one test's marks into
    // whatever runs next.
    void TearDown() override { InstallSave(nullptr); }
    // GoogleTest constructs a new fixture object for every test, so marks and records start out
    // empty each time.
    std::shared_ptr<FakeSave> save = std::make_shared<FakeSave>();
};

// Shorthand for the nested aggregate: the outer braces fill the condition, the inner ones its
// data, whose only initialiser here is the parameter list. Rules that take no parameters use the
// default empty list.
GameLockConfig::UnlockCondition Condition(T type, std::vector<GameLockData::ParameterData> params = {}) {
    return {type, {std::move(params)}};
}

// The two halves are different rules. An alternative without conditions is met because nothing in
// it can fail, but a group without alternatives is a special case: asking "is any alternative met"
// of an empty list would give false. Content without a lock relies on the group rule.
TEST_F(GameLockTest, EmptyGroupAndEmptyAlternativeAreMet) {
    const GameLockConfigGroup none;
    EXPECT_TRUE(none.IsMeetRequirement());
    GameLockConfigGroup emptyAlternative;
    emptyAlternative.Configs.push_back({});
    EXPECT_TRUE(emptyAlternative.IsMeetRequirement());
}

// The group is evaluated three times with a growing set of marks, so that the reported condition
// moves from one failure to the next and finally disappears.
TEST_F(GameLockTest, AlternativesAreOrConditionsAreAndAndTheLastFailureIsReported) {
    GameLockConfigGroup group;
    group.Configs.push_back({{Condition(T::DogbiteSP), Condition(T::RainWorldMark)}});
    group.Configs.push_back({{Condition(T::RainWorldMark), Condition(T::Unreachable)}});
    // The group reports a pointer to one of its own conditions, not a copy. The checks below
    // compare addresses, and the pointer is only good while group.Configs stays unchanged.
    const GameLockConfig::UnlockCondition* failed = nullptr;
    EXPECT_FALSE(group.IsMeetRequirement(false, &failed));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed, &group.Configs[1].Conditions[0]); // the first failing one of the last alternative

    // Now the first alternative fails at DogbiteSP, while the second gets past RainWorldMark and
    // stops at Unreachable. The report moves from index 0 to index 1 of the same alternative.
    save->marks = {"RainWorld"};
    EXPECT_FALSE(group.IsMeetRequirement(false, &failed));
    EXPECT_EQ(failed, &group.Configs[1].Conditions[1]);

    // Both conditions of the first alternative hold, so the group is met although the second can
    // never be. The pointer still holds the previous failure at this point, which shows that
    // success resets it to null.
    save->marks = {"RainWorld", "DogbiteSP"};
    EXPECT_TRUE(group.IsMeetRequirement(false, &failed));
    EXPECT_EQ(failed, nullptr);
}

TEST_F(GameLockTest, BossMarksCountForTheirDifficultyAndEasierOnes) {
    // A boss mark is the boss name, a hyphen and the difficulty name. The order from easiest to
    // hardest is Drizzle, Sprinkle, Cloudburst, Clear, Special, and the check accepts a mark at
    // the asked difficulty or a harder one.
    save->marks = {"rei-Cloudburst"};
    const struct {
        const char* difficulty;
        bool unlocked;
    } cases[] = {
        {"Drizzle", true}, {"Sprinkle", true}, {"Cloudburst", true}, {"Clear", false}, {"Special", false}};
    for (const auto& c : cases)
        EXPECT_EQ(GameLockConfig::IsBossUnlocked("rei", c.difficulty), c.unlocked) << c.difficulty;
    // A difficulty that is none of the five names (the match is case-sensitive) starts at the easiest.
    save->marks = {"rei-Special"};
    // Spelled "Cloudburst" the start would be the third step; in lower case it is no known name,
    // so the search covers all five difficulties and finds the Special mark at the end.
    EXPECT_TRUE(GameLockConfig::IsBossUnlocked("rei", "cloudburst"));
    EXPECT_TRUE(GameLockConfig::IsBossUnlocked("rei", "Unknown"));
    // The search never goes downwards: starting at Cloudburst it passes Cloudburst, Clear and
    // Special, and the mark on Sprinkle is not among them.
    save->marks = {"rei-Sprinkle"};
    EXPECT_FALSE(GameLockConfig::IsBossUnlocked("rei", "Cloudburst"));
}

TEST_F(GameLockTest, ConditionRulesOverMarksAndRecords) {
    // The marks show how parameters become mark names: tip "7" is looked up as "tip_7_read" and
    // episode "intro" as "episode_intro_read", while PlayOnce uses its mark parameter unchanged.
    save->marks = {"zidazodaveve-Special", "tip_7_read", "episode_intro_read", "seen_the_sea"};
    // A chart graded A with a full combo and a score of 950000.
    save->records["c1"] = {4, 950000, {0, 4}};
    const std::vector<GameLockData::ParameterData> chart = {{P::Chart, "c1"}};
    // Works on a copy of the chart parameter, so every case gets exactly one chart plus its own
    // extras and the cases cannot affect each other.
    const auto with = [&chart](std::vector<GameLockData::ParameterData> more) {
        auto all = chart;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // Grades are numbers where smaller is better. The record's 4 meets A (4), B and C (6) but not
    // S (3) or SS (2), so a grade rule means "this grade or better". The score limit is inclusive:
    // 950000 meets a demand of 950000 and misses 950001. Every condition here has the parameters
    // it needs, so an unmet rule answers false and does not throw.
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
        {"Complete", Condition(T::Complete, chart), true},
        {"FullCombo", Condition(T::FullCombo, chart), true},
        {"AllPerfect", Condition(T::AllPerfect, chart), false},
        {"SpecificStatus FullCombo", Condition(T::SpecificStatus, with({{P::Rating, "FullCombo"}})), true},
        {"SpecificStatus FirstTry", Condition(T::SpecificStatus, with({{P::Rating, "FirstTry"}})), false},
        {"MeetScore reached", Condition(T::MeetScore, with({{P::Score, "950000"}})), true},
        {"MeetScore above", Condition(T::MeetScore, with({{P::Score, "950001"}})), false},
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
    // Only the save is installed by this fixture, neither a catalogue nor an online source. The
    // Redeem case therefore also shows that a missing inventory means "not owned" and is no error.
    for (const auto& c : cases)
        EXPECT_EQ(c.condition.IsMeetRequirement(), c.met) << c.name;
}

TEST_F(GameLockTest, ParametersAreFoundByTypeAndIndex) {
    // The two charts are separated by a mark on purpose: the index counts only parameters of the
    // requested type, so chart 1 is the third entry of the list, not the second.
    const GameLockData data{{{P::Chart, "a"}, {P::Mark, "m"}, {P::Chart, "b"}}};
    EXPECT_EQ(data.GetParameterRaw(P::Chart), "a");
    EXPECT_EQ(data.GetParameter(P::Chart, 1), "b");
    // Two charts give the indices 0 and 1. An index past the end and a type that does not occur
    // both give nullopt, and the decision whether that is an error is left to the rule that asked.
    EXPECT_EQ(data.GetParameter(P::Chart, 2), std::nullopt);
    EXPECT_EQ(data.GetParameterRaw(P::Song), std::nullopt);
}

// Condition and parameter types are stored as plain numbers: 3 must stay Complete, 25 PlayOnce,
// parameter 0 Chart and 3 Mark. Renumbering either enum would silently change the meaning of
// stored locks, and this test would notice. The second condition uses "Context", the earlier name
// of "data", which must remain readable.
TEST(GameLockJsonTest, ReadsTheDocumentedFormIncludingTheEarlierFieldName) {
    const auto group = ReadGameLockConfigGroup(nlohmann::json::parse(R"({
        "InheritHarderChart": true,
        "Configs": [{"Conditions": [
            {"ConditionType": 3, "data": {"Parameters": [{"Type": 0, "Data": "c1"}]}},
            {"ConditionType": 25, "Context": {"Parameters": [{"Type": 3, "Data": "m"}]}}]},
            {}]})"),
                                               "group");
    // The size checks are ASSERT and not EXPECT because the lines after them index into the
    // vectors; going on with too few elements would be undefined behaviour.
    ASSERT_EQ(group->Configs.size(), 2u);
    EXPECT_TRUE(group->InheritHarderChart);
    const auto& conditions = group->Configs[0].Conditions;
    ASSERT_EQ(conditions.size(), 2u);
    EXPECT_EQ(conditions[0].ConditionType, T::Complete);
    EXPECT_EQ(conditions[0].data.GetParameterRaw(P::Chart), "c1");
    EXPECT_EQ(conditions[1].ConditionType, T::PlayOnce);
    EXPECT_EQ(conditions[1].data.GetParameterRaw(P::Mark), "m");
    // The second alternative is an empty object in the JSON. Leaving out "Conditions" is allowed
    // and gives an empty list, which counts as met.
    EXPECT_TRUE(group->Configs[1].Conditions.empty());
}

TEST(GameLockJsonTest, RefusesWhatIsNotInTheFormAndNamesThePlace) {
    // Each message starts with the name passed to the reader ("g"), followed by the path of
    // members and array indices down to the offending value. The two range limits are also tied to
    // the enums: adding a condition type after 34 or a parameter type after 9 means changing these
    // texts.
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
    // Only the format exception is caught here. Any other exception leaves the loop and fails the
    // whole test, so a parse error in the test's own JSON cannot pass for a refusal.
    for (const auto& c : cases) {
        try {
            ReadGameLockConfigGroup(nlohmann::json::parse(c.json), "g");
            // Reached only when the reader did not throw. ADD_FAILURE is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const GameLockFormatException& e) {
            // The conversion to std::string makes this a comparison of text; two const char
            // pointers would be compared by address.
            EXPECT_EQ(std::string(e.what()), c.message) << c.json;
        }
    }
}

} // namespace

namespace {

// A catalogue of songs with charts (id, difficulty, group) and chapters.
class FakeCatalogue : public CatalogueSource {
public:
    // The group is held by shared pointer because its address is its identity: ChartOfGroup finds
    // the chart by comparing pointers.
    struct Chart {
        std::string id, difficulty;
        std::shared_ptr<GameLockConfigGroup> group;
    };
    struct Song {
        std::vector<Chart> charts;
        std::shared_ptr<GameLockConfigGroup> group;
    };
    std::map<std::string, Song, std::less<>> songs;
    std::map<std::string, std::vector<std::string>, std::less<>> chapters;

    // Linear search over every song, enough for a handful of charts. The result points into the
    // songs map and becomes invalid once that song's chart list grows. The optional out parameter
    // is written only on a hit.
    const Chart* Find(std::string_view chart, std::string* song = nullptr) const {
        for (const auto& [id, s] : songs)
            for (const auto& c : s.charts)
                if (c.id == chart) {
                    if (song)
                        *song = id;
                    return &c;
                }
        return nullptr;
    }
    // Compares addresses, not contents. Two charts with identical conditions stay distinct, and a
    // group that was never put into the catalogue, or a copy of one that was, gives nullopt.
    std::optional<std::string> ChartOfGroup(const GameLockConfigGroup& group) const override {
        for (const auto& [id, s] : songs)
            for (const auto& c : s.charts)
                if (c.group.get() == &group)
                    return c.id;
        return std::nullopt;
    }
    std::optional<std::string> SongOfChart(std::string_view chart) const override {
        std::string song;
        return Find(chart, &song) ? std::optional(song) : std::nullopt;
    }
    // Ids come back in the order the charts were added, and an unknown song gives an empty list.
    // Tests add charts from easiest to hardest.
    std::vector<std::string> ChartsOfSong(std::string_view song) const override {
        std::vector<std::string> ids;
        if (const auto it = songs.find(song); it != songs.end())
            for (const auto& c : it->second.charts)
                ids.push_back(c.id);
        return ids;
    }
    std::optional<std::string> DifficultyOfChart(std::string_view chart) const override {
        const auto* c = Find(chart);
        return c ? std::optional(c->difficulty) : std::nullopt;
    }
    // Null stands for an unknown chart. A known chart added through AddSong has a group even when
    // it has no lock, namely an empty one.
    std::shared_ptr<const GameLockConfigGroup> GroupOfChart(std::string_view chart) const override {
        const auto* c = Find(chart);
        return c ? c->group : nullptr;
    }
    std::vector<std::string> SongsOfChapter(std::string_view chapter) const override {
        const auto it = chapters.find(chapter);
        return it == chapters.end() ? std::vector<std::string>{} : it->second;
    }
    std::shared_ptr<const GameLockConfigGroup> GroupOfSong(std::string_view song) const override {
        const auto it = songs.find(song);
        return it == songs.end() ? nullptr : it->second.group;
    }
};

class FakeOnline : public OnlineSource {
public:
    // Absent and empty are different states: nullopt means the inventory has not been loaded, an
    // empty list means it was loaded and holds nothing.
    std::optional<std::vector<std::string>> items;
    std::optional<std::string> aprilFool;
    std::optional<std::vector<std::string>> InventoryItemIds() const override { return items; }
    // Answers for a single key. A rule that asked for a differently spelled key would get nullopt
    // and behave as if nothing had been loaded.
    std::optional<std::string> GameConfigValue(std::string_view key) const override {
        return key == "EventAprilFool2026" ? aprilFool : std::nullopt;
    }
};

class GameLockCatalogueTest : public GameLockTest {
protected:
    // Adds the catalogue and online sources on top of the base fixture's save. Hiding the base
    // call would leave the rules without the fake save, since GoogleTest calls only the most
    // derived SetUp.
    void SetUp() override {
        GameLockTest::SetUp();
        InstallCatalogue(catalogue);
        InstallOnline(online);
    }
    // Undoes SetUp in reverse order, ending with the base class, which removes the save.
    void TearDown() override {
        InstallCatalogue(nullptr);
        InstallOnline(nullptr);
        GameLockTest::TearDown();
    }
    // A song "s<n>" with charts "s<n>-<Difficulty>" for the given difficulties.
    void AddSong(const std::string& id, std::vector<std::string> difficulties,
                 std::shared_ptr<GameLockConfigGroup> group = nullptr) {
        // Indexing creates the song on first use. A second call with the same id replaces the
        // song's group but appends to its charts.
        auto& song = catalogue->songs[id];
        song.group = std::move(group);
        // Every chart gets a group object of its own. Sharing one would make ChartOfGroup return
        // the first chart that holds it, and inheritance would start from the wrong difficulty.
        for (auto& d : difficulties)
            song.charts.push_back({id + "-" + d, d, std::make_shared<GameLockConfigGroup>()});
    }
    std::shared_ptr<FakeCatalogue> catalogue = std::make_shared<FakeCatalogue>();
    std::shared_ptr<FakeOnline> online = std::make_shared<FakeOnline>();
};

// Grade numbers as stored in a record, smaller being better. 2 is used below as SS and 5 as the
// grade between A and C.
constexpr std::int32_t S = 3, A = 4, C = 6, F = 7;

TEST_F(GameLockCatalogueTest, SongWideRulesTestEveryChartOfTheSong) {
    AddSong("tide", {"Drizzle", "Sprinkle"});
    AddSong("single", {"Drizzle"});
    // The Single rule is used without parameters, so the chart it looks at is fixed by id. The
    // generated id "single-Drizzle" has to be replaced by that id for the rule to find the chart.
    catalogue->songs["single"].charts[0].id = "acdab435-5aa3-45de-a815-9dbb7cd13130";
    const std::vector<GameLockData::ParameterData> tide = {{P::Song, "tide"}};
    // Each case has a record on at most one of the two charts, sometimes the easier and sometimes
    // the harder, so one sufficient chart must be enough. Grade 2 meets the S limit of 3, grade 4
    // misses it, and F (7) lies beyond the C limit of 6, so a failed play counts like none.
    const struct {
        const char* name;
        std::map<std::string, ChartRecord, std::less<>> records;
        T type;
        bool met;
    } cases[] = {
        {"A on the harder chart", {{"tide-Sprinkle", {A, 0, {}}}}, T::AnyLevelGradeA, true},
        {"A is not S", {{"tide-Sprinkle", {A, 0, {}}}}, T::AnyLevelGradeS, false},
        {"SS counts as S", {{"tide-Drizzle", {2, 0, {}}}}, T::AnyLevelGradeS, true},
        {"C", {{"tide-Drizzle", {C, 0, {}}}}, T::AnyLevelGradeC, true},
        {"F is nothing", {{"tide-Drizzle", {F, 0, {}}}}, T::AnyLevelGradeC, false},
        {"never played", {}, T::AnyLevelGradeC, false},
    };
    for (const auto& c : cases) {
        // Replaces the whole map, so a good grade from an earlier case cannot satisfy a later one.
        save->records = c.records;
        EXPECT_EQ(Condition(c.type, tide).IsMeetRequirement(), c.met) << c.name;
    }
    save->records = {{"acdab435-5aa3-45de-a815-9dbb7cd13130", {A, 0, {}}}};
    EXPECT_TRUE(Condition(T::Single).IsMeetRequirement());
    // One step worse than A is already refused, which places the limit of the Single rule between
    // 4 and 5.
    save->records = {{"acdab435-5aa3-45de-a815-9dbb7cd13130", {5, 0, {}}}};
    EXPECT_FALSE(Condition(T::Single).IsMeetRequirement());
}

TEST_F(GameLockCatalogueTest, StatusRulesFollowTheirOrder) {
    // All three records carry grade F and score 0, so only the status list can make a check
    // succeed. Each holds a single status, which shows what that status implies by itself: 2
    // implies all three achievements, 4 implies full combo and completion, and 0 implies
    // completion only.
    save->records["rain"] = {F, 0, {2}};  // RhythmOfRain alone
    save->records["fc"] = {F, 0, {4}};    // FullCombo alone
    save->records["clear"] = {F, 0, {0}}; // Complete alone
    const struct {
        const char* chart;
        bool complete, fullCombo, allPerfect;
    } cases[] = {{"rain", true, true, true},
                 {"fc", true, true, false},
                 {"clear", true, false, false},
                 {"none", false, false, false}};
    // The chart "none" has no record at all; the three checks must answer false for it rather than
    // fail.
    for (const auto& c : cases) {
        EXPECT_EQ(HasAchievedComplete(c.chart), c.complete) << c.chart;
        EXPECT_EQ(HasAchievedFC(c.chart), c.fullCombo) << c.chart;
        EXPECT_EQ(HasAchievedAP(c.chart), c.allPerfect) << c.chart;
    }
}

TEST_F(GameLockCatalogueTest, HarderChartsUnlockEasierOnesOneLevelDeep) {
    AddSong("tide", {"Drizzle", "Sprinkle", "Cloudburst"});
    auto& charts = catalogue->songs["tide"].charts;
    for (auto& c : charts)
        c.group->Configs.push_back({{Condition(T::PlayOnce, {{P::Mark, c.id}})}});
    // Only the two easier charts inherit. The hardest has nothing above it and depends on its own
    // condition, a mark equal to its chart id, which lets the test unlock each chart separately.
    charts[0].group->InheritHarderChart = true;
    charts[1].group->InheritHarderChart = true;
    const auto& easy = *charts[0].group;
    EXPECT_FALSE(easy.IsMeetRequirement());
    save->marks = {"tide-Cloudburst"}; // the hardest chart is unlocked: both easier ones follow
    EXPECT_TRUE(easy.IsMeetRequirement());
    EXPECT_TRUE(charts[1].group->IsMeetRequirement());
    EXPECT_TRUE(charts[2].group->IsMeetRequirement());
    // Passing true leaves inheritance out and asks for the chart's own conditions alone. The mark
    // for "tide-Drizzle" is missing, so the same group that was just met now fails.
    EXPECT_FALSE(easy.IsMeetRequirement(true)); // its own conditions still fail
    // Sprinkle inherits too, but the Drizzle chart only counts Sprinkle's own conditions.
    save->marks = {};
    // No marks are left, but an empty group is always met. Drizzle is therefore unlocked through
    // Cloudburst, skipping the still locked Sprinkle in between.
    charts[2].group->Configs.clear(); // Cloudburst is always unlocked now
    EXPECT_TRUE(easy.IsMeetRequirement());
    charts[2].group->Configs.push_back({{Condition(T::Unreachable)}});
    charts[1].group->Configs.clear();
    charts[1].group->Configs.push_back({{Condition(T::Unreachable)}});
    // No chart has its own conditions met any more: Drizzle lacks its mark and the other two are
    // unreachable. Inheritance has nothing to pass on.
    EXPECT_FALSE(easy.IsMeetRequirement());
    // A group that belongs to no chart cannot inherit.
    GameLockConfigGroup orphan;
    orphan.InheritHarderChart = true;
    orphan.Configs.push_back({{Condition(T::Unreachable)}});
    // The group's address is not in the catalogue, so there is no chart from which to look for
    // harder ones. The flag then has no effect, and the group's own unreachable condition decides.
    EXPECT_FALSE(orphan.IsMeetRequirement());
}

TEST_F(GameLockCatalogueTest, BrokenConvictionNeedsSixSongsOnOneDifficulty) {
    // Eight songs, s0 to s7, all in the chapter "Single" and each with the same three
    // difficulties, so which records exist is the only thing that varies below.
    for (int i = 0; i < 8; ++i) {
        AddSong("s" + std::to_string(i), {"Drizzle", "Sprinkle", "Cloudburst"});
        catalogue->chapters["Single"].push_back("s" + std::to_string(i));
    }
    // Clears the records before writing the new ones; without that the songs of the first scenario
    // would add to the count of the second.
    const auto grade = [this](std::vector<std::pair<int, std::string>> charts) {
        save->records.clear();
        for (const auto& [song, d] : charts)
            save->records["s" + std::to_string(song) + "-" + d] = {S, 0, {}};
    };
    std::vector<std::pair<int, std::string>> fiveAndFive;
    // Gives songs 0 to 4 on Drizzle and 1 to 5 on Sprinkle. That is ten records over six different
    // songs but only five per difficulty, so a count that mixed difficulties would wrongly reach
    // six.
    for (int i = 0; i < 5; ++i) {
        fiveAndFive.push_back({i, "Drizzle"});
        fiveAndFive.push_back({i + 1, "Sprinkle"});
    }
    grade(fiveAndFive);
    EXPECT_FALSE(GameLockConfig::IsBrokenConvictionUnlocked("Drizzle"));
    EXPECT_FALSE(Condition(T::BrokenConviction).IsMeetRequirement());

    std::vector<std::pair<int, std::string>> sixSprinkle;
    for (int i = 0; i < 6; ++i)
        sixSprinkle.push_back({i, "Sprinkle"});
    grade(sixSprinkle);
    // Six songs on Sprinkle satisfy a start at Drizzle or Sprinkle, but not at Cloudburst, because
    // the search only goes to harder charts. Clear and Special are no steps of their own in this
    // rule: like an unknown name they start at Drizzle, unlike in the boss rule.
    const struct {
        const char* start;
        bool unlocked;
    } cases[] = {{"Drizzle", true}, {"Sprinkle", true}, {"Cloudburst", false},
                 {"Clear", true},   {"Special", true},  {"unknown", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameLockConfig::IsBrokenConvictionUnlocked(c.start), c.unlocked) << c.start;
        EXPECT_EQ(Condition(T::BrokenConvictionSpecific, {{P::Difficulty, c.start}}).IsMeetRequirement(),
                  c.unlocked)
            << c.start;
    }
    // Songs outside the chapter "Single" do not count.
    catalogue->chapters["Single"].erase(catalogue->chapters["Single"].begin());
    // The records are untouched, but s0 has left the chapter. Only s1 to s5 still count, one fewer
    // than required.
    EXPECT_FALSE(GameLockConfig::IsBrokenConvictionUnlocked("Drizzle"));
}

TEST_F(GameLockCatalogueTest, DazivGardenNeedsThreeRedeemSongsWithACompletedChart) {
    auto redeem = std::make_shared<GameLockConfigGroup>();
    // The unreachable alternative comes first so that the rule has to look through all
    // alternatives of a song's group for a Redeem condition, not just the first.
    redeem->Configs.push_back({{Condition(T::Unreachable)}});
    redeem->Configs.push_back({{Condition(T::Redeem, {{P::Mark, "1"}, {P::RedeemID, "9"}})}});
    auto plain = std::make_shared<GameLockConfigGroup>();
    plain->Configs.push_back({{Condition(T::DogbiteSP)}});
    // g0, g1 and g2 share the redeem group, while g3 gets the plain one and must never be counted.
    for (int i = 0; i < 4; ++i) {
        const auto id = "g" + std::to_string(i);
        AddSong(id, {"Drizzle"}, i == 3 ? plain : redeem);
        catalogue->chapters["Garden"].push_back(id);
    }
    // Three songs have a completed chart, but g3 is not a redeem song, which leaves two of the
    // three needed.
    save->records = {{"g0-Drizzle", {F, 0, {0}}}, {"g1-Drizzle", {F, 0, {4}}}, {"g3-Drizzle", {F, 0, {0}}}};
    EXPECT_FALSE(Condition(T::DazivGarden).IsMeetRequirement()); // g3 has no Redeem alternative
    save->records["g2-Drizzle"] = {F, 0, {}};                    // played, not completed
    EXPECT_FALSE(GameLockConfig::IsDazivGardenUnlocked());
    // This status counts as completed, which makes g2 the third song. The inventory was never
    // loaded, so none of the Redeem conditions is itself met: the rule asks whether a song has
    // one, not whether it is fulfilled.
    save->records["g2-Drizzle"] = {F, 0, {5}};
    EXPECT_TRUE(GameLockConfig::IsDazivGardenUnlocked());
}

TEST_F(GameLockCatalogueTest, OnlineRulesReadTheInventoryAndTheEventState) {
    // The mark "12" is matched against the inventory id "item12". The bare id "12" in the third
    // case does not count.
    const auto redeem = Condition(T::Redeem, {{P::Mark, "12"}, {P::RedeemID, "4"}});
    const auto exclusive = Condition(T::AprilFoolExclusive);
    const auto hideBefore = Condition(T::HideBeforeAprilFool);
    // The two event rules differ once the event is over: the exclusive one holds only for
    // "started", the hiding one for "started" and "ended". A missing state counts as before the
    // event for both.
    const struct {
        const char* name;
        std::optional<std::vector<std::string>> items;
        std::optional<std::string> state;
        bool redeemed, exclusive, shown;
    } cases[] = {
        {"nothing loaded", std::nullopt, std::nullopt, false, false, false},
        {"owned", std::vector<std::string>{"item3", "item12"}, "pending", true, false, false},
        {"another item", std::vector<std::string>{"item1", "12"}, "started", false, true, true},
        {"event over", std::vector<std::string>{}, "ended", false, false, true},
    };
    // The conditions are built once and evaluated for each case, so they have to read the online
    // source anew every time and must not keep an earlier answer.
    for (const auto& c : cases) {
        online->items = c.items;
        online->aprilFool = c.state;
        EXPECT_EQ(redeem.IsMeetRequirement(), c.redeemed) << c.name;
        EXPECT_EQ(exclusive.IsMeetRequirement(), c.exclusive) << c.name;
        EXPECT_EQ(hideBefore.IsMeetRequirement(), c.shown) << c.name;
    }
}

TEST_F(GameLockCatalogueTest, MainChapterOneNeedsBothBossesOnDrizzleOrHarder) {
    // One boss is not enough, and the second boss is beaten on Special rather than Drizzle to show
    // that a harder mark counts as well.
    const struct {
        std::set<std::string, std::less<>> marks;
        bool finished;
    } cases[] = {{{}, false},
                 {{"contrasty_angels-Drizzle"}, false},
                 {{"contrasty_angels-Drizzle", "zidazodaveve-Special"}, true}};
    for (const auto& c : cases) {
        save->marks = c.marks;
        EXPECT_EQ(IsMainChapter1Finished(), c.finished);
    }
}

TEST_F(GameLockCatalogueTest, MissingOrUnreadableParametersRaise) {
    // The chart has a record, so in the cases that name it the error must come from the other
    // parameter and not from a missing play.
    save->records["c1"] = {A, 10, {0}};
    const struct {
        const char* name;
        GameLockConfig::UnlockCondition condition;
    } cases[] = {
        {"GradeS without chart", Condition(T::GradeS)},
        {"SpecificGrade without grade", Condition(T::SpecificGrade, {{P::Chart, "c1"}})},
        {"SpecificGrade unknown grade", Condition(T::SpecificGrade, {{P::Chart, "c1"}, {P::Grade, "ss"}})},
        {"SpecificStatus unknown",
         Condition(T::SpecificStatus, {{P::Chart, "c1"}, {P::Rating, "fullcombo"}})},
        {"MeetScore not a number", Condition(T::MeetScore, {{P::Chart, "c1"}, {P::Score, "lots"}})},
        {"AnyLevelGradeA without song", Condition(T::AnyLevelGradeA)},
        {"ReiSpecific without difficulty", Condition(T::ReiSpecific)},
        {"ReadEpisode without episode", Condition(T::ReadEpisode)},
        {"PlayOnce without mark", Condition(T::PlayOnce)},
        {"Redeem without item", Condition(T::Redeem, {{P::RedeemID, "1"}})},
    };
    // A faulty configuration raises instead of answering "locked", which would hide the mistake.
    // Names are matched with their exact case, so "ss" and "fullcombo" are as unreadable as "lots"
    // is for a score.
    for (const auto& c : cases)
        EXPECT_THROW(c.condition.IsMeetRequirement(), GameLockParameterException) << c.name;
    // A group's evaluation lets the error through.
    GameLockConfigGroup group;
    // The group must not treat the exception as one more failed alternative; a caller that
    // evaluates groups has to be ready for it.
    group.Configs.push_back({{Condition(T::GradeS)}});
    EXPECT_THROW(group.IsMeetRequirement(), GameLockParameterException);
}

} // namespace
