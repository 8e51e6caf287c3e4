// Draws through OpenGL: a small lit 3D scene filmed by a perspective camera into a render texture
// and shown by a raw image, the burn and glow effects of UI graphics, and rich text in labels and
// input fields; each checked at known pixels and saved as a PNG. Skipped without OpenGL.
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIEffects.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/GlSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace Engine {
namespace {

constexpr int Width = 320, Height = 240;

using TestSupport::Near;

std::filesystem::path OutputPath(const std::string& name) {
    return std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / name;
}

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// A cube of edge size whose faces wind clockwise seen from outside, with outward normals.
std::shared_ptr<Mesh> Cube(float size, Color32 color) {
    std::vector<Vector3> positions;
    std::vector<int> triangles;
    const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const Vector3& n : normals) {
        const Vector3 up = std::fabs(n.y) > 0.5f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
        const Vector3 right = Vector3::Cross(n, up);
        const int base = static_cast<int>(positions.size());
        const float h = size / 2;
        positions.push_back((n - right - up) * h); // bottom-left
        positions.push_back((n - right + up) * h); // top-left
        positions.push_back((n + right + up) * h); // top-right
        positions.push_back((n + right - up) * h); // bottom-right
        for (int i : {0, 1, 2, 0, 2, 3})
            triangles.push_back(base + i);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(positions);
    std::vector<Color32> colors(positions.size(), color);
    mesh->SetColors(std::span<const Color32>(colors));
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    return mesh;
}

class Scene3DEffects : public ::testing::Test {
protected:
    void SetUp() override {
        SdlDriverOptions options;
        options.Width = Width;
        options.Height = Height;
        options.Resizable = false;
        std::string reason;
        std::unique_ptr<SdlDriver> driver = TestSupport::CreateHiddenGlDriver(options, reason);
        if (!driver)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << reason
                         << "); run under xvfb-run to draw these tests";
        started_ = true;
        Application::Initialize(ApplicationOptions{.VirtualClock = true}, std::move(driver));
        Clock::SetVirtual(0);
        ambient_ = RenderSettings::AmbientLight();
    }
    void TearDown() override {
        if (!started_)
            return;
        RenderSettings::SetAmbientLight(ambient_);
        Application::Shutdown();
    }

    PixelImage Render(int frames) {
        PixelImage captured;
        for (int i = 0; i < frames; ++i) {
            if (i == frames - 1)
                Screenshot::RequestWindowCapture([&](const PixelImage& image) { captured = image; });
            Application::Step();
        }
        return captured;
    }

    // The window's camera, clearing to black, and an overlay canvas of one unit a pixel.
    Canvas* MakeScreen(Color background = {0, 0, 0, 1}) {
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(background);
        return UIFactory::CreateCanvas("Canvas", CanvasRenderMode::ScreenSpaceOverlay,
                                       {static_cast<float>(Width), static_cast<float>(Height)});
    }

    // A child of the canvas at a pixel rectangle of the window (x, y of its bottom-left corner).
    static RectTransform* Place(Component* c, float x, float y, float w, float h) {
        RectTransform* rt = c->GetGameObject()->GetRectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({x, y});
        rt->SetSizeDelta({w, h});
        return rt;
    }

    bool started_ = false;
    Color ambient_;
};

TEST_F(Scene3DEffects, ALitSceneDrawnIntoARenderTextureShowsThroughARawImage) {
    Canvas* canvas = MakeScreen();
    // The scene sits far from the play field, filmed by its own perspective camera.
    const Vector3 origin{1000, 0, 0};
    RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
    auto texture = std::make_shared<RenderTexture>(160, 120, 24, RenderTextureFormat::ARGB32);
    ASSERT_TRUE(texture->Create());
    GameObject* sceneCameraObject = GameObject::Create("Scene Camera");
    sceneCameraObject->GetTransform()->SetPosition(origin);
    auto* sceneCamera = sceneCameraObject->AddComponent<Camera>();
    sceneCamera->SetFieldOfView(60);
    sceneCamera->SetNearClipPlane(0.3f);
    sceneCamera->SetFarClipPlane(50);
    sceneCamera->SetClearFlags(CameraClearFlags::SolidColor);
    const Color clear{0.1f, 0.2f, 0.4f, 1};
    sceneCamera->SetBackgroundColor(clear);
    sceneCamera->SetTargetTexture(texture);

    // The light shines along (1, 0, 1): towards it is (−1, 0, −1)/√2.
    GameObject* lightObject = GameObject::Create("Light");
    lightObject->GetTransform()->SetRotation(Quaternion::Euler(0, 45, 0));
    auto* light = lightObject->AddComponent<Light>();
    light->SetColor({1, 1, 1, 1});
    light->SetIntensity(1);

    auto lit = std::make_shared<Material>(Shader::Find("Shaders/Engine/Lit"));
    ASSERT_TRUE(lit->GetShader());
    const float albedo = 0.8f;
    auto place = [&](const char* name, Vector3 position, Quaternion rotation, float size) {
        auto* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(origin + position);
        go->GetTransform()->SetRotation(rotation);
        go->AddComponent<MeshFilter>()->SetMesh(Cube(size, Color32::FromColor({albedo, albedo, albedo, 1})));
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(lit);
        return go;
    };
    // A cube turned 45° about y shows two faces: the left one faces the light, the right one is
    // edge-on to it. A larger cube stands behind.
    place("Near", {0, 0, 4}, Quaternion::Euler(0, 45, 0), 1.5f);
    place("Far", {0, 0, 9}, Quaternion::Identity(), 6);

    auto* image = GameObject::CreateUI("Render Image", canvas->GetTransform())->AddComponent<RawImage>();
    image->SetTexture(texture);
    Place(image, 0, 0, Width, Height);

    const PixelImage window = Render(2);
    const PixelImage scene = Screenshot::Capture(*texture);
    scene.WritePng(OutputPath("scene3d_render_texture.png"));
    window.WritePng(OutputPath("scene3d_window.png"));

    const float s = std::sqrt(0.5f);
    auto screen = [&](Vector3 world) {
        const Vector3 p = sceneCamera->WorldToScreenPoint(origin + world);
        return Vector2Int{static_cast<int>(p.x), static_cast<int>(p.y)};
    };
    // Face centres of the near cube: left face normal (−s, 0, −s), right face (s, 0, −s).
    const Vector2Int leftFace = screen(Vector3{0, 0, 4} + Vector3{-s, 0, -s} * 0.75f * 0.8f);
    const Vector2Int rightFace = screen(Vector3{0, 0, 4} + Vector3{s, 0, -s} * 0.75f * 0.8f);
    const Color32 litFace{Byte(albedo * (0.2f + 1)), Byte(albedo * (0.2f + 1)), Byte(albedo * (0.2f + 1)),
                          255};
    const Color32 unlitFace{Byte(albedo * 0.2f), Byte(albedo * 0.2f), Byte(albedo * 0.2f), 255};
    // The far cube's front faces −z: N·L = s.
    const Color32 farFace{Byte(albedo * (0.2f + s)), Byte(albedo * (0.2f + s)), Byte(albedo * (0.2f + s)),
                          255};
    const Color32 background{Byte(clear.r), Byte(clear.g), Byte(clear.b), 255};
    // Opaque meshes draw front to back, so the far cube comes second: only the depth buffer
    // keeps it off the near cube's faces, while around the near cube it shows.
    EXPECT_TRUE(Near(scene.At(leftFace.x, leftFace.y), litFace, 3)) << "the face towards the light";
    EXPECT_TRUE(Near(scene.At(rightFace.x, rightFace.y), unlitFace, 3)) << "ambient only";
    EXPECT_GT(scene.At(leftFace.x, leftFace.y).r, scene.At(rightFace.x, rightFace.y).r + 150);
    EXPECT_TRUE(Near(scene.At(80, 60 + 35), farFace, 3)) << "the far cube above the near one";
    EXPECT_TRUE(Near(scene.At(2, 2), background, 1)) << "the clear colour in the corner";
    EXPECT_TRUE(Near(scene.At(157, 117), background, 1));

    // The raw image stretches the 160×120 texture over the 320×240 window.
    for (Vector2Int p : {leftFace, rightFace, Vector2Int{2, 2}, Vector2Int{80, 95}})
        EXPECT_TRUE(Near(window.At(p.x * 2 + 1, p.y * 2 + 1), scene.At(p.x, p.y), 3))
            << "window pixel of texture pixel " << p.x << ", " << p.y;

    // A transparent black tint hides the scene (the overlay starts so before it fades in).
    image->SetColor({0, 0, 0, 0});
    const PixelImage hidden = Render(1);
    EXPECT_TRUE(Near(hidden.At(leftFace.x * 2, leftFace.y * 2), {0, 0, 0, 255}, 1));
}

TEST_F(Scene3DEffects, BurnEffectCutsAlongTheNoiseWithAnEdgeColour) {
    Canvas* canvas = MakeScreen({0, 0, 0, 1});
    // The noise rises from 0 on the left to 1 on the right, one column a step of 1/16.
    auto noise = std::make_shared<Texture2D>(16, 1);
    for (int x = 0; x < 16; ++x) {
        const auto v = static_cast<std::uint8_t>(x * 16 + 8);
        noise->SetPixel32(x, 0, {v, v, v, 255});
    }
    noise->SetFilterMode(FilterMode::Point);
    noise->Apply();
    auto* image = GameObject::CreateUI("Burnt", canvas->GetTransform())->AddComponent<RawImage>();
    image->SetColor({0.2f, 0.6f, 1.0f, 1});
    Place(image, 0, 80, 320, 80);
    auto* burn = image->GetGameObject()->AddComponent<BurnEffect>();
    burn->SetNoiseTexture(noise);
    burn->SetEdgeColor({1, 0.5f, 0, 1});
    burn->SetEdgeWidth(0.25f);

    // Column k of the image (20 pixels wide) has n = (16k + 8)/255.
    auto columnColour = [&](const PixelImage& frame, int k) { return frame.At(k * 20 + 10, 120); };
    const Color32 intact{51, 153, 255, 255}, edge{255, 128, 0, 255}, burnt{0, 0, 0, 255};
    struct Case {
        float rate;
        const char* name;
    };
    for (const Case c : {Case{0, "0"}, Case{0.4f, "0.4"}, Case{1, "1"}}) {
        SCOPED_TRACE(c.name);
        burn->SetTransitionRate(c.rate);
        const PixelImage frame = Render(1);
        frame.WritePng(OutputPath(std::string("burn_rate_") + c.name + ".png"));
        const float cut = c.rate * 1.25f;
        for (int k = 0; k < 16; ++k) {
            const float n = (16.0f * k + 8) / 255;
            // Keep clear of the band edges, where rounding of the noise decides.
            if (std::fabs(n - cut) < 0.01f || std::fabs(n - (cut - 0.25f)) < 0.01f)
                continue;
            const Color32 expected = c.rate >= 1 || n < cut - 0.25f ? burnt : n < cut ? edge : intact;
            EXPECT_TRUE(Near(columnColour(frame, k), expected, 2)) << "column " << k << ", n " << n;
        }
    }

    // Disabling the effect gives the image its own material back: intact again.
    burn->SetTransitionRate(1);
    burn->SetEnabled(false);
    const PixelImage restored = Render(1);
    EXPECT_EQ(image->GetMaterial(), nullptr);
    EXPECT_TRUE(Near(restored.At(10, 120), intact, 2));

    // The image destroyed under an attached effect: the effect lets go of it quietly.
    burn->SetEnabled(true);
    EXPECT_EQ(image->MaterialModifier(), burn);
    Object::DestroyImmediate(image);
    burn->SetEnabled(false);
    Render(1);
}

TEST_F(Scene3DEffects, GlowSurroundsTheShapeAndFadesWithDistance) {
    Canvas* canvas = MakeScreen({0, 0, 0, 1});
    auto* image = GameObject::CreateUI("Glowing", canvas->GetTransform())->AddComponent<RawImage>();
    image->SetColor({0, 0, 1, 1});
    Place(image, 100, 80, 120, 80);
    auto* glow = image->GetGameObject()->AddComponent<GlowEffect>();
    glow->SetGlowColor({1, 1, 0, 1});
    glow->SetSize(32);
    const PixelImage frame = Render(2);
    frame.WritePng(OutputPath("glow.png"));

    EXPECT_TRUE(Near(frame.At(160, 120), {0, 0, 255, 255}, 2)) << "the shape itself is unchanged";
    // Right of the shape's edge at x = 220 and above its top at y = 160: at the distance d the
    // glow's alpha is 1 − d/32, yellow over black. Pixel 220 + i has its centre i + 0.5 away.
    for (int i : {0, 3, 9, 15, 24, 30, 33, 40}) {
        const float d = static_cast<float>(i) + 0.5f;
        const std::uint8_t v = Byte(1 - d / 32);
        EXPECT_TRUE(Near(frame.At(220 + i, 120), {v, v, 0, 255}, 3)) << "right, distance " << d;
        EXPECT_TRUE(Near(frame.At(160, 160 + i), {v, v, 0, 255}, 3)) << "above, distance " << d;
    }
    // Off a corner the distance is to the corner point.
    const float corner = std::sqrt(2.0f) * 10.5f;
    const std::uint8_t v = Byte(1 - corner / 32);
    EXPECT_TRUE(Near(frame.At(230, 170), {v, v, 0, 255}, 6)) << "corner";
    EXPECT_TRUE(Near(frame.At(10, 10), {0, 0, 0, 255}, 1)) << "far from the shape";

    // Without the glow the area around the shape is background again.
    glow->SetEnabled(false);
    const PixelImage plain = Render(1);
    EXPECT_TRUE(Near(plain.At(225, 120), {0, 0, 0, 255}, 1));
    EXPECT_TRUE(Near(plain.At(160, 120), {0, 0, 255, 255}, 2));
}

// Pixels of a window rectangle [x0, x1) × [y0, y1) near a colour (each channel within tolerance).
int CountNear(const PixelImage& image, int x0, int y0, int x1, int y1, Color32 colour, int tolerance) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color32 p = image.At(x, y);
            if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                std::abs(p.b - colour.b) <= tolerance)
                ++count;
        }
    return count;
}

