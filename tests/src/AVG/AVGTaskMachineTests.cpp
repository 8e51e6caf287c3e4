// Task machines and the flow commands on a fake frame clock: what is invoked in which frame,
// branches, questions with filtered answers, repeated blocks and break, waits under fast-forward,
// story flags, and the condition evaluator.
#include "tests/src/AVG/FakeStage.h"
#include "tests/src/AVG/StoryTestSupport.h"

#include "src/AVG/Script/AVGTaskParser.h"

#include <gtest/gtest.h>

using namespace AVG;
using StoryTest::FakeFrames;
using StoryTest::FakeStage;

namespace {

// Runs parsed story scripts frame by frame and compares what reaches a recording stage with the
// expected order. Launch hands the tasks to the manager, Step advances the fake clock and lets the
// manager work, and Log joins the stage's entries into one line. Dialogue, hiding and questions
// finish only when a test tells the stage so, while waits finish through the seconds given to
// Step. Flags and scores live in the environment's save, where marks write them and conditions
// read them.
class StoryRun : public ::testing::Test {
protected:
    void Launch(std::string_view script) {
        // The callback adds to ended for every machine that finishes, and the count is not reset
        // by another Launch in the same test.
        manager.LaunchTaskMachine(AVGTaskParser::Parse(script), [this] { ++ended; }, nullptr);
    }
    void Step(double seconds = 1.0 / 60) { frames.Step(manager, seconds); }
    std::string Log() const {
        std::string out;
        for (const auto& line : stage.log)
            out += (out.empty() ? "" : " ") + line;
        return out;
    }

