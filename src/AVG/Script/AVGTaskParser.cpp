// The story script parser: line preparation, the line parser, the registry of command forms and
// every command's parser function.
#include "src/AVG/Script/AVGTaskParser.h"

#include "src/AVG/Script/StoryServices.h"
#include "src/AVG/Script/StoryText.h"
#include "src/Corvik/Compressing/CorvikCompressing.h"
#include "src/Format/Localizer.h"

#include <fmt/format.h>
#include <map>
#include <stdexcept>

namespace AVG {

using StoryText::EndsWith;
using StoryText::StartsWith;
using StoryText::Trim;
using StoryText::TrimStart;

namespace {

// Blocks nest by recursion; a script deeper than this is refused rather than overflowing the stack.
constexpr int MaxNesting = 200;
// Being thread_local, the depth counts one thread's recursion. It falls back to 0 once the
// outermost block has been left, by return or by exception.
thread_local int nesting = 0;

// If, Question and TaskWith hold one of these for their whole body, because those three reach
// themselves again through AVGTaskParser::Parse. Depth 200 still passes; the 201st open block
// throws.
struct NestingGuard {
    NestingGuard() {
        if (++nesting > MaxNesting) {
            // A constructor that throws gets no destructor call, so the increment is taken back
            // here. Without this, each refusal would leave the thread's count one too high.
            --nesting;
            throw AVGParseException(fmt::format("story blocks nested deeper than {} levels", MaxNesting));
        }
    }
    ~NestingGuard() { --nesting; }
};

// Neither the index nor the type is checked by the caller. The registry guarantees both: a
// function runs when the argument count matches its entry, and Convert follows that entry's
// Parameters. If the two disagree, std::get throws std::bad_variant_access. The reference lives as
// long as the vector of values.
const std::string& Text(const std::vector<ParseValue>& values, std::size_t i) {
    return std::get<std::string>(values[i]);
}
float Number(const std::vector<ParseValue>& values, std::size_t i) {
    return std::get<float>(values[i]);
}
std::int32_t Integer(const std::vector<ParseValue>& values, std::size_t i) {
    return std::get<std::int32_t>(values[i]);
}

std::vector<std::string>& Lines(ParseArgs& args) {
    return *args.Source;
}

// The result for a command that fits on one line. NextPosition is the last line consumed, here the
// command's own, and the loops that call the line parser add 1 to reach the next one.
ParseResult Make(const ParseArgs& args, std::shared_ptr<AVGTask> task) {
    return {std::move(task), args.Position};
}

// Parses lines from `from` with the line parser, handing each task to add, until stop(line) holds
// for a line (returned) or the script ends (returns the last line).
template <typename Stop, typename Add>
int ParseBlock(ParseArgs& owner, int from, Stop stop, Add add) {
    auto& lines = Lines(owner);
    int position = from;
    while (position < static_cast<int>(lines.size())) {
        // The test comes before the parse because a closing line such as "##end_task" has no
        // registry entry, and the line parser would refuse it as unknown.
        if (stop(position))
            return position;
        // The inner arguments share the owner's Source, so lines rewritten by a region command
        // inside the block are seen when their turn comes.
        ParseArgs inner{owner.Source, position, {}, {}};
        ParseResult result = AVGTaskParser::Parse(inner);
        if (result.Task)
            add(std::move(result.Task));
        position = result.NextPosition + 1;
    }
    return static_cast<int>(lines.size()) - 1;
}

// say, say2.
ParseResult ParseDialog(ParseArgs& args, const std::string& chara, const std::string& emotion, const std::string& id,
                        bool interactable) {
    auto task = std::make_shared<AVGDialogTask>();
    std::string who = chara;
    // The question mark is taken off before the comma is looked for, so "A,B?" hides the name and
    // still gives Character "A" and AliasID "B".
    if (EndsWith(who, "?")) {
        who.pop_back();
        task->IsNameHidden = true;
    }
    const auto comma = who.find(',');
    if (comma == std::string::npos) {
        task->Character = who;
    } else {
        const auto pieces = StoryText::Split(who, ',');
        task->Character = pieces[0];
        task->AliasID = pieces[1];
    }
    task->Emotion = emotion;
    task->TextID = id;
    task->Interactable = interactable;
    // This is the default: say waits and say2 does not. A "(block)" or "(non-block)" suffix
    // replaces it afterwards in the line parser.
    task->SetWaitForComplete(interactable);

    auto& lines = Lines(args);
    std::string text;
    // Starts at the command's own line, so a say followed at once by another command, or standing
    // at the end of the script, consumes nothing more.
    int last = args.Position;
    for (int i = args.Position + 1; i < static_cast<int>(lines.size()); ++i) {
        // Leading blanks go before the "##" test, so an indented command also ends the text.
        // Spoken text therefore cannot have a line that begins with "##".
        const std::string_view line = TrimStart(lines[static_cast<std::size_t>(i)]);
        if (StartsWith(line, "##"))
            break;
        // Moves on before the blank-line test, so blank lines count as consumed although they add
        // nothing to the text.
        last = i;
        if (line.empty())
            continue;
        text += line;
        text += '\n';
    }
    std::erase(text, '\r');
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    // No text under the command means the line is looked up by its id, while parsing, under the
    // script id in force at this point.
    if (text.empty())
        text = AVGTaskParser::GetText("say", id);
    task->SourceText = text;
    task->DialogData = AVGDialogData::Parse(text);
    // Returns the last text line instead of going through Make, so the caller resumes at the next
    // "##" line.
    return {task, last};
}

ParseResult Say(ParseArgs& a, const std::vector<ParseValue>& v) {
    return ParseDialog(a, Text(v, 0), {}, Text(v, 1), true);
}
ParseResult SayEmotion(ParseArgs& a, const std::vector<ParseValue>& v) {
    return ParseDialog(a, Text(v, 0), Text(v, 1), Text(v, 2), true);
}
ParseResult Say2(ParseArgs& a, const std::vector<ParseValue>& v) {
    return ParseDialog(a, Text(v, 0), {}, Text(v, 1), false);
}
ParseResult Say2Emotion(ParseArgs& a, const std::vector<ParseValue>& v) {
    return ParseDialog(a, Text(v, 0), Text(v, 1), Text(v, 2), false);
}

ParseResult HideDialog(ParseArgs& a, const std::vector<ParseValue>&) {
    return Make(a, std::make_shared<AVGHideDialogTask>());
}

ParseResult Chara(ParseArgs& a, const std::vector<ParseValue>& v) {
    auto task = std::make_shared<AVGCharacterTask>();
    // Several characters are joined with '+'. Empty pieces are dropped, so "A++B" gives two names.
    for (auto& piece : StoryText::Split(Text(v, 0), '+'))
        if (!piece.empty())
            task->Characters.push_back(std::move(piece));
    return Make(a, task);
}

ParseResult Emotion(ParseArgs& a, const std::vector<ParseValue>& v) {
    auto task = std::make_shared<AVGEmotionTask>();
    task->Character = Text(v, 0);
    task->Emotion = Text(v, 1);
    return Make(a, task);
}

ParseResult SceneWith(ParseArgs& a, const std::string& scene, std::int32_t animation) {
    // The name becomes part of an asset path below, so this check has to stay ahead of the
    // preload.
    StoryText::RequireSafeResourceName(scene, "background");
    auto task = std::make_shared<AVGSceneTask>();
    task->Target = scene;
    task->Animation = animation;
    // Animation 0, which the one-argument form passes, does not hold up the script; another value
    // makes the task wait.
    task->SetWaitForComplete(animation != 0);
    // The hook may be unset, and calling an empty std::function throws, hence the test. It runs
    // during parsing, so scenes in both sides of an if are preloaded, whichever side is later
    // taken.
    if (const auto& preload = AVGTaskParser::PreloadBackground())
        preload(scene, "AVG/Background/" + scene);
    return Make(a, task);
}
ParseResult Scene(ParseArgs& a, const std::vector<ParseValue>& v) {
    return SceneWith(a, Text(v, 0), 0);
}
ParseResult SceneAnimated(ParseArgs& a, const std::vector<ParseValue>& v) {
    return SceneWith(a, Text(v, 0), Integer(v, 1));
}

ParseResult Cover(ParseArgs& a, const std::vector<ParseValue>& v) {
    auto task = std::make_shared<AVGCoverTask>();
    task->Target = Text(v, 0);
    task->Duration = Number(v, 1);
    return Make(a, task);
}

ParseResult CamWith(ParseArgs& a, const std::string& target, float value, float duration) {
    auto task = std::make_shared<AVGCameraTask>();
    task->Target = target;
    task->Value = value;
    task->Duration = duration;
    // A change with a positive duration is waited for, an instant one is not. The cg, hue and
    // post-process helpers keep the same rule.
    task->SetWaitForComplete(duration > 0);
    return Make(a, task);
}
ParseResult Cam(ParseArgs& a, const std::vector<ParseValue>& v) {
    return CamWith(a, Text(v, 0), Number(v, 1), 0);
}
ParseResult CamTimed(ParseArgs& a, const std::vector<ParseValue>& v) {
    return CamWith(a, Text(v, 0), Number(v, 1), Number(v, 2));
}

ParseResult CgCreate(ParseArgs& a, const std::vector<ParseValue>& v) {
    StoryText::RequireSafeResourceName(Text(v, 1), "CG");
    auto task = std::make_shared<AVGCGLifeCycleTask>();
    task->ID = Text(v, 0);
    task->Path = Text(v, 1);
    task->Action = "create";
    return Make(a, task);
}
ParseResult CgDispose(ParseArgs& a, const std::vector<ParseValue>& v) {
    auto task = std::make_shared<AVGCGLifeCycleTask>();
    task->ID = Text(v, 0);
    task->Action = "dispose";
    return Make(a, task);
}

ParseResult CgWith(ParseArgs& a, const std::vector<ParseValue>& v, float duration) {
    auto task = std::make_shared<AVGCGTask>();
    task->ID = Text(v, 0);
    task->Target = Text(v, 1);
    task->Value = Number(v, 2);
    task->Duration = duration;
    task->SetWaitForComplete(duration > 0);
    return Make(a, task);
}
ParseResult Cg(ParseArgs& a, const std::vector<ParseValue>& v) {
    return CgWith(a, v, 0);
}
// The fourth value exists in this form alone, so CgWith takes the duration as a parameter and does
// not read index 3 itself.
ParseResult CgTimed(ParseArgs& a, const std::vector<ParseValue>& v) {
    return CgWith(a, v, Number(v, 3));
}

ParseResult HueWith(ParseArgs& a, const std::string& set, float duration) {
    auto task = std::make_shared<AVGHueTask>();
    task->Target = set;
    task->Duration = duration;
    task->SetWaitForComplete(duration > 0);
    return Make(a, task);
}
ParseResult Hue(ParseArgs& a, const std::vector<ParseValue>& v) {
    return HueWith(a, Text(v, 0), 0);
}
ParseResult HueTimed(ParseArgs& a, const std::vector<ParseValue>& v) {
    return HueWith(a, Text(v, 0), Number(v, 1));
}

ParseResult PostWith(ParseArgs& a, float value, float duration) {
    auto task = std::make_shared<AVGPostProcessTask>();
    // One function serves the six effect commands registered in the loop of BuildRegistry; the
    // command name tells the task which effect to change.
    task->Target = a.CmdName;
    task->Value = value;
    task->Duration = duration;
    task->SetWaitForComplete(duration > 0);
    return Make(a, task);
}
ParseResult Post(ParseArgs& a, const std::vector<ParseValue>& v) {
    return PostWith(a, Number(v, 0), 0);
}
ParseResult PostTimed(ParseArgs& a, const std::vector<ParseValue>& v) {
    return PostWith(a, Number(v, 0), Number(v, 1));
}

ParseResult WeatherWith(ParseArgs& a, const std::string& weather, float intensity) {
    auto task = std::make_shared<AVGWeatherTask>();
    task->Weather = weather;
    task->Intensity = intensity;
    return Make(a, task);
}
// Without an explicit intensity the weather is set at 1.
ParseResult Weather(ParseArgs& a, const std::vector<ParseValue>& v) {
    return WeatherWith(a, Text(v, 0), 1);
}
ParseResult WeatherIntense(ParseArgs& a, const std::vector<ParseValue>& v) {
    return WeatherWith(a, Text(v, 0), Number(v, 1));
}

ParseResult Music(ParseArgs& a, const std::vector<ParseValue>& v) {
    StoryText::RequireSafeResourceName(Text(v, 0), "music");
    auto task = std::make_shared<AVGMusicTask>();
    // The command name, "bgm" or "bgs", is the channel. StopMusic and Volume cut their own names
    // down to the same two words, so the three must stay in step.
    task->Target = a.CmdName;
    task->AudioFile = Text(v, 0);
    return Make(a, task);
}
ParseResult StopMusic(ParseArgs& a, const std::vector<ParseValue>&) {
    auto task = std::make_shared<AVGMusicTask>();
    // Takes what follows the first underscore: in "stop_bgm" it is at index 4, so the substring
    // from 5 is "bgm". AudioFile is left unset here.
    task->Target = a.CmdName.substr(a.CmdName.find('_') + 1);
    return Make(a, task);
}
ParseResult Volume(ParseArgs& a, const std::vector<ParseValue>& v) {
    auto task = std::make_shared<AVGVolumeTask>();
    task->Target = a.CmdName.substr(a.CmdName.find('_') + 1);
    task->Value = Number(v, 0);
    return Make(a, task);
}
ParseResult Snd(ParseArgs& a, const std::vector<ParseValue>& v) {
    StoryText::RequireSafeResourceName(Text(v, 0), "sound");
    auto task = std::make_shared<AVGSndTask>();
    task->Target = Text(v, 0);
    return Make(a, task);
}

ParseResult Wait(ParseArgs& a, const std::vector<ParseValue>& v) {
    auto task = std::make_shared<AVGWaitTask>();
    task->Duration = Number(v, 0);
    return Make(a, task);
}

ParseResult Mark(ParseArgs& a, const std::vector<ParseValue>& v) {
    auto task = std::make_shared<AVGMarkTask>();
    task->Flag = Text(v, 0);
    task->Value = Text(v, 1);
    return Make(a, task);
}

ParseResult If(ParseArgs& a, const std::vector<ParseValue>& v) {
    NestingGuard guard;
    auto task = std::make_shared<AVGIfTask>();
    // The line parser has already split the condition at '|', so it is put back together in the
    // form that ConditionData::Parse also receives from an elseif line.
    task->Condition = ConditionData::Parse(Text(v, 0) + "|" + Text(v, 1) + "|" + Text(v, 2));
    auto& lines = Lines(a);
    // The conditional now being filled. Each elseif becomes a new AVGIfTask inside the FalsePart
    // of the one before it, and target moves down that chain while task stays the head.
    AVGIfTask* target = task.get();
    bool trueSide = true;
    int position = a.Position + 1;
    // The end position when the script runs out before an "##endif".
    int next = static_cast<int>(lines.size()) - 1;
    while (position < static_cast<int>(lines.size())) {
        const std::string_view trimmed = Trim(lines[static_cast<std::size_t>(position)]);
        // Nested ifs are consumed whole, with their own endif, by the inner parse below, so an
        // endif seen here closes this one. endif, elseif and else have no registry entries and
        // must be caught before that parse.
        if (trimmed == "##endif") {
            next = position;
            break;
        }
        if (StartsWith(trimmed, "##elseif")) {
            const auto pieces = StoryText::Split(lines[static_cast<std::size_t>(position)], ':');
            if (pieces.size() < 2)
                throw AVGParseException(fmt::format("an elseif line needs a condition after ':', at line {}: {}", position,
                                                    trimmed));
            auto elseif = std::make_shared<AVGIfTask>();
            elseif->Condition = ConditionData::Parse(Trim(pieces[1]));
            // For if A, elseif B, else: A's FalsePart holds the task for B, and the else commands
            // go to B's FalsePart. The parent's list keeps the new task alive, so the raw pointer
            // stays valid.
            target->FalsePart.push_back(elseif);
            target = elseif.get();
            // Tasks after an elseif belong to the true side of the new conditional.
            trueSide = true;
            ++position;
            continue;
        }
        if (trimmed == "##else") {
            trueSide = false;
            ++position;
            continue;
        }
        ParseArgs inner{a.Source, position, {}, {}};
        ParseResult result = AVGTaskParser::Parse(inner);
        if (result.Task)
            (trueSide ? target->TruePart : target->FalsePart).push_back(std::move(result.Task));
        position = result.NextPosition + 1;
    }
    // next is the endif line, so the caller resumes just after it.
    return {task, next};
}

ParseResult Question(ParseArgs& a, const std::vector<ParseValue>& v) {
    NestingGuard guard;
    auto task = std::make_shared<AVGQuestionTask>();
    task->TextID = Text(v, 1);
    auto& lines = Lines(a);
    const int count = static_cast<int>(lines.size());

    // The answers.
    int position = a.Position + 1;
    // Answers are the plain lines between the question and the first "##" line; blank ones are
    // skipped.
    for (; position < count; ++position) {
        const std::string_view line = TrimStart(lines[static_cast<std::size_t>(position)]);
        if (StartsWith(line, "##"))
            break;
        if (Trim(line).empty())
            continue;
        // The first bar separates the two parts, so "Yes|1" gives Content "Yes" and ChoiceID "1";
        // later bars stay in the id.
        const auto bar = line.find('|');
        if (bar == std::string_view::npos)
            throw AVGParseException(fmt::format("an answer needs 'content|id', at line {}: {}", position, line));
        AVGChoiceItemData item;
        item.Content = std::string(line.substr(0, bar));
        item.ChoiceID = std::string(line.substr(bar + 1));
        // An answer such as "|a" has no wording of its own and takes the localised text for its
        // id.
        if (item.Content.empty())
            item.Content = AVGTaskParser::GetText("choice", item.ChoiceID);
        task->Choices.push_back(std::move(item));
    }
    // The choice blocks start where the answers stopped: the first "##" line, or the last line read.
    if (position >= count)
        position = count - 1;
    // The pointer into Choices stays valid because the vector no longer grows once the answers are
    // read. Ids must match exactly.
    auto find = [&](const std::string& id) -> AVGChoiceItemData* {
        for (auto& choice : task->Choices)
            if (choice.ChoiceID == id)
                return &choice;
        return nullptr;
    };
    auto unexpected = [](const std::string& id) {
        return AVGParseException(fmt::format("意外的选项'{}'，它未被包含在上文的question中。", id));
    };
    const std::size_t expected = task->Choices.size();
    std::size_t closed = 0;
    // An empty value means that no choice block is open; the branches below use it to tell
    // commands inside a block from lines between blocks.
    std::string current;
    AVGTaskList block;
    int next = position - 1;
    // Only the closing of the last expected block ends the question: a question without answers
    // therefore always fails.
    for (;;) {
        if (position >= count)
            throw AVGParseException(fmt::format("the question '{}' ends before all its choice blocks are closed",
                                                task->TextID));
        const std::string& raw = lines[static_cast<std::size_t>(position)];
        const std::string_view line = TrimStart(raw);
        if (StartsWith(line, "##choice:")) {
            // The header is "##choice:id" or "##choice:id|type,left|op|right". The second form
            // splits into four pieces, of which the last three are joined again as the condition.
            const auto pieces = StoryText::Split(StoryText::Split(raw, ':')[1], '|');
            current = pieces[0];
            if (pieces.size() > 1) {
                AVGChoiceItemData* choice = find(current);
                if (!choice)
                    throw unexpected(current);
                if (pieces.size() < 4)
                    throw AVGParseException(fmt::format("a choice condition needs 'type,left|op|right', at line {}: {}",
                                                        position, line));
                choice->Condition = ConditionData::Parse(pieces[1] + "|" + pieces[2] + "|" + pieces[3]);
            }
            block.clear();
            ++position;
        } else if (Trim(line) == "##end_choice") {
            // A header without a condition is not checked when it is read, so an id missing from
            // the answers is found here, at the end of its block.
            if (!find(current))
                throw unexpected(current);
            // emplace stores a copy of the block, so clearing it below does not touch the stored
            // tasks. It reports false when the id already has a block.
            if (!task->ChoiceTask.emplace(current, block).second)
                throw AVGParseException(fmt::format("a second choice block for '{}', at line {}", current, position));
            current.clear();
            block.clear();
            // The question has no end marker of its own: with three answers, the third
            // "##end_choice" is its last line.
            if (++closed >= expected) {
                next = position;
                break;
            }
            ++position;
        } else if (!current.empty()) {
            // A question inside a choice block consumes its own choice blocks in this call, so the
            // "##end_choice" lines met by this loop belong to this question.
            ParseArgs inner{a.Source, position, {}, {}};
            ParseResult result = AVGTaskParser::Parse(inner);
            if (result.Task)
                block.push_back(std::move(result.Task));
            position = result.NextPosition + 1;
        } else if (Trim(line).empty()) {
            ++position;
        } else {
            throw AVGParseException(fmt::format("在question块的间隙处出现指令，该指令无法被执行：{} 位于 行{}\n"
                                                "在question声明的所有选项的choice块完成前，不能在空白处插入任何指令。",
                                                raw, position));
        }
    }
    return {task, next};
}

ParseResult TaskWith(ParseArgs& a, const std::string& id, std::int32_t loop) {
    NestingGuard guard;
    auto task = std::make_shared<AVGBackgroundTask>();
    task->SetTaskID(id);
    task->LoopCount = loop;
    auto& lines = Lines(a);
    // A nested task consumes its own "##end_task" through the line parser, so the first one seen
    // here closes this block. The lines are looked up at each test, after inner commands may have
    // rewritten them.
    const int next = ParseBlock(
        a, a.Position + 1, [&](int p) { return Trim(lines[static_cast<std::size_t>(p)]) == "##end_task"; },
        [&](std::shared_ptr<AVGTask> t) { task->Tasks.push_back(std::move(t)); });
    return {task, next};
}
ParseResult Task(ParseArgs& a, const std::vector<ParseValue>& v) {
    // The form without a loop argument passes a LoopCount of 0.
    return TaskWith(a, Text(v, 0), 0);
}
ParseResult TaskLoop(ParseArgs& a, const std::vector<ParseValue>& v) {
    return TaskWith(a, Text(v, 0), Integer(v, 1));
}

ParseResult Break(ParseArgs& a, const std::vector<ParseValue>& v) {
    auto task = std::make_shared<AVGTerminateTaskTask>();
    task->Target = Text(v, 0);
    return Make(a, task);
}

ParseResult Story(ParseArgs& a, const std::vector<ParseValue>& v) {
    // Takes effect while parsing: texts looked up on later lines use the new id in their key,
    // those above keep the old one. There is no task to run, so the result is null.
    AVGTaskParser::CurrentScriptID() = Text(v, 0);
    return {nullptr, a.Position};
}

// block, non-block: rewrites every line of the region so that it carries the region's mode.
ParseResult Region(ParseArgs& a, const std::vector<ParseValue>&) {
    auto& lines = Lines(a);
    // Either "##end_block" or "##end_non-block", so a region ends at the marker of its own kind.
    const std::string end = "##end_" + a.CmdName;
    for (std::size_t i = static_cast<std::size_t>(a.Position) + 1; i < lines.size(); ++i) {
        if (Trim(lines[i]) == end)
            break;
        // Copied, because the view from TrimStart would point into the very string that is
        // replaced below.
        const std::string line(TrimStart(lines[i]));
        // Also keeps substr(2) in range. A line of blanks inside a region ends up here too.
        if (line.size() < 2)
            throw AVGParseException(fmt::format("a line of a {} region is not a command, at line {}: {}", a.CmdName, i,
                                                line));
        const auto colon = line.find(':');
        std::string name = line.substr(2, colon == std::string::npos ? std::string::npos : colon - 2);
        // A suffix already on the line is removed, so the region's mode wins: within a block
        // region, "##bgm(non-block):a" becomes "##bgm(block):a". 7 and 11 are the lengths of the
        // two suffixes.
        if (EndsWith(name, "(block)"))
            name.resize(name.size() - 7);
        else if (EndsWith(name, "(non-block)"))
            name.resize(name.size() - 11);
        std::string rewritten = "##" + name + "(" + a.CmdName + ")";
        if (colon != std::string::npos)
            rewritten += ":" + line.substr(colon + 1);
        // Changes the script's shared line list, so the edit is there when the caller reaches this
        // line.
        lines[i] = std::move(rewritten);
    }
    // Consumes just the region's opening line; the caller goes on to parse the rewritten lines one
    // by one.
    return {nullptr, a.Position};
}

// Region leaves its closing line in place, so the line parser meets it later. Registering this
// function keeps that line from being refused as unknown.
ParseResult RegionEnd(ParseArgs& a, const std::vector<ParseValue>&) {
    return {nullptr, a.Position};
}

using P = ParameterType;

// A name may appear several times with different argument counts, each with its own function.
// ArgsCount must equal the size of Parameters, because the line parser checks the first and then
// indexes the second. A new command needs an entry here to be recognised.
std::vector<ParseMethodInfo> BuildRegistry() {
    std::vector<ParseMethodInfo> table{
        {"say", 2, {P::Text, P::Text}, Say},
        {"say", 3, {P::Text, P::Text, P::Text}, SayEmotion},
        {"say2", 2, {P::Text, P::Text}, Say2},
        {"say2", 3, {P::Text, P::Text, P::Text}, Say2Emotion},
        {"hide_dialog", 0, {}, HideDialog},
        {"chara", 1, {P::Text}, Chara},
        {"emotion", 2, {P::Text, P::Text}, Emotion},
        {"scene", 1, {P::Text}, Scene},
        {"scene", 2, {P::Text, P::Integer}, SceneAnimated},
        {"cover", 2, {P::Text, P::Number}, Cover},
        {"cam", 2, {P::Text, P::Number}, Cam},
        {"cam", 3, {P::Text, P::Number, P::Number}, CamTimed},
        {"cg_create", 2, {P::Text, P::Text}, CgCreate},
        {"cg_dispose", 1, {P::Text}, CgDispose},
        {"cg", 3, {P::Text, P::Text, P::Number}, Cg},
        {"cg", 4, {P::Text, P::Text, P::Number, P::Number}, CgTimed},
        {"hue", 1, {P::Text}, Hue},
        {"hue", 2, {P::Text, P::Number}, HueTimed},
    };
    // Each effect gets an instant and a timed form, twelve entries in all, sharing two functions.
    for (const char* name : {"depth", "brightness", "saturation", "vignette", "glitch", "bloom"}) {
        table.push_back({name, 1, {P::Number}, Post});
        table.push_back({name, 2, {P::Number, P::Number}, PostTimed});
    }
    const std::vector<ParseMethodInfo> rest{
        {"weather", 1, {P::Text}, Weather},
        {"weather", 2, {P::Text, P::Number}, WeatherIntense},
        {"bgm", 1, {P::Text}, Music},
        {"bgs", 1, {P::Text}, Music},
        {"stop_bgm", 0, {}, StopMusic},
        {"stop_bgs", 0, {}, StopMusic},
        {"volume_bgm", 1, {P::Number}, Volume},
        {"volume_bgs", 1, {P::Number}, Volume},
        {"snd", 1, {P::Text}, Snd},
        {"wait", 1, {P::Number}, Wait},
        {"mark", 2, {P::Text, P::Text}, Mark},
        {"if", 3, {P::Text, P::Text, P::Text}, If},
        {"question", 2, {P::Text, P::Text}, Question},
        {"task", 1, {P::Text}, Task},
        {"task", 2, {P::Text, P::Integer}, TaskLoop},
        {"break", 1, {P::Text}, Break},
        {"story", 1, {P::Text}, Story},
        {"block", 0, {}, Region},
        {"non-block", 0, {}, Region},
        {"end_block", 0, {}, RegionEnd},
        {"end_non-block", 0, {}, RegionEnd},
    };
    table.insert(table.end(), rest.begin(), rest.end());
    return table;
}

const char* TypeName(ParameterType type) {
    switch (type) {
    case ParameterType::Text: return "String";
    case ParameterType::Number: return "Single";
    case ParameterType::Integer: return "Int32";
    }
    return "Unknown";
}

ParseValue Convert(const std::string& argument, ParameterType type, int position, std::string_view line) {
    switch (type) {
    case ParameterType::Text: return argument;
    case ParameterType::Number: return StoryText::ParseNumber(argument);
    case ParameterType::Integer: return StoryText::ParseInteger(argument);
    }
    // Reached just for a type outside the three enumerators; text that is not a number is left to
    // ParseNumber and ParseInteger.
    throw AVGParseException(
        fmt::format("无法转换参数 '{}' 至目标类型 '{}'，位于行 {}：{}", argument, TypeName(type), position, line));
}

} // namespace

const std::vector<ParseMethodInfo>& AVGTaskParser::ParseMethods() {
    // Built on the first call and kept for the life of the program, so pointers to its entries
    // stay valid.
    static const std::vector<ParseMethodInfo> methods = BuildRegistry();
    return methods;
}

std::string& AVGTaskParser::CurrentScriptID() {
    static std::string id;
    return id;
}

std::function<void(const std::string&, const std::string&)>& AVGTaskParser::PreloadBackground() {
    static std::function<void(const std::string&, const std::string&)> preload;
    return preload;
}

std::string AVGTaskParser::GetText(std::string_view type, std::string_view id) {
    const auto& nickname = StoryServices::Current().PlayerNickname;
    // Nothing separates type and id: script "ch1", type "say" and id "03" give the key
    // "ch1.say03".
    const std::string key = CurrentScriptID() + "." + std::string(type) + std::string(id);
    // The nickname callback may be empty; an empty name is then passed instead of calling it.
    return Format::Localizer::Get(key, {{"player.name", nickname ? nickname() : std::string()}});
}

AVGTaskList AVGTaskParser::Load(const std::vector<std::uint8_t>& script) {
    const auto bytes = Corvik::Compressing::CorvikCompressing::Decompress(script);
    // The view points into bytes, which has to stay alive until Parse returns.
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

AVGTaskList AVGTaskParser::Parse(std::string_view text) {
    std::string clean(text);
    // Done before the split, so a blank line with a Windows line ending becomes empty and is
    // dropped below.
    std::erase(clean, '\r');
    std::vector<std::string> lines;
    for (auto& piece : StoryText::Split(clean, '\n')) {
        // Positions count the lines that are kept, from 0, so a line number in an error message
        // can be lower than the one in the script file. Lines of blanks alone are kept.
        if (piece.empty() || StartsWith(Trim(piece), "//"))
            continue;
        lines.push_back(std::move(piece));
    }
    AVGTaskList tasks;
    int position = 0;
    while (position < static_cast<int>(lines.size())) {
        ParseArgs args{&lines, position, {}, {}};
        ParseResult result = Parse(args);
        if (result.Task)
            tasks.push_back(std::move(result.Task));
        position = result.NextPosition + 1;
    }
    return tasks;
}

ParseResult AVGTaskParser::Parse(ParseArgs& args) {
    const std::string line(TrimStart((*args.Source)[static_cast<std::size_t>(args.Position)]));
    // Text that belongs to no command is passed over without a task or an error.
    if (!StartsWith(line, "##"))
        return {nullptr, args.Position};
    // The first colon ends the name; later ones stay in the arguments. "##cam(block):zoom|2|1"
    // gives the name "cam(block)" and three arguments, which selects CamTimed.
    const auto colon = line.find(':');
    std::string name = line.substr(2, colon == std::string::npos ? std::string::npos : colon - 2);
    args.Args = colon == std::string::npos ? std::vector<std::string>{} : StoryText::Split(line.substr(colon + 1), '|');
    // Left unset when the line has no suffix, so the wait mode chosen by the command's function
    // stands.
    std::optional<bool> mode;
    if (EndsWith(name, "(block)")) {
        name.resize(name.size() - 7);
        mode = true;
    }
    if (EndsWith(name, "(non-block)")) {
        name.resize(name.size() - 11);
        mode = false;
    }
    // Trimmed after the suffix is gone, so "cam (block)" is still found as "cam".
    args.CmdName = std::string(Trim(name));

    const ParseMethodInfo* method = nullptr;
    // Name and argument count must both match, so a known command with a wrong number of arguments
    // fails with the same message as an unknown one.
    for (const auto& entry : ParseMethods())
        if (entry.CmdName == args.CmdName && entry.ArgsCount == static_cast<int>(args.Args.size())) {
            method = &entry;
            break;
        }
    if (!method)
        throw AVGParseException(fmt::format("未知的指令或参数个数不正确，位于行 {}：{}", args.Position, line));

    std::vector<ParseValue> values;
    values.reserve(args.Args.size());
    for (std::size_t i = 0; i < args.Args.size(); ++i)
        values.push_back(Convert(args.Args[i], method->Parameters[i], args.Position, line));

    ParseResult result = method->Method(args, values);
    // The caller's args also move to the last line consumed, which for a block command can lie far
    // below the command.
    args.Position = result.NextPosition;
    // Has to follow the call, since the functions set a wait mode of their own: "##say2(block)"
    // turns say2's false into true. Story and the region commands return no task, hence the null
    // test.
    if (mode && result.Task)
        result.Task->SetWaitForComplete(*mode);
    return result;
}

} // namespace AVG
