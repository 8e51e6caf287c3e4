// Language detection from culture names and the system's locale list.
#include "src/Translation/LanguageDetector.h"

#include "src/Common/Util/WhiteSpace.h"
#include "src/Corvik/Locale/Corvang.h"
#include "src/Format/CultureInfo.h"

#include <algorithm>
#include <cstdlib>

namespace Translation {

namespace {

// Turns the locale names of the system into a list of supported languages in order of preference.
// LocaleManager gathers names from the device locale, the environment and the current culture;
// LanguageDetector widens each name into more general forms, looks these up in a fixed table and
// merges the results without repeats. The system's name list and language list are each computed
// on first use and then kept, so later changes to the environment do not show in them.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // For the last part end is npos, and end - start is then a huge count that substr cuts
        // down to the rest of the text. Empty text gives one empty part, and "a::b" gives "a", ""
        // and "b".
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::string Dashed(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '_', '-');
    return out;
}

std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty text, because a string_view must not be built from a null
    // pointer.
    return value ? value : "";
}

} // namespace

const std::map<std::string, LanguageType, std::less<>>& LanguageDetector::CultureLanguageMapping() {
    using L = LanguageType;
    // Regions without an entry still resolve through their bare language: "en-US" is not listed,
    // but "en" is.
    static const std::map<std::string, LanguageType, std::less<>> mapping{
        {"zh", L::ChineseSimplified},       {"zh-CN", L::ChineseSimplified},     {"zh-CHS", L::ChineseSimplified},
        {"zh-Hans", L::ChineseSimplified},  {"zh-SG", L::ChineseSimplified},     {"zh-Hant", L::ChineseTraditionalTW},
        {"zh-CHT", L::ChineseTraditionalTW}, {"zh-Hant-TW", L::ChineseTraditionalTW},
        {"zh-TW", L::ChineseTraditionalTW}, {"zh-Hant-HK", L::YueTraditionalMO}, {"zh-Hant-MO", L::YueTraditionalMO},
        {"zh-HK", L::YueTraditionalMO},     {"zh-MO", L::YueTraditionalMO},      {"yue", L::YueTraditionalMO},
        {"ja", L::Japanese},                {"ja-JP", L::Japanese},              {"ru", L::Russian},
        {"ru-RU", L::Russian},              {"ko", L::Korean},                   {"ko-KR", L::Korean},
        {"vi", L::Vietnamese},              {"vi-VN", L::Vietnamese},            {"es", L::Spanish},
        {"es-ES", L::Spanish},              {"fr", L::French},                   {"fr-FR", L::French},
        {"en", L::English},
    };
    return mapping;
}

bool LanguageDetector::TryGetSystemLanguage(std::string_view fullname, std::vector<LanguageType>& languages) {
    struct Candidate {
        std::string name;
        int preference;
    };
    std::vector<Candidate> candidates{{std::string(fullname), 0}};
    const auto dashes = std::count(fullname.begin(), fullname.end(), '-');
    // The parts are taken as language, script and region. A name with three or more dashes gets no
    // shorter forms, so it matches only as a whole.
    if (dashes == 2) {
        const auto parts = Split(fullname, '-');
        candidates.push_back({parts[0], 0});
        candidates.push_back({parts[0] + "-" + parts[2], 1});
        candidates.push_back({parts[0] + "-" + parts[1], 0});
    } else if (dashes == 1) {
        candidates.push_back({std::string(fullname.substr(0, fullname.find('-'))), 0});
    }
    // More dashes sort first, so specific names win over general ones; at equal length the higher
    // preference puts language-region before language-script. "zh-Hant-HK" is tried as
    // "zh-Hant-HK", "zh-HK", "zh-Hant", "zh", which gives YueTraditionalMO twice, then
    // ChineseTraditionalTW and ChineseSimplified.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        const auto da = std::count(a.name.begin(), a.name.end(), '-');
        const auto db = std::count(b.name.begin(), b.name.end(), '-');
        if (da != db) {
            return da > db;
        }
        return a.preference > b.preference;
    });
    // Drops the results of an earlier call, so ParseLanguages can reuse one vector; when nothing
    // matches, the caller gets it empty.
    languages.clear();
    const auto& mapping = CultureLanguageMapping();
    for (const Candidate& candidate : candidates) {
        if (const auto found = mapping.find(candidate.name); found != mapping.end()) {
            languages.push_back(found->second);
        }
    }
    return !languages.empty();
}

std::vector<LanguageType> LanguageDetector::ParseLanguages(const std::vector<std::string>& names) {
    std::vector<LanguageType> out;
    std::vector<LanguageType> found;
    for (const std::string& name : names) {
        if (TryGetSystemLanguage(name, found)) {
            for (LanguageType language : found) {
                // A language keeps the place of its first appearance: "zh-TW" followed by "en-US"
                // gives ChineseTraditionalTW, ChineseSimplified (through "zh") and English.
                if (std::find(out.begin(), out.end(), language) == out.end()) {
                    out.push_back(language);
                }
            }
        }
    }
    // The result is never empty, which ParseLanguage and GetDetectedSystemLanguage rely on when
    // they call front().
    if (out.empty()) {
        out.push_back(LanguageType::English);
    }
    return out;
}

const std::vector<LanguageType>& LanguageDetector::GetDetectedSystemLanguages() {
    static const std::vector<LanguageType> languages = ParseLanguages(LocaleManager::CachedSystemLocaleList());
    return languages;
}

std::vector<std::string> LocaleManager::BuildSystemLocaleList(std::string_view nativeLocale,
                                                              std::string_view language, std::string_view lang,
                                                              std::string_view currentCulture) {
    std::vector<std::string> all = Split(nativeLocale, ':');
    for (std::string& entry : Split(Dashed(language), ':')) {
        all.push_back(std::move(entry));
    }
    // "ja_JP.UTF-8" becomes "ja-JP". Without '.' or '@' the search returns npos and substr keeps
    // the whole text.
    all.push_back(Dashed(lang.substr(0, lang.find_first_of(".@"))));
    all.emplace_back(currentCulture);
    std::vector<std::string> out;
    for (std::string& entry : all) {
        // Empty inputs, such as an unset LANGUAGE, arrive here as one empty entry each, since
        // Split returns at least one part.
        if (!Common::Util::IsEmptyOrWhiteSpace(entry)) {
            out.push_back(std::move(entry));
        }
    }
    return out;
}

const std::vector<std::string>& LocaleManager::CachedSystemLocaleList() {
    static const std::vector<std::string> list = BuildSystemLocaleList(
        Corvik::Locale::Corvang::GetLocale(), Env("LANGUAGE"), Env("LANG"), Format::CultureInfo::Current().Name());
    return list;
}

} // namespace Translation
