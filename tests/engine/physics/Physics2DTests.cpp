// Point, circle and box queries against box and circle colliders placed by their transforms.
#include "PhysicsFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

class Physics2DTest : public PhysicsTest::PhysicsFixture {
protected:
    // Both switches are global to Physics2D and some tests leave them off, so they go back to true
    // here before the base fixture cleans up. Without this the next test would inherit them.
    void TearDown() override {
        Physics2D::SetQueriesHitTriggers(true);
        Physics2D::SetAutoSyncTransforms(true);
        PhysicsFixture::TearDown();
    }
};

// The position is local to the parent: under a parent scaled by 2, a box at (1, 0) sits at world x
// 2. The size is set after the component is added, so the collider is already live when it
// changes.
BoxCollider2D* Box(const char* name, Vector2 at, Vector2 size, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(at);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    return box;
}

CircleCollider2D* Circle(const char* name, Vector2 at, float radius) {
    auto* go = GameObject::Create(name);
    go->GetTransform()->SetLocalPosition(at);
    auto* circle = go->AddComponent<CircleCollider2D>();
    circle->SetRadius(radius);
    return circle;
}

// Keeps the order of the input, so comparing the result with a list of names checks the order of
// the colliders as well as which were found.
std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> out;
    for (Collider2D* c : colliders)
        out.push_back(c->Name());
    return out;
}

std::vector<std::string> NamesAt(Vector2 p, int mask = Physics2D::AllLayers) {
    return Names(Physics2D::OverlapPointAll(p, mask));
}

// The point is in world space, whatever transforms the shape has.
struct Probe {
    Vector2 point;
    bool inside;
};

