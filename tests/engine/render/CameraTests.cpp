// Tests of camera projections, screen/world conversions, viewports and the camera list.
#include "RenderTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace Engine {
namespace {

// The null driver's window is 640 × 480.
class CameraMath : public RenderTest::NullRenderFixture {};

// Each axis is compared on its own, so a failure shows which component is off. The default
// tolerance absorbs the float rounding of a matrix and its inverse.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// In a screen point x and y are pixels and z is the distance in front of the camera in world
// units, which is what lets ScreenToWorldPoint undo the projection.
TEST_F(CameraMath, WorldAndScreenPointsMapBothWays) {
    Camera* camera = RenderTest::MakeCamera(5);
    // Half of the 60 degree vertical field of view set below: at distance 10 the top edge of the
    // view is 10 * tan30, about 5.77 units up.
    const float tan30 = std::tan(30 * Mathf::Deg2Rad);
    struct Case {
        const char* what;
        bool orthographic;
        Vector3 position;
        Vector3 euler;
        Vector3 world;
        Vector3 screen;
    };
    // In the last row the distance is 20 and the view reaches 11.55 units up, so the height 5.77
    // lands halfway between centre and top: 240 + 120 = 360. In the mirror row the camera's right
    // is world -x, so x = 6.67 falls on the left edge.
    const Case cases[] = {
        {"ortho centre", true, {0, 0, -10}, {}, {0, 0, 0}, {320, 240, 10}},
        {"ortho top right", true, {0, 0, -10}, {}, {5 * 4.0f / 3, 5, 0}, {640, 480, 10}},
        {"ortho moved camera", true, {2, 1, -10}, {}, {2, 1, 5}, {320, 240, 15}},
        {"ortho turned round (mirror)", true, {0, 0, 50}, {0, 180, 0}, {5 * 4.0f / 3, 0, 0}, {0, 240, 50}},
        {"perspective centre", false, {0, 0, -10}, {}, {0, 0, 0}, {320, 240, 10}},
        {"perspective top edge", false, {0, 0, -10}, {}, {0, 10 * tan30, 0}, {320, 480, 10}},
        {"perspective farther is smaller", false, {0, 0, -10}, {}, {0, 10 * tan30, 10}, {320, 360, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One camera serves the whole table, so projection and pose are set anew each time;
        // otherwise the half turn of the mirror case would carry over into the perspective ones.
        camera->SetOrthographic(c.orthographic);
        camera->SetFieldOfView(60);
        camera->GetTransform()->SetPosition(c.position);
        camera->GetTransform()->SetEulerAngles(c.euler);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    }
}

TEST_F(CameraMath, ViewportRectsAndTargetsSetThePixelRect) {
    Camera* camera = RenderTest::MakeCamera(5);
    // The rect holds fractions of the window: x starts at 0.5 * 640 = 320, and the centre of the
    // view moves to 320 + 160 = 480.
    camera->SetViewportRect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(camera->PixelRect(), (RectInt{320, 0, 320, 480}));
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {480, 240, 10});
    ExpectNear(camera->ViewportToScreenPoint({0.5f, 0.5f, 3}), {480, 240, 3});
    ExpectNear(camera->ScreenToViewportPoint({320, 480, 0}), {0, 1, 0});
    // Half the width: the aspect narrows and the same height shows half the width.
    EXPECT_FLOAT_EQ(camera->Aspect(), 320.0f / 480.0f);
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 10}), {5 * 320.0f / 480.0f, 5, 0});

    camera->SetViewportRect({0, 0, 1, 1});
    // With a target the pixel rect follows the texture's size instead of the window's. The full
    // viewport is restored first so that no offset is left in the result.
    camera->SetTargetTexture(std::make_shared<RenderTexture>(100, 50));
    EXPECT_EQ(camera->PixelRect(), (RectInt{0, 0, 100, 50}));
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {50, 25, 10});
}

TEST_F(CameraMath, RaysLeaveTheNearPlaneThroughTheScreenPoint) {
    Camera* camera = RenderTest::MakeCamera(5);
    camera->SetOrthographic(false);
    const Ray centre = camera->ScreenPointToRay({320, 240, 0});
    ExpectNear(centre.direction, {0, 0, 1});
    ExpectNear(centre.origin, {0, 0, -10 + camera->NearClipPlane()});
    const Ray corner = camera->ScreenPointToRay({640, 480, 0});
    // Dividing by direction.z makes the ray advance exactly 10 units in z. It starts on the near
    // plane, so the depth expected next is 10 plus the near distance.
    const Vector3 hit = corner.GetPoint(10 / corner.direction.z);
    ExpectNear(camera->WorldToScreenPoint(hit), {640, 480, 10 + camera->NearClipPlane()}, 1e-2f);

    camera->SetOrthographic(true);
    // Orthographic rays are parallel: the screen point shifts the origin, here to the right edge
    // at 6.67, and leaves the direction alone.
    const Ray ortho = camera->ScreenPointToRay({640, 240, 0});
    ExpectNear(ortho.direction, {0, 0, 1});
    EXPECT_NEAR(ortho.origin.x, 5 * 4.0f / 3, 1e-4f);
}

TEST_F(CameraMath, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* untagged = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = RenderTest::MakeCamera(5);
    Camera* second = RenderTest::MakeCamera(5);
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    // Disabling the component and deactivating its object both take a camera out of the choice.
    second->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The untagged camera does exist, so the null result after its creation came from the missing
    // tag.
    EXPECT_NE(untagged, nullptr);
}

TEST_F(CameraMath, CamerasWithTargetsRenderFirstThenByDepth) {
    Camera* screenDeep = RenderTest::MakeCamera(5);
    screenDeep->SetDepth(5);
    Camera* screenShallow = RenderTest::MakeCamera(5);
    screenShallow->SetDepth(-1);
    Camera* offscreen = RenderTest::MakeCamera(5);
    offscreen->SetDepth(100);
    offscreen->SetTargetTexture(std::make_shared<RenderTexture>(8, 8));
    Camera* sameDepth = RenderTest::MakeCamera(5);
    sameDepth->SetDepth(5);
    // The target outranks even depth 100, and the two cameras of depth 5 keep their order of
    // creation.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{offscreen, screenShallow, screenDeep, sameDepth}));
}

} // namespace
} // namespace Engine
