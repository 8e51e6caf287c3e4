// Translation::LanguageDetector: culture names (zh-Hant-TW, en-US) to the game's languages.
#pragma once

#include "src/Translation/LanguageType.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Translation {

class LanguageDetector {
public:
    // Culture name → language, compared exactly (letter case matters).
    static const std::map<std::string, LanguageType, std::less<>>& CultureLanguageMapping();

    // The languages one culture name maps to, in preference order (repeats kept): the whole
    // name, then language-region, language-script and language. True when any.
    static bool TryGetSystemLanguage(std::string_view fullname, std::vector<LanguageType>& languages);
    // The distinct languages of all names in order of first appearance; [English] when none.
    static std::vector<LanguageType> ParseLanguages(const std::vector<std::string>& names);
    static LanguageType ParseLanguage(const std::vector<std::string>& names) { return ParseLanguages(names).front(); }

    // ParseLanguages of the system locale list, computed once per process.
    static const std::vector<LanguageType>& GetDetectedSystemLanguages();
    static LanguageType GetDetectedSystemLanguage() { return GetDetectedSystemLanguages().front(); }
};

// The system's locale list (the region flag of this class comes with the region detection).
class LocaleManager {
public:
    // Computed once: the device's locale text split at ':', LANGUAGE ('_' → '-') split at ':',
    // LANG up to its first '.' or '@' ('_' → '-'), the current culture's name; entries that are
    // empty or white space dropped, order and repeats kept.
    static const std::vector<std::string>& CachedSystemLocaleList();
    // The rule behind CachedSystemLocaleList, on given inputs.
    static std::vector<std::string> BuildSystemLocaleList(std::string_view nativeLocale, std::string_view language,
                                                          std::string_view lang, std::string_view currentCulture);
};

} // namespace Translation
