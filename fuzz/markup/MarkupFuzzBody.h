// The body shared by the dialogue markup's fuzzer and its replay test: any bytes as one dialogue
// line. Markup is refused with the reader's own errors or flattened into segments, each either
// text or one pause, whose typewriter units cover the text exactly.
#pragma once

#include "src/AVG/Tasks/AVGTask.h"
#include "src/AVG/Text/RichTextParser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace MarkupFuzz {

// False (a finding) when a segment is neither text nor a pause, or the units lose text.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        AVG::RichTextParser parser;
        parser.ParseText(text);
        std::string joined;
        for (const auto& segment : parser.ConvertToSegments()) {
            if (segment.Segment.empty() &&
                (segment.Parameters.size() != 1 || segment.Parameters[0].Type != AVG::TextActionType::Pause))
                return false;
            joined += segment.Segment;
        }
        std::string units;
        for (const auto& unit : AVG::AVGDialogData::Parse(text).Characters)
            units += unit.Char;
        return units == joined;
    } catch (const AVG::RichTextException&) {
    }
    return true;
}

} // namespace MarkupFuzz
