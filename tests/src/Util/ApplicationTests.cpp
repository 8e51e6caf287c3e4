// Launch arguments and the build information record.
#include "src/Util/ApplicationUtil.h"
#include "src/Util/ApplicationVersion.h"

#include "engine/content/Resources.h"
#include "engine/tasks/Task.h"
#include "tests/support/LogSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Util::ApplicationUtil;

// A value follows either "=" or a space. After a space, a word starting with "--" is not taken as
// the value, and neither is a missing word. With "=", the last of several wins and an empty value
// counts as given, so "" differs from no value. The name must match in full, and the first element
// is searched like the others.
TEST(GetArg, ReadsBothFormsAndRefusesAMixture) {
    const std::string name = "--vex-deep-link";
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> value;
    } cases[] = {
        {{"orvane", "--vex-deep-link=abc"}, "abc"},
        {{"orvane", "--vex-deep-link", "abc"}, "abc"},
        {{"orvane", "--vex-deep-link", "--other"}, std::nullopt},
        {{"orvane", "--vex-deep-link"}, std::nullopt},
        {{"orvane", "--vex-deep-link=a", "--vex-deep-link=b"}, "b"},
        {{"orvane", "--vex-deep-link=", "x"}, ""},
        {{"orvane", "--vex-deep-linked=abc"}, std::nullopt},
        {{"--vex-deep-link", "first", "--headless"}, "first"},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationUtil::GetArg(name, c.args), c.value) << ::testing::PrintToString(c.args);
    try {
        ApplicationUtil::GetArg(name, {"orvane", "--vex-deep-link=abc", "--vex-deep-link", "def"});
        // Reached only if the mixture is accepted. The explicit try block allows the exact message
        // to be compared as well.
        FAIL();
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Error: Argument '--vex-deep-link' appeared with both '=' and space.");
    }
}

// The first element is the program path, so this check depends on the test program keeping
// "util_tests" in its name.
TEST(GetArg, ReadsTheProcessCommandLine) {
    const auto args = ApplicationUtil::CommandLineArgs();
    ASSERT_FALSE(args.empty());
    EXPECT_NE(args.front().find("util_tests"), std::string::npos);
    EXPECT_EQ(ApplicationUtil::GetArg("--not-given-to-tests"), std::nullopt);
}

// The URL is static: the first check needs it untouched in this process, and the last line empties
// it again for later tests.
TEST(AbsoluteUrl, IsEmptyUntilSet) {
    EXPECT_EQ(ApplicationUtil::AbsoluteURL(), "");
    ApplicationUtil::SetAbsoluteURL("orvane://garden");
    EXPECT_EQ(ApplicationUtil::AbsoluteURL(), "orvane://garden");
    ApplicationUtil::SetAbsoluteURL("");
}

// Members the model does not know are skipped. Build numbers stay strings, while major, minor and
// patch are read as integers.
TEST(BuildInfo, ReadsEveryMemberOfTheDocument) {
    const auto model = Util::ApplicationVersion::Parse(R"({
        "full_tag": "v1.2.3-beta.1+log", "short_tag": "v1.2.3", "version": "1.2.3",
        "structured_version": {"major": 1, "minor": 2, "patch": 3, "prerelease": "beta.1", "metadata": "log"},
        "bundle_version": "1.2", "android_bundle_version_code": "123", "apple_build_number": "45",
        "build_symbols": ["A", "B"], "unknown": true})");
    EXPECT_EQ(model.FullTag, "v1.2.3-beta.1+log");
    EXPECT_EQ(model.ShortTag, "v1.2.3");
    EXPECT_EQ(model.Version, "1.2.3");
    EXPECT_EQ(model.StructuredVersion, (Common::Model::SemanticVersionModel{1, 2, 3, "beta.1", "log"}));
    EXPECT_EQ(model.BundleVersion, "1.2");
    EXPECT_EQ(model.AndroidBundleVersionCode, "123");
    EXPECT_EQ(model.AppleBuildNumber, "45");
    EXPECT_EQ(model.BuildSymbols, (std::vector<std::string>{"A", "B"}));
    // Every member is optional, so an empty object gives a default record.
    EXPECT_EQ(Util::ApplicationVersion::Parse("{}"), Common::Model::VersionModel{});
    // Unlike a missing member, a wrong shape is an error: a root that is no object, a number where
    // text belongs, broken JSON, or a number in place of the nested version.
    for (const char* bad : {"[]", "{\"full_tag\": 3}", "not json", "{\"structured_version\": 1}"})
        EXPECT_ANY_THROW(Util::ApplicationVersion::Parse(bad)) << bad;
}

// Missing build information must not stop the program: the getters return empty values and a
// warning is logged.
TEST(BuildInfo, AMissingResourceGivesAnEmptyRecordAndAWarning) {
    TestSupport::TempFolder content("util-no-buildinfo");
    // Points the resources at a new empty folder, so no build information can be found there.
    Engine::Resources::SetRoot(content.Path());
    // Created before the first version call, so that a warning raised by that call is captured.
    TestSupport::LogCapture log;
    EXPECT_EQ(Util::ApplicationVersion::Version(), "");
    EXPECT_EQ(Util::ApplicationVersion::MainVersion(), "");
    EXPECT_EQ(Util::ApplicationVersion::VersionInfo(), Common::Model::VersionModel{});
    EXPECT_NE(log.Messages().find("版本信息未能正确设置。"), std::string::npos);
    // The empty version is no prerelease, so logging features stay off.
    EXPECT_FALSE(Common::Model::SemanticVersionModelExtension::EnableLog(
        Util::ApplicationVersion::VersionInfo().StructuredVersion));
    // The resource root is shared by the whole process and the temporary folder ends with this
    // test, so it is reset.
    Engine::Resources::SetRoot({});
}

} // namespace
