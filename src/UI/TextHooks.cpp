// The text and language hooks.
#include "src/UI/TextHooks.h"

namespace UI {

namespace {
// Keeps two replaceable callbacks, one for texts and one for the language, in function-local
// statics, so each exists, empty, from its first use whatever the start-up order of other code.
// The setters overwrite them; the getters call them or use a fallback.
std::function<std::string(std::string_view)>& TextProvider() {
    static std::function<std::string(std::string_view)> provider;
    return provider;
}
std::function<std::int32_t()>& LanguageProvider() {
    static std::function<std::int32_t()> provider;
    return provider;
}
} // namespace

std::string TextHooks::Get(std::string_view key) {
    return TextProvider() ? TextProvider()(key) : std::string(key);
}
// An empty function brings back the fallback to the key itself.
void TextHooks::SetTextProvider(std::function<std::string(std::string_view)> provider) {
    TextProvider() = std::move(provider);
}
std::int32_t TextHooks::CurrentLanguage() { return LanguageProvider() ? LanguageProvider()() : 0; }
void TextHooks::SetLanguageProvider(std::function<std::int32_t()> provider) { LanguageProvider() = std::move(provider); }

} // namespace UI
