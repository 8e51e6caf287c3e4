// Tests of resources on the OpenGL device: render textures read back, texture formats and
// updates, custom vertex layouts, unsupported shaders, texel sizes and the YUV shaders.
#include "RenderTestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/DefaultResources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"

#include <cstring>

namespace Engine {
namespace {

using RenderTest::Near;

// Draws small scenes through OpenGL into an offscreen target and compares single pixels read back
// from it. SetUp joins a camera to the target, the tests add sprites or a mesh, often with a
// material from MaterialFrom, and Frame advances the application by one step and captures the
// result. The view spans 64 units over 64 pixels, so a world position plus 32 gives its pixel, and
// this is how the sampled places are chosen. The blit test bypasses the camera and draws straight
// into a texture of its own. The skybox is global state, so the test that sets it also clears it.
class GlResources : public RenderTest::GlRenderFixture {
protected:
    // A 64 × 64 render texture seen by a camera showing ±32 units.
    void SetUp() override {
        GlRenderFixture::SetUp();
        // Returning early from the base SetUp does not stop this one, so a missing driver is
        // checked here before any render object is created.
        if (!driver_)
            return;
        target_ = std::make_shared<RenderTexture>(64, 64, 24);
        camera_ = RenderTest::MakeCamera(32, {0, 0, 0, 1});
        camera_->SetTargetTexture(target_);
    }
    // Pixels per unit is the texture width divided by size, so the sprite is size units wide
    // whatever its texture, and its height follows the texture's proportions. A 100 × 4 texture at
    // size 64 gets 1.5625 pixels per unit and is 2.56 units high, which still covers the centre
    // pixel.
    SpriteRenderer* AddSprite(const std::shared_ptr<Texture2D>& texture, float size, Vector3 position = {}) {
        auto* go = GameObject::Create("Sprite");
        go->GetTransform()->SetPosition(position);
        auto* r = go->AddComponent<SpriteRenderer>();
        const float w = static_cast<float>(texture->Width());
        r->SetSprite(Sprite::Create(texture, Rect(0, 0, w, static_cast<float>(texture->Height())),
                                    {0.5f, 0.5f}, w / size));
        return r;
    }
    // The step has to come first, since the capture reads what the latest step drew. Every call
    // advances the application, so two calls in a test are two frames.
    PixelImage Frame() {
        Application::Step();
        return Screenshot::Capture(*target_);
    }
    // Supplies the vertex stage and the fragment inputs and output; fragmentBody is appended after
    // them and has to declare its own uniforms and main. The matrices are used without a
    // declaration here, so Shader has to provide them. The attribute locations 0, 1 and 2 carry
    // position, colour and texture coordinates.
    std::shared_ptr<Material> MaterialFrom(const char* name, const std::string& fragmentBody) {
        return std::make_shared<Material>(Shader::Parse(name, std::string(R"(
#shader vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_TexCoord;
out vec2 v_TexCoord;
out vec4 v_Color;
void main() { gl_Position = _MatrixVP * _ObjectToWorld * vec4(a_Position, 1.0); v_TexCoord = a_TexCoord; v_Color = a_Color; }
#shader fragment
in vec2 v_TexCoord;
in vec4 v_Color;
out vec4 o_Color;
)") + fragmentBody));
    }
    std::shared_ptr<RenderTexture> target_;
    // Stays null when SetUp returns early for want of a driver.
    Camera* camera_ = nullptr;
};

TEST_F(GlResources, RenderTexturesReadBackBottomRowFirst) {
    // Red on the lower half of the view, green on the upper half.
    AddSprite(RenderTest::SolidTexture(2, 2, {255, 0, 0, 255}), 64, {0, -32, 0});
    // Each sprite is 64 units high and centred 32 units off the middle, so the two meet at y = 0,
    // which is pixel row 32. Row 5 is then in the red one and row 58 in the green one.
    AddSprite(RenderTest::SolidTexture(2, 2, {0, 255, 0, 255}), 64, {0, 32, 0});
    const PixelImage image = Frame();
    ASSERT_EQ(image.width, 64);
    EXPECT_TRUE(Near(image.At(32, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(image.At(32, 58), {0, 255, 0, 255}));
    image.WritePng(RenderTest::OutputPath("render-texture.png"));
}

TEST_F(GlResources, ChangedTexturesAreUploadedAgain) {
    auto texture = RenderTest::SolidTexture(2, 2, {255, 0, 0, 255});
    AddSprite(texture, 64);
    EXPECT_TRUE(Near(Frame().At(32, 32), {255, 0, 0, 255}));
    // This changes the pixels held by the texture object; the device keeps its old copy until
    // Apply, which the next frame proves by still showing red.
    texture->SetPixels32(std::vector<Color32>(4, {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Frame().At(32, 32), {255, 0, 0, 255})) << "not applied yet";
    texture->Apply();
    EXPECT_TRUE(Near(Frame().At(32, 32), {0, 0, 255, 255}));
    // A new size is a new upload too.
    texture->Reinitialize(4, 4);
    // The pixel count has to match the new size, 4 * 4 = 16, so Reinitialize comes before it.
    texture->SetPixels32(std::vector<Color32>(16, {0, 255, 0, 255}));
    texture->Apply();
    EXPECT_TRUE(Near(Frame().At(32, 32), {0, 255, 0, 255}));
}

TEST_F(GlResources, SingleChannelFormatsSampleAsDocumented) {
    // Alpha8 through the sprite material: white with the byte as alpha, over black.
    auto alpha = std::make_shared<Texture2D>(2, 2, TextureFormat::Alpha8);
    // One byte for each of the 2 * 2 pixels. White at alpha 128 over the black background gives
    // 255 * 128 / 255 = 128 in each colour channel.
    std::vector<std::uint8_t> half(4, 128);
    alpha->LoadRawTextureData(half);
    alpha->Apply();
    AddSprite(alpha, 32, {-16, 0, 0});
    // R8 shown as it samples: (r, 0, 0, 1).
    auto red = std::make_shared<Texture2D>(2, 2, TextureFormat::R8);
    std::vector<std::uint8_t> full(4, 200);
    red->LoadRawTextureData(full);
    red->Apply();
    // This shader writes the sampled value unaltered, so the missing channels of R8 can be seen as
    // the sampler fills them in: green and blue 0, alpha 1.
    auto show = MaterialFrom(
        "show", "uniform sampler2D _MainTex;\nvoid main() { o_Color = texture(_MainTex, v_TexCoord); }\n");
    show->SetMainTexture(red);
    AddSprite(red, 32, {16, 0, 0})->SetSharedMaterial(show);
    const PixelImage image = Frame();
    // The sprites are 32 units wide and centred at x = -16 and 16, so columns 16 and 48 are their
    // middles.
    EXPECT_TRUE(Near(image.At(16, 32), {128, 128, 128, 255}));
    EXPECT_TRUE(Near(image.At(48, 32), {200, 0, 0, 255}));
}

TEST_F(GlResources, MeshesWithACustomLayoutAndThirtyTwoBitIndicesDraw) {
    // Two floats and four bytes make 12 bytes without padding. The members must stay in the order
    // of the layout below, because the vertices are handed over as raw memory.
    struct Vertex {
        float x, y;
        std::uint8_t rgba[4];
    };
    const VertexAttributeDescriptor layout[] = {
        {VertexAttribute::Position, VertexAttributeFormat::Float32, 2},
        {VertexAttribute::Color, VertexAttributeFormat::UNorm8, 4}};
    auto mesh = std::make_shared<Mesh>();
    // 70 000 vertices, of which the last four make the square drawn.
    constexpr int count = 70000;
    // The filler vertices all lie at the origin, and no index refers to them.
    std::vector<Vertex> vertices(count, Vertex{0, 0, {0, 0, 0, 255}});
    vertices[count - 4] = {-20, -20, {255, 255, 0, 255}};
    vertices[count - 3] = {-20, 20, {255, 255, 0, 255}};
    vertices[count - 2] = {20, 20, {255, 255, 0, 255}};
    vertices[count - 1] = {20, -20, {255, 255, 0, 255}};
    mesh->SetVertexBufferParams(count, layout);
    mesh->SetVertexBufferData(std::span<const Vertex>(vertices));
    mesh->SetIndexBufferParams(6, IndexFormat::UInt32);
    // The indices start at 69996, beyond the 65535 that 16 bits can hold. Cut to 16 bits it would
    // become 69996 - 65536 = 4460, a filler vertex, and the square would collapse to a point.
    const std::uint32_t indices[] = {count - 4, count - 3, count - 2, count - 4, count - 2, count - 1};
    mesh->SetIndexBufferData(std::span<const std::uint32_t>(indices));
    mesh->RecalculateBounds();
    auto* go = GameObject::Create("Mesh");
    go->AddComponent<MeshFilter>()->SetMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(
        MaterialFrom("vertex colour", "void main() { o_Color = v_Color; }\n"));
    PixelImage image = Frame();
    EXPECT_TRUE(Near(image.At(32, 32), {255, 255, 0, 255}));
    // The square covers -20 to 20, which is pixels 12 to 52, so this corner shows the clear
    // colour.
    EXPECT_TRUE(Near(image.At(5, 5), {0, 0, 0, 255}));

    // Changed vertex data is uploaded again.
    for (int i = 1; i <= 4; ++i)
        std::memcpy(vertices[count - i].rgba, "\x00\xff\xff\xff", 4);
    // Editing the vector does not reach the mesh, so the data is set again. Count and layout are
    // unchanged and need no second SetVertexBufferParams.
    mesh->SetVertexBufferData(std::span<const Vertex>(vertices));
    image = Frame();
    EXPECT_TRUE(Near(image.At(32, 32), {0, 255, 255, 255}));
}

TEST_F(GlResources, ShadersThatDoNotCompileAreUnsupportedAndDrawNothing) {
    auto broken = MaterialFrom("broken", "void main() { o_Color = this is not glsl; }\n");
    // A compile error is reported through IsSupported and not by an exception. The built-in sprite
    // shader is checked as well, so that a device refusing every shader cannot pass for success.
    EXPECT_FALSE(broken->GetShader()->IsSupported());
    EXPECT_TRUE(DefaultResources::SpriteMaterial()->GetShader()->IsSupported());
    // The sprite is white and fills the view, so anything drawn with the broken shader would show
    // against the black clear colour.
    AddSprite(RenderTest::SolidTexture(2, 2, {255, 255, 255, 255}), 64)->SetSharedMaterial(broken);
    EXPECT_TRUE(Near(Frame().At(32, 32), {0, 0, 0, 255}));
}

TEST_F(GlResources, UnsetTexturesUseTheirFallbackAndTexelSizesAreSet) {
    auto m = MaterialFrom("fallbacks", R"(
uniform sampler2D _MainTex;
uniform sampler2D _Dark; // default: black
uniform sampler2D _Light;
uniform vec4 _MainTex_TexelSize;
void main() {
    o_Color = vec4(texture(_Dark, v_TexCoord).r, texture(_Light, v_TexCoord).r, _MainTex_TexelSize.z / 255.0, 1.0);
}
)");
    // Neither _Dark nor _Light is set. The one marked black samples 0, the unmarked one samples
    // white, and the z of the texel size is the texture's width, 100, written as 100 / 255. The
    // sides differ so that width and height cannot be confused.
    AddSprite(RenderTest::SolidTexture(100, 4, {9, 9, 9, 255}), 64)->SetSharedMaterial(m);
    EXPECT_TRUE(Near(Frame().At(32, 32), {0, 255, 100, 255}));
}

TEST_F(GlResources, BlitsDrawAnyTextureThroughAMaterial) {
    auto source = RenderTest::SolidTexture(4, 4, {10, 20, 30, 255});
    auto invert = MaterialFrom("invert", "uniform sampler2D _MainTex;\nvoid main() { o_Color = vec4(1.0 - "
                                         "texture(_MainTex, v_TexCoord).rgb, 1.0); }\n");
    auto destination = std::make_shared<RenderTexture>(16, 8);
    // The source is stretched over the whole destination, so even the last pixel (15, 7) holds the
    // inverted colour: 255 - 10 = 245, and likewise 235 and 225.
    Graphics::Blit(source.get(), destination.get(), invert.get());
    const PixelImage image = Screenshot::Capture(*destination);
    EXPECT_EQ(image.width, 16);
    EXPECT_TRUE(Near(image.At(15, 7), {245, 235, 225, 255}));
    // Without a material the blit is a plain copy, and it replaces the inverted picture left by
    // the first one.
    Graphics::Blit(source.get(), destination.get());
    EXPECT_TRUE(Near(Screenshot::Capture(*destination).At(0, 0), {10, 20, 30, 255}));
}

TEST_F(GlResources, TheSkyShowsTheFaceTheCameraLooksAt) {
    // Left, right and down get no texture. Turning the camera to such a side gives black, which
    // the last case relies on.
    auto sky = std::make_shared<Material>(Shader::Find("Shaders/Engine/Skybox6Sided"));
    sky->SetTexture("_FrontTex", RenderTest::SolidTexture(2, 2, {255, 0, 0, 255}));
    sky->SetTexture("_BackTex", RenderTest::SolidTexture(2, 2, {0, 0, 255, 255}));
    sky->SetTexture("_UpTex", RenderTest::SolidTexture(2, 2, {0, 255, 0, 255}));
    RenderSettings::SetSkybox(sky);
    camera_->SetClearFlags(CameraClearFlags::Skybox);
    struct Case {
        const char* what;
        Vector3 euler;
        Color32 centre;
    };
    const Case cases[] = {
        {"ahead (+Z)", {0, 0, 0}, {255, 0, 0, 255}},
        {"turned round, as the mirrored play field", {0, 180, 0}, {0, 0, 255, 255}},
        {"up", {-90, 0, 0}, {0, 255, 0, 255}},
        {"a face without a picture", {0, 90, 0}, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        camera_->GetTransform()->SetEulerAngles(c.euler);
        EXPECT_TRUE(Near(Frame().At(32, 32), c.centre)) << c.what;
    }
    // Renderers draw over the sky.
    camera_->GetTransform()->SetEulerAngles({});
    // Moved back so that the sprite at z = 0 lies in front of the camera. At 8 units it covers
    // pixels 28 to 36, and the corner sampled below keeps the sky.
    camera_->GetTransform()->SetPosition({0, 0, -10});
    AddSprite(RenderTest::SolidTexture(2, 2, {255, 255, 255, 255}), 8);
    const PixelImage image = Frame();
    EXPECT_TRUE(Near(image.At(32, 32), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(image.At(5, 5), {255, 0, 0, 255}));
    // The skybox belongs to RenderSettings and not to the fixture, so it is cleared here or it
    // would stay set after this test.
    RenderSettings::SetSkybox(nullptr);
}

TEST_F(GlResources, YuvShadersConvertBt709Planes) {
    struct Case {
        const char* shader;
        std::uint8_t y, u, v;
        Color32 rgb;
    };
    // Studio range puts black at 16 and white at 235; full range uses 0..255.
    const Case cases[] = {
        {"Shaders/YUV/YuvBT709HAlphaShader", 16, 128, 128, {0, 0, 0, 255}},
        {"Shaders/YUV/YuvBT709HAlphaShader", 235, 128, 128, {255, 255, 255, 255}},
        {"Shaders/YUV/YuvBT709HAlphaShader", 63, 102, 240, {255, 0, 0, 255}},
        {"Shaders/YUV/YuvBT709FAlphaShader", 255, 128, 128, {255, 255, 255, 255}},
        {"Shaders/YUV/YuvBT709FAlphaShader", 54, 99, 255, {255, 0, 0, 255}},
    };
    // Every pixel of the plane gets the same value, so filtering between texels cannot alter a
    // sample. The colour planes are made half the size of the Y plane, as in 4:2:0 video.
    auto plane = [](int w, int h, std::uint8_t value) {
        auto t = std::make_shared<Texture2D>(w, h, TextureFormat::R8);
        t->LoadRawTextureData(std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, value));
        t->Apply();
        return t;
    };
    // The sprite merely provides the area to draw on; the colours come from the planes of the
    // material given to it for each case.
    auto* sprite = AddSprite(plane(4, 4, 0), 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.shader << " " << int(c.y) << "/" << int(c.u) << "/" << int(c.v));
        auto m = std::make_shared<Material>(Shader::Find(c.shader));
        m->SetTexture("_TexY", plane(4, 4, c.y));
        m->SetTexture("_TexU", plane(2, 2, c.u));
        m->SetTexture("_TexV", plane(2, 2, c.v));
        sprite->SetSharedMaterial(m);
        // The wide tolerance is needed because the plane values are rounded to bytes. Full-range
        // red, for example, gives 54 + 1.5748 * (255 - 128) = 254 instead of 255.
        EXPECT_TRUE(Near(Frame().At(32, 32), c.rgb, 8));
    }
    // With a transparency plane the picture blends over the background.
    auto m = std::make_shared<Material>(Shader::Find("Shaders/YUV/YuvBT709FAlphaShader"));
    m->SetTexture("_TexY", plane(4, 4, 255));
    m->SetTexture("_TexU", plane(2, 2, 128));
    m->SetTexture("_TexV", plane(2, 2, 128));
    // The cases above leave this plane unset and come out opaque. With alpha 0 the white picture
    // must vanish and leave the black background.
    m->SetTexture("_TexA", plane(4, 4, 0));
    sprite->SetSharedMaterial(m);
    EXPECT_TRUE(Near(Frame().At(32, 32), {0, 0, 0, 255}));
}

} // namespace
} // namespace Engine
