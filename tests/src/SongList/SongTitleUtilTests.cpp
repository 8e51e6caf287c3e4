// Song titles: the template each policy picks for blank, absent and present Latin forms and for
// title languages of the device, of the interface or of neither, and the rendered texts.
#include "src/SongList/SongTitleUtil.h"

#include "LocalisationSupport.h"
#include "src/Translation/LanguageDetector.h"
#include "src/Translation/LanguageManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using SongList::SongTitleUtil;
using Policy = SongTitleUtil::TitlePolicy;
using Translation::LanguageType;

// Checks which template a song title is shown with and what text it renders to. Meta builds a
// metadata record, and the first test runs a table of such records through five policies under a
// chosen interface language. The second test renders one record, first with explicit policies and
// then with the stored one. The interface language lives in a shared manager, so TearDown puts it
// back to English after each test.
class SongTitleTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the variables are already set when that test
    // reads the detected system languages.
    static void SetUpTestSuite() {
        // The device speaks English only.
        setenv("LANGUAGE", "en_US", 1);
        setenv("LANG", "en_US.UTF-8", 1);
        SongListTestSupport::UseEnglish();
    }
    void TearDown() override { Translation::LanguageManager::Instance().SetLanguage(LanguageType::English); }
};

General::Catalogue::BeatmapMetaData Meta(std::string title, std::string latin,
                                         std::vector<LanguageType> cultures) {
    General::Catalogue::BeatmapMetaData data;
    data.Title = std::move(title);
    data.LatinTitle = std::move(latin);
    // The record stores languages as 32-bit integers, and the order of the list is kept.
    for (const auto c : cultures)
        data.TitleCulture.push_back(static_cast<std::int32_t>(c));
    return data;
}

TEST_F(SongTitleTest, TemplatePerPolicyLanguageAndLatinForm) {
    const auto& system = Translation::LanguageDetector::GetDetectedSystemLanguages();
    // Row one expects a Japanese title to match neither interface nor device. On a Japanese device
    // it would match and CultureFriendly would pick Original instead of Latin.
    if (std::find(system.begin(), system.end(), LanguageType::Japanese) != system.end())
        GTEST_SKIP() << "the device is detected as Japanese-speaking";
    const char* O = SongTitleUtil::Original;
    const char* L = SongTitleUtil::Latin;
    const char* B = SongTitleUtil::Both;
    const auto ja = Meta("雨の街", "Ame no Machi", {LanguageType::Japanese});
    // Two spaces are not the same as an empty form. AlwaysLatin and AlwaysBoth still use the blank
    // text, while the two culture policies fall back to Original. With the empty form below, all
    // five give Original.
    const auto jaBlank = Meta("雨の街", "  ", {LanguageType::Japanese});
    const auto jaNone = Meta("雨の街", "", {LanguageType::Japanese});
    // English is both the interface and the device language in this row, yet Latin is expected: a
    // list led by NotDefined counts as no match even with English behind it.
    const auto undefined = Meta("Дождь", "Dozhd", {LanguageType::NotDefined, LanguageType::English});
    const auto noCulture = Meta("Дождь", "Dozhd", {});
    const auto english = Meta("Rain", "Rain (Latin)", {LanguageType::English});
    // Each row holds a reference to a record above, so the records must outlive the table.
    const struct {
        const char* name;
        const General::Catalogue::BeatmapMetaData& data;
        LanguageType ui;
        const char *friendly, *original, *latin, *both, *greedy;
    } cases[] = {
        {"Japanese title, English interface", ja, LanguageType::English, L, O, L, B, B},
        {"Japanese title, Japanese interface", ja, LanguageType::Japanese, O, O, L, B, O},
        {"blank Latin form", jaBlank, LanguageType::English, O, O, L, B, O},
        {"no Latin form", jaNone, LanguageType::English, O, O, O, O, O},
        {"NotDefined never matches", undefined, LanguageType::English, L, O, L, B, B},
        {"empty culture list", noCulture, LanguageType::English, L, O, L, B, B},
        {"device language, other interface", english, LanguageType::Japanese, O, O, L, B, O},
    };
    auto& manager = Translation::LanguageManager::Instance();
    for (const auto& c : cases) {
        manager.SetLanguage(c.ui);
        EXPECT_STREQ(SongTitleUtil::GetSongTitleTemplateName(c.data, Policy::CultureFriendly), c.friendly)
            << c.name;
        EXPECT_STREQ(SongTitleUtil::GetSongTitleTemplateName(c.data, Policy::AlwaysOriginal), c.original)
            << c.name;
        EXPECT_STREQ(SongTitleUtil::GetSongTitleTemplateName(c.data, Policy::AlwaysLatin), c.latin) << c.name;
        EXPECT_STREQ(SongTitleUtil::GetSongTitleTemplateName(c.data, Policy::AlwaysBoth), c.both) << c.name;
        EXPECT_STREQ(SongTitleUtil::GetSongTitleTemplateName(c.data, Policy::CultureGreedy), c.greedy)
            << c.name;
    }
}

// Calls with two arguments name their policy. Calls with one read the stored policy, so SetPolicy
// has to come before them.
TEST_F(SongTitleTest, RendersTheTemplateAndFollowsThePolicyInForce) {
    const auto ja = Meta("雨の街", "Ame no Machi", {LanguageType::Japanese});
    EXPECT_EQ(SongTitleUtil::GetSongTitle(ja, Policy::AlwaysBoth), "雨の街 (Ame no Machi)");
    EXPECT_EQ(SongTitleUtil::GetSongTitle(ja, Policy::AlwaysLatin), "Ame no Machi");
    EXPECT_EQ(SongTitleUtil::GetSongTitle(ja, Policy::AlwaysOriginal), "雨の街");
    SongTitleUtil::SetPolicy(Policy::AlwaysLatin);
    EXPECT_EQ(SongTitleUtil::Policy(), Policy::AlwaysLatin);
    EXPECT_EQ(SongTitleUtil::GetSongTitle(ja), "Ame no Machi");
    SongTitleUtil::SetPolicy(Policy::AlwaysOriginal);
    EXPECT_EQ(SongTitleUtil::GetSongTitle(ja), "雨の街");
}

} // namespace
