// Transform hierarchy maths and rect transform anchoring.
#include "EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

#include <functional>

using namespace Engine;

namespace {

using TransformTest = EngineTest::EngineFixture;

// Compares by absolute difference per component, which leaves room for the rounding that rotations
// and inverse transforms bring.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    auto* parent = GameObject::Create("P")->GetTransform();
    auto* child = GameObject::Create("C", parent)->GetTransform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({1, 0, 0});
    // Rotating +90° about z turns +x into +y; the parent's scale doubles it.
    ExpectNear(child->Position(), {10, 2, 0});
    // The child's world position is its own origin, so mapping it back must give zero whatever the
    // parent's rotation and scale.
    ExpectNear(child->InverseTransformPoint(child->Position()), {0, 0, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});

    // Moving the parent later invalidates the child's cached world position.
    parent->SetLocalPosition({0, 0, 0});
    ExpectNear(child->Position(), {0, 2, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementWhenAsked) {
    auto* a = GameObject::Create("A")->GetTransform();
    auto* b = GameObject::Create("B")->GetTransform();
    a->SetPosition({5, 5, 0});
    b->SetPosition({1, 1, 0});
    // With true the world position stays and the local one is worked out again: 1 - 5 = -4 on both
    // axes.
    b->SetParent(a, true);
    ExpectNear(b->Position(), {1, 1, 0});
    ExpectNear(b->LocalPosition(), {-4, -4, 0});
    // With false the local position stays instead, so without a parent (-4, -4, 0) becomes the
    // world position.
    b->SetParent(nullptr, false);
    ExpectNear(b->Position(), {-4, -4, 0});
    // A cycle is refused.
    a->SetParent(b);
    // a already sits under b, so this would close a loop. The call does not throw; it leaves both
    // parents as they were.
    b->SetParent(a);
    EXPECT_EQ(a->Parent(), b);
    EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrder) {
    auto* p = GameObject::Create("P")->GetTransform();
    auto* x = GameObject::Create("X", p)->GetTransform();
    auto* y = GameObject::Create("Y", p)->GetTransform();
    auto* z = GameObject::Create("Z", p)->GetTransform();
    // The order goes from X, Y, Z to Z, X, Y, and after the next move to Z, Y, X.
    z->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), z);
    EXPECT_EQ(x->GetSiblingIndex(), 1);
    x->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), x);
    EXPECT_EQ(y->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, EulerRoundTrip) {
    const struct {
        Vector3 euler;
    } cases[] = {{{0, 0, 0}}, {{30, 0, 0}}, {{0, 45, 0}}, {{0, 0, 270}}, {{10, 20, 30}}};
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::Euler(c.euler);
        const Quaternion back = Quaternion::Euler(q.EulerAngles());
        // Compares rotations and not angles, since different Euler angles can describe one
        // rotation. q and -q are also the same rotation, so the dot product may be 1 or -1.
        EXPECT_NEAR(std::fabs(Quaternion::Dot(q, back)), 1.0f, 1e-4f);
    }
}

// One anchoring setup and its result. expectedRect is measured from the rectangle's own pivot,
// expectedLocal is where that pivot lies as seen from the parent's pivot.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedRect;
    Vector2 expectedLocal;
};

// The size is the anchor span times the parent's size plus sizeDelta: "stretch inset" gives 1920 -
// 20 = 1900 wide, starting at -0.5 × 1900 = -950. The position starts from the anchors: "top-left
// corner" has them at (-960, 540), and adding (10, -10) gives (-950, 530). Its pivot (0, 1) puts
// the rectangle below and to the right of that point.
TEST_F(TransformTest, RectTransformAnchoring) {
    // A 1920×1080 root with its pivot in the centre.
    auto* root = GameObject::CreateUI("Root")->GetRectTransform();
    root->SetSizeDelta({1920, 1080});
    const RectCase cases[] = {
        {"centred fixed", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
        {"stretch full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-960, -540, 1920, 1080}, {0, 0}},
        {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-950, -520, 1900, 1040}, {0, 0}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 100}, {0, -100, 200, 100}, {-950, 530}},
        {"bottom stripe", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}, {-960, 0, 1920, 80}, {0, -535}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = GameObject::CreateUI(c.name, root)->GetRectTransform();
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(rt->GetRect(), c.expectedRect);
        EXPECT_EQ(static_cast<Vector2>(rt->LocalPosition()), c.expectedLocal);
    }
}

