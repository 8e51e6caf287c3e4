// Lang behind Format::Localizer, and the current culture following the language.
#include "src/Format/CultureInfo.h"
#include "src/Format/Localizer.h"
#include "src/Translation/LocalizerBackend.h"
#include "tests/src/Translation/LocalisationSupport.h"

#include <gtest/gtest.h>

namespace {

using Translation::LanguageType;

// Checks that Format::Localizer renders keys and whole templates through Lang once
// InstallLocalizer has connected the two, and that number formatting follows each switch of
// language. The backend stays in place for the whole process, so the test installs it first and
// takes it out again at the end.
TEST(LocalizerBackend, FormattingHelpersRenderThroughLangAndLeaveArgumentsAlone) {
    TranslationTestSupport::UseLanguage(LanguageType::English);
    Translation::InstallLocalizer();
    Translation::InstallLocalizer(); // a second call changes nothing
    EXPECT_EQ(Format::Localizer::Get("greeting", {{"name", "{nested.inner}"}}), "Hello {nested.inner}!");
    EXPECT_EQ(Format::Localizer::Get("general.error"), "Error");
    EXPECT_EQ(Format::Localizer::Get("no.such.key"), "{no.such.key}");
    // Literal text and placeholders may be mixed. The inner name has no argument here and keeps
    // its braces.
    EXPECT_EQ(Format::Localizer::RenderTemplate("<{general.error}> {nested.outer}"), "<Error> [inner {name}]");
    TranslationTestSupport::UseLanguage(LanguageType::French);
    EXPECT_EQ(Format::CultureInfo::Current().NumberDecimalSeparator(), ",");
    TranslationTestSupport::UseLanguage(LanguageType::English);
    EXPECT_EQ(Format::CultureInfo::Current().NumberDecimalSeparator(), ".");
    Format::Localizer::Install(nullptr);
}

} // namespace
