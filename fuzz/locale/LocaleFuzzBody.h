// The body shared by the localisation fuzzer and its replay test: any bytes as a translation file
// (a JSON object of texts, read as a language provider reads it), and every text of it, or the
// bytes themselves, as a template with placeholders.
#pragma once

#include "src/Translation/StringTemplate.h"
#include "src/Translation/TextProvider.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace LocaleFuzz {

// False when a template's nodes are not drawn from its text: empty literal runs, or more node
// text than the template holds.
inline bool TemplateHolds(std::string_view text) {
    std::size_t total = 0;
    for (const auto& node : Translation::StringTemplateParser::Parse(text)) {
        if (node.Type == Translation::StringTemplateASTNodeType::BLANK && node.Data.empty())
            return false;
        total += node.Data.size();
    }
    return total <= text.size();
}

// False (a finding) when a template breaks its promise; a file that is not an object of texts is
// refused with the JSON reader's exception, which the language manager's start catches.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!TemplateHolds(text))
        return false;
    Translation::SimpleTextProvider::TextTable table;
    try {
        const nlohmann::json document = nlohmann::json::parse(text);
        if (document.is_null())
            return true;
        table = document.get<Translation::SimpleTextProvider::TextTable>();
    } catch (const nlohmann::json::exception&) {
        return true;
    }
    for (const auto& [key, value] : table)
        if (!TemplateHolds(value) || !TemplateHolds(key))
            return false;
    return true;
}

} // namespace LocaleFuzz
