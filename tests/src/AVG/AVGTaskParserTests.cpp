// The story script parser: every command form with the task it makes, the multi-line constructs,
// the wait-mode suffixes and regions, localised fallbacks, and every failure with its message.
#include "tests/src/AVG/StoryTestSupport.h"

#include "src/AVG/Script/AVGTaskParser.h"
#include "src/AVG/Script/StoryText.h"
#include "src/Corvik/Compressing/CorvikCompressing.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>

using namespace AVG;

namespace {

// DescribeList and Describe call each other, since if, question and background tasks hold task
// lists of their own. Declaring this one first is what lets the pair compile.
std::string Describe(const AVGTask& task);

// The brackets are written even for an empty list, so a branch that exists but holds nothing reads
// "[]". Nested lists come out the same way, which lets a single string compare cover a whole tree
// of tasks.
std::string DescribeList(const AVGTaskList& tasks) {
    std::string out = "[";
    for (std::size_t i = 0; i < tasks.size(); ++i)
        out += (i ? "; " : "") + Describe(*tasks[i]);
    return out + "]";
}

// A task as one line: its tag, its wait mode and its fields.
std::string Describe(const AVGTask& task) {
    // A "~" after the tag marks a task the story does not wait for: "cam x 10 2" holds the story
    // up, "cam~ x 10 2" does not. The casts below are tried from the top and the first match wins,
    // so a type derived from another listed type has to stand before its base.
    std::string out = fmt::format("{}{}", task.Type, task.WaitForComplete() ? "" : "~");
    // The g format drops trailing zeros, so a float 10 prints as "10" and 0.5 as "0.5", and the
    // expected strings can be written as a person would type the numbers.
    auto num = [](float v) { return fmt::format("{:g}", v); };
    if (auto* t = dynamic_cast<const AVGDialogTask*>(&task))
        out += fmt::format(" {}{}{} emo={} id={} text={} units={}{}", t->Character, t->AliasID ? "," + *t->AliasID : "",
                           t->IsNameHidden ? "?" : "", t->Emotion, t->TextID, t->SourceText,
                           t->DialogData.Characters.size(), t->Interactable ? "" : " say2");
    else if (auto* t = dynamic_cast<const AVGCharacterTask*>(&task))
        out += " " + fmt::format("{}", fmt::join(t->Characters, "+"));
    else if (auto* t = dynamic_cast<const AVGEmotionTask*>(&task))
        out += " " + t->Character + " " + t->Emotion;
    else if (auto* t = dynamic_cast<const AVGSceneTask*>(&task))
        out += fmt::format(" {} {}", t->Target, t->Animation);
    else if (auto* t = dynamic_cast<const AVGCoverTask*>(&task))
        out += " " + t->Target + " " + num(t->Duration);
    else if (auto* t = dynamic_cast<const AVGCameraTask*>(&task))
        out += " " + t->Target + " " + num(t->Value) + " " + num(t->Duration);
    else if (auto* t = dynamic_cast<const AVGCGLifeCycleTask*>(&task))
        out += " " + t->Action + " " + t->ID + " " + t->Path;
    else if (auto* t = dynamic_cast<const AVGCGTask*>(&task))
        out += " " + t->ID + " " + t->Target + " " + num(t->Value) + " " + num(t->Duration);
    else if (auto* t = dynamic_cast<const AVGHueTask*>(&task))
        out += " " + t->Target + " " + num(t->Duration);
    else if (auto* t = dynamic_cast<const AVGPostProcessTask*>(&task))
        out += " " + t->Target + " " + num(t->Value) + " " + num(t->Duration);
    else if (auto* t = dynamic_cast<const AVGWeatherTask*>(&task))
        out += " " + t->Weather + " " + num(t->Intensity);
    else if (auto* t = dynamic_cast<const AVGMusicTask*>(&task))
        out += " " + t->Target + " " + t->AudioFile.value_or("-");
    else if (auto* t = dynamic_cast<const AVGVolumeTask*>(&task))
        out += " " + t->Target + " " + num(t->Value);
    else if (auto* t = dynamic_cast<const AVGSndTask*>(&task))
        out += " " + t->Target;
    else if (auto* t = dynamic_cast<const AVGWaitTask*>(&task))
        out += " " + num(t->Duration);
    else if (auto* t = dynamic_cast<const AVGMarkTask*>(&task))
        out += " " + t->Flag + "=" + t->Value;
    else if (auto* t = dynamic_cast<const AVGIfTask*>(&task))
        out += fmt::format(" {},{}|{}|{} then {} else {}", t->Condition.ConditionType, t->Condition.LeftValue,
                           static_cast<int>(t->Condition.Operator), t->Condition.RightValue, DescribeList(t->TruePart),
                           DescribeList(t->FalsePart));
    else if (auto* t = dynamic_cast<const AVGQuestionTask*>(&task)) {
        // A question prints its id, its question text and then one brace group per answer, for
        // example "{Left|l -> [wait 1]}": content, choice id, the optional condition and the tasks
        // of the block.
        out += " " + t->TextID + " q=" + t->Question;
        for (const auto& c : t->Choices) {
            out += " {" + c.Content + "|" + c.ChoiceID;
            // The condition is optional, so it is tested before it is dereferenced. The operator
            // prints as its enum number, as it does for an if task, which ties the expected
            // strings to the order of that enum.
            if (c.Condition)
                out += fmt::format(" if {},{}|{}|{}", c.Condition->ConditionType, c.Condition->LeftValue,
                                   static_cast<int>(c.Condition->Operator), c.Condition->RightValue);
            // The lookup uses find so that an answer with no block can be told from one with an
            // empty block: the first prints "none", the second "[]".
            const auto block = t->ChoiceTask.find(c.ChoiceID);
            out += " -> " + (block == t->ChoiceTask.end() ? std::string("none") : DescribeList(block->second)) + "}";
        }
    } else if (auto* t = dynamic_cast<const AVGBackgroundTask*>(&task))
        out += fmt::format(" {} x{} {}", t->TaskID().value_or("-"), t->LoopCount, DescribeList(t->Tasks));
    else if (auto* t = dynamic_cast<const AVGTerminateTaskTask*>(&task))
        out += " " + t->Target;
    // A task that no branch matches ends up here with only its tag and wait mode, which is how
    // hide_dialog prints. A new task type with fields needs a branch above, or its cases cannot
    // see those fields.
    return out;
}

// One row of the command table. The name becomes part of a gtest name, so it may hold only
// letters, digits and underscores and must be unique within its table.
struct ParseCase {
    const char* name;
    std::string script;
    std::string expected;
};

// gtest builds a new fixture for each test, so the environment is set up before every body and
// torn down after it. The cases depend on that: story_makes_no_task changes the story id, yet the
// cases after it expect texts that start with "S." again.
class ParserTest : public ::testing::Test {
protected:
    StoryTest::StoryEnvironment env;
};

// ParserTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base and make the class ambiguous.
class CommandForms : public ParserTest, public ::testing::WithParamInterface<ParseCase> {};

// The whole list is compared as one string, so an extra, missing or reordered task fails the case
// just as a wrong field does. The script is printed on failure because the string alone does not
// show which input made it.
TEST_P(CommandForms, MakeTheirTasks) {
    EXPECT_EQ(DescribeList(AVGTaskParser::Parse(GetParam().script)), GetParam().expected) << GetParam().script;
}

// Operators appear as numbers: = and == are 0, != and ~= are 1, < is 2, <= is 3, > is 4 and >= is
// 5. An elseif becomes an if task alone in the else list of the one before. A say without text
// falls back to a localised one, and units counts its characters: "[S.say12|Ada]" gives 13.
// Effects with an optional duration are waited for only when it is given and not zero, so
// "##bloom:2|0" prints "~", unless a suffix or region sets the mode.
const ParseCase commandForms[] = {
    {"say", "##say:lwy|12\nHello there.", "[say lwy emo= id=12 text=Hello there. units=12]"},
    {"say_with_emotion", "##say:ss|smile|3\nHi", "[say ss emo=smile id=3 text=Hi units=2]"},
    {"say_alias_hidden", "##say:ss,masked?|4\nWho?", "[say ss,masked? emo= id=4 text=Who? units=4]"},
    {"say_multiline_indented", "##say:a|1\n   one\n\n  two\r\n##wait:0", "[say a emo= id=1 text=one\ntwo units=7; wait 0]"},
    {"say_localised_fallback", "##say:a|12", "[say a emo= id=12 text=[S.say12|Ada] units=13]"},
    {"say2", "##say2:a|1\nx", "[say~ a emo= id=1 text=x units=1 say2]"},
    {"say2_with_emotion", "##say2:a|cry|1\nx", "[say~ a emo=cry id=1 text=x units=1 say2]"},
    {"hide_dialog", "##hide_dialog", "[hide_dialog]"},
    {"chara_drops_empty", "##chara:lwy++ss+", "[chara lwy+ss]"},
    {"emotion", "##emotion:lwy|angry", "[emotion~ lwy angry]"},
    {"scene_short", "##scene:room", "[scene~ room 0]"},
    {"scene_animated", "##scene:room|2", "[scene room 2]"},
    {"scene_animation_zero", "##scene:room|0", "[scene~ room 0]"},
    {"cover", "##cover:black|0.5", "[cover black 0.5]"},
    {"cam_short", "##cam:x|10", "[cam~ x 10 0]"},
    {"cam_timed", "##cam:zoom|1.5|2", "[cam zoom 1.5 2]"},
    {"cam_forced_off", "##cam(non-block):x|10|2", "[cam~ x 10 2]"},
    {"cg_create", "##cg_create:c1|cg_rain", "[cg_life_cycle create c1 cg_rain]"},
    {"cg_dispose", "##cg_dispose:c1", "[cg_life_cycle dispose c1 ]"},
    {"cg_short", "##cg:c1|alpha|1", "[cg~ c1 alpha 1 0]"},
    {"cg_timed", "##cg:c1|x|-20|0.5", "[cg c1 x -20 0.5]"},
    {"hue_short", "##hue:night", "[hue~ night 0]"},
    {"hue_timed", "##hue:night|1", "[hue night 1]"},
    {"depth", "##depth:3", "[postprocess~ depth 3 0]"},
    {"brightness", "##brightness:1.2|0.5", "[postprocess brightness 1.2 0.5]"},
    {"saturation", "##saturation:0", "[postprocess~ saturation 0 0]"},
    {"vignette", "##vignette:0.4|1", "[postprocess vignette 0.4 1]"},
    {"glitch", "##glitch:1", "[postprocess~ glitch 1 0]"},
    {"bloom", "##bloom:2|0", "[postprocess~ bloom 2 0]"},
    {"weather_short", "##weather:rain", "[weather~ rain 1]"},
    {"weather_intensity", "##weather:rain|0.3", "[weather~ rain 0.3]"},
    {"bgm", "##bgm:calm", "[music bgm calm]"},
    {"bgs", "##bgs:rain_loop", "[music bgs rain_loop]"},
    {"stop_bgm", "##stop_bgm", "[music bgm -]"},
    {"stop_bgs", "##stop_bgs", "[music bgs -]"},
    {"volume_bgm", "##volume_bgm:0.5", "[volume bgm 0.5]"},
    {"volume_bgs", "##volume_bgs:0", "[volume bgs 0]"},
    {"snd", "##snd:door", "[snd door]"},
    {"wait", "##wait:1", "[wait 1]"},
    {"wait_spaces_around_number", "##wait: 1.5 ", "[wait 1.5]"},
    {"wait_group_separator", "##wait:1,5", "[wait 15]"},
    {"wait_exponent", "##wait:2e-1", "[wait 0.2]"},
    {"mark_keeps_spaces", "##mark: a|b", "[mark~  a=b]"},
    {"task_short", "##task:loop\n##wait:1\n##end_task", "[task~ loop x0 [wait 1]]"},
    {"task_loop", "##task:loop|-1\n##wait:1\n##break:loop\n##end_task", "[task~ loop x-1 [wait 1; break~ loop]]"},
    {"task_block", "##task(block):x|2\n##end_task", "[task x x2 []]"},
    {"task_to_end_of_script", "##task:x\n##wait:1", "[task~ x x0 [wait 1]]"},
    {"break", "##break:loop", "[break~ loop]"},
    {"story_makes_no_task", "##story:main_story_1_6\n##say:a|7", "[say a emo= id=7 text=[main_story_1_6.say7|Ada] units=25]"},
    {"if_else", "##if:mark,seen|==|1\n##wait:1\n##else\n##wait:2\n##endif\n##wait:3",
     "[if mark,seen|0|1 then [wait 1] else [wait 2]; wait 3]"},
    {"if_elseif_chain", "##if:mark,seen|==|1\n##wait:1\n##elseif:mark,seen|==|2\n##wait:2\n##else\n##wait:3\n##endif",
     "[if mark,seen|0|1 then [wait 1] else [if mark,seen|0|2 then [wait 2] else [wait 3]]]"},
    {"if_nested", "##if:mark,a|!=|1\n##if:mark,b|~=|1\n##wait:1\n##endif\n##wait:2\n##endif",
     "[if mark,a|1|1 then [if mark,b|1|1 then [wait 1] else []; wait 2] else []]"},
    {"if_operators", "##if:highest_score,song.a.hard|<|5\n##endif\n##if:highest_score,song.a.hard|<=|5\n##endif\n"
                     "##if:highest_score,song.a.hard|>|5\n##endif\n##if:highest_score,song.a.hard|>=|-5\n##endif\n"
                     "##if:mark,x|=|y\n##endif",
     "[if highest_score,song.a.hard|2|5 then [] else []; if highest_score,song.a.hard|3|5 then [] else []; "
     "if highest_score,song.a.hard|4|5 then [] else []; if highest_score,song.a.hard|5|-5 then [] else []; "
     "if mark,x|0|y then [] else []]"},
    {"if_non_block", "##if(non-block):mark,a|=|1\n##endif", "[if~ mark,a|0|1 then [] else []]"},
    {"question", "##question:which|q1\nLeft|l\n|r\n##choice:l\n##wait:1\n##end_choice\n##choice:r|mark,seen|=|1\n##end_choice\n##wait:9",
     "[question q1 q= {Left|l -> [wait 1]} {[S.choicer|Ada]|r if mark,seen|0|1 -> []}; wait 9]"},
    {"question_blank_lines_between_blocks", "##question:w|q\na|1\n\n   \n##choice:1\n##end_choice\n  \n",
     "[question q q= {a|1 -> []}]"},
    {"comments_and_blank_lines_only", "// one\n\n   // two\n\r\n", "[]"},
    {"indented_commands", "  ##wait:1\n\u3000\u3000##wait:2", "[wait 1; wait 2]"},
    {"hash_space_hash_is_text", "# #wait:1", "[]"},
    {"name_is_trimmed", "## wait :1", "[wait 1]"},
    {"stray_text_skipped", "hello\n##wait:1\nworld", "[wait 1]"},
    {"comment_inside_dialogue_dropped", "##say:a|1\none\n// aside\ntwo", "[say a emo= id=1 text=one\ntwo units=7]"},
    {"two_says_without_text", "##say:a|1\n##say:b|2", "[say a emo= id=1 text=[S.say1|Ada] units=12; say b emo= id=2 text=[S.say2|Ada] units=12]"},
    {"block_suffix", "##emotion(block):a|b", "[emotion a b]"},
    {"non_block_region", "##non-block\n##cam:x|10|2\n  ##wait(block):1\n##end_non-block\n##wait:2",
     "[cam~ x 10 2; wait~ 1; wait 2]"},
    {"block_region", "##block\n##emotion:a|b\n##weather:rain\n##end_block", "[emotion a b; weather rain 1]"},
    {"both_suffixes_last_wins", "##wait(non-block)(block):1", "[wait~ 1]"},
};

// The name generator makes each row a test of its own that a filter can pick, such as
// Parser/CommandForms.MakeTheirTasks/cam_short. Without it the rows would be numbered, and
// inserting one would rename those after it.
INSTANTIATE_TEST_SUITE_P(Parser, CommandForms, ::testing::ValuesIn(commandForms),
                         [](const auto& info) { return std::string(info.param.name); });

// A form is a command name together with its argument count. One name may have several forms, as
// cam has with two and with three arguments, but the same pair must not be registered twice.
TEST_F(ParserTest, RegistryHoldsEveryFormOnce) {
    const auto& methods = AVGTaskParser::ParseMethods();
    std::set<std::string> names;
    std::set<std::pair<std::string, int>> forms;
    for (const auto& method : methods) {
        names.insert(method.CmdName);
        // The second member of emplace's result is false when the pair is already in the set, so a
        // duplicate is reported by name at the point where it turns up.
        EXPECT_TRUE(forms.emplace(method.CmdName, method.ArgsCount).second) << method.CmdName;
        // The parameter list and the declared count are separate fields of a form and have to
        // agree. The cast avoids comparing a signed number with an unsigned one.
        EXPECT_EQ(method.Parameters.size(), static_cast<std::size_t>(method.ArgsCount)) << method.CmdName;
    }
    // The totals notice a form that was added or lost without a case for it. Whoever registers a
    // command updates both: a second form of a known name raises only the first number, a new name
    // raises both.
    EXPECT_EQ(methods.size(), 51u);
    EXPECT_EQ(names.size(), 37u);
}

struct FailureCase {
    const char* name;
    // A std::string and not a C string, because bgm_nul carries a NUL as its eighth byte. Its
    // explicit length of 9 keeps the "b" after it, where a plain literal would end after
    // "##bgm:a".
    std::string script;
    std::string message; // the exact message, or its start when it ends with "…"
};

class Failures : public ParserTest, public ::testing::WithParamInterface<FailureCase> {};

// The message starts out empty and no expected message is empty, so a script that parses without
// an error fails the compare. No separate check for a missing exception is needed.
TEST_P(Failures, StopTheParseWithTheirMessage) {
    std::string message;
    try {
        // The result is dropped, since only the exception matters. The handler takes any
        // std::exception, so these cases pin the text of the message and not the type that carries
        // it.
        AVGTaskParser::Parse(GetParam().script);
    } catch (const std::exception& e) {
        message = e.what();
    }
    std::string expected = GetParam().message;
    if (expected.ends_with("…")) {
        // The ellipsis is one character but takes three bytes in UTF-8, so its own size is cut off
        // and not a single char.
        expected.resize(expected.size() - std::string("…").size());
        // Cutting the message to the length of the prefix also works when it is shorter: substr
        // from 0 then returns all of it, and the compare fails without throwing.
        EXPECT_EQ(message.substr(0, expected.size()), expected) << GetParam().script;
    } else {
        EXPECT_EQ(message, expected) << GetParam().script;
    }
}

// Line numbers in the messages count from 0, so the bad command on the second line of
// unknown_command is reported at 1, with its indentation removed. The line is quoted as the parser
// holds it at that moment: inside a block region the suffix has already been added, which is why
// "(block)" shows up in a message for a script line that lacks it. Wording, punctuation and line
// feeds all count, since most rows are compared in full.
const FailureCase failures[] = {
    {"unknown_command", "##wait:1\n  ##jump:x", "未知的指令或参数个数不正确，位于行 1：##jump:x"},
    {"wrong_argument_count", "##wait", "未知的指令或参数个数不正确，位于行 0：##wait"},
    {"suffix_before_space", "##wait(block) :1", "未知的指令或参数个数不正确，位于行 0：##wait(block) :1"},
    {"case_matters", "##Wait:1", "未知的指令或参数个数不正确，位于行 0：##Wait:1"},
    {"stray_endif", "##endif", "未知的指令或参数个数不正确，位于行 0：##endif"},
    {"stray_end_choice", "##end_choice", "未知的指令或参数个数不正确，位于行 0：##end_choice"},
    {"third_block_of_two_answers",
     "##question:w|q\na|1\nb|2\n##choice:1\n##end_choice\n##choice:2\n##end_choice\n##choice:3\n##end_choice",
     "未知的指令或参数个数不正确，位于行 7：##choice:3"},
    {"dialogue_in_block_region", "##block\n##say:a|1\nhello\n##end_block", "未知的指令或参数个数不正确，位于行 2：##llo(block)"},
    {"empty_number", "##wait:", "The input string '' was not in a correct format."},
    {"suffix_in_last_argument", "##cam:x|10|0(non-block)", "The input string '0(non-block)' was not in a correct format."},
    {"integer_with_point", "##scene:room|1.5", "The input string '1.5' was not in a correct format."},
    {"condition_shape_bars", "##if:mark,a|=\n##endif", "未知的指令或参数个数不正确，位于行 0：##if:mark,a|="},
    {"condition_shape_comma", "##if:mark|=|1\n##endif", "条件语句格式不正确，应为 type,left|operator|right：\nmark|=|1"},
    {"condition_shape_elseif", "##if:mark,a|=|1\n##elseif:mark,a|=\n##endif",
     "条件语句格式不正确，应为 type,left|operator|right：\nmark,a|="},
    {"unknown_operator", "##if:mark,a|<>|1\n##endif", "未知的条件比较符号：'<>'"},
    {"empty_mark_left", "##if:mark,|=|1\n##endif", "条件左值不正确，或者条件类型不正确：mark,|=|1"},
    {"unknown_type", "##if:weather,rain|=|1\n##endif", "条件左值不正确，或者条件类型不正确：weather,rain|=|1"},
    {"unknown_chart", "##if:highest_score,song.z|>|1\n##endif", "条件左值不正确，或者条件类型不正确：highest_score,song.z|>|1"},
    {"empty_mark_right", "##if:mark,a|=|\n##endif", "条件右值不正确，或者条件类型不正确：mark,a|=|"},
    {"score_not_integer", "##if:highest_score,song.a.hard|>|9.5\n##endif",
     "条件右值不正确，或者条件类型不正确：highest_score,song.a.hard|>|9.5"},
    {"choice_block_for_unknown_answer", "##question:w|q\na|1\n##choice:2\n##end_choice", "意外的选项'2'，它未被包含在上文的question中。"},
    {"choice_condition_for_unknown_answer", "##question:w|q\na|1\n##choice:2|mark,a|=|1\n##end_choice",
     "意外的选项'2'，它未被包含在上文的question中。"},
    {"end_choice_without_open_block", "##question:w|q\na|1\n##end_choice", "意外的选项''，它未被包含在上文的question中。"},
    {"command_between_blocks", "##question:w|q\na|1\nb|2\n##choice:1\n##end_choice\n##wait:1\n##choice:2\n##end_choice",
     "在question块的间隙处出现指令，该指令无法被执行：##wait:1 位于 行5\n"
     "在question声明的所有选项的choice块完成前，不能在空白处插入任何指令。"},
    {"answers_to_end_of_script", "##question:w|q\na|1\nb|2",
     "在question块的间隙处出现指令，该指令无法被执行：b|2 位于 行2\n在question声明的所有选项的choice块完成前，不能在空白处插入任何指令。"},
    {"question_on_last_line", "##wait:1\n##question:w|q",
     "在question块的间隙处出现指令，该指令无法被执行：##question:w|q 位于 行1\n在question声明的所有选项的choice块完成前，不能在空白处插入任何指令。"},
    {"answer_without_bar", "##question:w|q\nno bar here", "an answer needs 'content|id', at line 1: no bar here"},
    {"choice_condition_too_short", "##question:w|q\na|1\n##choice:1|mark,a|=\n##end_choice",
     "a choice condition needs 'type,left|op|right', at line 2: ##choice:1|mark,a|="},
    {"duplicate_choice_block", "##question:w|q\na|1\nb|2\n##choice:1\n##end_choice\n##choice:1\n##end_choice",
     "a second choice block for '1', at line 6"},
    {"elseif_without_colon", "##if:mark,a|=|1\n##elseif\n##endif", "an elseif line needs a condition after ':', at line 1: ##elseif"},
    {"unfinished_question", "##question:w|q\na|1\n##choice:1\n##wait:1",
     "the question 'q' ends before all its choice blocks are closed"},
    {"short_region_line", "##block\n#\n##end_block", "a line of a block region is not a command, at line 1: #"},
    {"markup_error", "##say:a|1\n<b>x", "attempt to pop a node but tag name mismatched, b expected but root received"},
    {"scene_path_outside", "##scene:../../etc/passwd", "refused background path '../../etc/passwd'…"},
    {"scene_absolute", "##scene:/etc/passwd", "refused background path '/etc/passwd'…"},
    {"cg_scheme", "##cg_create:c|resources:///Secret", "refused CG path 'resources:///Secret'…"},
    {"bgm_nul", std::string("##bgm:a\0b", 9), "refused music path…"},
    {"snd_backslash", "##snd:..\\x", "refused sound path '..\\x'…"},
};

// The prefix Parser is used for the other table as well. That is allowed because the suite name is
// part of the full test name and differs.
INSTANTIATE_TEST_SUITE_P(Parser, Failures, ::testing::ValuesIn(failures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParserTest, StoryIdIsReadWhenTheLineIsParsedAndKeptForLaterScripts) {
    // The accessor hands out a reference to state shared by all parses. Clearing it here gives the
    // first line an empty id, whatever the environment has set.
    AVGTaskParser::CurrentScriptID().clear();
    const auto first = AVGTaskParser::Parse("##say:a|12\n##story:ep\n##say:a|13");
    // The first say stands above the story line, so its text is built with the empty id and starts
    // with ".say12". A parser that collected the id before reading the commands would give "ep"
    // here.
    EXPECT_EQ(static_cast<AVGDialogTask&>(*first[0]).SourceText, "[.say12|Ada]");
    // The story line makes no task, so index 1 is the second say. The static_cast does not check
    // the type and relies on a say making a dialogue task.
    EXPECT_EQ(static_cast<AVGDialogTask&>(*first[1]).SourceText, "[ep.say13|Ada]");
    // This script has no story line, so "ep" can only come from the parse before it.
    const auto second = AVGTaskParser::Parse("##say:a|1");
    EXPECT_EQ(static_cast<AVGDialogTask&>(*second[0]).SourceText, "[ep.say1|Ada]");
}

TEST_F(ParserTest, SceneImagesAreLoadedWhileParsing) {
    std::vector<std::string> loads;
    // The hook stands in for the real image loading and notes each request as key=path. It
    // captures the local vector by reference, so it must not stay installed after this test.
    AVGTaskParser::PreloadBackground() = [&](const std::string& key, const std::string& path) {
        loads.push_back(key + "=" + path);
    };
    // The returned tasks are thrown away without being run, so whatever reaches the hook was asked
    // for by the parse itself.
    AVGTaskParser::Parse("##scene:room\n##scene:street|1");
    // Removed before the vector goes out of scope. A later parse with a scene line would otherwise
    // write through a dangling reference.
    AVGTaskParser::PreloadBackground() = nullptr;
    // The key is the bare scene name, while the path has the background folder put in front. The
    // requests come in script order, for the short form and the animated form alike.
    EXPECT_EQ(loads, (std::vector<std::string>{"room=AVG/Background/room", "street=AVG/Background/street"}));
}

TEST_F(ParserTest, CompressedScriptsAreDecompressedAndParsed) {
    const std::string text = "##story:ep\n##say:lwy|1\n雨が降る。\n##wait:0.5";
    // The braces copy the bytes of the UTF-8 text into the container that Compress takes, so the
    // Japanese line goes through packing as plain bytes.
    const auto packed = Corvik::Compressing::CorvikCompressing::Compress({text.begin(), text.end()}, 3);
    // The five units are characters and not the fifteen bytes they take in UTF-8, so this also
    // shows that the text came back whole.
    EXPECT_EQ(DescribeList(AVGTaskParser::Load(packed)), "[say lwy emo= id=1 text=雨が降る。 units=5; wait 0.5]");
    // Bytes that were never packed must end in an exception and not be read as a script.
    EXPECT_THROW(AVGTaskParser::Load({1, 2, 3, 4}), std::runtime_error);
}

TEST(StoryNumbers, ReadLikeTheCultureEn) {
    struct Case {
        const char* text;
        float value;
    };
    // A comma between digits is a group separator and is skipped, so "1,000.5" is 1000.5, and by
    // the same rule a script's "1,5" means 15. The values compare exactly because each one has an
    // exact float form.
    for (const Case& c : {Case{"1", 1}, {"-2.5", -2.5f}, {"+3", 3}, {" 4 ", 4}, {"1,000.5", 1000.5f}, {".5", 0.5f},
                          {"5.", 5}, {"1e3", 1000}, {"1E+2", 100}, {"\t7\n", 7}})
        EXPECT_EQ(StoryText::ParseNumber(c.text), c.value) << c.text;
    // Several of these would get through strtof, which reads "nan" and "0x10" and stops quietly at
    // the bracket in "1(block)". The whole text has to be a number here, which is what makes a
    // suffix after the last argument an error.
    for (const char* bad : {"", " ", "-", "1.2.3", ",5", "1e", "0x10", "1 2", "nan", "1(block)"})
        EXPECT_THROW(StoryText::ParseNumber(bad), StoryText::NumberFormatException) << bad;
    // Integers allow surrounding spaces as other numbers do, but no point and no group separator:
    // "1,0" is refused below although ParseNumber takes commas.
    EXPECT_EQ(StoryText::ParseInteger(" -12 "), -12);
    // 2147483648 is one more than the largest 32-bit int, so overflow has to raise the error and
    // not wrap around to a negative number.
    for (const char* bad : {"1.0", "2147483648", "+-1", "", "1,0"})
        EXPECT_THROW(StoryText::ParseInteger(bad), StoryText::NumberFormatException) << bad;
}

TEST(StoryResourceNames, RefuseWhatCouldLeaveTheirFolder) {
    // Slashes may split a name into folders, and a dot may stand inside a part. Only parts that
    // are nothing but dots are refused below.
    for (const char* good : {"room", "ch1/room_night", "bgm.calm", "a-b_c"})
        EXPECT_TRUE(StoryText::IsSafeResourceName(good)) << good;
    // Each entry breaks the rule in its own way: an empty name or part, a dot part, a leading
    // slash, a colon, a backslash or a control character. "a//b" and "a/" fail on the empty part.
    for (const char* bad : {"", "..", "a/../b", "/abs", "C:/x", "file:x", "a\\b", "a//b", "a/", "./a", "a\tb"})
        EXPECT_FALSE(StoryText::IsSafeResourceName(bad)) << bad;
    // The length is passed because a view made from the literal alone would end at the NUL and
    // test only "a".
    EXPECT_FALSE(StoryText::IsSafeResourceName(std::string_view("a\0b", 3)));
}

} // namespace