// Each build function must create exactly one collider, because the loop finds it by type and not
// by name. The lambdas capture nothing, which lets them convert to a plain function pointer.
TEST_F(Physics2DTest, PointsAgainstPlacedShapes) {
    struct Case {
        const char* name;
        void (*build)();
        std::vector<Probe> probes;
    };
    // Borders count as inside: (1, 0.5) is the very corner of the 2 by 1 box. A circle takes the
    // larger scale, so radius 0.5 under (1, 3) becomes 1.5 all round and (1.1, 1.1), 1.56 away, is
    // outside. Edge radius rounds the corners: (1.3, 1.3) is 0.42 from the corner (1, 1) and
    // inside a radius of 0.5, while (1.4, 1.4) is 0.57 away.
    const Case cases[] = {
        {"box at the origin", [] { Box("c", {0, 0}, {2, 1}); },
         {{{0.9f, 0.4f}, true}, {{1, 0.5f}, true}, {{1.01f, 0}, false}, {{0, 0.51f}, false}}},
        {"box with an offset",
         [] { Box("c", {0, 0}, {1, 1})->SetOffset({3, 0}); },
         {{{3.4f, 0}, true}, {{2.6f, 0.49f}, true}, {{0, 0}, false}}},
        {"moved object", [] { Box("c", {-5, 2}, {1, 1}); }, {{{-5.4f, 2.4f}, true}, {{0, 0}, false}}},
        {"box turned a quarter",
         [] {
             // The 4 by 1 box now stands 1 wide and 4 tall, so y 1.9 is within its half length of
             // 2 and x 1.5 is past its half width of 0.5.
             Box("c", {0, 0}, {4, 1})->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
         },
         {{{0, 1.9f}, true}, {{0.4f, 0}, true}, {{1.5f, 0}, false}}},
        {"box turned 45 degrees is not its bounds",
         [] {
             // The half diagonal is 1.414, so the tip reaches x 11.414. The point (10.9, 0.9) lies
             // within the bounds but outside the diamond, as 0.9 + 0.9 is more than 1.414.
             Box("c", {10, 0}, {2, 2})->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, 45));
         },
         {{{10.9f, 0.9f}, false}, {{11.3f, 0}, true}, {{10, 1.35f}, true}}},
        {"long box turned 30 degrees",
         [] {
             // Turning local (1.5, 0.4) by 30 degrees gives x = 1.5 * 0.866 - 0.4 * 0.5 = 1.099
             // and y = 1.5 * 0.5 + 0.4 * 0.866 = 1.096.
             Box("c", {0, 0}, {4, 1})->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, 30));
         },
         // Local (1.5, 0.4) is inside, local (0, 0.6) outside.
         {{{1.0990f, 1.0964f}, true}, {{-0.3f, 0.5196f}, false}}},
        {"offset turns with the object",
         [] {
             // The quarter turn carries the offset (2, 0) to (0, 2), so the box covers y from 1.5
             // to 2.5.
             auto* box = Box("c", {0, 0}, {1, 1});
             box->SetOffset({2, 0});
             box->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
         },
         {{{0, 2.4f}, true}, {{2, 0}, false}}},
        {"scaled parent",
         [] {
             // The parent's scale applies to both position and size: the centre lands at (2, 0)
             // with half extents 1 and 1.5, covering x from 1 to 3.
             auto* parent = GameObject::Create("parent")->GetTransform();
             parent->SetLocalScale({2, 3, 1});
             Box("c", {1, 0}, {1, 1}, parent);
         },
         {{{2.9f, 1.4f}, true}, {{3.1f, 0}, false}, {{2, -1.6f}, false}}},
        {"turned and scaled parent",
         [] {
             // Position 1 plus offset 0.5 is 1.5, doubled to 3 and then turned up to (0, 3). The
             // doubled box covers y from 2 to 4 and x from -1 to 1.
             auto* parent = GameObject::Create("parent")->GetTransform();
             parent->SetLocalRotation(Quaternion::Euler(0, 0, 90));
             parent->SetLocalScale({2, 2, 2});
             Box("c", {1, 0}, {1, 1}, parent)->SetOffset({0.5f, 0});
         },
         {{{0, 3.9f}, true}, {{0.9f, 3}, true}, {{0, 4.1f}, false}, {{0, 0}, false}}},
        {"mirrored object",
         [] {
             // A negative scale flips the offset to (-2, 0), but the box must keep a positive
             // extent or it would contain nothing.
             auto* box = Box("c", {0, 0}, {1, 1});
             box->SetOffset({2, 0});
             box->GetTransform()->SetLocalScale({-1, 1, 1});
         },
         {{{-2, 0}, true}, {{2, 0}, false}}},
        {"circle", [] { Circle("c", {5, 5}, 0.5f); },
         {{{5.3f, 5.3f}, true}, {{5.5f, 5}, true}, {{5.4f, 5.4f}, false}}},
        {"circle stays round under uneven scale",
         [] { Circle("c", {0, 0}, 0.5f)->GetTransform()->SetLocalScale({1, 3, 1}); },
         {{{0, 1.4f}, true}, {{1.4f, 0}, true}, {{1.1f, 1.1f}, false}}},
        {"circle with an offset",
         [] { Circle("c", {0, 0}, 1)->SetOffset({0, 2}); },
         {{{0, 2.9f}, true}, {{0, 0.9f}, false}}},
        {"box with rounded edges",
         [] { Box("c", {0, 0}, {2, 2})->SetEdgeRadius(0.5f); },
         {{{1.4f, 0}, true}, {{1.3f, 1.3f}, true}, {{1.4f, 1.4f}, false}, {{0, 1.6f}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt by hand for each row. Otherwise colliders of earlier rows would
        // stay in the scene and FindObjectOfType could return one of them.
        TearDown();
        SetUp();
        c.build();
        auto* collider = FindObjectOfType<Collider2D>();
        ASSERT_NE(collider, nullptr);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << "point (" << p.point.x << ", " << p.point.y << ")");
            // The scene query and the collider's own test must agree on each point. Comparing with
            // the collider instead of null means that finding some other object does not pass.
            EXPECT_EQ(Physics2D::OverlapPoint(p.point) == collider, p.inside);
            EXPECT_EQ(collider->OverlapPoint(p.point), p.inside);
        }
    }
}