TEST_F(TransformTest, RectFollowsParentResizeAndOffsets) {
    auto* root = GameObject::CreateUI("Root")->GetRectTransform();
    root->SetSizeDelta({800, 600});
    auto* panel = GameObject::CreateUI("Panel", root)->GetRectTransform();
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    panel->SetOffsetMin({10, 20});
    panel->SetOffsetMax({-30, -40});
    // The offsets are margins from the stretched anchors: 800 - 10 - 30 = 760 and 600 - 20 - 40 =
    // 540.
    EXPECT_EQ(panel->GetRect().Size(), (Vector2{760, 540}));
    auto* corner = GameObject::CreateUI("Corner", panel)->GetRectTransform();
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({50, 50});

    struct Counter : Behaviour {
        int changes = 0;
        void OnRectTransformDimensionsChange() override { ++changes; }
    };
    // Added after the panel is laid out, so it counts just what the root's resize causes.
    auto* counter = panel->GetGameObject()->AddComponent<Counter>();
    root->SetSizeDelta({1600, 1200});
    // The margins keep their size while the root doubles: 1600 - 40 and 1200 - 60.
    EXPECT_EQ(panel->GetRect().Size(), (Vector2{1560, 1140}));
    // Width and height change together and are reported once.
    EXPECT_EQ(counter->changes, 1);
    // The corner child stays in the panel's top-right corner.
    const auto worldCorners = corner->GetWorldCorners();
    const auto panelCorners = panel->GetWorldCorners();
    ExpectNear(worldCorners[2], panelCorners[2]);

    corner->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 40);
    EXPECT_EQ(corner->AnchorMin().x, 0);
    // The left edge takes over the horizontal anchors, but the pivot stays at x = 1. The anchored
    // position therefore measures to the right edge: inset 5 plus width 40.
    EXPECT_FLOAT_EQ(corner->AnchoredPosition().x, 5 + 40);
}

TEST_F(TransformTest, AddingRectTransformReplacesTransform) {
    auto* go = GameObject::Create("G");
    auto* child = GameObject::Create("Child", go->GetTransform());
    go->GetTransform()->SetLocalPosition({3, 4, 0});
    // Held in a Ref because adding the RectTransform destroys this object.
    Ref<Transform> old = go->GetTransform();
    auto* rt = go->AddComponent<RectTransform>();
    EXPECT_FALSE(old.IsAlive());
    EXPECT_EQ(go->GetTransform(), rt);
    // Children must be moved over to the new transform, or their parent would be the destroyed
    // one.
    EXPECT_EQ(child->GetTransform()->Parent(), rt);
    EXPECT_EQ(rt->LocalPosition(), (Vector3{3, 4, 0}));
}

// Where a rectangle's pivot belongs in its parent's space for an anchored position, from the
// parent's rectangle, the anchors and the pivot as they stand.
Vector2 PlacedAt(const RectTransform* rt, Vector2 anchored) {
    // The cast gives null both without a parent and with a parent that is a plain Transform; both
    // cases fall back on a default Rect.
    const auto* parent = dynamic_cast<const RectTransform*>(rt->Parent());
    const Rect r = parent ? parent->GetRect() : Rect{};
    const Vector2 lo = rt->AnchorMin(), hi = rt->AnchorMax(), pivot = rt->Pivot();
    // The reference point lies between the anchors, as far along as the pivot says. In the
    // "anchors" case x spans 0.25 to 1 with pivot 0.5, so 0.625: -300 + 600 × 0.625 + 7 = 82.
    return {r.Position().x + r.Size().x * (lo.x + (hi.x - lo.x) * pivot.x) + anchored.x,
            r.Position().y + r.Size().y * (lo.y + (hi.y - lo.y) * pivot.y) + anchored.y};
}

