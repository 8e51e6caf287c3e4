// Corvik::Util::DictionaryUtil: a dictionary as one "key=value;key=value" text.
#pragma once

#include <string>

namespace Corvik::Util {

// Formatting of key-value collections.
struct DictionaryUtil {
    // Every pair of dict in its iteration order as key=value, joined by ";" with nothing at the
    // end; no escaping. dict is any range of pairs whose parts append to a std::string.
    template <typename Dictionary>
    static std::string ConvertReadOnlyDictionaryToString(const Dictionary& dict) {
        std::string text;
        bool first = true;
        for (const auto& [key, value] : dict) {
            if (!first) {
                text += ';';
            }
            first = false;
            text += key;
            text += '=';
            text += value;
        }
        return text;
    }
};

} // namespace Corvik::Util
