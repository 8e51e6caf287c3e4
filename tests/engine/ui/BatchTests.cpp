// Tests of how canvases batch and draw: only changed graphics rebuild, batches split where the
// texture or clipping changes and keep hierarchy order through the render pipeline, canvas group
// alpha multiplies into vertices, masks cull and clip, and overlay canvases get their camera.
#include "UITestSupport.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/null/NullGraphicsDevice.h"
#include "engine/ui/CanvasBatch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"

#include <functional>
#include <vector>

namespace Engine {
namespace {

std::shared_ptr<Sprite> SolidSprite(int w, int h) {
    auto texture = std::make_shared<Texture2D>(w, h);
    std::vector<Color32> pixels(static_cast<std::size_t>(w * h), Color32{255, 255, 255, 255});
    texture->SetPixels32(pixels);
    texture->Apply();
    return Sprite::Create(texture);
}

// Draws through the null device, so draw calls can be read back.
class BatchTest : public UITest::UIFixture {
protected:
    void SetUp() override {
        auto driver = std::make_unique<NullRenderDriver>(1920, 1080);
        driver_ = driver.get();
        Application::Initialize(ApplicationOptions{.VirtualClock = true}, std::move(driver));
        InputSystem::Install();
        SetScreen(1920, 1080);
        canvas_ = MakeCanvas("Canvas");
    }

    const UIUpdateStats& Stats() const { return Canvas::LastUpdateStats(); }
    static const UIDetail::DrawGroup& Group(const Canvas* c) { return *c->Group(); }

    // The draws of the overlay camera in the last frame, by texture.
    std::vector<const Texture*> DrawnTextures() const {
        std::vector<const Texture*> out;
        for (const auto& call : driver_->Device().Calls())
            if (!call.fullScreen)
                out.push_back(call.texture);
        return out;
    }

