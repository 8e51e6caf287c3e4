// Translation text providers: per-language tables of texts with fallback to parent languages.
#pragma once

#include "src/Corvik/Unicode/TextServices.h"
#include "src/Format/CultureInfo.h"
#include "src/Translation/LanguageType.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Translation {

// Cultures are the formatting library's.
using Format::CultureInfo;
using Format::CultureNotFoundException;
using Format::LocaleUtil;

// Answers localisation keys in one language.
class TextProvider {
public:
    virtual ~TextProvider() = default;

    // The provider's culture (number and date conventions); may throw for a culture that
    // cannot be made.
    virtual CultureInfo GetCultureInfo() const = 0;
    // A new collator for sorting texts in this language; the caller owns it.
    virtual std::unique_ptr<Corvik::Unicode::StringComparator> CreateStringComparator() const = 0;
    // GetCultureInfo, or "en" after logging the error when that fails.
    virtual CultureInfo UnwrapCultureInfo() const;
    static CultureInfo UnwrapCultureInfo(const TextProvider& provider) { return provider.UnwrapCultureInfo(); }

    // The text of key: true with the translation when found; otherwise false with what the
    // provider answers for a missing key. A blank text counts only with isBlankEntryValid;
    // recursive lets the lookup continue in the parent languages.
    virtual bool TryGetText(std::string_view key, std::string& translation, bool isBlankEntryValid,
                            bool recursive) const = 0;
    virtual std::string Get(std::string_view key, bool isBlankEntryValid, bool recursive) const = 0;
    std::string operator[](std::string_view key) const { return Get(key, false, true); }
};

// A provider over a table of texts, with a parent it falls back to.
class SimpleTextProvider : public TextProvider {
public:
    using TextTable = std::map<std::string, std::string, std::less<>>;

    virtual std::string LanguageName() const { return "unnamed language"; }
    // The provider asked for keys this one lacks; the empty provider by default.
    virtual const TextProvider* ParentProvider() const;

    bool TryGetText(std::string_view key, std::string& translation, bool isBlankEntryValid,
                    bool recursive) const override;
    std::string Get(std::string_view key, bool isBlankEntryValid, bool recursive) const override;

    const TextTable& TextStore() const { return textStore_; }

protected:
    TextTable textStore_;
};

// The constants that describe one of the game's languages.
struct LanguageDescription {
    LanguageType Language;
    std::string_view WeblateTag;  // the translation file's name
    std::string_view IETFLabel;
    std::string_view ISO639Language;
    std::string_view ISO15924Script;
    std::string_view ISO3166_1Alpha2Region;
    std::string_view IcuColla;
    std::vector<std::string> Cultures; // the first that can be made is the culture
    LanguageType Parent;               // NotDefined: the empty provider
    std::string_view LanguageName;
};

// A provider of one of the game's languages, its table read from the translation file named by
// its WeblateTag when it is first made.
class LanguageTextProvider : public SimpleTextProvider {
public:
    std::string_view IETFLabel() const { return description_->IETFLabel; }
    std::string_view ISO639Language() const { return description_->ISO639Language; }
    std::string_view ISO15924Script() const { return description_->ISO15924Script; }
    std::string_view ISO3166_1Alpha2Region() const { return description_->ISO3166_1Alpha2Region; }
    std::string_view WeblateTag() const { return description_->WeblateTag; }
    std::string_view IcuColla() const { return description_->IcuColla; }
    LanguageType Language() const { return description_->Language; }

    std::string LanguageName() const override { return std::string(description_->LanguageName); }
    const TextProvider* ParentProvider() const override;
    CultureInfo GetCultureInfo() const override;
    std::unique_ptr<Corvik::Unicode::StringComparator> CreateStringComparator() const override;

    // The parent as a language provider; null for English.
    const LanguageTextProvider* ParentLanguageProvider() const;

protected:
    // Reads the table from TextProviderManager's resources; throws the JSON reader's error for
    // a file that is not an object of texts.
    explicit LanguageTextProvider(const LanguageDescription& description);

private:
    const LanguageDescription* description_;
};

// The one provider of language L, made on first use (thread-safe).
template <LanguageType L> class TextProviderOf final : public LanguageTextProvider {
public:
    static const TextProviderOf& Instance() {
        static const TextProviderOf* const instance = new TextProviderOf();
        return *instance;
    }

private:
    TextProviderOf();
};

using EnglishTextProvider = TextProviderOf<LanguageType::English>;
using ChineseSimplifiedTextProvider = TextProviderOf<LanguageType::ChineseSimplified>;
using ChineseTraditionalTWTextProvider = TextProviderOf<LanguageType::ChineseTraditionalTW>;
using YueTraditionalMOTextProvider = TextProviderOf<LanguageType::YueTraditionalMO>;
using JapaneseTextProvider = TextProviderOf<LanguageType::Japanese>;
using RussianTextProvider = TextProviderOf<LanguageType::Russian>;
using KoreanTextProvider = TextProviderOf<LanguageType::Korean>;
using VietnameseTextProvider = TextProviderOf<LanguageType::Vietnamese>;
using SpanishTextProvider = TextProviderOf<LanguageType::Spanish>;
using FrenchTextProvider = TextProviderOf<LanguageType::French>;

// The constants of a language; English for a value that names none of the ten.
const LanguageDescription& DescriptionOf(LanguageType language);

// The end of every chain: every key is missing and answers as the key in braces.
class EmptyTextProvider final : public TextProvider {
public:
    static const EmptyTextProvider& Instance();
    CultureInfo GetCultureInfo() const override { return CultureInfo("en"); }
    std::unique_ptr<Corvik::Unicode::StringComparator> CreateStringComparator() const override;
    bool TryGetText(std::string_view key, std::string& translation, bool, bool) const override;
    std::string Get(std::string_view key, bool, bool) const override { return "{" + std::string(key) + "}"; }
};

// The provider before the localisation is initialised: every key answers as itself.
class NopTextProvider final : public TextProvider {
public:
    static const NopTextProvider& Instance();
    CultureInfo GetCultureInfo() const override { return CultureInfo("en"); }
    std::unique_ptr<Corvik::Unicode::StringComparator> CreateStringComparator() const override;
    bool TryGetText(std::string_view key, std::string& translation, bool, bool) const override;
    std::string Get(std::string_view key, bool, bool) const override { return std::string(key); }
};

// One translation file: its name without extension and a copy of its bytes.
struct TranslationAsset {
    std::string name;
    std::string Content;
};

// The translation files of the built-in resource folder "Localization", loaded once.
class TextProviderManager {
public:
    // Throws std::logic_error "重复初始化" when called again.
    static void Initialize();
    static bool Initialized();
    static const std::vector<TranslationAsset>& TextResources();

    // Tests: forget the loaded files (providers already made keep their tables).
    static void ResetForTesting();
};

} // namespace Translation
