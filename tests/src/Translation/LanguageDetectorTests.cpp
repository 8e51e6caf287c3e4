// Language detection: candidates of one culture name, the system locale list and its order.
#include "src/Translation/LanguageDetector.h"

#include <gtest/gtest.h>

namespace {

using Translation::LanguageDetector;
using Translation::LanguageType;
using Translation::LocaleManager;
using L = LanguageType;

// Checks how culture names turn into languages, with two tables of rows and one plain test. Each
// row is a struct that gtest hands to the parameterised test body, and PrintTo gives a failing row
// a readable name. The first table looks at the candidates of a single name. The second builds a
// locale list from four sources and passes that same list on to ParseLanguage, so it also covers
// the step from LocaleManager to LanguageDetector.
struct NameCase {
    std::string name;
    std::vector<LanguageType> languages;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class CultureCandidates : public testing::TestWithParam<NameCase> {};

TEST_P(CultureCandidates, MapInPreferenceOrder) {
    std::vector<LanguageType> found;
    // The result and the list must agree: true exactly when at least one candidate was found.
    const bool any = LanguageDetector::TryGetSystemLanguage(GetParam().name, found);
    EXPECT_EQ(found, GetParam().languages);
    EXPECT_EQ(any, !GetParam().languages.empty());
}

// A name is tried whole and then in shorter forms, and each hit adds a candidate without removing
// repeats, so zh-Hans-CN gives ChineseSimplified three times. zh-TW gives Traditional for itself
// and then Simplified through zh.
INSTANTIATE_TEST_SUITE_P(
    Cases, CultureCandidates,
    testing::Values(NameCase{"zh-Hant-HK", {L::YueTraditionalMO, L::YueTraditionalMO, L::ChineseTraditionalTW,
                                            L::ChineseSimplified}},
                    NameCase{"zh-Hans-CN", {L::ChineseSimplified, L::ChineseSimplified, L::ChineseSimplified}},
                    NameCase{"en-US", {L::English}}, NameCase{"pt-BR", {}},
                    NameCase{"zh-TW", {L::ChineseTraditionalTW, L::ChineseSimplified}},
                    // Three dashes: only the whole name is tried.
                    NameCase{"zh-Hant-TW-x", {}},
                    // Exact matching: zh-cn only through zh; ZH-CN not at all.
                    NameCase{"zh-cn", {L::ChineseSimplified}}, NameCase{"ZH-CN", {}},
                    NameCase{"yue", {L::YueTraditionalMO}}));

// Unlike the candidates of one name, the parsed list drops repeats: the closing zh adds nothing,
// because zh-Hant-HK has already brought ChineseSimplified in ahead of Japanese.
TEST(LanguageDetector, ParseLanguagesKeepsFirstAppearanceAndFallsBackToEnglish) {
    EXPECT_EQ(LanguageDetector::ParseLanguages({"pt-BR", "zh-Hant-HK", "ja", "zh"}),
              (std::vector<LanguageType>{L::YueTraditionalMO, L::ChineseTraditionalTW, L::ChineseSimplified,
                                         L::Japanese}));
    EXPECT_EQ(LanguageDetector::ParseLanguages({"pt-BR", "de"}), std::vector<LanguageType>{L::English});
    EXPECT_EQ(LanguageDetector::ParseLanguage({"zh-Hans-CN"}), L::ChineseSimplified);
    // An empty list gets the same English fallback as a list of unsupported names, so callers have
    // no empty result to handle.
    EXPECT_EQ(LanguageDetector::ParseLanguage({}), L::English);
}

// The four source strings stand in the order in which BuildSystemLocaleList takes them, which is
// also their order of preference in the result.
struct LocaleListCase {
    const char* name;
    std::string native, language, lang, culture;
    std::vector<std::string> list;
    LanguageType detected;
};

void PrintTo(const LocaleListCase& c, std::ostream* out) { *out << c.name; }

class SystemLocaleList : public testing::TestWithParam<LocaleListCase> {};

TEST_P(SystemLocaleList, ComesFromTheDeviceTheEnvironmentAndTheCulture) {
    const auto& c = GetParam();
    const auto list = LocaleManager::BuildSystemLocaleList(c.native, c.language, c.lang, c.culture);
    EXPECT_EQ(list, c.list);
    EXPECT_EQ(LanguageDetector::ParseLanguage(list), c.detected);
}

// The language value is split at colons. Underscores become dashes, and a charset after a dot or a
// modifier after @ is cut off, so zh_TW.UTF-8 ends as zh-TW. Unsupported names such as C stay in
// the list; it is ParseLanguage that passes over them.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemLocaleList,
    testing::Values(
        LocaleListCase{"LangWithCharset", "", "", "zh_TW.UTF-8", "", {"zh-TW"}, L::ChineseTraditionalTW},
        LocaleListCase{"LanguageList", "", "fr_FR:en", "", "", {"fr-FR", "en"}, L::French},
        LocaleListCase{"LangWithModifier", "", "", "ja_JP@euro", "", {"ja-JP"}, L::Japanese},
        LocaleListCase{"DeviceFirst", "ko-KR", "fr_FR", "ja_JP.UTF-8", "en", {"ko-KR", "fr-FR", "ja-JP", "en"},
                       L::Korean},
        LocaleListCase{"EmptyPiecesDropped", "::", "::", " ", "", {}, L::English},
        LocaleListCase{"NothingSupported", "", "pt_BR:de", "C.UTF-8", "", {"pt-BR", "de", "C"}, L::English}),
    [](const testing::TestParamInfo<LocaleListCase>& info) { return info.param.name; });

} // namespace