    NullRenderDriver* driver_ = nullptr;
    Canvas* canvas_ = nullptr;
};

// Graphics destroyed while queued for a rebuild or a fade leave the update to the others.
TEST_F(BatchTest, DestroyedQueuedGraphicsLeaveTheOthersQueued) {
    std::vector<Image*> images;
    for (int i = 0; i < 6; ++i)
        images.push_back(MakeImage("Image", canvas_->GetTransform(), {float(i) * 40, 0}, {30, 30}));
    Frames();
    for (Image* image : images) {
        image->SetColor({0.5f, 0.5f, 0.5f, 1});
        image->CrossFadeAlpha(0, 1, true);
    }
    Object::DestroyImmediate(images[1]->GetGameObject());
    Object::DestroyImmediate(images[4]->GetGameObject());
    Frames();
    EXPECT_EQ(Stats().graphicsRebuilt, 4);
    // The fades of the others go on, and end.
    Frames(120);
    for (const std::size_t i : {0u, 2u, 3u, 5u})
        EXPECT_EQ(images[i]->TintColor().a, 0.0f) << i;
}

TEST_F(BatchTest, OnlyChangedGraphicsRebuild) {
    std::vector<Image*> images;
    for (int i = 0; i < 100; ++i)
        images.push_back(MakeImage("image", canvas_->GetTransform(),
                                   {float(i % 10) * 50 - 250, float(i / 10) * 50 - 250}, {40, 40}));
    std::vector<Label*> labels;
    for (int i = 0; i < 10; ++i) {
        auto* label = MakeRect("label", canvas_->GetTransform(), {0, float(i) * 40}, {300, 40})
                          ->GetGameObject()
                          ->AddComponent<Label>();
        label->SetText("Label " + std::to_string(i));
        labels.push_back(label);
    }
    Frames(2);
    struct Step {
        const char* what;
        std::function<void()> change;
        int rebuilt, rewritten, partitions;
    };
    const Step steps[] = {
        {"nothing changes", [] {}, 0, 0, 0},
        {"one colour",
         [&] {
             images[42]->SetColor({1, 0, 0, 1});
         },
         1, 1, 0},
        {"one move",
         [&] {
             images[7]->GetGameObject()->GetRectTransform()->SetAnchoredPosition({600, 300});
         },
         0, 1, 0},
        {"a tint fade step",
         [&] {
             images[3]->SetTintColor({0.5f, 0.5f, 0.5f, 1});
         },
         0, 1, 0},
        {"one label text, more glyphs, spliced in place", [&] { labels[4]->SetText("Label four, longer"); },
         1, 1, 0},
        {"and fewer again", [&] { labels[4]->SetText("L4"); }, 1, 1, 0},
        {"a resize rebuilds the mesh in place",
         [&] {
             images[9]->GetGameObject()->GetRectTransform()->SetSizeDelta({44, 44});
         },
         1, 1, 0},
        {"so does a pivot change, which moves the rectangle without resizing it",
         [&] {
             images[9]->GetGameObject()->GetRectTransform()->SetPivot({0, 0});
         },
         1, 1, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        Frames();
        EXPECT_EQ(Stats().graphicsRebuilt, s.rebuilt);
        EXPECT_EQ(Stats().entriesRewritten, s.rewritten);
        EXPECT_EQ(Stats().partitions, s.partitions);
        EXPECT_EQ(Stats().hierarchyWalks, 0);
    }
    // The quad of the image whose pivot moved still covers its rectangle.
    const auto& group = Group(canvas_);
    const auto corners = images[9]->GetGameObject()->GetRectTransform()->GetWorldCorners();
    bool covered = false;
    for (int p = 0; p < group.PartCount(); ++p) {
        const auto& v = group.PartAt(p).vertices;
        for (std::size_t i = 0; i + 3 < v.size(); i += 4)
            covered = covered || (v[i].position == corners[0] && v[i + 2].position == corners[2]);
    }
    EXPECT_TRUE(covered);
    // The new colour is in the batch.
    bool red = false;
    for (int p = 0; p < group.PartCount(); ++p)
        for (const SpriteVertex& v : group.PartAt(p).vertices)
            red = red || (v.color == Color32{255, 0, 0, 255});
    EXPECT_TRUE(red);
    // The batches changed in place are what assembling them afresh gives.
    std::vector<std::vector<SpriteVertex>> vertices;
    std::vector<std::vector<std::uint32_t>> indices;
    for (int p = 0; p < group.PartCount(); ++p) {
        vertices.push_back(group.PartAt(p).vertices);
        indices.push_back(group.PartAt(p).indices);
    }
    canvas_->MarkHierarchyDirty();
    Frames();
    ASSERT_EQ(group.PartCount(), static_cast<int>(vertices.size()));
    for (int p = 0; p < group.PartCount(); ++p) {
        const auto& fresh = group.PartAt(p);
        EXPECT_EQ(fresh.indices, indices[static_cast<std::size_t>(p)]) << "part " << p;
        ASSERT_EQ(fresh.vertices.size(), vertices[static_cast<std::size_t>(p)].size());
        for (std::size_t i = 0; i < fresh.vertices.size(); ++i) {
            const SpriteVertex& a = fresh.vertices[i];
            const SpriteVertex& b = vertices[static_cast<std::size_t>(p)][i];
            ASSERT_TRUE(a.position == b.position && a.color == b.color && a.uv == b.uv)
                << "part " << p << " vertex " << i;
        }
    }
    // Adding an object walks the hierarchy again.
    MakeImage("late", canvas_->GetTransform(), {0, 0}, {10, 10});
    Frames();
    EXPECT_EQ(Stats().hierarchyWalks, 1);
    EXPECT_EQ(Stats().partitions, 1);
}

TEST_F(BatchTest, BatchesSplitByTextureAndClippingAndDrawInHierarchyOrder) {
    const auto a = SolidSprite(4, 4), b = SolidSprite(4, 4);
    for (const auto& sprite : {a, a, b, a, b})
        MakeImage("image", canvas_->GetTransform(), {0, 0}, {10, 10})->SetSprite(sprite);
    Frames(2);
    EXPECT_EQ(canvas_->BatchCount(), 4);
    const Texture* ta = a->GetTexture().get();
    const Texture* tb = b->GetTexture().get();
    EXPECT_EQ(DrawnTextures(), (std::vector<const Texture*>{ta, tb, ta, tb}));
    // A mask's children batch apart from the unclipped ones around them.
    Image* window = MakeImage("window", canvas_->GetTransform(), {0, 0}, {100, 100});
    window->SetSprite(a);
    window->GetGameObject()->AddComponent<RectMask>();
    MakeImage("inside", window->GetTransform(), {0, 0}, {10, 10})->SetSprite(a);
    Frames(2);
    EXPECT_EQ(DrawnTextures(), (std::vector<const Texture*>{ta, tb, ta, tb, ta, ta}));
    EXPECT_EQ(canvas_->BatchCount(), 6);
    // A canvas sorted higher draws after, whatever the order they were made in.
    Canvas* under = MakeCanvas("Under", -5);
    MakeImage("under", under->GetTransform(), {0, 0}, {10, 10})->SetSprite(b);
    Frames(2);
    const auto drawn = DrawnTextures();
    ASSERT_EQ(drawn.size(), 7u);
    EXPECT_EQ(drawn.front(), tb);
    EXPECT_EQ(drawn.back(), ta);
}

// A graphic that gains a sub-mesh after it was first batched is drawn: a label made without text
// and given one frames later (a clock's read-out), alone on its canvas or beside an image.
TEST_F(BatchTest, ALabelGivenItsFirstTextLaterIsDrawn) {
    Label* alone = MakeRect("alone", canvas_->GetTransform(), {0, 0}, {400, 80})->GetGameObject()->AddComponent<Label>();
    alone->SetFontSize(32);
    Frames(2);
    EXPECT_EQ(canvas_->BatchCount(), 0);
    alone->SetText("12.5 ms");
    Frames(2);
    EXPECT_EQ(canvas_->BatchCount(), 1) << "the label's text is drawn";

    Canvas* other = MakeCanvas("Other", 1);
    MakeImage("image", other->GetTransform(), {0, 200}, {10, 10})->SetSprite(SolidSprite(4, 4));
    Label* beside = MakeRect("beside", other->GetTransform(), {0, 0}, {400, 80})->GetGameObject()->AddComponent<Label>();
    beside->SetFontSize(32);
    Frames(2);
    EXPECT_EQ(other->BatchCount(), 1);
    beside->SetText("初始时间: 0");
    Frames(2);
    EXPECT_EQ(other->BatchCount(), 2) << "the label's text is drawn after the image";
}

TEST_F(BatchTest, CanvasGroupAlphaMultipliesDownTheTree) {
    Image* outer = MakeImage("outer", canvas_->GetTransform(), {0, 0}, {100, 100});
    Image* inner = MakeImage("inner", outer->GetTransform(), {0, 0}, {50, 50});
    inner->SetColor({1, 1, 1, 0.8f});
    auto* outerGroup = outer->GetGameObject()->AddComponent<CanvasGroup>();
    auto* innerGroup = inner->GetGameObject()->AddComponent<CanvasGroup>();
    auto alphaOf = [&](int part) {
        return Group(canvas_).PartAt(0).vertices[static_cast<std::size_t>(part * 4)].color.a;
    };
    struct Case {
        const char* what;
        float outer, inner;
        bool ignoreParents, innerEnabled;
        int outerAlpha, innerAlpha;
    };
    const Case cases[] = {
        {"both halves", 0.5f, 0.5f, false, true, 128, 51},
        {"ignoring the parent group", 0.5f, 0.5f, true, true, 128, 102},
        {"a disabled group counts for nothing", 0.5f, 0.5f, false, false, 128, 102},
        {"opaque", 1, 1, false, true, 255, 204},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        outerGroup->SetAlpha(c.outer);
        innerGroup->SetAlpha(c.inner);
        innerGroup->SetIgnoreParentGroups(c.ignoreParents);
        innerGroup->SetEnabled(c.innerEnabled);
        Frames();
        EXPECT_NEAR(alphaOf(0), c.outerAlpha, 1);
        EXPECT_NEAR(alphaOf(1), c.innerAlpha, 1);
    }
    // Invisible groups are not drawn at all.
    outerGroup->SetAlpha(0);
    innerGroup->SetEnabled(true);
    innerGroup->SetIgnoreParentGroups(false);
    Frames();
    EXPECT_EQ(canvas_->BatchCount(), 0);
}

TEST_F(BatchTest, MasksCullWhatLiesOutsideAndClipTheRest) {
    Image* window = MakeImage("window", canvas_->GetTransform(), {0, 0}, {200, 100});
    auto* mask = window->GetGameObject()->AddComponent<RectMask>();
    mask->SetPadding({10, 20, 10, 20});
    mask->SetSoftness({8, 4});
    Image* row = MakeImage("row", window->GetTransform(), {0, 300}, {200, 40});
    Frames(2);
    // The row lies above the window: culled.
    EXPECT_EQ(canvas_->BatchCount(), 1) << "only the window itself";
    row->GetGameObject()->GetRectTransform()->SetAnchoredPosition({0, 40});
    Frames();
    ASSERT_EQ(canvas_->BatchCount(), 2);
    const Material* clipped = Group(canvas_).DrawMaterial(1);
    ASSERT_NE(clipped, nullptr);
    EXPECT_EQ(clipped->GetFloat("_UseClip"), 1);
    // The window spans −100..100 × −50..50 in canvas space; padding shrinks it.
    EXPECT_EQ(clipped->GetVector("_ClipRect"), (Vector4{-90, -30, 90, 30}));
    EXPECT_EQ(clipped->GetVector("_ClipSoftness"), (Vector4{8, 4, 8, 4}));
    EXPECT_EQ(Group(canvas_).DrawMaterial(0)->GetFloat("_UseClip"), 0);
    // Nested masks clip to the overlap, each edge with the softness of the mask that made it.
    Image* inner = MakeImage("inner mask", window->GetTransform(), {50, 0}, {200, 200});
    auto* innerMask = inner->GetGameObject()->AddComponent<RectMask>();
    innerMask->SetSoftness({2, 2});
    MakeImage("deep", inner->GetTransform(), {0, 0}, {20, 20});
    Frames();
    const Material* nested = Group(canvas_).DrawMaterial(Group(canvas_).PartCount() - 1);
    EXPECT_EQ(nested->GetVector("_ClipRect"), (Vector4{-50, -30, 90, 30}));
    EXPECT_EQ(nested->GetVector("_ClipSoftness"), (Vector4{2, 4, 8, 4}));
}

TEST_F(BatchTest, OverlayCanvasesDrawThroughTheirOwnCamera) {
    MakeImage("image", canvas_->GetTransform(), {0, 0}, {10, 10});
    Frames(2);
    std::vector<Camera*> cameras = Camera::AllCameras();
    ASSERT_EQ(cameras.size(), 1u);
    Camera* overlay = cameras[0];
    EXPECT_EQ(overlay->CullingMask(), 1u << Canvas::OverlayLayer);
    EXPECT_EQ(overlay->ClearFlags(), CameraClearFlags::SolidColor) << "alone, it clears the window";
    // With a scene camera it draws over that camera's picture, after it.
    GameObject::Create("Scene Camera")->AddComponent<Camera>();
    Frames();
    EXPECT_EQ(overlay->ClearFlags(), CameraClearFlags::Depth);
    cameras = Camera::AllCameras();
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras.back(), overlay);
    EXPECT_EQ(DrawnTextures().size(), 1u);
    // A camera canvas draws through its camera instead.
    canvas_->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas_->SetWorldCamera(cameras.front());
    Frames(2);
    EXPECT_FALSE(overlay->IsActiveAndEnabled());
    EXPECT_EQ(DrawnTextures().size(), 1u);
}

} // namespace
} // namespace Engine