TEST_F(Physics2DTest, BoundsCoverTheTurnedAndRoundedShape) {
    auto* turned = Box("turned", {10, 0}, {2, 2});
    turned->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    // A square of side 2 has a half diagonal of 1.41421, which becomes the half extent after a
    // turn of 45 degrees. The rotation is inexact in floats, hence the tolerance.
    const Rect b = turned->Bounds();
    EXPECT_NEAR(b.XMin(), 10 - 1.41421f, 1e-4f);
    EXPECT_NEAR(b.XMax(), 10 + 1.41421f, 1e-4f);
    EXPECT_NEAR(b.YMin(), -1.41421f, 1e-4f);
    EXPECT_NEAR(b.YMax(), 1.41421f, 1e-4f);

    auto* rounded = Box("rounded", {0, 0}, {2, 4});
    // The radius grows the box outwards on each side: half extents 1 and 2 become 1.5 and 2.5,
    // giving a rectangle of 3 by 5.
    rounded->SetEdgeRadius(0.5f);
    EXPECT_EQ(rounded->Bounds(), Rect(-1.5f, -2.5f, 3, 5));

    auto* circle = Circle("circle", {1, 1}, 2);
    // The larger of the two scales wins: radius 2 times 2 is 4, so the bounds start at 1 - 4 = -3
    // and measure 8.
    circle->GetTransform()->SetLocalScale({0.5f, 2, 1});
    EXPECT_EQ(circle->Bounds(), Rect(-3, -3, 8, 8));
}

TEST_F(Physics2DTest, OnlyEnabledCollidersOnActiveObjectsAreFound) {
    auto* parent = GameObject::Create("parent");
    auto* box = Box("box", {0, 0}, {1, 1}, parent->GetTransform());
    EXPECT_EQ(Physics2D::ColliderCount(), 1);
    EXPECT_EQ(NamesAt({0, 0}), std::vector<std::string>{"box"});

    // Disabling affects the collider's own OverlapPoint as well as the scene queries.
    box->SetEnabled(false);
    EXPECT_TRUE(NamesAt({0, 0}).empty());
    EXPECT_FALSE(box->OverlapPoint({0, 0}));
    box->SetEnabled(true);
    EXPECT_EQ(NamesAt({0, 0}), std::vector<std::string>{"box"});

    // Deactivating the parent takes the child's collider out although its own enabled flag stays
    // set, so reactivating the parent is enough to bring it back.
    parent->SetActive(false);
    EXPECT_TRUE(NamesAt({0, 0}).empty());
    EXPECT_EQ(Physics2D::ColliderCount(), 0);
    parent->SetActive(true);
    EXPECT_EQ(NamesAt({0, 0}), std::vector<std::string>{"box"});

    // A collider added to an inactive object waits for its activation.
    auto* sleeper = GameObject::Create("sleeper");
    // The object has to be inactive before the component is added, otherwise the collider would
    // become live at once.
    sleeper->SetActive(false);
    sleeper->AddComponent<CircleCollider2D>();
    EXPECT_EQ(NamesAt({0, 0}), std::vector<std::string>{"box"});

    // Destroy takes effect during the frame, so a Step is needed before the query.
    // DestroyImmediate below needs none.
    Object::Destroy(box);
    Application::Step();
    EXPECT_TRUE(NamesAt({0, 0}).empty());
    Object::DestroyImmediate(sleeper);
    EXPECT_EQ(Physics2D::ColliderCount(), 0);
}

