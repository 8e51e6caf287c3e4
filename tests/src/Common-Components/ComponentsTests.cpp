// Tests of the circle-position, vector, visibility and image-material adapters, the crop control and
// the scope helpers.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "src/Common/Components/CirclePositionAdapter.h"
#include "src/Common/Components/CropControl.h"
#include "src/Common/Components/ScopedFunction.h"
#include "src/Common/Components/TweskaImageMaterialHelper.h"
#include "src/Common/Components/TweskaVisibleHelper.h"
#include "src/Common/Components/Vector3Adapter.h"

#include <gtest/gtest.h>

namespace Common::Components {
namespace {

// Starts the engine before each fixture test and shuts it down afterwards, so that game objects,
// the screen size and frames exist for the components under test. The tests write through a
// component and read the result back from what it drives: a rectangle, a callback's target, an
// active flag or a material. Most writes are checked at once, while CropControl is checked after
// Application::Step has run a frame. ScopedFunction needs no engine and therefore stands outside
// the fixture.
class Components : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    }
    void TearDown() override { Engine::Application::Shutdown(); }
};

TEST_F(Components, CirclePositionAdapterPlacesItsRectangleOnTheCircle) {
    struct Case {
        float angle, radius;
        Engine::Vector2 offset, expected;
    };
    // Angles are in degrees, and the offset is added to the point on the circle: 180 with radius
    // 20 gives (-20, 0), which the offset (5, 5) moves to (-15, 5).
    const Case cases[] = {
        {90, 100, {10, 0}, {10, 100}},
        {0, 50, {0, 0}, {50, 0}},
        {180, 20, {5, 5}, {-15, 5}},
    };
    for (const Case& c : cases) {
        auto* adapter = Engine::GameObject::CreateUI("Dot")->AddComponent<CirclePositionAdapter>();
        adapter->SetOffset(c.offset);
        adapter->SetRadius(c.radius);
        adapter->SetAngle(c.angle);
        // No frame is stepped before this read, so the setters themselves must have moved the
        // rectangle.
        const Engine::Vector2 at = adapter->GetGameObject()->GetRectTransform()->AnchoredPosition();
        // The float cosine of 90 degrees is not exactly 0 and the radius scales that error, so
        // equality would be too strict.
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.angle;
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.angle;
    }
}

TEST_F(Components, Vector3AdapterStartsAtZeroAndHandsEachWriteOn) {
    Engine::Vector3 target{7, 8, 9};
    // The adapter gets a setter and no getter. What it reports is its own stored value, zero until
    // the first SetValue, even though target holds 7, 8, 9.
    Vector3Adapter adapter([&](Engine::Vector3 v) { target = v; });
    EXPECT_EQ(adapter.Value().x, 0.0f);
    EXPECT_EQ(adapter.Value().z, 0.0f) << "the target's own value is never read";
    adapter.SetValue({1, 2, 3});
    EXPECT_EQ(target.y, 2.0f);
    EXPECT_EQ(adapter.Value().z, 3.0f);
}

TEST_F(Components, VisibleHelperIsTheObjectsActiveFlag) {
    auto* helper = Engine::GameObject::CreateUI("Thing")->AddComponent<TweskaVisibleHelper>();
    EXPECT_TRUE(helper->Visible());
    helper->SetVisible(false);
    // Asking the object as well as the helper catches a helper that merely keeps a flag of its
    // own.
    EXPECT_FALSE(helper->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(helper->Visible());
}

TEST_F(Components, ImageMaterialHelperDrivesTheImagesOwnMaterial) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Tinted");
    auto* image = go->AddComponent<Engine::Image>();
    auto material = std::make_shared<Engine::Material>(nullptr);
    material->SetMainColor({1, 0, 0, 1});
    image->SetMaterial(material);
    auto* helper = go->AddComponent<TweskaImageMaterialHelper>();
    EXPECT_EQ(helper->Color(), (Engine::Color{1, 0, 0, 1}));

    // Rebuild clears the dirty flag left by the setup. Without it the check after SetColor would
    // pass whatever SetColor did.
    image->Rebuild();
    ASSERT_FALSE(image->IsVerticesDirty());
    helper->SetColor({0, 0.5f, 1, 0.25f});
    // The test still holds the pointer it gave to the image, so the new colour seen here proves
    // that the helper writes to that instance and not to a copy.
    EXPECT_EQ(material->MainColor(), (Engine::Color{0, 0.5f, 1, 0.25f}));
    EXPECT_EQ(helper->Color(), (Engine::Color{0, 0.5f, 1, 0.25f}));
    EXPECT_TRUE(image->IsVerticesDirty()) << "the image is drawn again";
    EXPECT_EQ(image->Color(), Engine::Color::White()) << "the image's own colour is left alone";
}

