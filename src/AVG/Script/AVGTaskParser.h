// AVG::AVGTaskParser: story scripts in the line language to task lists. A command line is
// "##name[(block)|(non-block)][:arg|arg…]"; the registry maps a name and argument count to a parser
// function; say/say2, if, question, task and the block regions own the lines that follow them.
#pragma once

#include "src/AVG/Tasks/AVGTask.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace AVG {

struct ParseArgs {
    std::vector<std::string>* Source = nullptr;
    int Position = 0;
    std::string CmdName;
    std::vector<std::string> Args;
};

struct ParseResult {
    std::shared_ptr<AVGTask> Task;
    int NextPosition = 0;
};

enum class ParameterType { Text, Number, Integer };

using ParseValue = std::variant<std::string, float, std::int32_t>;
using ParseFunction = ParseResult (*)(ParseArgs&, const std::vector<ParseValue>&);

struct ParseMethodInfo {
    std::string CmdName;
    int ArgsCount = 0;
    std::vector<ParameterType> Parameters;
    ParseFunction Method = nullptr;
};

class AVGTaskParser {
public:
    // Decompresses a script asset (our zstd container), reads it as UTF-8 and parses it.
    static AVGTaskList Load(const std::vector<std::uint8_t>& script);
    static AVGTaskList Parse(std::string_view text);
    // The line parser: the one line at args.Position.
    static ParseResult Parse(ParseArgs& args);

    static const std::vector<ParseMethodInfo>& ParseMethods();
    // The localised text of a dialogue line ("say") or an answer ("choice") left empty in the script.
    static std::string GetText(std::string_view type, std::string_view id);

    // The script id set by the story command; kept from one script to the next.
    static std::string& CurrentScriptID();

    // Loads the background image of a scene command while parsing (set by the story stage while the
    // story scene runs).
    static std::function<void(const std::string& key, const std::string& assetPath)>& PreloadBackground();
};

} // namespace AVG