// Bit n of the mask selects layer n.
TEST_F(Physics2DTest, LayerMaskSelectsObjectsByLayer) {
    Box("line", {0, 0}, {4, 4});
    Box("note", {0, 0}, {1, 1})->GetGameObject()->SetLayer(13);
    // Layer 40 has no bit in a 32-bit mask, so this box is expected in no row, not even under
    // AllLayers. A shift that wrapped 40 round to bit 8 would show up there.
    Box("far", {0, 0}, {1, 1})->GetGameObject()->SetLayer(40);
    struct Case {
        int mask;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {1, {"line"}},
        {1 << 13, {"note"}},
        {1 | (1 << 13), {"line", "note"}},
        {Physics2D::AllLayers, {"line", "note"}},
        {0, {}},
        {~1, {"note"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NamesAt({0, 0}, c.mask), c.found) << "mask " << c.mask;

    // The layer is read at query time.
    GameObject::Find("note")->SetLayer(0);
    EXPECT_EQ(NamesAt({0, 0}, 1), (std::vector<std::string>{"line", "note"}));
}

TEST_F(Physics2DTest, TriggersAreFoundUnlessQueriesSkipThem) {
    Box("solid", {0, 0}, {1, 1});
    Box("trigger", {0, 0}, {1, 1})->SetIsTrigger(true);
    EXPECT_EQ(NamesAt({0, 0}), (std::vector<std::string>{"solid", "trigger"}));
    // The switch filters at query time, and the trigger collider itself stays enabled.
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(NamesAt({0, 0}), std::vector<std::string>{"solid"});
}

TEST_F(Physics2DTest, PlacementFollowsLaterChanges) {
    auto* parent = GameObject::Create("parent")->GetTransform();
    auto* box = Box("box", {0, 0}, {1, 1}, parent);
    ASSERT_EQ(Physics2D::OverlapPoint({0, 0}), box);

    // Here the parent alone moves, so the child's world placement has to be refreshed through the
    // hierarchy before the next query answers.
    parent->SetLocalPosition({5, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), box);

    // Centred on x 5, a width of 3 reaches 6.5, which takes in 6.4.
    box->SetSize({3, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({6.4f, 0}), box);
    // The offset lifts the centre to (5, 2), so the box covers y from 1.5 to 2.5 and leaves its
    // old place at y 0.
    box->SetOffset({0, 2});
    EXPECT_EQ(Physics2D::OverlapPoint({5, 2.4f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);

    // Passing false keeps the local position instead of the world one. The box falls back to (0,
    // 0) plus its offset, which is (0, 2).
    box->GetTransform()->SetParent(nullptr, false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 2}), nullptr);
}

TEST_F(Physics2DTest, WithoutAutoSyncMovesShowFromTheNextSyncOrFrame) {
    Physics2D::SetAutoSyncTransforms(false);
    auto* box = Box("box", {0, 0}, {1, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box); // newly enabled colliders are current

    box->GetTransform()->SetLocalPosition({5, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box); // still at its old place, wholly
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
    // An explicit sync applies the pending move at once, without a frame.
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);

    box->GetTransform()->SetLocalPosition({9, 0});
    // A frame step syncs moved transforms even while the automatic sync is off.
    Application::Step();
    EXPECT_EQ(Physics2D::OverlapPoint({9, 0}), box);

    // Changes of the collider itself are current at once.
    box->SetSize({30, 1});
    // Centred on x 9, a width of 30 covers -6 to 24.
    EXPECT_EQ(Physics2D::OverlapPoint({20, 0}), box);
}

TEST_F(Physics2DTest, ResultsComeByDepthThenEnablingOrder) {
    // Box places objects from a 2D position, so the depth is set afterwards. Smaller z comes first
    // in the results.
    auto at = [](const char* name, float z) {
        auto* box = Box(name, {0, 0}, {1, 1});
        box->GetTransform()->SetLocalPosition({0, 0, z});
        return box;
    };
    at("deep", 3);
    auto* front = at("front", 1);
    at("middle", 2);
    at("front too", 1);
    // The two boxes at z 1 keep the order in which they were enabled, although "middle" was
    // created between them.
    EXPECT_EQ(NamesAt({0, 0}), (std::vector<std::string>{"front", "front too", "middle", "deep"}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), front);

    Collider2D* buffer[2] = {};
    // Four colliders match but the buffer holds two. The call returns the number written, and
    // those are the first two of the full order, not an arbitrary pair.
    ASSERT_EQ(Physics2D::OverlapPointNonAlloc({0, 0}, buffer), 2);
    EXPECT_EQ(Names({buffer[0], buffer[1]}), (std::vector<std::string>{"front", "front too"}));
    // An empty buffer is valid input and yields zero.
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0, 0}, std::span<Collider2D*>()), 0);
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({9, 9}, buffer), 0);

    // Re-enabling moves a collider behind the others of its depth.
    front->SetEnabled(false);
    front->SetEnabled(true);
    EXPECT_EQ(NamesAt({0, 0}), (std::vector<std::string>{"front too", "front", "middle", "deep"}));
}