// A move of the anchored position places the rectangle from the anchors, the pivot and the
// parent's rectangle as they are after whatever changed them since the last move.
TEST_F(TransformTest, AnAnchoredMoveFollowsEveryEarlierChangeOfItsAnchoring) {
    struct Case {
        const char* what;
        // Gets all three levels, so that a case can disturb the moved rectangle, its parent or its
        // grandparent.
        std::function<void(RectTransform* root, RectTransform* panel, RectTransform* rt)> change;
    };
    const Case cases[] = {
        {"nothing", [](RectTransform*, RectTransform*, RectTransform*) {}},
        {"parent resized",
         [](RectTransform*, RectTransform* panel, RectTransform*) {
             panel->SetSizeDelta({300, 90});
         }},
        {"grandparent resized, parent stretched",
         [](RectTransform* root, RectTransform* panel, RectTransform*) {
             // Stretching the panel makes its size depend on the root's, so the root's resize
             // reaches rt through the panel.
             panel->SetAnchorMin({0, 0});
             panel->SetAnchorMax({1, 1});
             root->SetSizeDelta({1280, 720});
         }},
        {"parent's pivot",
         [](RectTransform*, RectTransform* panel, RectTransform*) {
             // Moves the panel's rectangle within its own space: its lower left corner goes from
             // (-300, -100) to (0, -200), and rt's anchors go with it.
             panel->SetPivot({0, 1});
         }},
        {"anchors",
         [](RectTransform*, RectTransform*, RectTransform* rt) {
             rt->SetAnchorMin({0.25f, 0});
             rt->SetAnchorMax({1, 0.5f});
         }},
        {"pivot",
         [](RectTransform*, RectTransform*, RectTransform* rt) {
             rt->SetPivot({1, 0});
         }},
        {"new rectangle parent",
         [](RectTransform* root, RectTransform*, RectTransform* rt) { rt->SetParent(root, false); }},
        {"plain parent",
         [](RectTransform*, RectTransform*, RectTransform* rt) {
             rt->SetParent(GameObject::Create("Plain")->GetTransform(), false);
         }},
        {"no parent",
         [](RectTransform*, RectTransform*, RectTransform* rt) { rt->SetParent(nullptr, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* root = GameObject::CreateUI("Root")->GetRectTransform();
        root->SetSizeDelta({1920, 1080});
        auto* panel = GameObject::CreateUI("Panel", root)->GetRectTransform();
        panel->SetSizeDelta({600, 200});
        panel->SetAnchorMin({0, 1});
        panel->SetAnchorMax({0, 1});
        auto* rt = GameObject::CreateUI("Rect", panel)->GetRectTransform();
        rt->SetAnchorMin({0.5f, 1});
        rt->SetAnchorMax({0.5f, 1});
        // A first move before the change: a reference point remembered from here would be out of
        // date in the second move.
        rt->SetAnchoredPosition({3, 4});
        c.change(root, panel, rt);
        // The expected place is worked out from the state after the change, so a leftover from
        // before it shows up as a difference.
        rt->SetAnchoredPosition({7, -3});
        EXPECT_EQ(static_cast<Vector2>(rt->LocalPosition()), PlacedAt(rt, {7, -3}));
    }
    // A plain object with a rectangle child that gains a rectangle of its own: the child then
    // measures from it.
    auto* plain = GameObject::Create("Plain");
    auto* child = GameObject::CreateUI("Child", plain->GetTransform())->GetRectTransform();
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({0, 0});
    child->SetAnchoredPosition({1, 2});
    // This replaces the transform that the child hangs from, so both the child's parent and the
    // rectangle it measures from change.
    plain->AddComponent<RectTransform>();
    child->SetAnchoredPosition({5, 6});
    EXPECT_EQ(static_cast<Vector2>(child->LocalPosition()), PlacedAt(child, {5, 6}));
    EXPECT_EQ(child->Parent(), plain->GetTransform());
}

} // namespace
