// The language manager: fallback chains, rendering with arguments and formats, failures and the
// state before initialisation.
#include "LocalisationSupport.h"

#include "src/Translation/LanguageManager.h"
#include "tests/support/LogSupport.h"

#include <gtest/gtest.h>

namespace {

using Translation::Lang;
using Translation::LangArgs;
using Translation::LanguageManager;
using Translation::LanguageType;
using TranslationTestSupport::UseLanguage;

// Exercises the language manager singleton against fixture translation files: which text a key
// finds, how arguments are put into it, and what happens with bad files or calls made too early.
// Most checks go through Lang, which answers in the current language, while some ask
// GetTextProvider for one language directly. The manager is shared by the whole test program, so
// each test first calls UseLanguage to initialise it if needed and to switch the language. The
// last test resets the manager and must leave it initialised again.
struct ChainCase {
    const char* name;
    LanguageType language;
    std::string key;
    std::string expected;
};

void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

class FallbackChain : public testing::TestWithParam<ChainCase> {};

TEST_P(FallbackChain, FindsTheTextAlongTheParents) {
    UseLanguage(GetParam().language);
    EXPECT_EQ(Lang::Get(GetParam().key), GetParam().expected);
}

// The rows trace the chain from Cantonese through Traditional and Simplified Chinese to English,
// while Japanese goes to English without passing a Chinese table. The chain runs one way only, so
// Simplified does not find a text that just Traditional holds. A key found nowhere comes back in
// braces.
INSTANTIATE_TEST_SUITE_P(
    Cases, FallbackChain,
    testing::Values(
        ChainCase{"JapaneseOwnText", LanguageType::Japanese, "General.Confirm", "確認"},
        ChainCase{"JapaneseFallsBackToEnglish", LanguageType::Japanese, "garden.timeto.harvest", "Time to harvest"},
        ChainCase{"MissingEverywhere", LanguageType::Japanese, "garden.nothing", "{garden.nothing}"},
        // Cantonese and Traditional Chinese hold a blank text: the lookup goes on to Simplified.
        ChainCase{"YueBlankSkipsToSimplified", LanguageType::YueTraditionalMO, "chain.key", "来自简体中文"},
        ChainCase{"YueReachesTraditional", LanguageType::YueTraditionalMO, "traditional.only", "繁體"},
        ChainCase{"YueReachesEnglish", LanguageType::YueTraditionalMO, "only.english", "English only"},
        ChainCase{"TraditionalReachesSimplified", LanguageType::ChineseTraditionalTW, "simplified.only", "简体"},
        ChainCase{"SimplifiedSkipsTraditional", LanguageType::ChineseSimplified, "traditional.only",
                  "{traditional.only}"},
        // A missing file (Korean) and a JSON null file (Spanish) leave empty tables.
        ChainCase{"KoreanWithoutFile", LanguageType::Korean, "General.Confirm", "Confirm"},
        ChainCase{"SpanishNullFile", LanguageType::Spanish, "General.Confirm", "Confirm"},
        ChainCase{"UndefinedIsEnglish", LanguageType::NotDefined, "General.Confirm", "Confirm"}),
    [](const testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

// The first flag decides whether a blank text counts as found. With the last flag set, the output
// holds the braced key although the result is still false, so a caller has to test the result and
// not the text.
TEST(LanguageManager, BlankTextCountsOnlyWhenAskedFor) {
    UseLanguage(LanguageType::YueTraditionalMO);
    const auto& provider = Lang::GetTextProvider();
    std::string text;
    EXPECT_TRUE(provider.TryGetText("blank.valid", text, true, false));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(provider.TryGetText("blank.valid", text, false, false));
    EXPECT_FALSE(provider.TryGetText("blank.valid", text, false, true));
    EXPECT_EQ(text, "{blank.valid}");
}

TEST(LanguageManager, RendersArgumentsAndNestedKeys) {
    UseLanguage(LanguageType::English);
    EXPECT_EQ(Lang::Get("greeting", "name", "Ada"), "Hello Ada!");
    // The text of nested.outer refers to another entry, and the argument reaches that inner text
    // as well.
    EXPECT_EQ(Lang::Get("nested.outer", LangArgs{{"name", "x"}}), "[inner x]");
    // A repeated name keeps the later value.
    EXPECT_EQ(Lang::Get("greeting", "name", 1, "name", 2), "Hello 2!");
    // A placeholder with no argument and no text stays in braces.
    EXPECT_EQ(Lang::Get("greeting"), "Hello {name}!");
}

TEST(LanguageManager, OddArgumentListIsRefused) {
    UseLanguage(LanguageType::English);
    try {
        // Arguments are read as pairs of name and value, so a name on its own makes the count odd.
        Lang::Get("greeting", "name");
        // FAIL records the failure and returns from the test, so it does not end up in the catch
        // below.
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "args length must be a multiple of 2");
    }
}

TEST(LanguageManager, ArgumentTextIsNeverExpandedAgain) {
    UseLanguage(LanguageType::English);
    // A name that looks like a template (as a player's nickname may) is shown as it is.
    EXPECT_EQ(Lang::Get("greeting", "name", "{General.Confirm}"), "Hello {General.Confirm}!");
    // This value spells its own placeholder, so a second expansion would find name again and go
    // round in a circle.
    EXPECT_EQ(Lang::Get("greeting", "name", "{name}"), "Hello {name}!");
}

TEST(LanguageManager, FormatsArgumentsInTheCulture) {
    UseLanguage(LanguageType::English);
    // The key itself acts as the placeholder here: the part before the colon names the argument
    // and the part after it is the number format.
    EXPECT_EQ(Lang::Get("count:0.00", "count", 3.14159), "3.14");
    // The accuracy is multiplied by a hundred and rounded to two places: 0.98765 becomes 98.765
    // and then 98.77.
    EXPECT_EQ(Lang::Get("score.line", "score", 1234567, "acc", 0.98765), "Score 1,234,567, accuracy 98.77%");
    EXPECT_EQ(Lang::Get("played.on", "when", Common::Util::DateTime::Make(2026, 12, 28, 1, 2, 3)),
              "Played on 2026-12-28");
    // Without an argument of that name the whole entry is a key.
    EXPECT_EQ(Lang::Get("count:0.00"), "{count:0.00}");
    UseLanguage(LanguageType::French);
    EXPECT_EQ(Lang::Get("count:0.00", "count", 3.14159), "3,14");
    const std::string french = Lang::Get("score.line", "score", 1234567, "acc", 0.98765);
    // Only pieces of the French line are compared; its group separators and the spacing before the
    // percent sign are left open.
    EXPECT_NE(french.find("98,77"), std::string::npos) << french;
    EXPECT_NE(french.find("précision"), std::string::npos) << french;
}

// A text that refers to itself has no final form, so expansion stops at a depth limit. The
// reference left over at that point is shown in braces, just like a missing key.
TEST(LanguageManager, SelfReferenceEndsInBracesAfterSixLevels) {
    UseLanguage(LanguageType::English);
    EXPECT_EQ(Lang::Get("loop.self"), "{loop.self}");
    EXPECT_EQ(Lang::Get("loop.a"), "{loop.a}");
}

TEST(LanguageManager, ProviderOfEachLanguage) {
    UseLanguage(LanguageType::English);
    // A provider can be fetched without making its language the current one. Its three names
    // differ and are not interchangeable: zh_Hans, zh-Hans-CN and zh-CN all belong to Simplified
    // Chinese.
    const auto& simplified = LanguageManager::GetTextProvider(LanguageType::ChineseSimplified);
    EXPECT_EQ(simplified.WeblateTag(), "zh_Hans");
    EXPECT_EQ(simplified.IETFLabel(), "zh-Hans-CN");
    EXPECT_EQ(simplified.UnwrapCultureInfo().Name(), "zh-CN");
    EXPECT_EQ(simplified.ParentLanguageProvider(), &Translation::EnglishTextProvider::Instance());
    EXPECT_EQ(LanguageManager::GetTextProvider(LanguageType::Spanish).UnwrapCultureInfo().Name(), "es-ES");
    // English ends every chain, so code that walks up the parents has to stop at null.
    EXPECT_EQ(Translation::EnglishTextProvider::Instance().ParentLanguageProvider(), nullptr);
    EXPECT_TRUE(Translation::LanguageTypeExtension::IsChinese(LanguageType::YueTraditionalMO));
    EXPECT_FALSE(Translation::LanguageTypeExtension::IsChinese(LanguageType::Japanese));
}

TEST(LanguageManager, ProvidersMakeCollatorsOfTheirLanguage) {
    UseLanguage(LanguageType::English);
    const auto english = Translation::EnglishTextProvider::Instance().CreateStringComparator();
    // A plain byte comparison would put Banana first, since capital B is 66 and small a is 97. The
    // collator orders by letter instead.
    EXPECT_LT(english->Compare("apple", "Banana"), 0);
    const auto traditional = LanguageManager::GetTextProvider(LanguageType::ChineseTraditionalTW).CreateStringComparator();
    EXPECT_NE(traditional->Compare("一", "二"), 0);
    EXPECT_EQ(Translation::EmptyTextProvider::Instance().CreateStringComparator()->Compare("a", "a"), 0);
}

// The error belongs to this one provider: UseLanguage has already succeeded, so a malformed file
// does not stop the other languages. A missing file or a JSON null is milder and just leaves an
// empty table.
TEST(LanguageManager, FileThatIsNotAnObjectFailsTheProvider) {
    UseLanguage(LanguageType::English);
    EXPECT_ANY_THROW(LanguageManager::GetTextProvider(LanguageType::Russian));
}

TEST(LanguageManager, MissingFileIsAWarningAndAnswersThroughTheParents) {
    UseLanguage(LanguageType::English);
    // The capture has to start before the provider is requested, because the warning is written
    // while that call loads the file.
    TestSupport::LogCapture log;
    const auto& vietnamese = LanguageManager::GetTextProvider(LanguageType::Vietnamese);
    EXPECT_NE(log.Messages().find("failed to load resource file: vi.json"), std::string::npos) << log.Messages();
    EXPECT_TRUE(vietnamese.TextStore().empty());
    EXPECT_EQ(vietnamese["General.Confirm"], "Confirm");
}

TEST(LanguageManager, SetLanguageChangesCultureAndRaisesTheEvent) {
    UseLanguage(LanguageType::English);
    int raised = 0;
    auto& manager = LanguageManager::Instance();
    // The callback holds a reference to a local counter while the manager outlives the test, so it
    // has to be unsubscribed before the test returns.
    const auto id = manager.OnLanguageChangedEvent().Subscribe([&] { ++raised; });
    manager.SetLanguage(LanguageType::Japanese);
    manager.OnLanguageChangedEvent().Unsubscribe(id);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(manager.Language(), LanguageType::Japanese);
    // The formatting culture moves together with the language, which is what makes numbers and
    // dates follow it.
    EXPECT_EQ(Format::CultureInfo::Current().Name(), "ja");
}

TEST(LanguageManager, BeforeInitialiseKeysRenderAsThemselves) {
    UseLanguage(LanguageType::English);
    auto& manager = LanguageManager::Instance();
    manager.ResetForTesting();
    // Before initialisation a key comes back bare, without the braces that mark a missing key
    // afterwards.
    EXPECT_EQ(Lang::Get("General.Confirm"), "General.Confirm");
    EXPECT_EQ(Lang::GetRaw("General.Confirm"), "General.Confirm");
    try {
        manager.SetLanguage(LanguageType::Japanese);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "未正确初始化");
    }
    // Initialisation works again after a reset, and the tests that follow rely on it. A second
    // call without a reset in between throws, as checked below.
    manager.Initialize(LanguageType::English);
    EXPECT_EQ(Lang::Get("General.Confirm"), "Confirm");
    try {
        manager.Initialize(LanguageType::English);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "重复初始化");
    }
}

} // namespace