TEST_F(Physics2DTest, CircleAndBoxQueriesMeetEveryShapeKind) {
    Box("box", {0, 0}, {2, 2});
    Circle("circle", {5, 0}, 0.5f);
    // Turned 45 degrees, this box spans 1.414 from (0, 5) along the x and y axes.
    Box("diamond", {0, 5}, {2, 2})->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    Box("rounded", {10, 0}, {2, 2})->SetEdgeRadius(0.5f);

    struct CircleCase {
        Vector2 center;
        float radius;
        std::vector<std::string> found;
    };
    // Touching counts as overlap: 1.5 - 0.5 lands exactly on the side at x 1, while 1.6 - 0.5
    // stops short at 1.1. For the rounded corner at (11, 1), the circle at (11.4, 1.4) is 0.57
    // away against a reach of 0.5 + 0.1, and the one at (11.8, 1.8) is 1.13 away against 0.8. A
    // negative radius finds nothing.
    const CircleCase circles[] = {
        {{1.5f, 0}, 0.5f, {"box"}},         // touches the box's side
        {{1.6f, 0}, 0.5f, {}},              //
        {{5, 1}, 0.6f, {"circle"}},         // circles 1 apart, radii 0.5 + 0.6
        {{11.4f, 1.4f}, 0.1f, {"rounded"}}, // within the rounded corner's reach
        {{11.8f, 1.8f}, 0.3f, {}},          // beyond it
        {{20, 0}, -1, {}},
    };
    for (const CircleCase& c : circles)
        EXPECT_EQ(Names(Physics2D::OverlapCircleAll(c.center, c.radius)), c.found)
            << "circle at (" << c.center.x << ", " << c.center.y << ") r " << c.radius;

    struct BoxCase {
        Vector2 center, size;
        float angle;
        std::vector<std::string> found;
    };
    // Sizes are full widths, so 0.8 at x 1.5 starts at 1.1 and misses the side at 1; turned 45
    // degrees its corner reaches 0.93. At (1.8, 1.8) the bounds overlap, but along the diagonal
    // the query starts at 1.95 and the box ends at 1.41. The near corner of the query at (1.1,
    // 6.1) is (0.9, 5.9), and 0.9 + 0.9 exceeds the diamond's 1.414; from (0.8, 5.8) the sum is
    // 1.2 and they meet.
    const BoxCase boxes[] = {
        {{1.5f, 0}, {0.8f, 0.8f}, 0, {}},
        {{1.5f, 0}, {0.8f, 0.8f}, 45, {"box"}},      // its corner reaches into the box
        {{1.8f, 1.8f}, {1.2f, 1.2f}, 45, {}},        // apart only across the query's own axes
        {{1.1f, 6.1f}, {0.4f, 0.4f}, 0, {}},         // apart only across the diamond's axes
        {{0.8f, 5.8f}, {0.4f, 0.4f}, 0, {"diamond"}},
        {{11.6f, 1.6f}, {0.4f, 0.4f}, 0, {}},        // corner just beyond the rounding
        {{11.5f, 1.5f}, {0.4f, 0.4f}, 0, {"rounded"}},
        {{11.5f, 0}, {0.4f, 0.4f}, 0, {"rounded"}},  // its corner within the rounding of a side
        {{11.75f, 0}, {0.4f, 0.4f}, 0, {}},
        {{5.6f, 0.6f}, {0.4f, 0.4f}, 0, {}},         // corner 0.57 from the circle's centre
        {{5.5f, 0.5f}, {0.4f, 0.4f}, 0, {"circle"}}, // corner 0.42 from it
        {{2.5f, 2.5f}, {20, 20}, 0, {"box", "circle", "diamond", "rounded"}},
    };
    for (const BoxCase& c : boxes)
        EXPECT_EQ(Names(Physics2D::OverlapBoxAll(c.center, c.size, c.angle)), c.found)
            << "box at (" << c.center.x << ", " << c.center.y << ") angle " << c.angle;

    Collider2D* one[1] = {};
    // Radius 6 reaches several colliders, yet the count stays at the buffer's size of one. The box
    // query after it overwrites the same slot, and the circle is the sole collider within its 1 by
    // 1 area.
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({5, 0}, 6, one), 1);
    EXPECT_EQ(Physics2D::OverlapBoxNonAlloc({5, 0}, {1, 1}, 0, one), 1);
    EXPECT_EQ(one[0]->Name(), "circle");
}