// Pixels of a rectangle with any ink (brighter than the black background).
int Ink(const PixelImage& image, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (image.At(x, y).r + image.At(x, y).g + image.At(x, y).b > 150)
                ++count;
    return count;
}

// The lowest and highest rows of a rectangle holding ink, or (−1, −1).
std::pair<int, int> InkRows(const PixelImage& image, int x0, int y0, int x1, int y1) {
    int lo = -1, hi = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (image.At(x, y).r + image.At(x, y).g + image.At(x, y).b > 150) {
                if (lo < 0)
                    lo = y;
                hi = y;
                break;
            }
    return {lo, hi};
}

TEST_F(Scene3DEffects, RichTextTagsDrawInLabelsAndInputFieldsShowTypedTagsAsText) {
    Canvas* canvas = MakeScreen({0, 0, 0, 1});
    Transform* root = canvas->GetTransform();
    // Labels in two columns, 160 pixels wide and 40 high: the tagged text on the left of each
    // row, the same text untagged on the right.
    auto label = [&](const std::string& text, float x, float y) {
        Label* l = UIFactory::CreateLabel(root, text, 24);
        l->SetColor({1, 1, 1, 1});
        l->SetAlignment(TextAnchor::MiddleLeft);
        Place(l, x, y, 150, 40);
        return l;
    };
    label("<color=#FF000080>HH</color>", 0, 200);
    label("HH", 160, 200);
    label("<b>HH</b>", 0, 160);
    label("HH", 160, 160);
    label("<s>oo</s>", 0, 120);
    label("oo", 160, 120);
    label("<sup>x</sup>", 0, 80);
    label("x", 160, 80);
    label("<size=12>HH</size>", 0, 40);
    label("HH", 160, 40);
    // An input field shows what is typed as it stands, tags included; its hint is a label.
    InputField* field = UIFactory::CreateInputField(root, "hint");
    Place(field, 0, 0, 320, 40);
    field->SetText("<color=#FF0000FF>x</color>");
    field->TextComponent()->SetColor({1, 1, 1, 1});
    // A black box, so that only the text puts down ink.
    field->GetGameObject()->GetComponent<Image>()->SetColor({0, 0, 0, 1});
    const PixelImage frame = Render(2);
    frame.WritePng(OutputPath("rich_text.png"));

    // <color=#FF000080>: red at half alpha over black, and no white.
    EXPECT_GT(CountNear(frame, 0, 200, 160, 240, {128, 0, 0, 255}, 30), 20);
    EXPECT_EQ(CountNear(frame, 0, 200, 160, 240, {255, 255, 255, 255}, 60), 0);
    // <b> puts down more ink than the plain text.
    EXPECT_GT(Ink(frame, 0, 160, 160, 200), Ink(frame, 160, 160, 320, 200) * 11 / 10);
    // <s> adds a line through the letters.
    EXPECT_GT(Ink(frame, 0, 120, 160, 160), Ink(frame, 160, 120, 320, 160) + 10);
    // <sup>: smaller and raised above the plain letter's bottom.
    const auto [supLo, supHi] = InkRows(frame, 0, 80, 160, 120);
    const auto [xLo, xHi] = InkRows(frame, 160, 80, 320, 120);
    ASSERT_GE(supLo, 0);
    ASSERT_GE(xLo, 0);
    EXPECT_GT(supLo, xLo + 2);
    EXPECT_LT(supHi - supLo, xHi - xLo);
    // <size=12> is about half as tall as the 24-pixel text.
    const auto [smallLo, smallHi] = InkRows(frame, 0, 40, 160, 80);
    const auto [bigLo, bigHi] = InkRows(frame, 160, 40, 320, 80);
    ASSERT_GE(smallLo, 0);
    EXPECT_LT(smallHi - smallLo, (bigHi - bigLo) * 3 / 4);

    // The field's text is drawn literally: no red, and far wider than one "x".
    EXPECT_EQ(CountNear(frame, 0, 0, 320, 40, {255, 0, 0, 255}, 60), 0);
    int right = 0;
    for (int x = 0; x < 320; ++x)
        if (Ink(frame, x, 0, x + 1, 40) > 0)
            right = x;
    EXPECT_GT(right, 120) << "the tag's characters are drawn";
    EXPECT_GT(Ink(frame, 0, 0, 320, 40), 0);
}

} // namespace
} // namespace Engine
