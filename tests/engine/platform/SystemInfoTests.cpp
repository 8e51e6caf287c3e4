// System facts: reading os-release and cpuinfo texts, the live facts, and the graphics device report.
#include "engine/platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// The texts are passed in as strings, so the results do not depend on the machine that runs the
// test.
TEST(SystemInfoTest, OsReleaseAndCpuInfoTextsAreRead) {
    struct Case {
        const char* text;
        const char* pretty;
    };
    const Case osCases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"NAME=Arch\n", "Arch"},                                // no PRETTY_NAME: the NAME
        {"PRETTY_NAME='Fedora \\\"39\\\"'\n", "Fedora \"39\""}, // single quotes, escapes
        {"", ""},
    };
    for (const Case& c : osCases)
        EXPECT_EQ(SystemInfo::PrettyNameOfOsRelease(c.text), c.pretty) << c.text;

    // Both processors name the same model, and the result holds it once, without the tab and colon
    // before it.
    EXPECT_EQ(SystemInfo::ModelNameOfCpuInfo(
                  "processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD EPYC 7B13\n"
                  "processor\t: 1\nmodel name\t: AMD EPYC 7B13\n"),
              "AMD EPYC 7B13");
    // Without a model name line the result is empty; the Hardware value is not used in its place.
    EXPECT_EQ(SystemInfo::ModelNameOfCpuInfo("Hardware\t: BCM2835\n"), "");
}

// The live facts differ between machines, so they are only checked for being present and
// plausible.
TEST(SystemInfoTest, LiveFactsAndTheGraphicsDeviceReport) {
    EXPECT_NE(SystemInfo::OperatingSystem().find("Linux"), std::string::npos)
        << SystemInfo::OperatingSystem();
    EXPECT_FALSE(SystemInfo::ProcessorType().empty());
    EXPECT_GT(SystemInfo::ProcessorCount(), 0);
    EXPECT_GT(SystemInfo::SystemMemorySize(), 0);
    EXPECT_EQ(SystemInfo::GraphicsDevice().Name, "Null Device");
    SystemInfo::SetGraphicsDevice({"llvmpipe", "Mesa", "4.5"});
    EXPECT_EQ(SystemInfo::GraphicsDevice().Vendor, "Mesa");
    // The summary joins the three fields as name, vendor in brackets, then version.
    EXPECT_NE(SystemInfo::Summary().find("llvmpipe (Mesa), 4.5"), std::string::npos) << SystemInfo::Summary();
    // An empty report brings back Null Device, which also resets the shared state for other tests.
    SystemInfo::SetGraphicsDevice({});
    EXPECT_EQ(SystemInfo::GraphicsDevice().Name, "Null Device");
}

} // namespace