TEST_F(Physics2DTest, NegativeSizesCountAsZero) {
    // Each component is clamped by itself, so (-2, 1) becomes (0, 1). The result is a vertical
    // line that still contains points lying on it, such as (0, 0.4), but not x 0.01.
    auto* box = Box("box", {0, 0}, {-2, 1});
    EXPECT_EQ(box->Size(), Vector2(0, 1));
    EXPECT_TRUE(box->OverlapPoint({0, 0.4f}));
    EXPECT_FALSE(box->OverlapPoint({0.01f, 0}));
    box->SetEdgeRadius(-1);
    EXPECT_EQ(box->EdgeRadius(), 0);
    // A circle of radius zero still contains its own centre.
    auto* circle = Circle("circle", {5, 0}, -1);
    EXPECT_EQ(circle->Radius(), 0);
    EXPECT_TRUE(circle->OverlapPoint({5, 0}));
}

// Point queries answer as a scan of every collider would, in the same order,
// over random fields that move, resize, disable and re-enable colliders
// between rounds, at random points, points on the colliders' borders and
// points far outside the field.
TEST_F(Physics2DTest, PointQueriesAnswerAsAScanOfEveryCollider) {
    // The seed is fixed so that a failing round comes back on the next run of the same build.
    std::mt19937 rng(26);
    std::uniform_real_distribution<float> coord(-500, 500), angle(0, 360), unit(0, 1);
    Transform* root = GameObject::Create("root")->GetTransform();
    // The enabled colliders in enabling order (what a scan visits).
    std::vector<Collider2D*> enabled;
    // Keeps disabled colliders too, so that later rounds can pick them for re-enabling.
    std::vector<Collider2D*> all;
    for (int i = 0; i < 600; ++i) {
        auto* go = GameObject::Create("c" + std::to_string(i), root);
        // Layers run from 0 to 3, and the mask 0b0101 used below keeps layers 0 and 2.
        go->SetLayer(static_cast<int>(rng() % 4));
        // Depth takes one of three values, which makes ties common and puts the enabling order to
        // the test.
        go->GetTransform()->SetLocalPosition({coord(rng), coord(rng), static_cast<float>(rng() % 3)});
        go->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, angle(rng)));
        Collider2D* c = nullptr;
        // Every 50th collider is 2000 across, wider than the whole field, and other multiples of 7
        // have size zero. The rest range from 1 to 121.
        const float size = i % 50 == 0 ? 2000.0f : (i % 7 == 0 ? 0.0f : 1 + 120 * unit(rng));
        if (i % 3 == 0) {
            auto* circle = go->AddComponent<CircleCollider2D>();
            circle->SetRadius(size / 2);
            c = circle;
        } else {
            auto* box = go->AddComponent<BoxCollider2D>();
            // Some boxes get a height of 1 whatever their width, which gives long slivers whose
            // bounds are mostly empty once they are turned.
            box->SetSize({size, i % 5 == 0 ? 1.0f : size * unit(rng)});
            if (i % 11 == 0)
                box->SetEdgeRadius(5);
            c = box;
        }
        c->SetIsTrigger(i % 13 == 0);
        all.push_back(c);
        enabled.push_back(c);
    }
    // The reference answer: it applies layer, trigger and shape tests to each enabled collider in
    // turn, without any spatial lookup.
    const auto scan = [&](Vector2 p, int mask) {
        std::vector<std::pair<float, Collider2D*>> found;
        for (Collider2D* c : enabled) {
            const int layer = c->GetGameObject()->Layer();
            if (!((static_cast<unsigned>(mask) >> layer) & 1u))
                continue;
            if (c->IsTrigger() && !Physics2D::QueriesHitTriggers())
                continue;
            const ColliderShape2D& shape = c->WorldShape();
            // A point must pass the bounds and the exact shape. Both come from the collider's
            // current world shape, so the scan sees moves made since the last round.
            if (shape.BoundsContain(p) && shape.ContainsPoint(p))
                found.emplace_back(shape.Z, c);
        }
        // Only depth is compared. The sort must be stable, since colliders of equal depth have to
        // stay in the enabling order in which the scan met them.
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Collider2D*> out;
        for (const auto& f : found)
            out.push_back(f.second);
        return out;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (int round = 0; round < 12; ++round) {
        // Triggers are skipped in rounds 3, 7 and 11.
        Physics2D::SetQueriesHitTriggers(round % 4 != 3);
        std::vector<Vector2> points;
        // The factor 1.2 stretches the points to 600 each way, beyond the 500 where collider
        // centres start.
        for (int i = 0; i < 300; ++i)
            points.push_back({coord(rng) * 1.2f, coord(rng) * 1.2f});
        for (int i = 0; i < 100; ++i) {
            // At most 10 colliders are disabled in each of the 12 rounds, so at least 480 of the
            // 600 remain and the modulo never divides by zero.
            const ColliderShape2D& shape = enabled[rng() % enabled.size()]->WorldShape();
            points.push_back({shape.MinX, shape.MinY});
            points.push_back({shape.MaxX, shape.MaxY});
            points.push_back({shape.Center.x, shape.MaxY});
        }
        points.push_back({1e6f, 0});
        points.push_back({-1e6f, -1e6f});
        // Infinite and NaN coordinates pass through the query as well and must give what the scan
        // gives.
        points.push_back({inf, 0});
        points.push_back({0, std::numeric_limits<float>::quiet_NaN()});
        for (const Vector2& p : points)
            for (const int mask : {Physics2D::AllLayers, 0b0101}) {
                // The vectors hold pointers, so this checks identity and order together. The
                // assertion ends the test at the first mismatch, with the round and point in the
                // message.
                ASSERT_EQ(Physics2D::OverlapPointAll(p, mask), scan(p, mask))
                    << "round " << round << " at (" << p.x << ", " << p.y << ") mask " << mask;
            }
        // Change the field: move a few, scroll them all, resize, disable and re-enable.
        for (int i = 0; i < 20; ++i)
            all[rng() % all.size()]->GetTransform()->SetLocalPosition({coord(rng), coord(rng), 0});
        if (round % 3 == 1)
            root->SetLocalPosition({coord(rng) / 10, coord(rng) / 10, 0});
        // The cast gives null when the pick is a circle, and the resize is then skipped for that
        // round.
        if (auto* box = dynamic_cast<BoxCollider2D*>(all[rng() % all.size()]))
            box->SetSize({300, 40});
        for (int i = 0; i < 10; ++i) {
            Collider2D* c = all[rng() % all.size()];
            // The list must mirror the engine's enabling order. Erasing keeps the order of the
            // rest, and a pick that is already disabled is left alone.
            const auto at = std::find(enabled.begin(), enabled.end(), c);
            if (at != enabled.end()) {
                c->SetEnabled(false);
                enabled.erase(at);
            }
        }
        for (int i = 0; i < 5; ++i) {
            Collider2D* c = all[rng() % all.size()];
            // Adding a collider that is still enabled would list it twice and make the scan report
            // it twice.
            if (std::find(enabled.begin(), enabled.end(), c) == enabled.end()) {
                c->SetEnabled(true);
                // Re-enabling puts a collider behind the others of its depth, so it goes to the
                // end of the list and not back to its former place.
                enabled.push_back(c);
            }
        }
    }
}

} // namespace
