// Colour blends in RGB, OKLAB and OKLCH, the transformation manager and the colour shorthands.
#include "src/Tweska/Core/TweskaConfiguration.h"
#include "src/Tweska/Translate/ColorTransformation.h"
#include "src/Tweska/Translate/Transformation.h"
#include "src/Tweska/Utils/ColorUtils.h"
#include "tests/src/Tweska/TweskaFixture.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using namespace Tweska;
using Translate::ColorTransformation;
using Oklab = Common::Colors::Oklab;
using Oklch = Common::Colors::Oklch;
using Engine::Color;

// The expected hue is the raw result of the blend, so it can be exactly 360 and is not always
// brought down to 0.
struct HueCase {
    double from;
    double to;
    float progress;
    double hue;
};

// The difference is first brought into half a turn. From 350 to 10 it is -340, taken as +20, so
// halfway is 360. From 10 to 350 it is -20, so at 0.75 the hue is -5, reported as 355. From 0 to
// 200 it is -160, so halfway is -80, reported as 280.
TEST(OklchBlend, TheHueTakesTheShortWayRound) {
    for (const HueCase& c :
         {HueCase{350, 10, 0.5f, 360}, HueCase{350, 10, 0.25f, 355}, HueCase{10, 350, 0.5f, 0},
          HueCase{10, 350, 0.75f, 355}, HueCase{90, 270, 0.5f, 180}, HueCase{0, 200, 0.5f, 280}}) {
        const Oklch s{0.5, 0.1, c.from, 1}, to{0.5, 0.1, c.to, 1};
        EXPECT_NEAR(ColorTransformation::OklchNormalTransformation(s, to, s, c.progress).H, c.hue, 1e-9)
            << c.from << " to " << c.to << " at " << c.progress;
    }
}

TEST(OklchBlend, LightnessChromaAndOpacityInterpolateWithoutClamping) {
    const Oklch s{0.2, 0.1, 0, 0.5}, to{0.8, 0.3, 0, 1};
    const Oklch half = ColorTransformation::OklchNormalTransformation(s, to, s, 0.5f);
    EXPECT_NEAR(half.L, 0.5, 1e-9);
    EXPECT_NEAR(half.C, 0.2, 1e-9);
    EXPECT_NEAR(half.Opacity, 0.75, 1e-9);
    // 0.2 + 0.6 * 2 = 1.4, beyond the usual lightness range; the normal blend leaves it there.
    EXPECT_NEAR(ColorTransformation::OklchNormalTransformation(s, to, s, 2.0f).L, 1.4, 1e-9);
    // Additive: the first-read lightness is added and clamped; opacity ignores it.
    const Oklch o{0.9, 0.05, 20, 0.2};
    const Oklch added = ColorTransformation::OklchAdditiveTransformation(s, to, o, 0.5f);
    // Halfway the lightness is 0.5, and 0.5 + 0.9 = 1.4 is cut to 1. Chroma and hue are simply
    // added, 0.2 + 0.05 and 0 + 20. Adding opacity too would give 0.95 instead of 0.75.
    EXPECT_EQ(added.L, 1.0);
    EXPECT_NEAR(added.C, 0.25, 1e-9);
    EXPECT_NEAR(added.H, 20, 1e-9);
    EXPECT_NEAR(added.Opacity, 0.75, 1e-9);
}

TEST(OklabBlend, AdditiveClampsLightnessAndAxes) {
    // Start and target are equal, so progress has no influence and only the adding and clamping is
    // tested: 0.5 + 0.8 ends at 1 and 0.3 + 0.3 at 0.4.
    const Oklab s{0.5, 0.3, -0.3, 1}, to{0.5, 0.3, -0.3, 1}, o{0.8, 0.3, -0.3, 0.5};
    for (float p : {0.0f, 0.5f, 1.0f}) {
        const Oklab v = ColorTransformation::OklabAdditiveTransformation(s, to, o, p);
        EXPECT_EQ(v.L, 1.0);
        EXPECT_EQ(v.A, 0.4);
        EXPECT_EQ(v.B, -0.4);
        // Opacity is added here, 1 + 0.5, and not clamped, which differs from the OKLCH blend
        // above.
        EXPECT_EQ(v.Opacity, 1.5);
    }
    const Oklab normal =
        ColorTransformation::OklabNormalTransformation({0, 0, 0, 0}, {1, 0.2, -0.2, 1}, {}, 0.5f);
    EXPECT_EQ(normal, (Oklab{0.5, 0.1, -0.1, 0.5}));
}

TEST(RgbBlend, ExtrapolatesPastTheTargetAndAddsTheFirstReadColour) {
    const Color s{0, 0, 0, 0}, to{1, 0.5f, 0, 1};
    const Color over = ColorTransformation::RgbNormalTransformation(s, to, s, 1.2f);
    EXPECT_NEAR(over.r, 1.2f, 1e-6f);
    EXPECT_NEAR(over.g, 0.6f, 1e-6f);
    const Color added = ColorTransformation::RgbAdditiveTransformation(s, to, {0.25f, 0.25f, 0.25f, 0}, 0.5f);
    // The halfway colour {0.5, 0.25, 0, 0.5} plus the first-read colour. RGB adds alpha too, which
    // is 0 in this case.
    EXPECT_EQ(added, (Color{0.75f, 0.5f, 0.25f, 0.5f}));
}

struct NormalizeCase {
    double hue;
    double normalized;
};

