// Tests of Oklab and Oklch conversions and of the colour text grammar.
#include "src/Common/Colors/ColorUtils.h"
#include "src/Common/Colors/Constance.h"
#include "src/Common/Colors/Oklch.h"
#include "src/Common/Colors/Tools.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Common::Colors::ColorUtils;
using Common::Colors::Oklab;
using Common::Colors::Oklch;
using Common::Colors::Tools;
using Engine::Color;

// Checks how colour texts are read and how colours convert between RGB, Oklab and Oklch.
// ColorUtils::ParseColor accepts packed hexadecimal or decimal texts as well as the oklab and
// oklch function forms, and gives white for what it cannot read. The two colour spaces have
// readers of their own, which report a malformed text through the handler set in Tools and return
// their own white. Packed colours are compared exactly, while converted ones need a tolerance
// because the conversion rounds.
void ExpectColorNear(Color actual, Color expected, float tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// Collects what the colour library reports while alive.
class ErrorCapture {
public:
    ErrorCapture() {
        // The handler keeps a pointer to this object, so it must be gone before messages is. The
        // destructor body runs ahead of member destruction and sees to that.
        Tools::SetErrorHandler([this](std::string_view message) { messages.emplace_back(message); });
    }
    // This clears the handler and does not bring back an earlier one, so captures must not be
    // nested.
    ~ErrorCapture() { Tools::SetErrorHandler(nullptr); }
    std::vector<std::string> messages;
};

TEST(ColorUtilsTest, PackedColourTexts) {
    struct Case {
        const char* text;
        Color expected;
    };
    const Color orange{1, 0x88 / 255.0f, 0, 1};
    // Short forms double each digit, so F80 means FF8800. Decimal text is one 32-bit number with
    // red in the top byte and alpha in the lowest: 255 is 0x000000FF, opaque black, and 112233 is
    // 0x0001B669, which gives green 0x01, blue 0xB6 and alpha 0x69.
    const Case cases[] = {
        {"#F80", orange},
        {"#FF8800", orange},
        {"#ff8800", orange},
        {"  #F80\t", orange},
        {"#FF880080", {1, 0x88 / 255.0f, 0, 128 / 255.0f}},
        {"255", {0, 0, 0, 1}},
        {"+255", {0, 0, 0, 1}},
        {"4294967295", {1, 1, 1, 1}},
        {"112233", {0, 0x01 / 255.0f, 0xB6 / 255.0f, 0x69 / 255.0f}},
        {"0", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColorUtils::ParseColor(c.text), c.expected);
    }
}

TEST(ColorUtilsTest, AnythingElseIsWhite) {
    // These are near misses: five or nine digits match no accepted length, 4294967296 is one past
    // the 32-bit range, and function names must be in lower case. The result is compared exactly,
    // unlike the white that a malformed but closed function text gives.
    const char* texts[] = {"",
                           "   ",
                           "#12345",
                           "FF0000",
                           "OKLAB(0.5 0 0)",
                           "#GGG",
                           "#",
                           "red",
                           "#FFFFFFFFF",
                           "1.5",
                           "-1",
                           "4294967296",
                           "#0x1234",
                           "oklab(0.5 0 0",
                           "Oklch(0.5 0 0)",
                           "oklab(0.5 0 0) ;"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ColorUtils::ParseColor(text), Common::Colors::Constance::White);
    }
}

TEST(ColorUtilsTest, FunctionFormsReachOklabAndOklch) {
    ExpectColorNear(ColorUtils::ParseColor(" oklab(0.627955 0.224863 0.125846) "), {1, 0, 0, 1}, 1e-4f);
    // This is the same red in polar form: the chroma is the root of 0.224863 squared plus 0.125846
    // squared, about 0.257683, and the hue is the angle of that pair, about 29.23 degrees.
    ExpectColorNear(ColorUtils::ParseColor("oklch(0.627955 0.257683 29.2339 / 50%)"), {1, 0, 0, 0.5f}, 1e-4f);
    // A "#" text that is not hexadecimal is read on without its "#".
    ExpectColorNear(ColorUtils::ParseColor("#oklab(0 0 0)"), {0, 0, 0, 1}, 1e-6f);
    // Malformed function texts give the space's white, which is white up to rounding.
    ExpectColorNear(ColorUtils::ParseColor("oklch(0.7 0.1)"), {1, 1, 1, 1}, 1e-5f);
    ExpectColorNear(ColorUtils::ParseColor("oklab(x 0 0)"), {1, 1, 1, 1}, 1e-5f);
}

