// Unlock groups written as comma-separated rows: words, parameter cells, "OR" rows and refused texts.
#include "src/GameLock/GameLockConfigCsvVisitor.h"

#include <gtest/gtest.h>

namespace {

using namespace GameLock;
using T = UnlockConditionType;
using P = GameLockParameterType;

// A plain copy of a parsed condition that can be written as nested braces and compared with ==.
struct Cond {
    T type;
    std::vector<std::pair<P, std::string>> params;
};

// Flattens a group into alternatives of conditions and keeps their order, so a swapped row or
// parameter shows up as a difference.
std::vector<std::vector<Cond>> Shape(const GameLockConfigGroup& group) {
    std::vector<std::vector<Cond>> out;
    for (const auto& alternative : group.Configs) {
        // The reference stays valid because out does not grow again until the next alternative;
        // only the inner list grows meanwhile.
        auto& conds = out.emplace_back();
        for (const auto& c : alternative.Conditions) {
            auto& cond = conds.emplace_back(Cond{c.ConditionType, {}});
            for (const auto& p : c.data.Parameters)
                cond.params.emplace_back(p.Type, p.Data);
        }
    }
    return out;
}

// Comparing the nested vectors looks this operator up through the namespace of Cond, so it has to
// stay beside the type.
bool operator==(const Cond& a, const Cond& b) {
    return a.type == b.type && a.params == b.params;
}

// Rows that follow each other join one alternative, and an OR row starts the next. A parameter is
// cut at its first double colon: Mark:: a::b keeps the value a::b with both outer blanks. The name
// before the colons may have blanks around it and any letter case, but the value is not touched.
TEST(GameLockCsvTest, RowsBecomeAlternativesOfConditions) {
    const struct {
        const char* name;
        const char* text;
        std::vector<std::vector<Cond>> shape;
    } cases[] = {
        {"one parameter", "READ_STORY,Episode::x", {{{T::ReadEpisode, {{P::Episode, "x"}}}}}},
        {"name in lower case after a blank",
         "READ_STORY, episode::x",
         {{{T::ReadEpisode, {{P::Episode, "x"}}}}}},
        {"no parameters", "READ_STORY", {{{T::ReadEpisode, {}}}}},
        {"value kept with blanks and a second ::",
         "PLAY_ONCE,Mark:: a::b ",
         {{{T::PlayOnce, {{P::Mark, " a::b "}}}}}},
        {"rows of one alternative, CR LF and empty rows",
         "ANY_LEVEL_GRADE_C,Song::s1\r\n\r\nFIND_ANSWER_IN_STORY,Mark::m,Mark::n\n",
         {{{T::AnyLevelGradeC, {{P::Song, "s1"}}},
           {T::FindAnswerInStory, {{P::Mark, "m"}, {P::Mark, "n"}}}}}},
        {"two alternatives, the OR row's further cells ignored",
         "READ_STORY,Episode::a\nOR,whatever\nPLAY_ONCE,Mark::b",
         {{{T::ReadEpisode, {{P::Episode, "a"}}}}, {{T::PlayOnce, {{P::Mark, "b"}}}}}},
    };
    for (const auto& c : cases) {
        const auto group = GameLockConfigCsvVisitor::BuildFromCsv(c.text);
        // The text has no way to ask for inheritance in these cases, so the flag must stay off.
        EXPECT_FALSE(group.InheritHarderChart) << c.name;
        EXPECT_EQ(Shape(group), c.shape) << c.name;
    }
}

// Condition words are matched exactly, unlike parameter names: lower case or a leading blank is
// refused, and the message repeats the word with its blank. GRADE_S is refused although the type
// GradeS exists, so having an enum value is not enough. For OR rows the message tells a missing
// condition before the row from one missing after it.
TEST(GameLockCsvTest, RefusedTextsNameTheirFault) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"read_story,Episode::x", "not acceptable primitive read_story"},
        {" READ_STORY,Episode::x", "not acceptable primitive  READ_STORY"},
        {"GRADE_S,Chart::c", "not acceptable primitive GRADE_S"},
        {"READ_STORY,Episode", "format error: Episode"},
        {"READ_STORY,Episode:x", "format error: Episode:x"},
        {"READ_STORY,Chapter::x", "not acceptable parameter type Chapter"},
        // An empty alternative would always be met and unlock whatever the other rows say.
        {"OR\nREAD_STORY,Episode::x", "unlock text has an \"OR\" row with no condition before it"},
        {"READ_STORY,Episode::x\nOR", "unlock text ends with an \"OR\" row with no condition after it"},
        {"READ_STORY,Episode::x\nOR\nOR\nPLAY_ONCE,Mark::m",
         "unlock text has an \"OR\" row with no condition before it"},
        {"\n\n", "unlock text has no condition"},
    };
    for (const auto& c : cases) {
        try {
            GameLockConfigCsvVisitor::BuildFromCsv(c.text);
            // Records the failure without leaving the test, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const GameLockCsvException& e) {
            // The full message is compared, so a text refused for the wrong reason also fails.
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

// Values stay text: 100 and 0.98 are not converted or checked as numbers here. A cell that ends
// right after the double colon is accepted, whereas one without the double colon is a format error
// in the test above.
TEST(GameLockCsvTest, ParameterCellsByName) {
    const struct {
        const char* cell;
        P type;
        const char* data;
    } cases[] = {{"Chart::c", P::Chart, "c"},
                 {"  SONG  ::s", P::Song, "s"},
                 {"difficulty::Clear", P::Difficulty, "Clear"},
                 {"Score::100", P::Score, "100"},
                 {"accuracy::0.98", P::Accuracy, "0.98"},
                 {"Grade::S", P::Grade, "S"},
                 {"Rating::FullCombo", P::Rating, "FullCombo"},
                 {"redeemid::7", P::RedeemID, "7"},
                 {"Mark::", P::Mark, ""}};
    for (const auto& c : cases) {
        const auto p = GameLockConfigCsvVisitor::ParseParameter(c.cell);
        EXPECT_EQ(p.Type, c.type) << c.cell;
        EXPECT_EQ(p.Data, c.data) << c.cell;
    }
}

} // namespace
