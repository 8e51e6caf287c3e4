// Tests of what lit drawing stands on, without drawing: mesh normals in the standard layout, the
// choice of a camera's light, and the normalised blend of rotations cameras fly along.
#include "RenderTestSupport.h"

#include "engine/render/Light.h"
#include "engine/render/Mesh.h"

#include <cmath>
#include <cstring>

namespace Engine {
namespace {

using RenderTest::NullRenderFixture;

TEST(MeshNormals, RecalculatedNormalsFaceTheSideTheCornersRunClockwiseFrom) {
    // A quad seen from −z with its corners clockwise, and one tilted about y by 90°.
    Mesh mesh;
    const Vector3 v[] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0},
                         {0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}};
    const int t[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    mesh.SetVertices(v);
    mesh.SetTriangles(t);
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.Normals().size(), 8u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(mesh.Normals()[i].z, -1, 1e-6f);
        EXPECT_NEAR(mesh.Normals()[i + 4].x, 1, 1e-6f);
    }
    // The normal follows colour and uv in the packed vertex, and the layout says so.
    ASSERT_EQ(mesh.Layout().size(), 4u);
    EXPECT_EQ(mesh.Layout()[3].attribute, VertexAttribute::Normal);
    EXPECT_EQ(mesh.VertexStride(), 36);
    const auto bytes = mesh.PackedVertices();
    ASSERT_EQ(bytes.size(), 8u * 36);
    Vector3 packed;
    std::memcpy(&packed, bytes.data() + 5 * 36 + 24, sizeof packed);
    EXPECT_NEAR(packed.x, 1, 1e-6f);

    // New vertices of another count drop the normals and the layout goes back to three parts.
    const Vector3 three[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.SetVertices(three);
    EXPECT_TRUE(mesh.Normals().empty());
    EXPECT_EQ(mesh.Layout().size(), 3u);
    EXPECT_EQ(mesh.VertexStride(), 24);
}

TEST(MeshNormals, WrongCountsAndCustomLayoutsAreRefused) {
    Mesh mesh;
    const Vector3 v[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.SetVertices(v);
    const Vector3 two[] = {{0, 0, -1}, {0, 0, -1}};
    EXPECT_THROW(mesh.SetNormals(two), std::invalid_argument);
    const VertexAttributeDescriptor layout[] = {
        {VertexAttribute::Position, VertexAttributeFormat::Float32, 3}};
    mesh.SetVertexBufferParams(3, layout);
    EXPECT_THROW(mesh.RecalculateNormals(), std::logic_error);
}

using LightChoice = NullRenderFixture;

TEST_F(LightChoice, ACameraShadesWithTheBrightestEnabledLightOnALayerItDraws) {
    Camera* camera = RenderTest::MakeCamera(5);
    EXPECT_EQ(Light::ForCamera(*camera), nullptr);
    auto make = [](const char* name, float intensity, int layer) {
        auto* go = GameObject::Create(name);
        go->SetLayer(layer);
        auto* light = go->AddComponent<Light>();
        light->SetIntensity(intensity);
        return light;
    };
    Light* dim = make("Dim", 0.5f, 0);
    Light* first = make("First", 2, 0);
    Light* tie = make("Tie", 2, 0);
    Light* hidden = make("Hidden", 9, 8);
    EXPECT_EQ(Light::ForCamera(*camera), hidden) << "every layer drawn";
    camera->SetCullingMask(~(1u << 8));
    EXPECT_EQ(Light::ForCamera(*camera), first) << "equals go to the one made first";
    // Enabling again keeps creation order.
    first->SetEnabled(false);
    EXPECT_EQ(Light::ForCamera(*camera), tie);
    first->SetEnabled(true);
    EXPECT_EQ(Light::ForCamera(*camera), first);
    first->GetGameObject()->SetActive(false);
    tie->SetEnabled(false);
    EXPECT_EQ(Light::ForCamera(*camera), dim);
    GameObject::DestroyImmediate(dim->GetGameObject());
    EXPECT_EQ(Light::ForCamera(*camera), nullptr);
}

TEST(CameraFlight, RotationsBlendByNormalisedLerpTheShortWay) {
    // The rotations of one flight segment: at p the blend is the normalised component-wise mix.
    const Quaternion from = Quaternion::Euler(27.218f, 161.647f, 0);
    const Quaternion to = Quaternion::Euler(10.226f, 177.363f, 0);
    struct Case {
        float p;
    };
    for (const Case c : {Case{0}, Case{0.25f}, Case{0.5f}, Case{1}}) {
        const Quaternion q = Quaternion::Lerp(from, to, c.p);
        const float sign = Quaternion::Dot(from, to) < 0 ? -1.0f : 1.0f;
        const float x = from.x + (sign * to.x - from.x) * c.p, y = from.y + (sign * to.y - from.y) * c.p;
        const float z = from.z + (sign * to.z - from.z) * c.p, w = from.w + (sign * to.w - from.w) * c.p;
        const float n = std::sqrt(x * x + y * y + z * z + w * w);
        EXPECT_NEAR(q.x, x / n, 1e-6f);
        EXPECT_NEAR(q.y, y / n, 1e-6f);
        EXPECT_NEAR(q.z, z / n, 1e-6f);
        EXPECT_NEAR(q.w, w / n, 1e-6f);
    }
    // The same rotation written with the opposite sign blends to itself, not through a full turn.
    const Quaternion negated{-to.x, -to.y, -to.z, -to.w};
    const Quaternion half = Quaternion::Lerp(to, negated, 0.5f);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(half, to)), 1, 1e-6f);
}

} // namespace
} // namespace Engine
