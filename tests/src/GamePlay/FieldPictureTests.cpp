// The play field drawn with placeholder sprites through OpenGL: lines animated into place, notes of every
// kind approaching them, a hold's body; the frame is saved as a PNG and probed.
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/src/Judgements/ChartSupport.h"

#include "engine/core/Transform.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "src/Charts/GameSettings.h"

#include <gtest/gtest.h>

using PlayTest::ChartBuilder;
using PlayTest::JudgeBench;

namespace {

constexpr int Width = 480;
constexpr int Height = 270;

std::shared_ptr<Engine::Sprite> Solid(int w, int h, Engine::Color32 colour, Engine::Vector2 pivot = {0.5f, 0.5f}) {
    return Engine::Sprite::Create(RenderTest::SolidTexture(w, h, colour),
                                  Engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), pivot, 10.0f);
}

void Event(Corvik::Beatmaps::BeatmapModel& chart, Corvik::Beatmaps::AnimationKey key, int line, float from, float to,
           const char* fv, const char* tv) {
    Corvik::Beatmaps::BeatmapModel::AnimationData a;
    a.Key = key;
    a.I1 = line;
    a.FromTime = from;
    a.ToTime = to;
    a.FV = fv;
    a.TV = tv;
    a.Press = Corvik::Beatmaps::AnimationEasePress::Quad;
    a.Ease = Corvik::Beatmaps::AnimationEaseType::Out;
    chart.AnimationList.push_back(a);
}

class FieldPicture : public RenderTest::GlRenderFixture {
protected:
    FieldPicture() {
        width_ = Width;
        height_ = Height;
    }
    void SetUp() override {
        RenderTest::GlRenderFixture::SetUp();
        // 160 x 90 world units on screen for the 1920 x 1080 design space.
        Charts::GameSettings::HorizontalFactor = 160.0f / 1920.0f;
        Charts::GameSettings::VerticalFactor = 90.0f / 1080.0f;
    }
    void TearDown() override {
        Charts::GameSettings::HorizontalFactor = 1;
        Charts::GameSettings::VerticalFactor = 1;
        RenderTest::GlRenderFixture::TearDown();
    }
};

} // namespace

TEST_F(FieldPicture, LinesAndNotesAsAPlayerSeesThem) {
    auto chart = ChartBuilder(3)
                     .Tap(1.0f, 0)
                     .Drag(1.3f, 1)
                     .Hold(1.1f, 1.6f, 2)
                     .Fracture(1.2f, 0)
                     .Tap(1.4f, 1)
                     .Build();
    // Lines slide from the centre to x = -600, 0, 600 and sit at y = -380 (design units); the
    // right one tilts by 20 degrees.
    const char* xs[] = {"-600", "0", "600"};
    for (int line = 0; line < 3; ++line) {
        Event(chart, Corvik::Beatmaps::AnimationKey::PositionX, line, 0, 0.5f, "0", xs[line]);
        Event(chart, Corvik::Beatmaps::AnimationKey::PositionY, line, 0, 0.5f, "-380", "-380");
    }
    Event(chart, Corvik::Beatmaps::AnimationKey::Rotation, 2, 0, 0.5f, "90", "110");
    JudgeBench bench(std::move(chart));
    if (HasFatalFailure() || IsSkipped()) {
        return;
    }
    RenderTest::MakeCamera(45.0f, {0.08f, 0.08f, 0.12f, 1});
    const Engine::Color32 colours[] = {{90, 220, 255, 255}, {255, 220, 60, 255}, {120, 255, 140, 255},
                                       {255, 70, 70, 255}, {90, 220, 255, 255}};
    for (auto& line : bench.Field().Lines) {
        auto* go = Engine::GameObject::Create("Line");
        go->GetTransform()->SetLocalEulerAngles({0, 0, 90});
        auto* renderer = go->AddComponent<Engine::SpriteRenderer>();
        renderer->SetSprite(Solid(4, 300, {255, 255, 255, 255}));
        line->Line = go->GetTransform();
        line->lineObj = go;
        line->lineRender = renderer;
        line->SetInitialValues();
        for (auto* note : line->HitObjects) {
            auto* n = Engine::GameObject::Create("Note", go->GetTransform());
            auto* r = n->AddComponent<Engine::SpriteRenderer>();
            const bool hold = note->Type == GamePlay::HitType::Hold;
            r->SetSprite(Solid(hold ? 20 : 12, 60, colours[note->Index], hold ? Engine::Vector2{0, 0.5f} : Engine::Vector2{0.5f, 0.5f}));
            if (hold) {
                r->SetDrawMode(Engine::SpriteDrawMode::Sliced);
                r->SetSize({2.0f, 6.0f});
            }
            note->Me = n;
            note->Trans = n->GetTransform();
            note->Renderer = r;
        }
    }
    bench.Frame(0.8f);
    Engine::PixelImage image;
    for (int i = 0; i < 2; ++i) {
        if (i == 1) {
            Engine::Screenshot::RequestWindowCapture([&](const Engine::PixelImage& captured) { image = captured; });
        }
        Engine::Application::Step();
    }
    ASSERT_EQ(image.width, Width);
    image.WritePng(RenderTest::OutputPath("field.png"));

    // World to pixel: 3 pixels a unit, origin at the centre (image rows from the bottom).
    const auto pixel = [&](float wx, float wy) {
        const int px = static_cast<int>(Width / 2 + wx * 3.0f);
        const int py = static_cast<int>(Height / 2 + wy * 3.0f);
        return image.At(px, py);
    };
    const float lineY = -380.0f * 90.0f / 1080.0f;
    const float lineX = 600.0f * 160.0f / 1920.0f;
    // The left line across the screen at its place, white.
    EXPECT_TRUE(RenderTest::Near(pixel(-lineX + 8, lineY), {255, 255, 255, 255}, 40));
    // The tap of the left line 0.2 s (9 units) above it, cyan.
    EXPECT_TRUE(RenderTest::Near(pixel(-lineX, lineY + 9.0f), {90, 220, 255, 255}, 40));
    // The drag of the middle line 0.5 s (22.5 units) above it, yellow.
    EXPECT_TRUE(RenderTest::Near(pixel(0, lineY + 22.5f), {255, 220, 60, 255}, 40));
    // Nothing between notes: the background.
    EXPECT_TRUE(RenderTest::Near(pixel(0, lineY + 5.0f), {20, 20, 31, 255}, 30));
}
