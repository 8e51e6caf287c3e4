// The running result: caps, the combo counter and loss, bomb HP, accuracy, score and early/late counts.
#include "tests/src/Judgements/ChartSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Judgements;
using GamePlay::HitStatus;
using GamePlay::JudgeLevel;
using GamePlay::JudgeStatus;
using PlayTest::ChartBuilder;

namespace {

// Counts judgements of chosen levels into a fresh result for a chart of `taps` taps and
// `fractures` fractures, the way the engine counts them.
class ResultFixture {
public:
    // Fractures start at 500 s, far behind the taps: even 1000 taps spaced by 0.1 s from 1.0 end
    // near 101 s.
    ResultFixture(std::int32_t taps, std::int32_t fractures = 0) {
        ChartBuilder builder;
        builder.Taps(taps, 1.0f, 0.1f);
        for (std::int32_t i = 0; i < fractures; ++i) {
            builder.Fracture(500.0f + static_cast<float>(i));
        }
        chart_ = builder.Build();
        // The result is one shared instance, so this reset is what separates the tests. Building a
        // second fixture also wipes what the first one counted.
        JudgeResult::Instance().Reset(chart_);
    }
    // One judgement of a tap (bias decides Great / Good for level Good) or a fracture.
    void Judge(JudgeLevel level, float bias = 0, bool fracture = false) {
        // Each judgement gets a new note that is not taken from the chart. The chart sets the
        // totals, while level, bias and note kind decide how the judgement counts.
        std::unique_ptr<GamePlay::HitObject> note;
        if (fracture) {
            note = std::make_unique<GamePlay::FractureController>();
        } else {
            note = std::make_unique<GamePlay::TapController>();
        }
        note->JudgeLevel = level;
        note->JudgeBias = bias;
        PlayJudgements::AddJudgeStatus(JudgeStatus::Next(level == JudgeLevel::Miss ? HitStatus::Missed
                                                                                  : HitStatus::Completed),
                                       *note, {}, nullptr);
    }
    // The type of the first argument picks the overload: a number repeats a tap judgement, a level
    // makes a single one.
    void Judge(std::int32_t count, JudgeLevel level, float bias = 0) {
        for (std::int32_t i = 0; i < count; ++i) {
            Judge(level, bias);
        }
    }
    JudgeResult& Result() { return JudgeResult::Instance(); }

private:
    Corvik::Beatmaps::BeatmapModel chart_;
};

} // namespace

TEST(JudgeResultCaps, CapsFollowTheChartSizeAndFixAbove800) {
    struct Case {
        std::int32_t total;
        JudgeResult::Caps caps;
    };
    // The rows fit shares of 24, 16, 12, 10 and 8 percent, rounded down but not below 1. A total
    // of 13 gives 3.12, 2.08 and 1.56, so 3, 2 and 1. From 800 on, the values stay at 192, 128,
    // 96, 80 and 64.
    const std::vector<Case> cases = {
        {1, {1, 1, 1, 1, 1}},         {4, {1, 1, 1, 1, 1}},        {5, {1, 1, 1, 1, 1}},
        {10, {2, 1, 1, 1, 1}},        {13, {3, 2, 1, 1, 1}},       {100, {24, 16, 12, 10, 8}},
        {800, {192, 128, 96, 80, 64}}, {801, {192, 128, 96, 80, 64}}, {1000, {192, 128, 96, 80, 64}},
        {5000, {192, 128, 96, 80, 64}},
    };
    for (const auto& c : cases) {
        const auto caps = JudgeResult::CapsFor(c.total);
        EXPECT_EQ(caps.Perfect, c.caps.Perfect) << c.total;
        EXPECT_EQ(caps.Great, c.caps.Great) << c.total;
        EXPECT_EQ(caps.Good, c.caps.Good) << c.total;
        EXPECT_EQ(caps.Bad, c.caps.Bad) << c.total;
        EXPECT_EQ(caps.Miss, c.caps.Miss) << c.total;
    }
}