TEST_F(Components, ImageMaterialHelperWithoutAMaterialReadsWhiteAndWritesNothing) {
    // Neither an object without an image nor an image drawn with the shared default material
    // (writing that would recolour every image) gives the helper a material.
    auto* bare = Engine::GameObject::CreateUI("Bare")->AddComponent<TweskaImageMaterialHelper>();
    bare->SetColor({1, 0, 0, 1});
    // White after a red write shows that the helper drops the colour instead of remembering it.
    EXPECT_EQ(bare->Color(), Engine::Color::White());

    Engine::GameObject* go = Engine::GameObject::CreateUI("Plain");
    auto* image = go->AddComponent<Engine::Image>();
    auto* helper = go->AddComponent<TweskaImageMaterialHelper>();
    helper->SetColor({1, 0, 0, 1});
    EXPECT_EQ(helper->Color(), Engine::Color::White());
    // The ignored write must not give the image a material of its own as a side effect.
    EXPECT_EQ(image->GetMaterial(), nullptr);
}

TEST_F(Components, CropControlWritesItsParametersEachFrame) {
    auto* crop = Engine::GameObject::Create("Crop")->AddComponent<CropControl>();
    Engine::Application::Step(); // no material yet: nothing to write, nothing fails
    auto material = std::make_shared<Engine::Material>(nullptr);
    crop->SetMat(material);
    crop->Left = 10;
    crop->Right = 20;
    crop->Top = 30;
    crop->Bottom = 40;
    crop->TopLeft = {0.1f, 0.9f};
    crop->BottomRight = {0.8f, 0.2f};
    Engine::Application::Step();
    // The shader parameter has four components; the screen size fills x and y, and z must be zero.
    const Engine::Vector4 resolution = material->GetVector("_Resolution");
    EXPECT_EQ(resolution.x, static_cast<float>(Engine::Platform::ScreenWidth()));
    EXPECT_EQ(resolution.y, static_cast<float>(Engine::Platform::ScreenHeight()));
    EXPECT_EQ(resolution.z, 0.0f);
    EXPECT_EQ(material->GetFloat("_LeftLength"), 10.0f);
    EXPECT_EQ(material->GetFloat("_RightLength"), 20.0f);
    EXPECT_EQ(material->GetFloat("_TopLength"), 30.0f);
    EXPECT_EQ(material->GetFloat("_BottomLength"), 40.0f);
    const Engine::Vector4 topLeft = material->GetVector("_TopLeft");
    const Engine::Vector4 bottomRight = material->GetVector("_BottomRight");
    EXPECT_EQ(topLeft.x, 0.1f);
    EXPECT_EQ(topLeft.y, 0.9f);
    EXPECT_EQ(topLeft.w, 0.0f);
    EXPECT_EQ(bottomRight.x, 0.8f);
    EXPECT_EQ(bottomRight.y, 0.2f);

    crop->Left = 11; // each frame, not only the first
    Engine::Application::Step();
    EXPECT_EQ(material->GetFloat("_LeftLength"), 11.0f);
}

TEST(ScopedFunction, AlsoReturnsItsSubjectLetAndRunCallOnce) {
    int value = 1;
    int& same = ScopedFunction::Also(value, [](int& v) { v += 1; });
    // Equal addresses show that Also returns a reference to its subject; comparing values could
    // not tell it from a copy.
    EXPECT_EQ(&same, &value);
    // The numbers reveal a repeated call: 1 + 1 = 2 and then 2 * 10 = 20, where running a callback
    // twice would give 3 or 200.
    EXPECT_EQ(value, 2);
    ScopedFunction::Let(value, [](int& v) { v *= 10; });
    EXPECT_EQ(value, 20);
    EXPECT_EQ(ScopedFunction::Run([] { return 5; }), 5);
}

} // namespace
} // namespace Common::Components