    // Declared first, the environment exists before the manager and is destroyed after it.
    StoryTest::StoryEnvironment env;
    FakeFrames frames;
    FakeStage stage;
    AVGTaskManager manager;
    int ended = 0;
};

TEST_F(StoryRun, ScriptWithBranchQuestionBlockAndBreakStepsThroughItsStates) {
    Launch("##mark:seen|1\n"
           "##if:mark,seen|=|1\n##say:a|1\nyes\n##else\n##say:a|2\nno\n##endif\n"
           "##task:loop|-1\n##snd:tick\n##wait:0.5\n##end_task\n"
           "##question:which|q1\nA|a\nB|b\n##choice:a\n##mark:picked|a\n##emotion:a|glad\n##end_choice\n"
           "##choice:b|mark,seen|=|2\n##end_choice\n"
           "##break:loop\n##wait:1");
    Step();
    // The mark is written at once, the branch runs in a child machine in the same pass.
    EXPECT_EQ(env.save.flags.at("seen"), "1");
    EXPECT_EQ(Log(), "say:yes");
    // The dialogue is not finished, so another frame must neither repeat the line nor move past
    // it.
    Step();
    EXPECT_EQ(Log(), "say:yes");
    stage.FinishDialog();
    Step(); // the branch ends; its parent sees the if finished in the next frame
    Step();
    // The repeated block starts alongside; the question first hides the visible dialogue box.
    // The parent machine is stepped before the child it launched.
    EXPECT_EQ(Log(), "say:yes hide snd:tick");
    stage.FinishHide();
    EXPECT_EQ(Log(), "say:yes hide snd:tick popup:a");
    Step(0.6); // the block's sound has ended: its wait starts
    EXPECT_EQ(Log(), "say:yes hide snd:tick popup:a");
    Step(0.6); // the wait ends and the block runs again in the same pass
    EXPECT_EQ(Log(), "say:yes hide snd:tick popup:a snd:tick");
    // Only a was offered: b requires seen to be 2, and the script set it to 1.
    stage.Choose("a");
    Step();
    EXPECT_EQ(env.save.flags.at("picked"), "a");
    EXPECT_EQ(Log(), "say:yes hide snd:tick popup:a snd:tick emotion:a=glad");
    Step(); // the answer's machine has ended: the question finishes, break stops the block
    // The block's 0.5 s wait would have run out in this step and logged another tick if the break
    // had not stopped it.
    Step(0.6);
    EXPECT_EQ(Log(), "say:yes hide snd:tick popup:a snd:tick emotion:a=glad");
    EXPECT_EQ(ended, 0);
    // The closing wait has had 0.6 s of its 1 s so far, and this step takes it past the end.
    Step(1.0);
    EXPECT_EQ(ended, 1);
    Step();
    EXPECT_TRUE(manager.TaskMachines().empty());
}

TEST_F(StoryRun, NonWaitingTasksUpToTheFirstWaitRunInOneFrame) {
    std::string script;
    for (int i = 0; i < 10; ++i)
        script += "##emotion:c" + std::to_string(i) + "|e\n";
    Launch(script + "##wait:1\n##emotion:late|e");
    Step();
    EXPECT_EQ(stage.log.size(), 10u);
    Step(0.5);
    EXPECT_EQ(stage.log.size(), 10u);
    // 0.5 + 0.6 = 1.1 s exceeds the wait of 1 s. The task behind it and the end of the list follow
    // in the same pass.
    Step(0.6);
    EXPECT_EQ(stage.log.size(), 11u);
    EXPECT_EQ(ended, 1);
}

TEST_F(StoryRun, EmptyListEndsOnItsFirstStep) {
    Launch("// nothing");
    Step();
    EXPECT_EQ(ended, 1);
}

// The break comes between two emotions in the first of five runs, so neither the second emotion
// nor another run may appear. The main line, held by the blocking form, goes on in the next frame.
TEST_F(StoryRun, BreakInsideItsOwnBlockStopsItAtOnce) {
    Launch("##task(block):self|5\n##emotion:a|1\n##break:self\n##emotion:a|2\n##end_task\n##emotion:after|x");
    Step();
    EXPECT_EQ(Log(), "emotion:a=1");
    Step();
    EXPECT_EQ(Log(), "emotion:a=1 emotion:after=x");
}

TEST_F(StoryRun, RepeatedBlocksRunTheirCount) {
    struct Case {
        const char* head;
        int runs;
    };
    // Without a count, or with 1, 0 or -2, the block runs once. A count of -1, used in the long
    // script above, repeats until a break.
    for (const Case& c : {Case{"##task:x|3", 3}, {"##task:x", 1}, {"##task:x|1", 1}, {"##task:x|-2", 1}, {"##task:x|0", 1}}) {
        // All cases share one stage, so each needs an empty log for its runs to be counted.
        stage.log.clear();
        Launch(std::string(c.head) + "\n##emotion:a|run\n##end_task");
        Step();
        Step();
        EXPECT_EQ(stage.log.size(), static_cast<std::size_t>(c.runs)) << c.head;
    }
}

TEST_F(StoryRun, BlockingRepeatedBlockHoldsTheMainLineForEveryRun) {
    Launch("##task(block):x|2\n##wait:1\n##end_task\n##emotion:after|x");
    Step();
    Step(1.1);
    // The first run has ended after 1.1 s, but the second still holds the main line.
    EXPECT_EQ(Log(), "");
    Step(1.1);
    Step();
    EXPECT_EQ(Log(), "emotion:after=x");
}

TEST_F(StoryRun, FastForwardShortensARunningWaitAtOnce) {
    Launch("##wait:2\n##emotion:after|x");
    Step(); // invoked
    Step(0.5);
    EXPECT_EQ(Log(), "");
    Engine::Time::SetTimeScale(8);
    // The scale applies to the whole time already waited: about 0.517 s × 8 = 4.1, past 2. Scaling
    // only the new frame would give about 0.63 and leave the wait running.
    Step(1.0 / 60); // 0.5 × 8 ≥ 2
    EXPECT_EQ(Log(), "emotion:after=x");
}

TEST_F(StoryRun, CharactersTakeOneAndAHalfScaledSeconds) {
    Launch("##chara:a+b\n##emotion:after|x");
    Step();
    EXPECT_EQ(Log(), "chara:2");
    Step(1.4);
    EXPECT_EQ(Log(), "chara:2");
    // The total reaches 1.4 + 0.2 = 1.6 s, past the 1.5 s.
    Step(0.2);
    EXPECT_EQ(Log(), "chara:2 emotion:after=x");
}

TEST_F(StoryRun, AMarkSteersALaterBranch) {
    Launch("##mark:route|b\n##if:mark,route|=|a\n##emotion:x|a\n##elseif:mark,route|=|b\n##emotion:x|b\n##else\n"
           "##emotion:x|c\n##endif");
    Step();
    Step();
    EXPECT_EQ(Log(), "emotion:x=b");
}

TEST_F(StoryRun, ATaskFailingInInvokePropagatesAndItsMachineGoesOn) {
    Launch("##hue:bogus\n##hue:night");
    // The exception leaves Step, but the machine has already moved past the failed task: the next
    // frame runs the second hue and does not retry the first.
    EXPECT_THROW(Step(), std::runtime_error);
    Step();
    EXPECT_EQ(Log(), "hue:night");
    EXPECT_EQ(ended, 1);
}

// The mark x is unset, so both conditions fail. The question then falls back to its first answer,
// as an empty popup could never be answered.
TEST_F(StoryRun, QuestionWhoseAnswersAreAllFilteredOffersItsFirst) {
    Launch("##question:w|q\nA|a\nB|b\n##choice:a|mark,x|=|1\n##emotion:a|chosen\n##end_choice\n"
           "##choice:b|mark,x|=|2\n##end_choice");
    Step();
    EXPECT_EQ(Log(), "popup:a");
    stage.Choose("a");
    Step();
    EXPECT_EQ(Log(), "popup:a emotion:a=chosen");
}

TEST_F(StoryRun, ChoicesAreFilteredByMarksAndHighestScores) {
    env.save.flags["met"] = "yes";
    env.save.scores["song.a.hard"] = 980000;
    Launch("##question:w|q\nA|a\nB|b\nC|c\nD|d\n"
           "##choice:a|mark,met|=|yes\n##end_choice\n##choice:b|mark,met|!=|yes\n##end_choice\n"
           "##choice:c|highest_score,song.a.hard|>=|950000\n##end_choice\n"
           "##choice:d|highest_score,song.b.easy|<|1\n##end_choice");
    Step();
    // The mark lets a through and rules out b, and 980000 ≥ 950000 admits c. Song b has no score,
    // and a missing score fails even "less than 1", so d is dropped.
    EXPECT_EQ(Log(), "popup:ac");
}

TEST(StoryConditions, EvaluateAgainstTheSave) {
    StoryTest::StoryEnvironment env;
    env.save.flags["set"] = "1";
    env.save.flags["empty"] = "";
    env.save.scores["song.a.hard"] = 500;
    struct Case {
        const char* statement;
        bool value;
    };
    // Missing values differ by type. An unset mark is unequal to any given value, so != holds for
    // it, whereas a song without a score fails both < 1 and != 0.
    for (const Case& c : {Case{"mark,unset|=|1", false}, {"mark,unset|!=|1", true}, {"mark,empty|==|x", false},
                          {"mark,empty|~=|x", true}, {"mark,set|=|1", true}, {"mark,set|!=|1", false},
                          {"mark,set|=|2", false}, {"highest_score,song.b.easy|<|1", false},
                          {"highest_score,song.b.easy|!=|0", false}, {"highest_score,song.a.hard|=|500", true},
                          {"highest_score,song.a.hard|!=|500", false}, {"highest_score,song.a.hard|<|501", true},
                          {"highest_score,song.a.hard|<=|500", true}, {"highest_score,song.a.hard|>|500", false},
                          {"highest_score,song.a.hard|>=|500", true}}) {
        EXPECT_EQ(AVGCondition::GetConditionValue(ConditionData::Parse(c.statement)), c.value) << c.statement;
    }
    ConditionData unknown{"weather", "rain", ConditionOperator::Equal, "1"};
    // An unknown condition type evaluates to false, while an operator that a known type does not
    // support throws, as checked next.
    EXPECT_FALSE(AVGCondition::GetConditionValue(unknown));
    try {
        AVGCondition::GetConditionValue(ConditionData::Parse("mark,set|<|1"));
        // Reached only if nothing was thrown, which would otherwise let the test pass unnoticed.
        ADD_FAILURE() << "a mark compared with < was evaluated";
    } catch (const AVGConditionException& e) {
        EXPECT_STREQ(e.what(), "条件类型 mark 不支持比较符号 LessThan");
    }
}

} // namespace
