// Lang as the formatting helpers' localisation.
#include "src/Translation/LocalizerBackend.h"

#include "src/Format/Localizer.h"
#include "src/Translation/LanguageManager.h"
#include "src/Translation/StringTemplate.h"

namespace Translation {

namespace {

// Connects the formatting helpers to the localisation: Get copies the helper's arguments into
// LangArgs and renders a key through Lang, while RenderTemplate expands a text that is itself the
// template. InstallLocalizer registers one instance, and further calls do nothing.
class LangBackend final : public Format::Localizer::Backend {
public:
    std::string Get(std::string_view key, const Format::TemplateArgs& args) override {
        LangArgs langArgs;
        for (const auto& [name, value] : args)
            langArgs.insert_or_assign(name, LangValue(value));
        return Lang::Get(key, langArgs);
    }
    std::string RenderTemplate(std::string_view text) override {
        std::string out;
        for (const StringTemplateASTNode& node : StringTemplateParser::Parse(text)) {
            // Without arguments a placeholder becomes a provider text or stays as "{name}". Level
            // 1 matches the depth Render gives to the placeholders of a top-level text, so the
            // same nesting limit applies.
            if (node.Type == StringTemplateASTNodeType::PARAMETER)
                out += LanguageManager::Instance().Render(node.Data, {}, 1);
            else
                out += node.Data;
        }
        return out;
    }
};

} // namespace

void InstallLocalizer() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    Format::Localizer::Install(std::make_shared<LangBackend>());
}

} // namespace Translation