TEST(JudgeResultScore, AllExactAllPerfectAndDownpour) {
    struct Case {
        const char* name;
        std::int32_t taps;
        JudgeLevel level;
        bool downpour;
        std::int64_t score;
    };
    // All Perfect is worth 1,000,000 and all Exact one percent more. Downpour multiplies by 1.01
    // again: 1,010,000 x 1.01 = 1,020,100. The same totals at 10 and 1000 taps show that chart
    // size does not change a full score.
    const std::vector<Case> cases = {
        {"all Exact, small chart", 10, JudgeLevel::Exact, false, 1'010'000},
        {"all Exact, 1000 judgements", 1000, JudgeLevel::Exact, false, 1'010'000},
        {"all Perfect, small chart", 10, JudgeLevel::Perfect, false, 1'000'000},
        {"all Perfect, 1000 judgements", 1000, JudgeLevel::Perfect, false, 1'000'000},
        {"all Exact under Downpour", 1000, JudgeLevel::Exact, true, 1'020'100},
    };
    for (const auto& c : cases) {
        // The modifiers are set before the fixture resets the result, so they are in force for the
        // reset, the judgements and the score.
        PlayTest::ModifierScope mods(c.downpour ? std::vector{Modifiers::Modifier::Downpour}
                                                : std::vector<Modifiers::Modifier>{});
        ResultFixture f(c.taps);
        f.Judge(c.taps, c.level);
        EXPECT_EQ(f.Result().Score(), c.score) << c.name;
        EXPECT_FLOAT_EQ(f.Result().Accuracy(), 1.0f) << c.name;
        EXPECT_TRUE(f.Result().IsAP()) << c.name;
        EXPECT_EQ(f.Result().MaxCombo, c.taps) << c.name;
        EXPECT_TRUE(f.Result().ResultAllPerfect()) << c.name;
        // An all-Perfect run counts as all perfect but not as all exact, while an all-Exact run
        // counts as both.
        EXPECT_EQ(f.Result().ResultAllExact(), c.level == JudgeLevel::Exact) << c.name;
    }
}

