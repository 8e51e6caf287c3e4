// The language providers, their table, the fallback chains and the translation files.
#include "src/Translation/TextProvider.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "src/Common/Util/WhiteSpace.h"

#include <nlohmann/json.hpp>

#include <array>
#include <mutex>
#include <stdexcept>

namespace Translation {

// Answers a key from a language's own table and, on a recursive miss, walks up the parent
// languages until EmptyTextProvider ends the chain with the key in braces.
// TextProviderManager::Initialize has to fill the shared resource store first, because a language
// provider parses its table out of that store once, when its Instance is first called, and keeps
// the result. The constants behind each language provider, its parent included, come from one
// static table.
std::string_view ToString(LanguageType language) {
    switch (language) {
    case LanguageType::NotDefined: return "NotDefined";
    case LanguageType::English: return "English";
    case LanguageType::ChineseSimplified: return "ChineseSimplified";
    case LanguageType::ChineseTraditionalTW: return "ChineseTraditionalTW";
    case LanguageType::YueTraditionalMO: return "YueTraditionalMO";
    case LanguageType::Japanese: return "Japanese";
    case LanguageType::Russian: return "Russian";
    case LanguageType::Korean: return "Korean";
    case LanguageType::Vietnamese: return "Vietnamese";
    case LanguageType::Spanish: return "Spanish";
    case LanguageType::French: return "French";
    }
    return "Unknown";
}

namespace {

using L = LanguageType;

// Providers keep pointers into this table, so it has to live as long as they do. English must stay
// the first row, since DescriptionOf falls back to index 0. The parents must not form a loop, or a
// recursive lookup of a missing key would never end; the longest chain is YueTraditionalMO,
// ChineseTraditionalTW, ChineseSimplified, English.
const std::array<LanguageDescription, 10>& Descriptions() {
    static const std::array<LanguageDescription, 10> table{{
        {L::English, "en", "en", "en", "Latn", "US", "en", {"en"}, L::NotDefined, "English"},
        {L::ChineseSimplified, "zh_Hans", "zh-Hans-CN", "zh", "Hans", "CN", "zh-CN", {"zh-CN", "zh"}, L::English,
         "中文（简体）"},
        {L::ChineseTraditionalTW, "zh_Hant", "zh-Hant-TW", "zh", "Hant", "TW", "zh-TW@collation=zhuyin",
         {"zh-TW", "zh"}, L::ChineseSimplified, "中文（繁体）"},
        {L::YueTraditionalMO, "yue_Hant", "yue-Hant-MO", "yue", "Hant", "MO", "zh-MO@collation=stroke",
         {"zh-MO", "zh"}, L::ChineseTraditionalTW, "粤语（繁体）"},
        {L::Japanese, "ja", "ja-JP", "ja", "Jpan", "JP", "ja", {"ja"}, L::English, "日本語"},
        {L::Russian, "ru", "ru-RU", "ru", "Cyrl", "RU", "ru", {"ru"}, L::English, "Русский язык"},
        {L::Korean, "ko", "ko-KR", "ko", "Jamo", "KR", "ko", {"ko"}, L::English, "한국어"},
        {L::Vietnamese, "vi", "vi-VN", "vi", "Cham", "VN", "vi", {"vi"}, L::English, "Việt Nam"},
        {L::Spanish, "es", "es-ES", "es", "Latn", "ES", "es", {"es-ES"}, L::English, "español"},
        {L::French, "fr", "fr-FR", "fr", "Latn", "FR", "fr", {"fr"}, L::English, "Français"},
    }};
    return table;
}

// Asking for a provider also makes it if it does not exist yet, which parses its file, so a
// parent's file is read only once something asks for that parent.
const LanguageTextProvider* ProviderOf(LanguageType language) {
    switch (language) {
    case L::English: return &EnglishTextProvider::Instance();
    case L::ChineseSimplified: return &ChineseSimplifiedTextProvider::Instance();
    case L::ChineseTraditionalTW: return &ChineseTraditionalTWTextProvider::Instance();
    case L::YueTraditionalMO: return &YueTraditionalMOTextProvider::Instance();
    case L::Japanese: return &JapaneseTextProvider::Instance();
    case L::Russian: return &RussianTextProvider::Instance();
    case L::Korean: return &KoreanTextProvider::Instance();
    case L::Vietnamese: return &VietnameseTextProvider::Instance();
    case L::Spanish: return &SpanishTextProvider::Instance();
    case L::French: return &FrenchTextProvider::Instance();
    default: return nullptr;
    }
}

std::mutex resourcesMutex;
bool resourcesInitialized = false;
std::vector<TranslationAsset>& ResourceStore() {
    static std::vector<TranslationAsset> store;
    return store;
}

} // namespace

const LanguageDescription& DescriptionOf(LanguageType language) {
    for (const auto& description : Descriptions()) {
        if (description.Language == language) {
            return description;
        }
    }
    return Descriptions()[0];
}

CultureInfo TextProvider::UnwrapCultureInfo() const {
    // Errors derived from std::exception end in the "en" culture; anything else thrown passes
    // through to the caller.
    try {
        return GetCultureInfo();
    } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
        Engine::Log::Exception(e);
        return CultureInfo("en");
    }
}

const TextProvider* SimpleTextProvider::ParentProvider() const { return &EmptyTextProvider::Instance(); }