TEST(NormalizeHue, BringsAngleDifferencesIntoMinus180To180) {
    // Both ends of the range are kept: 180 stays 180 and -180 stays -180, and 540 and -540 keep
    // their sign. The last row is a billion whole turns plus 10, which would take a billion steps
    // if turns were removed one at a time.
    for (const NormalizeCase& c :
         {NormalizeCase{190, -170}, NormalizeCase{180, 180}, NormalizeCase{-180, -180},
          NormalizeCase{-190, 170}, NormalizeCase{540, 180}, NormalizeCase{-540, -180}, NormalizeCase{725, 5},
          NormalizeCase{360e9 + 10, 10}})
        EXPECT_NEAR(ColorTransformation::NormalizeHue(c.hue), c.normalized, 1e-6) << c.hue;
    // Values that never come out of whole turns are passed on instead of looping for ever.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ColorTransformation::NormalizeHue(inf), inf);
    // Not a number is unequal even to itself, so it needs its own check instead of a comparison.
    EXPECT_TRUE(std::isnan(ColorTransformation::NormalizeHue(std::nan(""))));
}

TEST(TransformationManager, OnlyColourTypesGetAHandleFunction) {
    auto& manager = Translate::TransformationManagerHolder::TransformationManager();
    using TweskaTest::TestGraphic;
    // The extra parentheses are needed: without them the comma between the template arguments
    // would split the macro's argument.
    EXPECT_FALSE((manager.GetTransformation<TestGraphic, float>(Core::BlendingMode::Default)));
    EXPECT_FALSE((manager.GetTransformation<TestGraphic, std::int64_t>(Core::BlendingMode::Default)));
    EXPECT_FALSE((manager.GetTransformation<TestGraphic, Engine::Vector3>(Core::BlendingMode::Default)));
    EXPECT_TRUE((manager.GetTransformation<TestGraphic, Color>(Core::BlendingMode::Default)));
    EXPECT_TRUE((manager.GetTransformation<TestGraphic, Oklch>(Core::BlendingMode::Additive)));
}

TEST(TransformationManager, RefusesUnknownModesAndColourSpaces) {
    using TweskaTest::TestGraphic;
    // An unknown blending mode and an unknown colour space fail with different exception types,
    // and only the second is checked for the parameter's name.
    EXPECT_THROW((ColorTransformation::MakeTransformation<TestGraphic, Color>(
                     Core::ColorTransformationType::RGB, static_cast<Core::BlendingMode>(2))),
                 std::invalid_argument);
    try {
        ColorTransformation::MakeTransformation<TestGraphic, Color>(
            static_cast<Core::ColorTransformationType>(5), Core::BlendingMode::Default);
        FAIL() << "no failure";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("colorTransformation"), std::string::npos);
    }
}

TEST(ColorShorthands, DivideChannelsBy255AndKeepAlphaAsGiven) {
    const Color c = Utils::ColorUtils::RGBA(255, 128, 0, 0.5f);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 0.502f, 1e-3f);
    EXPECT_EQ(c.a, 0.5f);
    EXPECT_NEAR(Utils::ColorUtils::Opacity255(Color::Red(), 128).a, 0.502f, 1e-3f);
    // 255 / 255 is exactly 1, so exact comparison works here, while 128 / 255 = 0.50196 above
    // needs a tolerance.
    EXPECT_EQ(Utils::ColorUtils::RGB(0, 255, 0), Color::Green());
    // Clear keeps the colour channels and zeroes only the alpha, so a fade from it does not pass
    // through black.
    EXPECT_EQ(Utils::ColorUtils::Clear(Color::Red()), (Color{1, 0, 0, 0}));
    EXPECT_EQ(Utils::ColorUtils::Opacity(Color::Red(), 0.25f).a, 0.25f);
    EXPECT_EQ(Utils::ColorUtils::WhiteClear, (Color{1, 1, 1, 0}));
}

class ColorTween : public TweskaTest::TweskaFixture {
protected:
    // The configuration is shared by the whole process. Putting the defaults back here, and not at
    // the end of the test, keeps the RGB setting from leaking into later tests even when a check
    // fails.
    void TearDown() override {
        Core::TweskaConfiguration::SetConfiguration({});
        TweskaFixture::TearDown();
    }
    TweskaTest::TestGraphic* graphic = Make<TweskaTest::TestGraphic>();
};

TEST_F(ColorTween, BlendsInTheConfiguredSpaceAndEndsOnTheTarget) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    graphic->SetColor(red);
    // Built before the setting changes. The colour space is fixed when the tween is made, so this
    // one still blends in OKLCH after the switch to RGB below.
    const auto oklch = 1.0f / DSL::VLinear(graphic, TweskaTest::TestMembers::Color, red, blue);
    Core::TweskaConfiguration::Configuration().DefaultColorTransformationType =
        Core::ColorTransformationType::RGB;
    const auto rgb = 1.0f / DSL::VLinear(graphic, TweskaTest::TestMembers::Color, red, blue);
    // These refer to parts inside the two tweens, so both tweens must stay alive while the parts
    // are applied.
    auto& oklchPart = *oklch.Collection()[0]->front();
    auto& rgbPart = *rgb.Collection()[0]->front();
    rgbPart.Apply(0.5f);
    EXPECT_EQ(graphic->Color(), (Color{0.5f, 0, 0.5f, 1}));
    oklchPart.Apply(0.5f);
    const Oklch mid = Oklch::FromColor(graphic->Color());
    const Oklch a = Oklch::FromColor(red), b = Oklch::FromColor(blue);
    // The midpoint lightness is the mean of both ends, which shows that the blend ran in OKLCH.
    EXPECT_NEAR(mid.L, (a.L + b.L) / 2, 1e-5);
    oklchPart.Apply(1.0f);
    // The target has been converted to OKLCH and back, so it is met within a tolerance and not
    // exactly.
    EXPECT_NEAR(graphic->Color().r, 0.0f, 1e-5f);
    EXPECT_NEAR(graphic->Color().b, 1.0f, 1e-5f);
}

} // namespace
