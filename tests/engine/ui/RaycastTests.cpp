// Tests of pointer raycasts: the order of hits over overlapping canvases and in hierarchy order,
// masks, canvas groups that let rays through, raycast targets and camera canvases.
#include "UITestSupport.h"

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

#include <string>
#include <vector>

namespace Engine {
namespace {

class RaycastTest : public UITest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        events_ = MakeEventSystem();
    }

    // Names of the objects hit at a screen point, front-most first.
    std::vector<std::string> HitsAt(Vector2 point) {
        Frames();
        PointerEventData pointer(events_);
        pointer.Position = point;
        std::vector<RaycastResult> hits;
        events_->RaycastAll(pointer, hits);
        std::vector<std::string> names;
        for (const RaycastResult& h : hits)
            names.push_back(h.HitObject->Name());
        return names;
    }

    EventSystem* events_ = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(RaycastTest, OverlappingCanvasesRankBySortingOrderThenDrawOrder) {
    // Screen centre (960, 540) is the canvases' local origin.
    Canvas* back = MakeCanvas("Back", 0);
    Canvas* front = MakeCanvas("Front", 5);
    Canvas* middle = MakeCanvas("Middle", 3);
    MakeImage("back", back->GetTransform(), {0, 0}, {200, 200});
    Image* frontImage = MakeImage("front", front->GetTransform(), {50, 0}, {200, 200});
    MakeImage("front child", frontImage->GetTransform(), {-50, 0}, {50, 50});
    MakeImage("middle", middle->GetTransform(), {-50, 0}, {200, 200});
    MakeImage("middle later sibling", middle->GetTransform(), {0, 0}, {20, 20});
    const Vector2 centre{960, 540};

    EXPECT_EQ(HitsAt(centre), (Names{"front child", "front", "middle later sibling", "middle", "back"}));
    // Only what is there: left of the front canvas's image and of the back one.
    EXPECT_EQ(HitsAt(centre + Vector2{-90, 0}), (Names{"middle", "back"}));
    EXPECT_EQ(HitsAt(centre + Vector2{-120, 0}), Names{"middle"});
    EXPECT_EQ(HitsAt(centre + Vector2{500, 0}), Names{});

    front->SetSortingOrder(-1);
    EXPECT_EQ(HitsAt(centre), (Names{"middle later sibling", "middle", "back", "front child", "front"}));
    // Equal orders: the canvas made later is in front.
    front->SetSortingOrder(0);
    EXPECT_EQ(HitsAt(centre), (Names{"middle later sibling", "middle", "front child", "front", "back"}));
}

TEST_F(RaycastTest, MasksAndCanvasGroupsDecideWhatRaysReach) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* floor = MakeImage("floor", canvas->GetTransform(), {0, 0}, {600, 600});
    // A 200×200 mask with 20 units of padding; its child sticks out 100 to the right.
    Image* window = MakeImage("window", canvas->GetTransform(), {0, 0}, {200, 200});
    auto* mask = window->GetGameObject()->AddComponent<RectMask>();
    mask->SetPadding({20, 20, 20, 20});
    MakeImage("inside", window->GetTransform(), {50, 0}, {200, 100});
    // A second panel to the left whose canvas group lets rays through, with one child that
    // blocks again because its group ignores the parent group.
    Image* glass = MakeImage("glass", canvas->GetTransform(), {-250, 0}, {100, 300});
    auto* group = glass->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    Image* solid = MakeImage("solid", glass->GetTransform(), {0, 100}, {100, 100});
    auto* solidGroup = solid->GetGameObject()->AddComponent<CanvasGroup>();
    solidGroup->SetIgnoreParentGroups(true);
    const Vector2 c{960, 540};
    (void)floor;

    struct Case {
        const char* what;
        Vector2 at;
        Names expected;
    };
    const Case cases[] = {
        {"inside the mask", c + Vector2{50, 0}, {"inside", "window", "floor"}},
        {"in the mask's padding: the child is clipped", c + Vector2{90, 0}, {"window", "floor"}},
        {"outside the mask where the child sticks out", c + Vector2{140, 0}, {"floor"}},
        {"through the non-blocking group", c + Vector2{-250, -100}, {"floor"}},
        {"the child that ignores the parent group blocks", c + Vector2{-250, 100}, {"solid", "floor"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(HitsAt(k.at), k.expected);
    }
    // Disabled groups have no effect; a group that blocks again brings the glass back.
    group->SetEnabled(false);
    EXPECT_EQ(HitsAt(c + Vector2{-250, -100}), (Names{"glass", "floor"}));
    mask->SetEnabled(false);
    EXPECT_EQ(HitsAt(c + Vector2{140, 0}), (Names{"inside", "floor"}));
}

TEST_F(RaycastTest, TargetsPaddingAndActivityLimitWhatCanBeHit) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* a = MakeImage("a", canvas->GetTransform(), {0, 0}, {100, 100});
    Image* b = MakeImage("b", canvas->GetTransform(), {0, 0}, {100, 100});
    const Vector2 c{960, 540};
    EXPECT_EQ(HitsAt(c), (Names{"b", "a"}));
    b->SetRaycastTarget(false);
    EXPECT_EQ(HitsAt(c), Names{"a"});
    // Padding shrinks (or grows) the hit area: 30 in from the left edge at x = −50.
    a->SetRaycastPadding({30, 0, 0, 0});
    EXPECT_EQ(HitsAt(c + Vector2{-30, 0}), Names{});
    EXPECT_EQ(HitsAt(c + Vector2{-10, 0}), Names{"a"});
    a->SetRaycastPadding({-20, 0, 0, 0});
    EXPECT_EQ(HitsAt(c + Vector2{-60, 0}), Names{"a"});
    a->SetEnabled(false);
    EXPECT_EQ(HitsAt(c), Names{});
    b->SetRaycastTarget(true);
    b->GetGameObject()->SetActive(false);
    EXPECT_EQ(HitsAt(c), Names{});
    canvas->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    b->GetGameObject()->SetActive(true);
    EXPECT_EQ(HitsAt(c), Names{});
}

TEST_F(RaycastTest, OverlayCanvasesRankBeforeCameraCanvases) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    Canvas* seen = MakeCanvas("Seen", 100, {1920, 1080});
    seen->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    seen->SetWorldCamera(camera);
    // In canvas units, which this camera maps to the whole screen.
    MakeImage("through camera", seen->GetTransform(), {400, 200}, {100, 100});
    Canvas* overlay = MakeCanvas("Overlay", -100);
    MakeImage("overlay", overlay->GetTransform(), {400, 200}, {100, 100});
    const Vector2 at{960 + 400, 540 + 200};
    EXPECT_EQ(HitsAt(at), (Names{"overlay", "through camera"}));
    EXPECT_EQ(HitsAt(at + Vector2{-60, 0}), Names{});
    overlay->GetGameObject()->SetActive(false);
    Frames();
    PointerEventData pointer(events_);
    pointer.Position = at;
    std::vector<RaycastResult> hits;
    events_->RaycastAll(pointer, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Raycaster->EventCamera(), camera);
    // The hit lies on the canvas plane 100 ahead, off the axis by (400, 200) canvas units of
    // 2 × 100 × tan 30° / 1080 world units each.
    EXPECT_NEAR(hits[0].Distance, 110.84f, 0.05f);
}

} // namespace
} // namespace Engine