bool SimpleTextProvider::TryGetText(std::string_view key, std::string& translation, bool isBlankEntryValid,
                                    bool recursive) const {
    const auto found = textStore_.find(key);
    // A blank entry counts as a miss unless the caller accepts blanks, so an empty French text
    // gives way to the English one in a recursive lookup.
    if (found != textStore_.end() && (isBlankEntryValid || !Common::Util::IsEmptyOrWhiteSpace(found->second))) {
        translation = found->second;
        return true;
    }
    // The parent's answer is passed on even when it fails: a key absent from both French and
    // English comes back as false with "{key}", whereas without recursive it is false with an
    // empty text.
    if (recursive) {
        if (const TextProvider* parent = ParentProvider()) {
            return parent->TryGetText(key, translation, isBlankEntryValid, true);
        }
    }
    translation.clear();
    return false;
}

std::string SimpleTextProvider::Get(std::string_view key, bool isBlankEntryValid, bool recursive) const {
    std::string translation;
    TryGetText(key, translation, isBlankEntryValid, recursive);
    return translation;
}

LanguageTextProvider::LanguageTextProvider(const LanguageDescription& description) : description_(&description) {
    const auto& resources = TextProviderManager::TextResources();
    // The first asset with the tag's name is used. A file holding JSON null, or no matching file,
    // leaves the table empty, so recursive lookups go straight on to the parent. If parsing
    // throws, the static in Instance stays uninitialised and the next call tries again.
    for (const TranslationAsset& asset : resources) {
        if (asset.name != description.WeblateTag) {
            continue;
        }
        const nlohmann::json document = nlohmann::json::parse(asset.Content);
        if (!document.is_null()) {
            // Throws the reader's type error for anything but an object of texts.
            textStore_ = document.get<TextTable>();
        }
        return;
    }
    Engine::Log::Warning("failed to load resource file: {}.json", description.WeblateTag);
}

const TextProvider* LanguageTextProvider::ParentProvider() const {
    if (const LanguageTextProvider* parent = ParentLanguageProvider()) {
        return parent;
    }
    return &EmptyTextProvider::Instance();
}

const LanguageTextProvider* LanguageTextProvider::ParentLanguageProvider() const {
    return description_->Parent == L::NotDefined ? nullptr : ProviderOf(description_->Parent);
}

CultureInfo LanguageTextProvider::GetCultureInfo() const {
    // A lone name such as "fr" is built directly and a failure reaches the caller; a list such as
    // "zh-CN", "zh" goes to the helper, which works through the alternatives.
    if (description_->Cultures.size() == 1) {
        return CultureInfo(description_->Cultures.front());
    }
    return LocaleUtil::GetCultureInfoAny(description_->Cultures);
}

std::unique_ptr<Corvik::Unicode::StringComparator> LanguageTextProvider::CreateStringComparator() const {
    // The collation name is separate from the culture names: YueTraditionalMO sorts by
    // "zh-MO@collation=stroke" but takes its culture from "zh-MO" or "zh".
    return std::make_unique<Corvik::Unicode::StringComparator>(IcuColla());
}

// The header only declares this constructor, so each language needs its explicit instantiation
// below; an alias added without one fails to link once its Instance is used.
template <LanguageType Lang> TextProviderOf<Lang>::TextProviderOf() : LanguageTextProvider(DescriptionOf(Lang)) {}

template class TextProviderOf<L::English>;
template class TextProviderOf<L::ChineseSimplified>;
template class TextProviderOf<L::ChineseTraditionalTW>;
template class TextProviderOf<L::YueTraditionalMO>;
template class TextProviderOf<L::Japanese>;
template class TextProviderOf<L::Russian>;
template class TextProviderOf<L::Korean>;
template class TextProviderOf<L::Vietnamese>;
template class TextProviderOf<L::Spanish>;
template class TextProviderOf<L::French>;

const EmptyTextProvider& EmptyTextProvider::Instance() {
    static const EmptyTextProvider instance;
    return instance;
}

std::unique_ptr<Corvik::Unicode::StringComparator> EmptyTextProvider::CreateStringComparator() const {
    return std::make_unique<Corvik::Unicode::StringComparator>("en");
}

bool EmptyTextProvider::TryGetText(std::string_view key, std::string& translation, bool, bool) const {
    // The result false marks the miss while the text still tells which key it was: "menu.ok" gives
    // "{menu.ok}". Both flags are ignored.
    translation = "{" + std::string(key) + "}";
    return false;
}

const NopTextProvider& NopTextProvider::Instance() {
    static const NopTextProvider instance;
    return instance;
}

std::unique_ptr<Corvik::Unicode::StringComparator> NopTextProvider::CreateStringComparator() const {
    return std::make_unique<Corvik::Unicode::StringComparator>("en");
}

bool NopTextProvider::TryGetText(std::string_view key, std::string& translation, bool, bool) const {
    // Unlike EmptyTextProvider, this reports success, so a caller that checks the result takes the
    // key itself as the translation.
    translation = std::string(key);
    return true;
}

void TextProviderManager::Initialize() {
    // The lock is held through the whole load, so Initialized and TextResources called from
    // another thread wait until the load is over.
    std::lock_guard lock(resourcesMutex);
    if (resourcesInitialized) {
        throw std::logic_error("重复初始化");
    }
    resourcesInitialized = true;
    std::vector<TranslationAsset> assets;
    for (const auto& text : Engine::Resources::LoadAll<Engine::TextAsset>("Localization")) {
        assets.push_back({text->Name(), text->Text()});
    }
    ResourceStore() = std::move(assets);
}

bool TextProviderManager::Initialized() {
    std::lock_guard lock(resourcesMutex);
    return resourcesInitialized;
}

const std::vector<TranslationAsset>& TextProviderManager::TextResources() {
    std::lock_guard lock(resourcesMutex);
    return ResourceStore();
}

void TextProviderManager::ResetForTesting() {
    // Clearing the flag lets Initialize run again. A language provider first made in between finds
    // no asset and stays with an empty table.
    std::lock_guard lock(resourcesMutex);
    resourcesInitialized = false;
    ResourceStore().clear();
}

} // namespace Translation
