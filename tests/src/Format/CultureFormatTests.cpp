// Cultures over ICU and the texts written in them: durations, percentages, difficulty names.
#include "src/Format/CultureInfo.h"
#include "src/Format/I18nUtils.h"
#include "src/Format/Localizer.h"
#include "src/Format/TimeSpanUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace {

using namespace std::chrono_literals;
using Format::CultureInfo;
using Format::I18nUtils;
using Format::Localizer;

// Renders keys from a small table, as the localisation does, recording what it was asked.
class TableBackend : public Localizer::Backend {
public:
    // Public so that the fixture can fill it before the backend is installed.
    std::map<std::string, std::string> texts;
    std::string lastTemplate;
    std::string Get(std::string_view key, const Format::TemplateArgs&) override {
        // The map's default comparator has no lookup by string_view, so the key is turned into a
        // string first.
        auto it = texts.find(std::string(key));
        // An unknown key comes back in braces. This keeps a missing entry apart from a missing
        // backend, where the bare key is returned.
        return it == texts.end() ? "{" + std::string(key) + "}" : it->second;
    }
    std::string RenderTemplate(std::string_view text) override {
        lastTemplate = std::string(text);
        // A fixed answer shows that the caller returns what the backend rendered, while
        // lastTemplate shows what it was given.
        return "rendered";
    }
};

// The installed backend and the current culture are shared by the whole process, so they are set
// before a test and put back after it. The fixture keeps its own pointer to the backend so that a
// test can read lastTemplate.
class CultureTexts : public ::testing::Test {
protected:
    void SetUp() override {
        backend_ = std::make_shared<TableBackend>();
        backend_->texts = {{"noun.time.days", "d"},
                           {"noun.time.hours", "h"},
                           {"noun.time.minutes", "m"},
                           {"noun.difficulties.cloudburst", "Cloudburst!"}};
        Localizer::Install(backend_);
        CultureInfo::SetCurrent(CultureInfo("en"));
    }
    void TearDown() override {
        Localizer::Install(nullptr);
        // The percentage test leaves French as the current culture; without this reset later tests
        // would format with a decimal comma.
        CultureInfo::SetCurrent(CultureInfo("en"));
    }
    std::shared_ptr<TableBackend> backend_;
};

TEST_F(CultureTexts, CulturesCarryTheirSeparatorsAndRefuseUnknownNames) {
    EXPECT_EQ(CultureInfo("en").NumberDecimalSeparator(), ".");
    EXPECT_EQ(CultureInfo("fr").NumberDecimalSeparator(), ",");
    EXPECT_EQ(CultureInfo("es-ES").FormatFixed(3.14159, 2), "3,14");
    // 2.125 is exact in binary, so this is a true half, and FormatFixed rounds it to the even
    // digit: 2.12 and not 2.13.
    EXPECT_EQ(CultureInfo("en").FormatFixed(2.125, 2), "2.12");
    EXPECT_EQ(CultureInfo("en").FormatInteger(-1234567), "-1234567");
    // In the pattern the comma and the point are placeholders for grouping and decimals; German
    // swaps the characters that are written.
    EXPECT_EQ(CultureInfo("de").FormatPattern(1234.5, "#,##0.00"), "1.234,50");
    EXPECT_THROW(CultureInfo("qq-ZZ"), Format::CultureNotFoundException);
    EXPECT_THROW(CultureInfo(""), Format::CultureNotFoundException);
}

TEST_F(CultureTexts, DateTimesUseTheCulturesShortDateAndMediumTime) {
    const auto when = Common::Util::DateTime::Make(2026, 3, 4, 17, 5, 9);
    const std::string en = CultureInfo("en").FormatDateTime(when);
    EXPECT_NE(en.find("3/4/26"), std::string::npos) << en;
    // The date and the time are searched for separately, which leaves open what ICU writes between
    // them and how it spaces the day period.
    EXPECT_NE(en.find("5:05:09"), std::string::npos) << en;
    const std::string de = CultureInfo("de").FormatDateTime(when);
    EXPECT_NE(de.find("04.03.26"), std::string::npos) << de;
    EXPECT_NE(de.find("17:05:09"), std::string::npos) << de;
}

// Units that are zero are left out, and seconds are dropped once a larger unit is present: 1h 30s
// gives 1h. Below one minute the text is 1m, so 30s does not come out blank. The letters come from
// the table installed in SetUp.
TEST_F(CultureTexts, DurationsListDaysHoursAndMinutesThatAreThere) {
    const struct {
        std::chrono::microseconds time;
        const char* text;
    } cases[] = {
        {30s, "1m"},         {1h + 30s, "1h"}, {48h + 3h + 4min, "2d3h4m"},
        {59s + 999ms, "1m"}, {60s, "1m"},      {25h, "1d1h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format::TimeSpanUtil::ToLocalString(c.time), c.text);
}

// Two integer digits are a minimum: 0.0123 gives 01.23% while 1.0 gives 100.00%.
TEST_F(CultureTexts, PercentagesHaveTwoIntegerDigitsAndTheCulturesSeparator) {
    // 0.99995 and 0.12345 scale to exact halves in single precision and round to even.
    const struct {
        float fraction;
        const char* text;
    } cases[] = {
        {0.5f, "50.00%"},      {0.0123f, "01.23%"},  {1.0f, "100.00%"},    {0.0f, "00.00%"},
        {0.99995f, "100.00%"}, {0.00005f, "00.00%"}, {0.12345f, "12.34%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(I18nUtils::ToPercentString(c.fraction), c.text) << c.fraction;
    EXPECT_EQ(I18nUtils::ToPercentString(0.5), "50.00%");
    // ToPercentString reads the current culture at the time of the call, so switching it changes
    // the separator of the next text.
    CultureInfo::SetCurrent(CultureInfo("fr"));
    EXPECT_EQ(I18nUtils::ToPercentString(0.5f), "50,00%");
}

TEST_F(CultureTexts, DifficultyNamesAndFreeTextGoThroughTheLocalisation) {
    // The name is put in lower case and appended to noun.difficulties. to form the key, so
    // Cloudburst finds the entry noun.difficulties.cloudburst.
    EXPECT_EQ(I18nUtils::GetDifficultyName("Cloudburst"), "Cloudburst!");
    EXPECT_EQ(I18nUtils::GetDifficultyName("Clear"), "{noun.difficulties.clear}");
    EXPECT_EQ(I18nUtils::Localize("Play {noun.difficulties.clear}"), "rendered");
    EXPECT_EQ(backend_->lastTemplate, "Play {noun.difficulties.clear}");
    Localizer::Install(nullptr);
    // With no backend installed the key itself is returned, without the braces that TableBackend
    // adds.
    EXPECT_EQ(I18nUtils::GetDifficultyName("Clear"), "noun.difficulties.clear");
}

} // namespace
