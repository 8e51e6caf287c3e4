// The five decorative line components drawn through OpenGL in one frame: saved as a PNG and probed where each shape lies.
#include "tests/engine/render/RenderTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Screenshot.h"
#include "src/Charts/GameSettings.h"
#include "src/GamePlay/DecorativeLines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int Width = 480;
constexpr int Height = 270;

class DecorativePicture : public RenderTest::GlRenderFixture {
protected:
    DecorativePicture() {
        width_ = Width;
        height_ = Height;
    }
    void TearDown() override {
        Charts::GameSettings::SetPlayArea(1920, 1080, 1920, 1080, 0.0f);
        RenderTest::GlRenderFixture::TearDown();
    }
    // An inactive object with a line of the given colour; activated by the caller once set up.
    static Engine::GameObject* LineObject(const char* name, Engine::Color colour, int templatePoints = 0) {
        auto* object = Engine::GameObject::Create(name);
        object->SetActive(false);
        auto* line = object->AddComponent<Engine::LineRenderer>();
        line->SetColor(colour);
        line->SetWidth(0.12f);
        line->SetPositions(std::vector<Engine::Vector3>(static_cast<std::size_t>(templatePoints), Engine::Vector3{}));
        return object;
    }
};

TEST_F(DecorativePicture, TheFiveShapesShowWhereTheirDesignPutsThem) {
    RenderTest::MakeCamera(5.4f, {0.05f, 0.05f, 0.08f, 1});
    // The fill at the bottom, a white wave over it, a yellow curve, a green ellipse, a red
    // expression wave.
    auto* fillObject = Engine::GameObject::Create("Fill");
    fillObject->SetActive(false);
    auto* fill = fillObject->AddComponent<GamePlay::UIWaveFill>();
    fill->Degree = 60;
    fill->Pitch = 0;
    fill->Affect = false;
    fill->Color = {0.2f, 0.4f, 0.9f, 1};
    fillObject->GetTransform()->SetPosition({0, -2.5f, 0}); // the wave's crest low on the screen
    fillObject->SetActive(true);

    auto* waveObject = LineObject("Wave", {1, 1, 1, 1});
    auto* wave = waveObject->AddComponent<GamePlay::UIWaveLine>();
    wave->Degree = 80;
    wave->Affect = false;
    waveObject->GetComponent<Engine::LineRenderer>()->SetUseWorldSpace(false);
    waveObject->SetActive(true);

    auto* curveObject = LineObject("Curve", {1, 0.85f, 0.1f, 1}, 41);
    auto* curve = curveObject->AddComponent<GamePlay::Curve>();
    curve->data = {{-900, 400, 0, 1}, {-300, 200, 0.5f, 0.5f}, {300, 450, 1, 0}};
    curveObject->SetActive(true);

    auto* ellipseObject = LineObject("Ellipse", {0.2f, 0.9f, 0.3f, 1}, 80);
    auto* ellipse = ellipseObject->AddComponent<GamePlay::EllipseLine>();
    ellipse->a = 220;
    ellipse->b = 140;
    ellipse->x = 600;
    ellipse->y = 250;
    ellipse->angle = 360;
    ellipseObject->SetActive(true);

    auto* exprObject = LineObject("Expression", {0.95f, 0.2f, 0.2f, 1});
    auto* expr = exprObject->AddComponent<GamePlay::WaveLine>();
    expr->expression = "120 * sin(x / 150 + t) - 150";
    exprObject->SetActive(true);

    Engine::PixelImage image;
    for (int i = 0; i < 3; ++i) {
        if (i == 2) {
            Engine::Screenshot::RequestWindowCapture([&](const Engine::PixelImage& captured) { image = captured; });
        }
        Engine::Application::Step();
    }
    ASSERT_EQ(image.width, Width);
    image.WritePng(RenderTest::OutputPath("decorative-lines.png"));

    const float h = Charts::GameSettings::HorizontalFactor;
    const float v = Charts::GameSettings::VerticalFactor;
    ASSERT_NEAR(h, 0.01f, 1e-5f);
    const float perUnit = Height / 10.8f;
    // A design point to its pixel (rows from the bottom).
    const auto pixel = [&](float x, float y) {
        return image.At(static_cast<int>(Width / 2 + x * h * perUnit), static_cast<int>(Height / 2 + y * v * perUnit));
    };
    const auto near = [](Engine::Color32 c, Engine::Color32 want) { return RenderTest::Near(c, want, 60); };
    // The white wave: 80 sin(d / 1000) + 30 at the centre (d = 960), the line's local frame.
    EXPECT_TRUE(near(pixel(0, 80 * std::sin(0.96f) + 30), {255, 255, 255, 255}));
    // The curve's middle key and the ellipse's top and bottom.
    EXPECT_TRUE(near(pixel(-300, 200), {255, 217, 26, 255}));
    EXPECT_TRUE(near(pixel(600, 390), {51, 230, 77, 255}));
    EXPECT_TRUE(near(pixel(600, 110), {51, 230, 77, 255}));
    // The ellipse is hollow.
    EXPECT_TRUE(near(pixel(600, 250), {13, 13, 20, 255}));
    // The expression wave at the left edge plus 480 design units, time 3 frames in.
    const float x = 480;
    EXPECT_TRUE(near(pixel(x - 960, 120 * std::sin(x / 150 + expr->time) - 150), {242, 51, 51, 255}));
    // The fill covers the bottom corners, below its wave (moved 2.5 units down).
    EXPECT_TRUE(near(image.At(4, 4), {51, 102, 230, 255}));
    EXPECT_TRUE(near(image.At(Width - 5, 4), {51, 102, 230, 255}));
}

} // namespace