TEST(ColorUtilsTest, PackedValuesAndChannels) {
    EXPECT_EQ(ColorUtils::ParseUintColor(0x11223344u),
              (Color{0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f}));
    EXPECT_EQ(ColorUtils::MakeColorFromRgba(255, 0, 51, 255), (Color{1, 0, 0.2f, 1}));
    // Float channels are taken as they are, so values outside 0 to 1 survive.
    EXPECT_EQ(ColorUtils::MakeColorFromRgbaF(2, -1, 0.5f, 0), (Color{2, -1, 0.5f, 0}));
}

TEST(OklabTest, ParsesComponentsWithTheirRangesAndUnits) {
    struct Case {
        const char* text;
        Oklab expected;
    };
    // A percentage of lightness is a fraction of 1, but for A and B it is a position between -0.4
    // and 0.4, so 50% is 0 and 0% is -0.4. Plain A and B values are limited to that range, and an
    // opacity of -3 becomes 0. Lightness has no upper limit here: 1.2 stays 1.2.
    const Case cases[] = {
        {"oklab(50% 50% 50%)", {0.5, 0, 0, 1}},
        {"oklab(0.5 1 -1)", {0.5, 0.4, -0.4, 1}},
        {"oklab(1.2 0 0)", {1.2, 0, 0, 1}},
        {"oklab(0% 0% 100%)", {0, -0.4, 0.4, 1}},
        {"oklab( 0.5   0.1  -0.1 )", {0.5, 0.1, -0.1, 1}},
        {"oklab(0.5 0.1 -0.1 / 25%)", {0.5, 0.1, -0.1, 0.25}},
        {"oklab(0.5 0.1 -0.1 / -3)", {0.5, 0.1, -0.1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Oklab's reader is called ParseOklch as well, yet it takes the oklab form.
        const Oklab lab = Oklab::ParseOklch(c.text);
        EXPECT_NEAR(lab.L, c.expected.L, 1e-12);
        EXPECT_NEAR(lab.A, c.expected.A, 1e-12);
        EXPECT_NEAR(lab.B, c.expected.B, 1e-12);
        EXPECT_NEAR(lab.Opacity, c.expected.Opacity, 1e-12);
    }
}

TEST(OklchTest, ParsesComponentsWithTheirRangesAndUnits) {
    struct Case {
        const char* text;
        Oklch expected;
    };
    // Unlike in Oklab, lightness is limited to 0 to 1. A chroma percentage is a share of 0.4,
    // while a plain chroma such as 0.9 is kept. Hue is converted to degrees but not wrapped, so
    // -30 and 720 stay: 0.25 turn * 360 = 90, 200 grad * 0.9 = 180.
    const Case cases[] = {
        {"oklch(120% 0.1 90deg)", {1, 0.1, 90, 1}},
        {"oklch(-0.5 0.1 90)", {0, 0.1, 90, 1}},
        {"oklch(0.7 100% 0.25turn)", {0.7, 0.4, 90, 1}},
        {"oklch(0.7 0.1 3.14159rad)", {0.7, 0.1, 179.9998479605043, 1}},
        {"oklch(0.7 0.1 200grad)", {0.7, 0.1, 180, 1}},
        {"oklch(0.7 0.1 -30)", {0.7, 0.1, -30, 1}},
        {"oklch(0.7 0.9 720)", {0.7, 0.9, 720, 1}},
        {"oklch(0.7 0.1 90 / 50%)", {0.7, 0.1, 90, 0.5}},
        {"oklch(0.7 0.1 90 / 2)", {0.7, 0.1, 90, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Oklch lch = Oklch::ParseOklch(c.text);
        EXPECT_NEAR(lch.L, c.expected.L, 1e-9);
        EXPECT_NEAR(lch.C, c.expected.C, 1e-9);
        EXPECT_NEAR(lch.H, c.expected.H, 1e-9);
        EXPECT_NEAR(lch.Opacity, c.expected.Opacity, 1e-12);
    }
}

TEST(OklchTest, MalformedTextsAreReportedAndGiveWhite) {
    // Spacing and units are strict: a tab does not separate components, opacity needs its slash,
    // and a space after the percent sign of the opacity spoils the text, just as "50% " fails in
    // TryParsePercentage.
    const char* texts[] = {
        "oklch(0.7 0.1 90 / 50% )",
        "oklch(0.7 0.1)",
        "oklch(0.7 0.1 90 / 1 / 1)",
        "oklch()",
        "oklch(   )",
        "oklch(0.7 0.1 90 /)",
        "oklch(0.7 0.1 ninety)",
        "oklch(0.7 0.1 90 0)",
        "oklch(0.7\t0.1 90)",
        "oklch(NaN 0.1 90)",
        "oklch(0.7 0.1 90DEG)",
        "oklab(0.5 0 0)",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // A fresh capture for each text makes the expected count exactly one, and it is destroyed
        // before the next one is installed.
        ErrorCapture errors;
        EXPECT_EQ(Oklch::ParseOklch(text), Oklch::White());
        // The assertion stops the test here, since the next check would index an empty vector if
        // nothing had been reported.
        ASSERT_EQ(errors.messages.size(), 1u);
        EXPECT_NE(errors.messages[0].find(std::string("\"") + text + "\""), std::string::npos)
            << errors.messages[0];
    }
    ErrorCapture errors;
    EXPECT_EQ(Oklab::ParseOklch("oklab(0.5 0 zero)"), Oklab::White());
    EXPECT_EQ(errors.messages.size(), 1u);
}

TEST(OklabTest, ReferenceColours) {
    struct Case {
        Color colour;
        Oklab expected;
    };
    // Published Oklab coordinates of the sRGB primaries and white.
    const Case cases[] = {
        {{1, 1, 1, 1}, {1.0, 0.0, 0.0, 1}},
        {{1, 0, 0, 1}, {0.627955, 0.224863, 0.125846, 1}},
        {{0, 1, 0, 1}, {0.866440, -0.233888, 0.179498, 1}},
        {{0, 0, 1, 1}, {0.452014, -0.032457, -0.311528, 1}},
        {{0, 0, 0, 0.25f}, {0, 0, 0, 0.25}},
    };
    for (const auto& c : cases) {
        const Oklab lab = Oklab::FromColor(c.colour);
        EXPECT_NEAR(lab.L, c.expected.L, 1e-5);
        EXPECT_NEAR(lab.A, c.expected.A, 1e-5);
        EXPECT_NEAR(lab.B, c.expected.B, 1e-5);
        // Opacity takes no part in the colour conversion, and 0.25 and 1 are exact in both float
        // and double, so no tolerance is needed.
        EXPECT_EQ(lab.Opacity, c.expected.Opacity);
    }
}

TEST(OklabTest, ConversionsRoundTripWithinTolerance) {
    // Besides the primaries, the set holds greys, whose chroma is near zero so that their hue
    // carries no meaning, and a very dark colour on the linear part of the sRGB curve.
    const Color colours[] = {
        {1, 0, 0, 1},          {0, 1, 0, 1},          {0, 0, 1, 1},
        {0.5f, 0.5f, 0.5f, 1}, {1, 0.533f, 0, 0.5f},  {0.001f, 0.002f, 0.0005f, 1},
        {0, 0, 0, 1},          {0.2f, 0.7f, 0.9f, 0}, {1, 1, 1, 1},
    };
    for (const Color& c : colours) {
        SCOPED_TRACE(testing::Message() << c.r << ' ' << c.g << ' ' << c.b << ' ' << c.a);
        ExpectColorNear(Oklab::FromColor(c).ToColor(), c, 1e-5f);
        ExpectColorNear(Oklch::FromColor(c).ToColor(), c, 1e-5f);
        const Oklab lab = Oklab::FromColor(c);
        const Oklab back = Oklab::FromOklch(Oklch::FromOklab(lab));
        // Going to polar form and back stays in double, which allows a far tighter bound than the
        // trip through float channels.
        EXPECT_NEAR(back.A, lab.A, 1e-12);
        EXPECT_NEAR(back.B, lab.B, 1e-12);
    }
    // Out-of-gamut values are not clamped.
    const Color outside = Oklab(0.9, 0.4, 0.4, 1).ToColor();
    EXPECT_GT(outside.r, 1.0f);
    EXPECT_LT(outside.b, 0.0f);
}

TEST(OklchTest, HueIsInDegreesWithinOneTurn) {
    struct Case {
        double a, b, hue;
    };
    // An arctangent gives -90 degrees for (0, -0.1), which must come out as 270. For b = -1e-18
    // the angle is so slightly negative that adding 360 rounds to exactly 360, which lies outside
    // the range and must become 0.
    const Case cases[] = {{0.1, 0, 0}, {0, 0.1, 90}, {-0.1, 0, 180}, {0, -0.1, 270}, {0.1, -1e-18, 0}};
    for (const auto& c : cases) {
        const Oklch lch = Oklch::FromOklab({0.5, c.a, c.b, 1});
        EXPECT_NEAR(lch.H, c.hue, 1e-9) << c.a << ' ' << c.b;
        EXPECT_GE(lch.H, 0.0);
        EXPECT_LT(lch.H, 360.0);
        EXPECT_NEAR(lch.C, 0.1, 1e-12);
    }
}

TEST(ColorTextTest, TextFormsShowOpacityOnlyWhenTranslucent) {
    EXPECT_EQ(Oklab(0.5, 0.1, -0.1, 1).ToString(), "oklab(0.5 0.1 -0.1)");
    EXPECT_EQ(Oklab(0.5, 0.1, -0.1, 0.999).ToString(), "oklab(0.5 0.1 -0.1 / 0.999)");
    EXPECT_EQ(Oklch(0.7, 0.1, 90, 0.5).ToString(), "oklch(0.7 0.1 90 / 0.5)");
    EXPECT_EQ(Oklch(0.7, 0.1, 90, 1).ToString(), "oklch(0.7 0.1 90)");
    // Equality is exact, so each component needs enough digits to read back as the same double,
    // and an omitted opacity must be read as 1.
    for (const Oklch& lch : {Oklch(0.7, 0.1, 90, 0.5), Oklch(0.123456789, 1e-7, 359.5, 1)})
        EXPECT_EQ(Oklch::ParseOklch(lch.ToString()), lch) << lch.ToString();
}

TEST(ToolsTest, AnglesAndPercentages) {
    struct Case {
        const char* text;
        std::optional<double> angle;
        std::optional<double> percentage;
    };
    // A bare number counts as degrees but not as a percentage, and a percentage is no angle.
    // Spaces may stand before the number and before its unit, but not after the percent sign.
    const Case cases[] = {
        {"90", 90, std::nullopt},
        {"90deg", 90, std::nullopt},
        {"90 deg", 90, std::nullopt},
        {"200grad", 180, std::nullopt},
        {"0.5turn", 180, std::nullopt},
        {"deg", std::nullopt, std::nullopt},
        {"90DEG", std::nullopt, std::nullopt},
        {"50%", std::nullopt, 0.5},
        {" 50 %", std::nullopt, 0.5},
        {"50% ", std::nullopt, std::nullopt},
        {"%", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Tools::TryParseAngle(c.text), c.angle);
        EXPECT_EQ(Tools::TryParsePercentage(c.text), c.percentage);
    }
}

} // namespace
