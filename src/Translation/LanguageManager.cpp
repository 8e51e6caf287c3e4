// The current language, the rendering of templates with arguments, and Lang's argument lists.
#include "src/Translation/LanguageManager.h"

#include "engine/core/Log.h"
#include "src/Translation/LanguageDetector.h"
#include "src/Translation/StringTemplate.h"

#include <stdexcept>

namespace Translation {

// Keeps the process-wide language state and renders localised texts. Initialize prepares the text
// providers and calls SetLanguage, which switches provider and culture and raises the change
// event. Render looks for an entry in the arguments first and in the current provider second, and
// calls itself for the placeholders of the text it finds. Lang::GetPairs turns a flat list into
// such arguments, and LangValue gives their text with or without a format.
std::string LangValue::ToText(const CultureInfo& culture) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) {
                return culture.ToText(v);
            } else {
                // Only the two date types are left for this branch; a new alternative in Storage
                // would land here too and needs a branch of its own if FormatDate does not take
                // it.
                return culture.FormatDate(v, "G");
            }
        },
        value_);
}

std::string LangValue::Format(std::string_view format, const CultureInfo& culture) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) {
                return culture.FormatNumber(v, format);
            } else if constexpr (std::is_same_v<T, Common::Util::DateTime> ||
                                 std::is_same_v<T, Common::Util::DateTimeOffset>) {
                return culture.FormatDate(v, format);
            } else {
                // Null, text and truth values have no use for a format, so it is ignored for them.
                return ToText(culture);
            }
        },
        value_);
}

void LanguageManager::Initialize(LanguageType configured) {
    if (initialized_.load()) {
        throw std::logic_error("重复初始化");
    }
    TextProviderManager::Initialize();
    // Must come before SetLanguage, which throws while the flag is false. It follows the provider
    // setup, so if that throws, the flag stays false and Initialize can be called again.
    initialized_.store(true);
    LanguageType language = configured;
    if (language == LanguageType::NotDefined) {
        language = LanguageDetector::GetDetectedSystemLanguage();
    }
    SetLanguage(language);
}

void LanguageManager::SetLanguage(LanguageType language) {
    if (!initialized_.load()) {
        throw std::logic_error("未正确初始化");
    }
    const LanguageTextProvider& provider = GetTextProvider(language);
    // Provider and culture are both switched before the event is raised, so a handler that renders
    // texts already gets the new language.
    textProvider_.store(&provider);
    CultureInfo::SetCurrent(TextProvider::UnwrapCultureInfo(provider));
    onLanguageChanged_.Invoke();
    language_.store(language);
}

const LanguageTextProvider& LanguageManager::GetTextProvider(LanguageType language) {
    const LanguageTextProvider* provider = nullptr;
    switch (language) {
    case LanguageType::ChineseSimplified: provider = &ChineseSimplifiedTextProvider::Instance(); break;
    case LanguageType::ChineseTraditionalTW: provider = &ChineseTraditionalTWTextProvider::Instance(); break;
    case LanguageType::YueTraditionalMO: provider = &YueTraditionalMOTextProvider::Instance(); break;
    case LanguageType::Japanese: provider = &JapaneseTextProvider::Instance(); break;
    case LanguageType::Russian: provider = &RussianTextProvider::Instance(); break;
    case LanguageType::Korean: provider = &KoreanTextProvider::Instance(); break;
    case LanguageType::Vietnamese: provider = &VietnameseTextProvider::Instance(); break;
    case LanguageType::Spanish: provider = &SpanishTextProvider::Instance(); break;
    case LanguageType::French: provider = &FrenchTextProvider::Instance(); break;
    // NotDefined and any value without a case of its own end up here.
    default: provider = &EnglishTextProvider::Instance(); break;
    }
    Engine::Log::Info("Language Provider: {}, Culture: {}", provider->WeblateTag(),
                      TextProvider::UnwrapCultureInfo(*provider).Name());
    return *provider;
}

std::string LanguageManager::Render(std::string_view entry, const LangArgs& args, int recursion) const {
    // Stops texts that refer to themselves. If the text of A is "x" and a placeholder for A,
    // levels 0 to 5 each add an "x" and level 6 returns "{A}", so the result is "xxxxxx{A}".
    if (recursion > 5) {
        return "{" + std::string(entry) + "}";
    }
    const TextProvider& provider = GetTextProvider();
    // "count:N0" splits into the name "count" and the format "N0". Only the first ':' separates,
    // so a format may hold more of them, as in "time:HH:mm". Without ':' the name is the whole
    // entry.
    const std::size_t colon = entry.find(':');
    const std::string_view name = entry.substr(0, colon);
    std::string text;
    const auto argument = args.find(name);
    // A null argument counts as not given, so the entry falls through to the provider.
    if (argument != args.end() && !argument->second.IsNull()) {
        // An argument is inserted as it is: its text often comes from outside (names, server
        // messages), and braces in it must not reach the template renderer.
        const CultureInfo culture = provider.UnwrapCultureInfo();
        return colon == std::string_view::npos ? argument->second.ToText(culture)
                                               : argument->second.Format(entry.substr(colon + 1), culture);
    }
    // The lookup uses the whole entry, including any ':' part, not just the name. An unknown entry
    // stays visible in braces.
    if (!provider.TryGetText(entry, text, false, true)) {
        return "{" + std::string(entry) + "}";
    }
    std::string out;
    for (const StringTemplateASTNode& node : StringTemplateParser::Parse(text)) {
        switch (node.Type) {
        case StringTemplateASTNodeType::BLANK:
            out += node.Data;
            break;
        case StringTemplateASTNodeType::PARAMETER:
            // The same arguments go down to nested texts, so a text pulled in by a placeholder can
            // use them as well.
            out += Render(node.Data, args, recursion + 1);
            break;
        default:
            throw std::invalid_argument("impossible");
        }
    }
    return out;
}

void LanguageManager::ResetForTesting() {
    // Lets a later Initialize pass its check again. No change event is raised by this method.
    initialized_.store(false);
    language_.store(LanguageType::English);
    textProvider_.store(&NopTextProvider::Instance());
    TextProviderManager::ResetForTesting();
}

std::string Lang::GetPairs(std::string_view key, const std::vector<LangValue>& pairs) {
    if (pairs.size() % 2 != 0) {
        throw std::invalid_argument("args length must be a multiple of 2");
    }
    LangArgs args;
    // Names may be numbers or other values too; they become text in the current culture and must
    // then equal the placeholder's name exactly.
    const CultureInfo culture = CultureInfo::Current();
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        // Only a null name is refused. A null value is accepted, and Render then treats that
        // argument as absent.
        if (pairs[i].IsNull()) {
            throw std::invalid_argument("Value cannot be null. (Parameter 'key')");
        }
        args.insert_or_assign(pairs[i].ToText(culture), pairs[i + 1]);
    }
    return LanguageManager::Instance().Render(key, args, 0);
}

} // namespace Translation
