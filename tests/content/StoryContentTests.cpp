// Our episodes: together they use every command of the line language, each parses, and every line
// they leave to the localisation has its English and French text.
#include "tools/content/Story.h"

#include "src/AVG/Script/AVGTaskParser.h"
#include "src/AVG/Script/StoryText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <set>

namespace {

// The command name of a line as the parser reads it ("##name(mode):args").
std::string CommandName(std::string_view line) {
    // Leading blanks are dropped first, so an indented command line counts like one at the margin.
    line = AVG::StoryText::TrimStart(line);
    // Dialogue and blank lines give an empty name; the caller puts it in its set too, where it
    // stands for no command.
    if (!AVG::StoryText::StartsWith(line, "##"))
        return {};
    // Cuts at the first colon, so colons inside the arguments do no harm: "##name(block):x" has
    // its colon at 13 and gives the 11 characters "name(block)". The line starts with "##", so the
    // colon is at 2 or later and the subtraction cannot wrap below zero.
    std::string name(line.substr(2, line.find(':') == std::string_view::npos ? std::string_view::npos : line.find(':') - 2));
    // The order of the two suffixes does not matter: "(non-block)" does not end with "(block)",
    // because a '-' stands where the bracket would be.
    for (const char* suffix : {"(block)", "(non-block)"})
        if (AVG::StoryText::EndsWith(name, suffix))
            name.resize(name.size() - std::string_view(suffix).size());
    // Trimmed again because cutting the mode can leave a blank between the name and the bracket.
    return std::string(AVG::StoryText::Trim(name));
}

TEST(StoryContent, EpisodesTogetherUseEveryCommand) {
    std::set<std::string> used;
    std::set<std::string> keys;
    for (const auto& script : Tools::Content::StoryScripts()) {
        keys.insert(script.key);
        for (const auto& line : AVG::StoryText::Split(script.text, '\n'))
            used.insert(CommandName(line));
        // An expectation rather than an assertion, so one episode that fails to parse does not
        // hide the state of the others.
        EXPECT_NO_THROW(AVG::AVGTaskParser::Parse(script.text)) << script.key;
    }
    // The list of commands comes from the parser's own table, so a command added there fails this
    // test until an episode uses it. The comparison is exact, including case.
    for (const auto& method : AVG::AVGTaskParser::ParseMethods())
        EXPECT_TRUE(used.contains(method.CmdName)) << method.CmdName << " is used by none of our episodes";
    EXPECT_TRUE(keys.contains("main_story_1_6"));
    EXPECT_TRUE(keys.contains("main_story_1_7"));
    // The keys are in a set, so two scripts under one key count once; a third distinct key is
    // needed beside the two named above.
    EXPECT_GE(keys.size(), 3u);
}

TEST(StoryContent, EveryLocalisedLineHasItsEnglishAndFrenchText) {
    nlohmann::json en, fr;
    // A missing file leaves the stream with nothing to read, and the JSON parser then throws,
    // which ends the test here instead of reporting each key.
    std::ifstream(ORVANE_TEST_SOURCE_DIR "/../content/Localization/en.json") >> en;
    std::ifstream(ORVANE_TEST_SOURCE_DIR "/../content/Localization/fr.json") >> fr;
    for (const auto& line : Tools::Content::StoryLines()) {
        // A key absent from the file reads as an empty string, so it shows up as a mismatch under
        // its own key and the loop goes on.
        EXPECT_EQ(en.value(line.key, ""), line.en) << line.key;
        EXPECT_EQ(fr.value(line.key, ""), line.fr) << line.key;
    }
    // Every dialogue line and answer left empty in a script names one of those lines.
    std::set<std::string> lines;
    for (const auto& line : Tools::Content::StoryLines())
        lines.insert(line.key);
    // Without a localisation installed the fallback renders the key itself.
    std::function<void(const AVG::AVGTaskList&)> walk = [&](const AVG::AVGTaskList& tasks) {
        // Recursion is what reaches nested tasks, and the std::function is there so the lambda can
        // call itself by name. Each task is tried against four types in turn; a type that holds
        // further lists must be added here, or the lines inside it go unchecked.
        for (const auto& task : tasks) {
            // The check covers each dialogue task, so text written out in a script fails as well,
            // unless it happens to equal a key.
            if (auto* say = dynamic_cast<const AVG::AVGDialogTask*>(task.get())) {
                EXPECT_TRUE(lines.contains(say->SourceText)) << say->SourceText;
            }
            if (auto* branch = dynamic_cast<const AVG::AVGIfTask*>(task.get())) {
                // Both branches are walked because nothing is evaluated here: the condition's
                // outcome at run time is irrelevant to whether the text exists.
                walk(branch->TruePart);
                walk(branch->FalsePart);
            }
            if (auto* block = dynamic_cast<const AVG::AVGBackgroundTask*>(task.get()))
                walk(block->Tasks);
            if (auto* question = dynamic_cast<const AVG::AVGQuestionTask*>(task.get())) {
                for (const auto& choice : question->Choices) {
                    EXPECT_TRUE(lines.contains(choice.Content)) << choice.Content;
                }
                // Answers lead to their own task lists, which can hold dialogue and further
                // questions; the id plays no part in the check.
                for (const auto& [id, list] : question->ChoiceTask)
                    walk(list);
            }
        }
    };
    for (const auto& script : Tools::Content::StoryScripts()) {
        // The id is state shared between parses, handed out by reference. Clearing it makes each
        // script start from an empty id, whatever the previous parse left there.
        AVG::AVGTaskParser::CurrentScriptID().clear();
        walk(AVG::AVGTaskParser::Parse(script.text));
    }
    // Cleared once more after the last parse, so that tests run later in the same process do not
    // inherit an id.
    AVG::AVGTaskParser::CurrentScriptID().clear();
}

} // namespace
