// Particles drawn through OpenGL: a trail strip, texture-sheet frames and custom data read by a
// shader land on known pixels; the frame is saved as particles.png in the test output folder.
#include "RenderTestSupport.h"

#include "engine/core/Application.h"
#include "engine/render/DefaultResources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screenshot.h"

namespace Engine {
namespace {

using RenderTest::Near;

// The window is 320×240 and the camera shows 240 units of height: one unit is one pixel and world
// (0, 0) is pixel (160, 120), counted from the bottom.
constexpr int Width = 320, Height = 240;
Color32 At(const PixelImage& image, float x, float y) {
    return image.At(160 + static_cast<int>(x), 120 + static_cast<int>(y));
}

// Colours custom data stream 1 straight onto the screen.
constexpr const char* CustomDataShader = R"(// Custom data 1 as colour.
#pragma blend off
#shader vertex
layout(location = 0) in vec3 a_Position;
layout(location = 3) in vec4 a_Custom1;
out vec4 v_Custom1;
void main() {
    gl_Position = _MatrixVP * _ObjectToWorld * vec4(a_Position, 1.0);
    v_Custom1 = a_Custom1;
}
#shader fragment
in vec4 v_Custom1;
out vec4 o_Color;
void main() {
    o_Color = vec4(v_Custom1.xyz, 1.0);
}
)";

class ParticleDraw : public RenderTest::GlRenderFixture {
protected:
    ParticleDraw() {
        width_ = Width;
        height_ = Height;
    }

    // A still system at position whose particles live long; it emits only when told.
    static ParticleSystem* Still(Vector3 position, float size) {
        auto* ps = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
        ps->GetTransform()->SetPosition(position);
        ps->SetRandomSeed(3);
        ps->Emission().rateOverTime = 0;
        ps->Main().startLifetime = 100;
        ps->Main().startSpeed = 0;
        ps->Main().startSize = size;
        ps->Shape().shapeType = ParticleShapeType::Box;
        ps->Shape().boxSize = {0, 0, 0};
        return ps;
    }

    static PixelImage RenderFrames(int frames) {
        PixelImage captured;
        for (int i = 0; i < frames; ++i) {
            if (i == frames - 1)
                Screenshot::RequestWindowCapture([&](const PixelImage& image) { captured = image; });
            Application::Step();
        }
        return captured;
    }
};

TEST_F(ParticleDraw, TrailStripSheetFramesAndCustomData) {
    RenderTest::MakeCamera(Height / 2.0f);

    // A red trail: a particle without a quad flying right at 120 units a second from (−140, −60),
    // so after a second the strip runs from x −140 to about −20. Points live 2 s and the width
    // narrows from 12 at the particle to 0 at a 2 s old point: a point kept t seconds ago is
    // 12 × (1 − t / 2) wide.
    ParticleSystem* trail = Still({-140, -60, 0}, 0);
    trail->Main().simulationSpace = ParticleSimulationSpace::World;
    trail->VelocityOverLifetime().enabled = true;
    trail->VelocityOverLifetime().space = ParticleSimulationSpace::World;
    trail->VelocityOverLifetime().x = 120;
    trail->Trails().enabled = true;
    trail->Trails().lifetime = 2;
    trail->Trails().minVertexDistance = 4;
    trail->Trails().widthOverTrail = MinMaxCurve::FromCurve({{0, 12}, {1, 0}});
    trail->Trails().colorOverTrail = ParticleGradient({1, 0, 0, 1}, {1, 0, 0, 1});
    trail->Emit(1);

    // A 2×2 sheet: red, green on top, blue, yellow below. Frame 1 (green) by frame over time,
    // frame 2 (blue) by start frame.
    auto sheet = std::make_shared<Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            sheet->SetPixel32(x, y,
                              y >= 2 ? (x < 2 ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255})
                                     : (x < 2 ? Color32{0, 0, 255, 255} : Color32{255, 255, 0, 255}));
    sheet->SetFilterMode(FilterMode::Point);
    sheet->Apply();
    auto sheetMaterial = std::make_shared<Material>(DefaultResources::SpriteMaterial()->GetShader());
    sheetMaterial->SetMainTexture(sheet);
    auto sheetSystem = [&](Vector3 at, float frameOverTime, float startFrame) {
        ParticleSystem* ps = Still(at, 40);
        ps->SetSharedMaterial(sheetMaterial);
        auto& anim = ps->TextureSheetAnimation();
        anim.enabled = true;
        anim.numTilesX = 2;
        anim.numTilesY = 2;
        anim.frameOverTime = frameOverTime;
        anim.startFrame = startFrame;
        ps->Emit(1);
    };
    sheetSystem({60, 40, 0}, 0.3f, 0);
    sheetSystem({60, -40, 0}, 0, 2);

    // A 30-unit quad coloured by its custom data (0.25, 0.5, 1).
    ParticleSystem* custom = Still({-60, 60, 0}, 30);
    custom->SetSharedMaterial(std::make_shared<Material>(Shader::Parse("CustomData", CustomDataShader)));
    custom->CustomData().enabled = true;
    custom->CustomData().custom1 = {MinMaxCurve(0.25f), MinMaxCurve(0.5f), MinMaxCurve(1), MinMaxCurve(0)};
    custom->Emit(1);

    const PixelImage image = RenderFrames(60);
    ASSERT_EQ(image.width, Width);
    image.WritePng(RenderTest::OutputPath("particles.png"));

    const Color32 black{0, 0, 0, 255}, red{255, 0, 0, 255};
    EXPECT_TRUE(Near(At(image, -130, -60), red)) << "trail near its tail";
    EXPECT_TRUE(Near(At(image, -130, -58), red)) << "tail: 6.5 wide";
    EXPECT_TRUE(Near(At(image, -130, -56), black)) << "tail: 6.5 wide";
    EXPECT_TRUE(Near(At(image, -40, -60), red)) << "trail near its head";
    EXPECT_TRUE(Near(At(image, -40, -56), red)) << "head: 11 wide";
    EXPECT_TRUE(Near(At(image, -40, -52), black)) << "head: 11 wide";
    EXPECT_TRUE(Near(At(image, -5, -60), black)) << "ahead of the particle";

    EXPECT_TRUE(Near(At(image, 60, 40), {0, 255, 0, 255})) << "frame 1";
    EXPECT_TRUE(Near(At(image, 45, 55), {0, 255, 0, 255})) << "the whole quad shows one tile";
    EXPECT_TRUE(Near(At(image, 60, -40), {0, 0, 255, 255})) << "frame 2";
    EXPECT_TRUE(Near(At(image, 85, 40), black)) << "outside the 40-unit quad";

    EXPECT_TRUE(Near(At(image, -60, 60), {64, 128, 255, 255})) << "custom data 1 reaches the shader";
    EXPECT_TRUE(Near(At(image, -60, 80), black)) << "outside the 30-unit quad";
}

} // namespace
} // namespace Engine
