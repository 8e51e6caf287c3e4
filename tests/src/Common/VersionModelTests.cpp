// Tests of the build flags derived from a version and of the white-space rules they use.
#include "src/Common/Model/VersionModel.h"
#include "src/Common/Util/WhiteSpace.h"

#include <gtest/gtest.h>

namespace {

using Common::Model::SemanticVersionModel;
using Common::Model::SemanticVersionModelExtension;

TEST(SemanticVersionModelExtensionTest, FlagsFollowPrereleaseAndMetadataMarkers) {
    struct Case {
        const char* prerelease;
        const char* metadata;
        bool prereleaseFlag;
        bool log;
        bool dev;
    };
    // A prerelease text that is not blank switches all three flags on. Metadata can then change
    // log and dev but not the prerelease flag: "nolog" and "nodev" switch off, "log" and "dev"
    // switch on, in any letter case. Where "log" and "nolog" meet, "nolog" wins, so "alpha" with
    // "log.nolog" gives true, false, true.
    const Case cases[] = {
        {"", "", false, false, false},
        {"rc", "", true, true, true},
        {"beta.1", "NoLog", true, false, true},
        {"", "nolog", false, false, false},
        {"", "nodev", false, false, false},
        {"", "log", false, true, false},
        {"", "Log.Dev", false, true, true},
        {"beta", "nodev.nolog", true, false, false},
        {"alpha", "log.nolog", true, false, true},
        {"  ", "", false, false, false},
        {"\xE3\x80\x80", "", false, false, false},
    };
    for (const auto& c : cases) {
        // The quotes make a blank prerelease visible in a failure message.
        SCOPED_TRACE(std::string("prerelease '") + c.prerelease + "', metadata '" + c.metadata + "'");
        const SemanticVersionModel v{1, 2, 3, c.prerelease, c.metadata};
        EXPECT_EQ(SemanticVersionModelExtension::IsPrerelease(v), c.prereleaseFlag);
        EXPECT_EQ(SemanticVersionModelExtension::EnableLog(v), c.log);
        EXPECT_EQ(SemanticVersionModelExtension::EnableDev(v), c.dev);
    }
}

TEST(WhiteSpaceTest, TrimsUnicodeWhiteSpaceAtBothEndsOnly) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    // Trimming works on whole characters: a multi-byte blank is removed entirely, but a letter
    // that ends in a similar byte keeps all its bytes. Blanks between other characters stay, as in
    // "a b".
    const Case cases[] = {
        {"", ""},
        {" \t\r\n", ""},
        {"\xC2\xA0#FFF\xE2\x80\x83", "#FFF"},
        {"a b", "a b"},
        {"\xE3\x80\x80 x \xE3\x80\x80", "x"},
        {"x\xE2\x80\x8B", "x\xE2\x80\x8B"}, // a zero-width space is not white space
        {" \xC3\xA9 ", "\xC3\xA9"},
        {" \xA0", "\xA0"}, // a stray continuation byte is kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Common::Util::TrimWhiteSpace(c.text), c.trimmed);
    }
}

} // namespace
