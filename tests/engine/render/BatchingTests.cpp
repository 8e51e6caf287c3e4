// Tests of what the render pipeline sends to the device: order, batches, culling and post passes,
// checked on the recording null device.
#include "RenderTestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/text/TextRenderer.h"

#include <fmt/format.h>

namespace Engine {
namespace {

// Places sprites in front of one camera, lets Application::Step draw a frame and compares the draw
// calls that the null device recorded.
class Batching : public RenderTest::NullRenderFixture {
protected:
    void SetUp() override {
        NullRenderFixture::SetUp();
        // The base SetUp has to come first, as the camera needs the running engine. 240 is half
        // the height of the view, which makes one unit one pixel in the 640 × 480 window.
        camera_ = RenderTest::MakeCamera(240);
    }
    SpriteRenderer* AddSprite(const std::shared_ptr<Texture2D>& texture, Vector3 position = {}) {
        auto* go = GameObject::Create("Sprite");
        go->GetTransform()->SetPosition(position);
        auto* r = go->AddComponent<SpriteRenderer>();
        // One pixel a unit: a 2 × 2 texture is 2 units wide.
        r->SetSprite(Sprite::Create(
            texture, Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())),
            {0.5f, 0.5f}, 1));
        return r;
    }
    // The textures of the draw calls of the last frame, as indices into textures.
    std::vector<int> DrawnTextures(const std::vector<std::shared_ptr<Texture2D>>& textures) {
        std::vector<int> out;
        for (const auto& call : Device().Calls()) {
            // Full-screen calls, such as post passes, draw no sprite and would only disturb the
            // order.
            if (call.fullScreen)
                continue;
            // -1 stands for a texture that is not in the list, so an unexpected draw shows up in
            // the comparison instead of vanishing.
            int found = -1;
            for (std::size_t i = 0; i < textures.size(); ++i)
                if (call.texture == textures[i].get())
                    found = static_cast<int>(i);
            out.push_back(found);
        }
        return out;
    }
    Camera* camera_ = nullptr;
};

