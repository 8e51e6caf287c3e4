// Tests that a scene of every renderer kind draws through OpenGL with a two-pass post chain: pixels
// at known points have the expected colours, and the frame is saved as a PNG.
#include "RenderTestSupport.h"

#include "engine/core/Application.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/text/GlyphAtlas.h"
#include "engine/render/text/TextRenderer.h"

#include <fmt/format.h>

namespace Engine {
namespace {

using RenderTest::GlRenderFixture;
using RenderTest::Near;

// The window is 320×240 and the camera shows 240 units of height: one unit is one pixel and world
// (0, 0) is pixel (160, 120).
constexpr int Width = 320, Height = 240;
Vector2Int Pixel(float x, float y) {
    return {160 + static_cast<int>(x), 120 + static_cast<int>(y)};
}

// The chain below maps colours: rotate (r, g, b) → (b, r, g), then red → 1 − red.
Color32 AfterChain(Color32 c) {
    const Color32 rotated{c.b, c.r, c.g, 255};
    return {static_cast<std::uint8_t>(255 - rotated.r), rotated.g, rotated.b, 255};
}

class SceneRender : public GlRenderFixture {
protected:
    SceneRender() {
        width_ = Width;
        height_ = Height;
    }

    PixelImage RenderFrames(int frames) {
        PixelImage captured;
        for (int i = 0; i < frames; ++i) {
            if (i == frames - 1)
                Screenshot::RequestWindowCapture([&](const PixelImage& image) { captured = image; });
            Application::Step();
        }
        return captured;
    }
};

TEST_F(SceneRender, EveryRendererKindDrawsThroughTheTwoPassChain) {
    Camera* camera = RenderTest::MakeCamera(Height / 2.0f);
    auto rotate = std::make_shared<Material>(RenderTest::FixtureShader("RotateChannels"));
    auto invert = std::make_shared<Material>(RenderTest::FixtureShader("InvertRed"));
    invert->SetFloat("_Amount", 1.0f);
    camera->PostProcessing().Add(rotate, "rotate");
    camera->PostProcessing().Add(invert, "invert");

    // A red sprite 40 units wide at the origin.
    auto* spriteObject = GameObject::Create("Sprite");
    auto* sprite = spriteObject->AddComponent<SpriteRenderer>();
    sprite->SetSprite(Sprite::Create(RenderTest::SolidTexture(8, 8, {255, 0, 0, 255}), Rect(0, 0, 8, 8),
                                     {0.5f, 0.5f}, 0.2f));

    // A blue square mesh, 60 units a side, turned 45° at (−80, 40).
    auto mesh = std::make_shared<Mesh>();
    const Vector3 corners[] = {{-30, -30, 0}, {-30, 30, 0}, {30, 30, 0}, {30, -30, 0}};
    const Color32 blue[] = {{0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}};
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(corners);
    mesh->SetColors(std::span<const Color32>(blue));
    mesh->SetTriangles(triangles);
    auto* meshObject = GameObject::Create("Mesh");
    meshObject->GetTransform()->SetPosition({-80, 40, 0});
    meshObject->GetTransform()->SetEulerAngles({0, 0, 45});
    meshObject->AddComponent<MeshFilter>()->SetMesh(mesh);
    meshObject->AddComponent<MeshRenderer>();

    // A green line 6 units wide along y = −90.
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    const Vector3 points[] = {{-140, -90, 0}, {140, -90, 0}};
    line->SetPositions(points);
    line->SetWidth(6);
    line->SetColor(Color::Green());

    // A burst of white particles standing still at (100, 60).
    auto* particleObject = GameObject::Create("Burst");
    particleObject->GetTransform()->SetPosition({100, 60, 0});
    auto* particles = particleObject->AddComponent<ParticleSystem>();
    particles->Main().startSpeed = 0;
    particles->Main().startSize = 24;
    particles->Main().startLifetime = 10;
    particles->Emission().rateOverTime = 0;
    particles->Emission().bursts = {{0, 8}};
    particles->Shape().shapeType = ParticleShapeType::Point;

    // A white label in Latin and Chinese.
    auto* labelObject = GameObject::Create("Label");
    labelObject->GetTransform()->SetPosition({-140, -20, 0});
    auto* label = labelObject->AddComponent<TextRenderer>();
    label->SetCharacterSize(1.0f);
    label->SetFontSize(40);
    label->SetText("Orvane 星之歌");

    const PixelImage image = RenderFrames(2);
    ASSERT_EQ(image.width, Width);
    ASSERT_EQ(image.height, Height);
    image.WritePng(RenderTest::OutputPath("scene.png"));
    EXPECT_EQ(particles->ParticleCount(), 8);

    struct Probe {
        const char* what;
        float x, y;
        Color32 before; // the scene's colour there, before the chain
    };
    const Probe probes[] = {
        {"background", 140, 100, {0, 0, 0, 255}},
        {"sprite centre", 0, 0, {255, 0, 0, 255}},
        {"sprite edge inside", 18, -18, {255, 0, 0, 255}},
        {"just outside the sprite", 23, 0, {0, 0, 0, 255}},
        {"mesh centre", -80, 40, {0, 0, 255, 255}},
        {"mesh tip, outside the unturned square", -80 + 38, 40, {0, 0, 255, 255}},
        {"unturned corner, outside the turned square", -80 + 27, 40 + 27, {0, 0, 0, 255}},
        {"line", 0, -90, {0, 255, 0, 255}},
        {"above the line", 0, -80, {0, 0, 0, 255}},
        {"particle burst centre", 100, 60, {255, 255, 255, 255}},
    };
    for (const Probe& p : probes) {
        const Vector2Int px = Pixel(p.x, p.y);
        EXPECT_TRUE(Near(image.At(px.x, px.y), AfterChain(p.before)))
            << p.what << " at pixel " << px.x << ", " << px.y;
    }

    // The label: ink (white before the chain) in the box of its Latin and of its Chinese glyphs,
    // the Chinese ones drawn from a CJK face.
    const TextLayout& layout = label->Layout();
    auto inkIn = [&](std::size_t fromByte, std::size_t toByte) {
        int ink = 0;
        for (const LaidOutGlyph& g : layout.glyphs) {
            if (g.cluster < fromByte || g.cluster >= toByte)
                continue;
            for (int y = -30; y <= 0; ++y)
                for (int x = 0; x < static_cast<int>(g.advance); ++x) {
                    const Vector2Int px =
                        Pixel(-140 + g.x + static_cast<float>(x), -20 + g.y + static_cast<float>(y) + 1);
                    // The background turns red and white ink cyan, so green means ink.
                    if (px.x >= 0 && px.y >= 0 && px.x < Width && px.y < Height &&
                        image.At(px.x, px.y).g > 128)
                        ++ink;
                }
        }
        return ink;
    };
    const std::size_t chinese = layout.text.find("星");
    EXPECT_GT(inkIn(0, chinese), 100) << "Latin glyphs";
    EXPECT_GT(inkIn(chinese, layout.text.size()), 100) << "Chinese glyphs";
    for (const LaidOutGlyph& g : layout.glyphs) {
        if (g.cluster >= chinese) {
            EXPECT_NE(layout.font->FaceAt(g.faceSlot)->FamilyName().find("CJK"), std::string::npos);
        }
    }

    // One batch for the sprite, one for the line, particles, label; one mesh draw; two blits.
    const RenderStats& stats = Graphics::LastFrameStats();
    EXPECT_EQ(stats.meshDraws, 1);
    EXPECT_EQ(stats.blits, 2);
}

TEST_F(SceneRender, ChainPassesRunInOrderAndDisabledPassesAreSkipped) {
    Camera* camera = RenderTest::MakeCamera(Height / 2.0f);
    auto* sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sprite->SetSprite(Sprite::Create(RenderTest::SolidTexture(4, 4, {255, 0, 0, 255}), Rect(0, 0, 4, 4),
                                     {0.5f, 0.5f}, 0.05f));
    auto rotate = std::make_shared<Material>(RenderTest::FixtureShader("RotateChannels"));
    auto invert = std::make_shared<Material>(RenderTest::FixtureShader("InvertRed"));
    invert->SetFloat("_Amount", 1.0f);
    auto& first = camera->PostProcessing().Add(invert, "invert");
    auto& second = camera->PostProcessing().Add(rotate, "rotate");

    struct Case {
        const char* what;
        bool firstOn, secondOn;
        Color32 sprite, background;
    };
    // Red sprite on black: invert gives (0,0,0) / (1,0,0); rotate gives (0,1,0) / (0,0,0).
    const Case cases[] = {
        {"both: invert, then rotate", true, true, {0, 0, 0, 255}, {0, 255, 0, 255}},
        {"invert only", true, false, {0, 0, 0, 255}, {255, 0, 0, 255}},
        {"rotate only", false, true, {0, 255, 0, 255}, {0, 0, 0, 255}},
        {"none", false, false, {255, 0, 0, 255}, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        first.SetEnabled(c.firstOn);
        second.SetEnabled(c.secondOn);
        const PixelImage image = RenderFrames(1);
        EXPECT_TRUE(Near(image.At(160, 120), c.sprite));
        EXPECT_TRUE(Near(image.At(10, 10), c.background));
    }
}

TEST_F(SceneRender, CamerasDrawInDepthOrderIntoTheirViewports) {
    // A full-window camera drawing red, and a deeper one drawing only its clear colour into the
    // right half: the right half must show the second camera.
    Camera* back = RenderTest::MakeCamera(Height / 2.0f, {1, 0, 0, 1});
    Camera* front = RenderTest::MakeCamera(Height / 2.0f, {0, 0, 1, 1});
    back->SetDepth(0);
    front->SetDepth(1);
    front->SetViewportRect({0.5f, 0, 0.5f, 1});
    const PixelImage image = RenderFrames(1);
    EXPECT_TRUE(Near(image.At(40, 120), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(image.At(280, 120), {0, 0, 255, 255}));

    // Swapping depths draws the full-window camera last, over everything.
    back->SetDepth(2);
    const PixelImage swapped = RenderFrames(1);
    EXPECT_TRUE(Near(swapped.At(280, 120), {255, 0, 0, 255}));
}

TEST_F(SceneRender, APerspectiveCameraDrawsNearMeshesOverFarOnesWithDepth) {
    Camera* camera = RenderTest::MakeCamera(1);
    camera->SetOrthographic(false);
    camera->SetFieldOfView(60);
    auto quad = [](Color32 color) {
        auto mesh = std::make_shared<Mesh>();
        const Vector3 v[] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
        const Color32 c[] = {color, color, color, color};
        const int t[] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(v);
        mesh->SetColors(std::span<const Color32>(c));
        mesh->SetTriangles(t);
        return mesh;
    };
    auto opaque = std::make_shared<Material>(Shader::Parse("Opaque", R"(
#pragma blend off
#pragma zwrite on
#pragma queue geometry
#shader vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
out vec4 v_Color;
void main() { gl_Position = _MatrixVP * _ObjectToWorld * vec4(a_Position, 1.0); v_Color = a_Color; }
#shader fragment
in vec4 v_Color;
out vec4 o_Color;
void main() { o_Color = v_Color; }
)"));
    // Opaque meshes draw front to back, so the far quad comes second: only the depth test keeps
    // it from covering the near one.
    auto place = [&](const char* name, Vector3 position, float scale, Color32 color) {
        auto* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetLocalScale({scale, scale, 1});
        go->AddComponent<MeshFilter>()->SetMesh(quad(color));
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(opaque);
    };
    place("Near", {0, 0, -5}, 0.5f, {0, 255, 0, 255});
    place("Far", {0, 0, 5}, 3.0f, {255, 0, 0, 255});
    const PixelImage image = RenderFrames(1);
    EXPECT_TRUE(Near(image.At(160, 120), {0, 255, 0, 255})) << "near quad in front";
    // About 21 pixels of the near quad's half width and 42 of the far one's show at 60°.
    EXPECT_TRUE(Near(image.At(160 + 30, 120), {255, 0, 0, 255})) << "far quad around it";
    EXPECT_TRUE(Near(image.At(160 + 60, 120), {0, 0, 0, 255})) << "background beyond";
    const Vector3 screen = camera->WorldToScreenPoint({0.5f, 0, -5});
    EXPECT_NEAR(screen.x, 160 + 0.5f / (5 * std::tan(30 * Mathf::Deg2Rad)) * 120, 0.01f);
}

} // namespace
} // namespace Engine