TEST(JudgeResultScore, MixedSequenceOfTenJudgements) {
    ResultFixture f(10);
    f.Judge(5, JudgeLevel::Exact);
    f.Judge(3, JudgeLevel::Perfect);
    f.Judge(JudgeLevel::Good, 0.1f); // Great: within 0.105
    f.Judge(JudgeLevel::Miss);
    const JudgeResult& r = f.Result();
    EXPECT_EQ(r.Statistic.Exact, 5);
    EXPECT_EQ(r.Statistic.Perfect, 3);
    EXPECT_EQ(r.Statistic.Great, 1);
    EXPECT_EQ(r.Statistic.Miss, 1);
    EXPECT_EQ(r.AccuracyScore(), 857);
    // The caps for 10 judgements are 2, 1, 1, 1, 1. Eight judgements at a counter of 2 give 16,
    // then the Great and the Miss add 1 each at their cap of 1, which makes 18.
    EXPECT_EQ(r.ComboAccumulated(), 18);
    // With a cap of 2 and a counter cut to 1, the Exacts needed are (2 - 1 - 1) / 2 = 0, so even
    // cuts at the very end of so short a chart cost nothing.
    EXPECT_EQ(r.Loss(), 0);
    // The Great keeps the combo going, 5 + 3 + 1 = 9, and the Miss then sets it back to 0.
    EXPECT_EQ(r.MaxCombo, 9);
    EXPECT_EQ(r.Combo(), 0);
    EXPECT_FALSE(r.IsAP());
    EXPECT_EQ(r.Score(), 810'080);
    // This is 8.6 / 10. The terms for Good and Bad are written out although they are zero, because
    // the comparison is exact and the floats should be added up in full.
    EXPECT_EQ(r.Accuracy(), (5.0f + 3.0f + 0.6f * 1.0f + 0.3f * 0.0f + 0.15f * 0.0f) / 10.0f);
    EXPECT_TRUE(r.CurrentAllCombo() == false);
    EXPECT_FALSE(r.ResultAllCombo());
}

TEST(JudgeResultScore, LateGoodInALongChartCostsARecoveryLoss) {
    ResultFixture f(1000);
    f.Judge(999, JudgeLevel::Exact);
    EXPECT_EQ(f.Result().Loss(), 0);
    // Exact judgements leave no entry in the trace. The first one appears with the Good below.
    EXPECT_TRUE(f.Result().AccTrace().empty());
    // A bias of 0.12 lies beyond the 0.105 split, so the cap for Good (96) applies and not the one
    // for Great (128).
    f.Judge(JudgeLevel::Good, 0.12f); // statistic Good (140): counter cut to 96
    const JudgeResult& r = f.Result();
    EXPECT_EQ(r.ComboCounterCurrent(), 96);
    // d = (192 - 96 - 1) / 2 = 47 Exacts would be needed, none is left: loss 47 x 48.
    EXPECT_EQ(r.Loss(), 47 * 48);
    EXPECT_EQ(r.AccTrace().size(), 1u);
    EXPECT_EQ(r.Score(), 996'955);
    EXPECT_FALSE(r.IsAP());
}

TEST(JudgeResultScore, GoodEarlyInALongChartRecoversWithoutLoss) {
    ResultFixture f(1000);
    f.Judge(JudgeLevel::Good, 0.12f);
    EXPECT_EQ(f.Result().ComboCounterCurrent(), 96);
    // Each Exact raises the counter by 2, so 48 of them close the gap of 96. With 999 judgements
    // left after the Good there is room for that, and no loss is charged.
    f.Judge(48, JudgeLevel::Exact);
    EXPECT_EQ(f.Result().ComboCounterCurrent(), 192);
    EXPECT_EQ(f.Result().Loss(), 0);
}

TEST(JudgeResultBomb, FractureMissesDrainTheBombThenCostLoss) {
    ResultFixture f(10, 6);
    // Pairs of bomb HP and loss. The bomb starts at 256 and each miss takes 64, so the fourth miss
    // empties it without loss. From the fifth on, the 64 goes to the loss instead.
    const std::vector<std::pair<std::int32_t, std::int32_t>> afterEachMiss = {
        {192, 0}, {128, 0}, {64, 0}, {0, 0}, {0, 64}, {0, 128}};
    for (const auto& [bomb, loss] : afterEachMiss) {
        f.Judge(JudgeLevel::Miss, 0, true);
        EXPECT_EQ(f.Result().BombHP(), bomb);
        EXPECT_EQ(f.Result().Loss(), loss);
    }
    EXPECT_EQ(f.Result().Statistic.FractureMiss, 6);
    // Missed fractures have their own statistic and do not count as hits.
    EXPECT_EQ(f.Result().Hit, 0);
    // Exact refills 2, Perfect 1, up to 256.
    f.Judge(JudgeLevel::Exact);
    f.Judge(JudgeLevel::Perfect);
    // The bomb was empty, so the refills show in full: 0 + 2 + 1.
    EXPECT_EQ(f.Result().BombHP(), 3);
}

TEST(JudgeResultBomb, UntouchedFractureCountsExactWithoutHitOrCombo) {
    ResultFixture f(10, 1);
    f.Judge(JudgeLevel::Exact, 0, true);
    EXPECT_EQ(f.Result().Statistic.FractureExact, 1);
    EXPECT_EQ(f.Result().Hit, 0);
    EXPECT_EQ(f.Result().Combo(), 0);
    // The serial advances for this judgement although hit count and combo stay at zero, so it
    // cannot be derived from either of them.
    EXPECT_EQ(f.Result().JudgeSerial(), 1);
}

TEST(JudgeResultState, HpIsClampedAndResetStartsClean) {
    ResultFixture f(10, 1);
    f.Result().SetHP(150);
    EXPECT_EQ(f.Result().HP(), 100);
    f.Result().SetHP(-3);
    EXPECT_EQ(f.Result().HP(), 0);
    f.Judge(JudgeLevel::Miss, 0, true);
    f.Judge(JudgeLevel::Exact);
    // The first fixture is still alive here, but both look at the same result, which is now reset
    // for the new chart.
    ResultFixture second(10, 1);
    const auto& s = second.Result().Statistic;
    EXPECT_EQ(s.Exact + s.FractureMiss + s.FractureExact, 0);
    EXPECT_EQ(second.Result().HP(), 100);
    // Before the first judgement the accuracy reads as full, not as zero, while the score already
    // starts from zero.
    EXPECT_EQ(second.Result().Accuracy(), 1.0f);
    EXPECT_EQ(second.Result().Score(), 0);
}

TEST(JudgeResultState, JudgementsWithoutAChartTotalScoreZero) {
    ResultFixture f(0, 1); // a chart of one fracture: no judgement counts into the total
    f.Judge(JudgeLevel::Exact); // a mismatched note still counted
    EXPECT_EQ(f.Result().TotalCombo(), 0);
    // With a total of 0 there is nothing to take a share of, so the score must stay at zero even
    // though an Exact was counted.
    EXPECT_EQ(f.Result().Score(), 0);
}

TEST(JudgeResultState, StatisticIndexersRefuseUnknownKeys) {
    JudgeResultStatistic s;
    s[StatisticJudgeLevel::Great] = 2;
    s[StatisticJudgeLevel::Good] = 3;
    // JudgeLevel has no Great of its own, so reading Good by that key adds both statistics: 2 + 3.
    EXPECT_EQ(s[JudgeLevel::Good], 5);
    EXPECT_THROW(s[static_cast<StatisticJudgeLevel>(36)], std::out_of_range);
    // 70 is the grade of a Perfect tap, but the fracture indexer does not accept it: the two key
    // sets are separate.
    EXPECT_THROW(s[static_cast<StatisticFractureJudgeLevel>(70)], std::out_of_range);
    EXPECT_THROW((void)s[static_cast<JudgeLevel>(7)], std::out_of_range);
}

TEST(JudgeResultState, StatisticGradeOfGoodSplitsAt105Milliseconds) {
    GamePlay::TapController note;
    // The bias matters just for the level Good and counts by its size, so -0.105 and 0.105 both
    // give 105. The limit itself still belongs to the better grade, and -0.106 is the first listed
    // value that gives 140.
    const std::vector<std::tuple<JudgeLevel, float, int>> cases = {
        {JudgeLevel::Exact, 0.0f, 35},    {JudgeLevel::Perfect, 0.05f, 70}, {JudgeLevel::Good, -0.105f, 105},
        {JudgeLevel::Good, -0.106f, 140}, {JudgeLevel::Good, 0.105f, 105},  {JudgeLevel::Bad, 0.15f, 155},
        {JudgeLevel::Miss, 0.0f, 255},
    };
    for (const auto& [level, bias, grade] : cases) {
        note.JudgeLevel = level;
        note.JudgeBias = bias;
        EXPECT_EQ(note.ToStatisticJudgeLevel(), grade) << bias;
    }
    note.JudgeLevel = static_cast<JudgeLevel>(9);
    EXPECT_THROW((void)note.ToStatisticJudgeLevel(), std::out_of_range);
}

namespace {

// A sweet-dream mode that passes amounts through unchanged and records them.
class PlainSweetDream final : public ISweetDreamMode {
public:
    float OnHPChange(float hp) override { return hp; }
    // The amount arrives here already worked out from level and factors, so the list shows what
    // the engine asked for and the return value is what reaches the HP.
    float OnDamage(JudgeLevel, float damage, GamePlay::HitObject&) override {
        damages.push_back(damage);
        return damage;
    }
    float OnHeal(JudgeLevel, float heal, GamePlay::HitObject&) override {
        heals.push_back(heal);
        return heal;
    }
    void OnHitNote(GamePlay::HitObject&) override { ++hits; }
    float HPDropFactor() const override { return 2.0f; }
    float HPRecoverFactor() const override { return 1.5f; }
    float HPGoodLimit() const override { return 90.0f; }
    // A fixed draw takes chance out of the test: each case sets the number and knows whether the
    // heal happens.
    float Random01() override { return draw; }
    std::vector<float> damages;
    std::vector<float> heals;
    int hits = 0;
    float draw = 0.5f;
};

} // namespace

TEST(JudgeResultSweetDream, DamageAndHealByLevel) {
    PlainSweetDream mode;
    // The engine reaches the mode through a static pointer to this local, so it is cleared on the
    // last line, before the object goes away.
    JudgeResult::SweetDream = &mode;
    ResultFixture f(100);
    f.Result().SetHP(100);
    f.Judge(JudgeLevel::Good, 0.1f); // min(100 - 90, 2 x 12) = 10
    EXPECT_FLOAT_EQ(f.Result().HP(), 90.0f);
    // HP already stands at the limit of 90, so min(90 - 90, 24) = 0. A Good cannot push HP below
    // that limit, but the Miss that follows can.
    f.Judge(JudgeLevel::Good, 0.1f); // at the limit: no cost
    EXPECT_FLOAT_EQ(f.Result().HP(), 90.0f);
    f.Judge(JudgeLevel::Miss); // 2 x 8
    EXPECT_FLOAT_EQ(f.Result().HP(), 74.0f);
    f.Judge(4, JudgeLevel::Exact); // combo 0, 1, 2, 3 before each: heals 0, 0.025, 0.05, 0.075 x 1.5
    EXPECT_NEAR(f.Result().HP(), 74.0f + (0.0f + 0.025f + 0.05f + 0.075f) * 1.5f, 1e-4);
    mode.draw = 0.9f;
    f.Judge(JudgeLevel::Perfect, 0.035f); // chance 1 - 0.5: the draw of 0.9 misses
    // The four entries come from the four Exacts. The first had a heal of 0 and was still passed
    // to the mode, while a failed draw leaves no entry at all.
    EXPECT_EQ(mode.heals.size(), 4u);
    f.Judge(JudgeLevel::Perfect, -0.05f); // early as late: chance 1 - 0.05 / 0.07, the draw of 0.9 misses
    EXPECT_EQ(mode.heals.size(), 4u);
    mode.draw = 0.2f;
    f.Judge(JudgeLevel::Perfect, -0.05f); // the draw of 0.2 is inside the chance of about 0.29
    EXPECT_EQ(mode.heals.size(), 5u);
    // Two Good, one Miss, four Exact and three Perfect make 10: the hook also runs for a Miss and
    // for a Perfect whose draw failed.
    EXPECT_EQ(mode.hits, 10);
    JudgeResult::SweetDream = nullptr;
}