TEST_F(Batching, TransparentRenderersSortByLayerThenOrderThenDistance) {
    // Listed from back to front, which is the order the layers are drawn in.
    SortingLayer::SetLayers({"Back", "Default", "Front"});
    struct Item {
        const char* layer;
        int order;
        float z;
    };
    struct Case {
        const char* what;
        std::vector<Item> items;
        std::vector<int> expected; // item indices in drawing order
    };
    // In the first case the distances 1, 5 and 3 are drawn as 5, 3, 1, which are items 1, 2, 0. In
    // the third the layer decides alone: Back is drawn first despite order 9, and Front last
    // despite order -5.
    const Case cases[] = {
        {"farther first", {{"Default", 0, 1}, {"Default", 0, 5}, {"Default", 0, 3}}, {1, 2, 0}},
        {"order beats distance", {{"Default", 1, 9}, {"Default", 0, 1}}, {1, 0}},
        {"layer beats order", {{"Front", -5, 0}, {"Default", 5, 0}, {"Back", 9, 0}}, {2, 1, 0}},
        {"negative orders first", {{"Default", 0, 0}, {"Default", -1, 0}, {"Default", 2, 0}}, {1, 0, 2}},
        {"unknown layer counts as Default", {{"Nowhere", 0, 0}, {"Back", 0, 0}, {"Front", 0, 0}}, {1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::shared_ptr<Texture2D>> textures;
        std::vector<GameObject*> objects;
        for (const Item& item : c.items) {
            // A texture for each item keeps the sprites from sharing a batch and lets the
            // texture's index stand for the item's.
            textures.push_back(RenderTest::SolidTexture(2, 2, {255, 255, 255, 255}));
            auto* r = AddSprite(textures.back(), {0, 0, item.z});
            r->SetSortingLayerName(item.layer);
            r->SetSortingOrder(item.order);
            objects.push_back(r->GetGameObject());
        }
        Application::Step();
        EXPECT_EQ(DrawnTextures(textures), c.expected);
        // Destroyed at once, so the frame of the next case does not draw them again.
        for (auto* go : objects)
            Object::DestroyImmediate(go);
    }
    // The layers are shared by the whole process, so the test's own list must not outlive it.
    SortingLayer::SetLayers({});
}

TEST_F(Batching, ConsecutiveItemsOfOneMaterialAndTextureShareADrawCall) {
    const auto a = RenderTest::SolidTexture(2, 2, {255, 0, 0, 255});
    const auto b = RenderTest::SolidTexture(2, 2, {0, 255, 0, 255});
    // Equal sort keys: grouped by texture, so 100 sprites of two textures are two draws.
    for (int i = 0; i < 100; ++i)
        AddSprite(i % 2 ? a : b, {static_cast<float>(i), 0, 0})->SetColor({1, 1, 1, i / 100.0f});
    // Each sprite has its own alpha, from 0 to 0.99. Colour must not split a batch, and the fully
    // transparent sprite still counts among the vertices.
    Application::Step();
    EXPECT_EQ(DrawnTextures({a, b}), (std::vector<int>{0, 1}));
    // Half of the sprites use texture a, and each is a quad of two triangles: 50 × 6 indices. Both
    // batches together hold 100 × 4 = 400 vertices.
    EXPECT_EQ(Device().Calls()[0].indexCount, 50u * 6);
    EXPECT_EQ(Graphics::LastFrameStats().batches, 2);
    EXPECT_EQ(Graphics::LastFrameStats().vertices, 400);

    // Sorting orders that interleave the textures break the batches where they must.
    auto* middle = AddSprite(a);
    middle->SetSortingOrder(1);
    auto* top = AddSprite(b);
    top->SetSortingOrder(2);
    Application::Step();
    // The hundred sprites come first as a and b, then a at order 1 and b at order 2. Moving the
    // middle sprite into the first batch of a would save a call but draw it beneath b.
    EXPECT_EQ(DrawnTextures({a, b}), (std::vector<int>{0, 1, 0, 1}));

    // Another material is another batch even with the same texture: back among the others,
    // the top sprite would join the batch of texture b if only textures counted.
    top->SetSharedMaterial(std::make_shared<Material>(*top->SharedMaterial()));
    top->SetSortingOrder(0);
    Application::Step();
    // At order 0 there are now three batches: a, b, and b again with the copied material. The
    // middle sprite at order 1 still comes last.
    EXPECT_EQ(DrawnTextures({a, b}), (std::vector<int>{0, 1, 1, 0}));
}

TEST_F(Batching, CameraCullsByViewAndLayer) {
    const auto t = RenderTest::SolidTexture(2, 2, {255, 255, 255, 255});
    // The camera sees x in ±320, y in ±240 (one unit a pixel).
    auto* inside = AddSprite(t, {300, 0, 0});
    // Spans x from 399 to 401, wholly past the edge at 320.
    auto* outside = AddSprite(t, {400, 0, 0});
    // Spans 319.5 to 321.5, so its centre is out of view but it still crosses the edge. Culling by
    // the centre alone would drop it.
    auto* straddling = AddSprite(t, {320.5f, 0, 0}); // 2 px wide: half of it is in view
    auto* hiddenLayer = AddSprite(t, {0, 0, 0});
    hiddenLayer->GetGameObject()->SetLayer(5);
    // The mask has one bit for each layer; clearing bit 5 hides that layer and leaves the others
    // visible.
    camera_->SetCullingMask(~(1u << 5));
    auto* behind = AddSprite(t, {0, 0, -20}); // behind the camera at z = −10
    Application::Step();
    const RenderStats& stats = Graphics::LastFrameStats();
    EXPECT_EQ(stats.renderersVisible, 2);
    // The sprite on the hidden layer counts neither as visible nor as culled, so the two numbers
    // add up to four of the five sprites.
    EXPECT_EQ(stats.renderersCulled, 2) << "outside the view and behind the camera";
    // Two visible sprites of four vertices each.
    EXPECT_EQ(stats.vertices, 8);
    EXPECT_NE(inside, nullptr);
    EXPECT_NE(outside, nullptr);
    EXPECT_NE(straddling, nullptr);
    EXPECT_NE(behind, nullptr);
}

TEST_F(Batching, OnlyEnabledRenderersOnActiveObjectsDraw) {
    const auto t = RenderTest::SolidTexture(2, 2, {255, 255, 255, 255});
    auto* disabled = AddSprite(t);
    disabled->SetEnabled(false);
    auto* inactive = AddSprite(t);
    inactive->GetGameObject()->SetActive(false);
    auto* destroyed = AddSprite(t);
    Object::DestroyImmediate(destroyed->GetGameObject());
    AddSprite(t);
    Application::Step();
    EXPECT_EQ(Graphics::LastFrameStats().vertices, 4);
    // The list holds only renderers that can draw, so the disabled and the inactive one are
    // missing from it as well as the destroyed one.
    EXPECT_EQ(Renderer::All().size(), 1u);
    disabled->SetEnabled(true);
    inactive->GetGameObject()->SetActive(true);
    Application::Step();
    // Both return without being created again: three sprites × 4 vertices.
    EXPECT_EQ(Graphics::LastFrameStats().vertices, 12);
}

// The three labels at size 30 have different texts, Latin and Han, and still form one batch. The
// label at size 50 adds the second.
TEST_F(Batching, LabelsOfOneFontAndSizeShareTheirAtlasBatch) {
    for (const char* text : {"Perfect", "Good", "星之歌"}) {
        auto* label = GameObject::Create(text)->AddComponent<TextRenderer>();
        label->SetCharacterSize(1);
        label->SetFontSize(30);
        label->SetText(text);
    }
    auto* bigger = GameObject::Create("big")->AddComponent<TextRenderer>();
    bigger->SetCharacterSize(1);
    bigger->SetFontSize(50);
    bigger->SetText("Miss");
    Application::Step();
    EXPECT_EQ(Graphics::LastFrameStats().batches, 2) << "one atlas per size";
}

// Counts what an image effect gets and writes its destination through a blit.
class RecordingEffect final : public ImageEffect {
public:
    // Keeps only the pointers, for comparison after the frame. The blit shows up as a draw call of
    // its own.
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        sources.push_back(source);
        destinations.push_back(destination);
        Graphics::Blit(source, destination);
    }
    std::vector<RenderTexture*> sources, destinations;
};

TEST_F(Batching, PostPassesPingPongAndTheLastWritesTheCameraTarget) {
    AddSprite(RenderTest::SolidTexture(2, 2, {255, 255, 255, 255}));
    // The right half of the 640 pixel wide window, which gives a viewport 320 wide that starts at
    // x = 320.
    camera_->SetViewportRect({0.5f, 0, 0.5f, 1});
    auto shader = Shader::Parse("pass", "#shader vertex\nvoid main() {}\n#shader fragment\nvoid main() {}\n");
    // Two materials of one shader, so that the passes can be told apart by material pointer.
    auto m1 = std::make_shared<Material>(shader), m2 = std::make_shared<Material>(shader);
    camera_->PostProcessing().Add(m1, "one");
    camera_->PostProcessing().Add(m2, "two");
    // An entry without a material must be skipped: it adds no call and does not disturb the
    // exchange of textures.
    camera_->PostProcessing().Add(nullptr, "no material");
    auto* effect = camera_->GetGameObject()->AddComponent<RecordingEffect>();
    Application::Step();

    const auto& calls = Device().Calls();
    ASSERT_EQ(calls.size(), 4u); // the sprite batch, two passes, the effect's blit
    const RenderTexture* drawn = calls[0].target;
    ASSERT_NE(drawn, nullptr) << "the camera draws into a temporary texture";
    EXPECT_EQ(drawn->Width(), 320);
    // The temporary texture is only as large as the viewport, so drawing starts at 0. The offset
    // of 320 comes in with the last call, which writes to the window.
    EXPECT_EQ(calls[0].viewport, (RectInt{0, 0, 320, 480}));
    EXPECT_EQ(calls[1].material, m1.get());
    EXPECT_EQ(calls[1].texture, drawn);
    ASSERT_NE(calls[1].target, nullptr);
    // A pass reads the first texture, so it cannot write to it as well and needs a second one.
    EXPECT_NE(calls[1].target, drawn);
    EXPECT_EQ(calls[2].material, m2.get());
    EXPECT_EQ(calls[2].texture, calls[1].target);
    EXPECT_EQ(calls[2].target, drawn) << "ping-pong back into the first texture";
    // The effect runs last: it reads the second pass's output and writes the window's viewport.
    ASSERT_EQ(effect->sources.size(), 1u);
    EXPECT_EQ(effect->sources[0], drawn);
    // Null stands for the window, as this camera has no target texture.
    EXPECT_EQ(effect->destinations[0], nullptr);
    EXPECT_EQ(calls[3].target, nullptr);
    EXPECT_EQ(calls[3].viewport, (RectInt{320, 0, 320, 480}));
    // Both temporary textures must be given back by the end of the frame, or each frame would hold
    // on to more of them.
    EXPECT_EQ(RenderTexture::TemporariesInUse(), 0);

    // Switched off, the chain and the effect leave the camera drawing straight to the window.
    camera_->PostProcessing().Find("one")->SetEnabled(false);
    // One pass is switched off and the other removed, which covers both ways to drop one. The
    // entry without a material stays, and must not by itself bring back the temporary texture.
    camera_->PostProcessing().Remove("two");
    effect->SetEnabled(false);
    Application::Step();
    ASSERT_EQ(Device().Calls().size(), 1u);
    EXPECT_EQ(Device().Calls()[0].target, nullptr);
    EXPECT_EQ(Device().Calls()[0].viewport, (RectInt{320, 0, 320, 480}));
}

TEST_F(Batching, CamerasClearingToTheSkyDrawItBehindEverything) {
    AddSprite(RenderTest::SolidTexture(2, 2, {255, 255, 255, 255}));
    auto sky = std::make_shared<Material>(Shader::Find("Shaders/Engine/Skybox6Sided"));
    ASSERT_NE(sky->GetShader(), nullptr);
    RenderSettings::SetSkybox(sky);
    camera_->SetClearFlags(CameraClearFlags::Skybox);
    Application::Step();
    ASSERT_EQ(Device().Calls().size(), 2u);
    // The sky is the first call, so the sprite is drawn over it.
    EXPECT_EQ(Device().Calls()[0].material, sky.get());
    EXPECT_NE(Device().Calls()[1].material, sky.get());
    camera_->SetClearFlags(CameraClearFlags::SolidColor);
    Application::Step();
    // The sky material is still set, but with a solid colour the camera does not draw it.
    EXPECT_EQ(Device().Calls().size(), 1u);
    // The skybox is a setting of the whole process, so it is taken back for other tests.
    RenderSettings::SetSkybox(nullptr);
}

TEST_F(Batching, ManualRenderDrawsADisabledCameraIntoItsTexture) {
    AddSprite(RenderTest::SolidTexture(2, 2, {255, 255, 255, 255}));
    camera_->SetEnabled(false);
    auto target = std::make_shared<RenderTexture>(64, 64, 24);
    camera_->SetTargetTexture(target);
    Application::Step();
    // A disabled camera takes no part in the frame, even with a target texture set.
    EXPECT_TRUE(Device().Calls().empty());
    // Counted from here on, after the frame, so both events can come only from the explicit Render
    // call.
    int preCull = 0, postRender = 0;
    camera_->PreCull().Subscribe([&](Camera&) { ++preCull; });
    camera_->PostRender().Subscribe([&](Camera&) { ++postRender; });
    // Draws at once and regardless of the enabled flag, without waiting for the next Step.
    camera_->Render();
    ASSERT_EQ(Device().Calls().size(), 1u);
    EXPECT_EQ(Device().Calls()[0].target, target.get());
    EXPECT_EQ(preCull, 1);
    EXPECT_EQ(postRender, 1);
}

} // namespace
} // namespace Engine
