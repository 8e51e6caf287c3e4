// The body shared by the story parser's fuzzer and its replay test: any bytes as a plain story
// script. A script is refused with the parser's own errors (authoring errors, markup, numbers,
// refused resource paths) or parsed into a list of tasks without holes.
#pragma once

#include "src/AVG/Script/AVGTaskParser.h"
#include "src/AVG/Script/StoryText.h"
#include "src/AVG/Text/RichTextParser.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace StoryFuzz {

inline bool Whole(const AVG::AVGTaskList& tasks, int depth = 0) {
    if (depth > 1000)
        return false;
    for (const auto& task : tasks) {
        if (!task)
            return false;
        if (auto* branch = dynamic_cast<const AVG::AVGIfTask*>(task.get())) {
            if (!Whole(branch->TruePart, depth + 1) || !Whole(branch->FalsePart, depth + 1))
                return false;
        } else if (auto* block = dynamic_cast<const AVG::AVGBackgroundTask*>(task.get())) {
            if (!Whole(block->Tasks, depth + 1))
                return false;
        } else if (auto* question = dynamic_cast<const AVG::AVGQuestionTask*>(task.get())) {
            // One block per answer.
            if (question->ChoiceTask.size() != question->Choices.size())
                return false;
            for (const auto& [id, list] : question->ChoiceTask)
                if (!Whole(list, depth + 1))
                    return false;
        }
    }
    return true;
}

// False (a finding) when a parsed list holds a missing task or a question without its blocks.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        return Whole(AVG::AVGTaskParser::Parse(text));
    } catch (const AVG::AVGParseException&) {
    } catch (const AVG::RichTextException&) {
    } catch (const AVG::StoryText::NumberFormatException&) {
    } catch (const std::invalid_argument&) {
    }
    return true;
}

} // namespace StoryFuzz
