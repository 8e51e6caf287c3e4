// UI::TextHooks: where the shared UI services get localised texts and the current language until
// the localisation manager provides them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace UI {

// Both hooks are set once at start-up by the localisation layer; until then a key is shown as
// it is and the language is 0 (English). Main thread.
struct TextHooks {
    // The localised text of a key.
    static std::string Get(std::string_view key);
    static void SetTextProvider(std::function<std::string(std::string_view)> provider);
    // The current language as its numeric value (the language enumeration of the localisation
    // layer: English 0, ChineseSimplified 11, ...).
    static std::int32_t CurrentLanguage();
    static void SetLanguageProvider(std::function<std::int32_t()> provider);
};

} // namespace UI
