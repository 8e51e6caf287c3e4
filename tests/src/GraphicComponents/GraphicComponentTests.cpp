// Graphic components: the ripple's 60 Hz steps and its mesh, the vertex layouts and strips, the
// sine line, the random drift and the sorting override.
#include "src/GraphicComponents/MsgBoxButton.h"
#include "src/GraphicComponents/RenderSortingSettings.h"
#include "src/GraphicComponents/Ripple.h"
#include "src/GraphicComponents/Vertex2D.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include "engine/core/RectTransform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using GraphicComponents::Ripple;
using GraphicComponents::Vertex2D;
using GraphicComponents::Vertex2D_Dissolve;

// Checks vertex layouts and strip meshes on plain objects first, then runs components inside the
// engine fixture. The component tests build an object inactive, add the components and set their
// fields, activate it, advance some frames and read the result from the mesh, line, transform or
// renderer that the component drives. That order matters, since enabling must find the references
// already in place. The ripple's noise flag is static and outlives a single test, so the tests
// that depend on it reset it first.
TEST(VertexLayouts, TheDissolvingVertexIs40BytesInThreeFloatAttributes) {
    using V = Vertex2D_Dissolve::Vertex_Dissolve;
    // The offsets follow from tightly packed floats: three for the position end at 12, four for
    // the colour end at 28, and three for the texture coordinate end at 40, the stride checked in
    // the next test.
    EXPECT_EQ(offsetof(V, pos), 0u);
    EXPECT_EQ(offsetof(V, color), 12u);
    EXPECT_EQ(offsetof(V, texcoord), 28u);
    const auto& layout = Vertex2D_Dissolve::vertexAttributeDescriptors;
    EXPECT_EQ(layout[0].attribute, Engine::VertexAttribute::Position);
    EXPECT_EQ(layout[1].dimension, 4);
    EXPECT_EQ(layout[2].attribute, Engine::VertexAttribute::TexCoord0);
    EXPECT_EQ(layout[2].dimension, 3);
    // The constructor takes the texture coordinate before the colour, although the colour comes
    // first in memory.
    const Vertex2D_Dissolve v({1, 2, 3}, {0.25f, 0.5f}, {1, 0, 0, 1}, 0.7f);
    EXPECT_EQ(v.vertexData.texcoord.z, 0.7f) << "the third coordinate carries the dissolve";
}

// Each vertex from the third on adds a triangle with the two before it, so n vertices give n - 2
// triangles: five give three triangles and nine indices. The indices are not swapped on every
// second triangle, which is why the winding alternates.
TEST(VertexLayouts, StripsAlternateTheirWinding) {
    Engine::Mesh mesh;
    std::vector<Vertex2D_Dissolve::Vertex_Dissolve> strip(5);
    // A zigzag of (0,0), (1,1), (2,0), (3,1), (4,0): triangle 0 1 2 turns clockwise and 1 2 3
    // counter-clockwise.
    for (int i = 0; i < 5; ++i)
        strip[static_cast<std::size_t>(i)].pos = {float(i), float(i % 2), 0};
    Vertex2D_Dissolve::SetVertices(mesh, strip);
    EXPECT_EQ(mesh.VertexCount(), 5);
    EXPECT_EQ(mesh.VertexStride(), 40);
    EXPECT_EQ(mesh.GetIndexFormat(), Engine::IndexFormat::UInt32);
    EXPECT_EQ(mesh.Indices(), (std::vector<std::uint32_t>{0, 1, 2, 1, 2, 3, 2, 3, 4}));
    // A single vertex is refused with an exception, unlike the two plain vertices below, which are
    // accepted and give an empty triangle list.
    EXPECT_THROW(Vertex2D_Dissolve::SetVertices(mesh, std::span(strip.data(), 1)), std::invalid_argument);

    Engine::Mesh plain;
    std::vector<Vertex2D> two{Vertex2D({0, 0, 0}, {0, 0}, {1, 1, 1, 1}), Vertex2D({1, 0, 0}, {1, 0}, {1, 1, 1, 1})};
    Vertex2D::SetVertices(plain, two);
    EXPECT_TRUE(plain.GetTriangles().empty()) << "two vertices make no triangle";
    two.push_back(Vertex2D({0, 1, 0}, {0, 1}, {1, 0, 0, 1}));
    // Filling the same mesh again must replace its former contents: three vertices now give
    // exactly one triangle.
    Vertex2D::SetVertices(plain, two);
    EXPECT_EQ(plain.GetTriangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(plain.UVs()[2], (Engine::Vector2{0, 1}));
}

class Components : public QuentaTest::EngineFixture {
protected:
    // Takes whatever the fixture's material holds at the time of the call, which is null unless
    // the test has set it. The filter gets an empty mesh for the ripple to fill.
    Ripple* MakeRipple() {
        Engine::GameObject* go = Engine::GameObject::Create("Ripple");
        go->SetActive(false);
        auto* filter = go->AddComponent<Engine::MeshFilter>();
        filter->SetMesh(std::make_shared<Engine::Mesh>());
        auto* ripple = go->AddComponent<Ripple>();
        ripple->meshFilter = filter;
        ripple->material = material;
        go->SetActive(true);
        return ripple;
    }
    std::shared_ptr<Engine::Material> material;
};

TEST_F(Components, ARippleAt30FramesASecondStepsTwo60HzFramesPerUpdate) {
    // The flag is shared by all ripples, so without the reset the NoiseSet check below could pass
    // because of an earlier test.
    Ripple::ResetNoiseForTests();
    Engine::Time::SetMaximumDeltaTime(1);
    Engine::Application::Shutdown();
    // The engine is started again to get a frame step of 1/30 s, which is 1/30 × 60 = 2 ripple
    // frames per update.
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = 1.0 / 30.0});
    Ripple* ripple = MakeRipple();
    Frames(1); // Start, and the first update
    const float afterFirst = ripple->TimeLeft();
    Frames(1);
    EXPECT_NEAR(afterFirst - ripple->TimeLeft(), 2.0f, 1e-4f) << "two 60 Hz frames";
    EXPECT_EQ(ripple->PastTime(), 0.0f);
    // 62 vertices are 31 pairs, an inner and an outer vertex each; the last pair, 60 and 61, lies
    // on the first so that the ring has no gap.
    EXPECT_EQ(ripple->Mesh()->VertexCount(), 62);
    const auto& v = ripple->Vertices();
    EXPECT_NEAR(v[1].pos.x - v[0].pos.x, ripple->width * ripple->TimeLeft() / ripple->maxTime, 1e-5f)
        << "outer ring radius = scale + width × timeleft / maxTime";
    EXPECT_NEAR(v[60].pos.x, v[0].pos.x, 1e-3f) << "the last pair closes the ring";
    EXPECT_TRUE(Ripple::NoiseSet());
    // Runs out: the last update adds to the dissolve but leaves the mesh.
    ASSERT_TRUE(Engine::Application::RunUntil([&] { return ripple->TimeLeft() <= 0; }, 40));
    // The version and the dissolve are taken once the time has run out; three more frames must
    // change neither, so a finished ripple no longer touches its mesh.
    const std::uint64_t version = ripple->Mesh()->Version();
    const float dissolve = ripple->Dissolve();
    EXPECT_GT(dissolve, 0.99f);
    Frames(3);
    EXPECT_EQ(ripple->Mesh()->Version(), version);
    EXPECT_EQ(ripple->Dissolve(), dissolve) << "finished: nothing more";
    // Enabled again: from scale 0.
    ripple->GetGameObject()->SetActive(false);
    ripple->GetGameObject()->SetActive(true);
    EXPECT_EQ(ripple->Scale(), 0.0f);
    // The time left is also back at its full 40, which at two per update lasts 20 updates.
    EXPECT_EQ(ripple->TimeLeft(), 40.0f);
}

TEST_F(Components, OnlyTheFirstRippleSetsTheNoiseTextureOnItsMaterial) {
    // Needed before the ripple starts, so that the noise picture can be loaded from the content
    // folder.
    Engine::RegisterRenderContentLoaders();
    Ripple::ResetNoiseForTests();
    material = std::make_shared<Engine::Material>(Engine::Shader::Parse("Test/Flat", "#shader vertex\nvoid main() {}\n#shader fragment\nvoid main() {}\n"));
    MakeRipple();
    Frames(1);
    ASSERT_NE(material->GetTexture("_Noise"), nullptr) << "from content/Shaders/Ripple/RippleNoise.png";
    EXPECT_EQ(material->GetTexture("_Noise")->Width(), 64);
    // A fresh material, so that a null texture proves the second ripple set nothing; on the first
    // material the texture would still be there.
    material = std::make_shared<Engine::Material>(Engine::Shader::Parse("Test/Flat", "#shader vertex\nvoid main() {}\n#shader fragment\nvoid main() {}\n"));
    MakeRipple();
    Frames(1);
    EXPECT_EQ(material->GetTexture("_Noise"), nullptr);
}

TEST_F(Components, TheSineLineHas49PointsAcrossTheDesignScreen) {
    Engine::GameObject* go = Engine::GameObject::Create("Line");
    go->SetActive(false);
    auto* line = go->AddComponent<Engine::LineRenderer>();
    // Starts with a count other than 49, so the check shows that the component sets the count
    // itself.
    line->SetPositionCount(3);
    auto* sine = go->AddComponent<GraphicComponents::SineLine>();
    go->SetActive(true);
    EXPECT_EQ(line->PositionCount(), 49);
    EXPECT_EQ(line->GetPosition(0).x, -960.0f * sine->WidthScale());
    EXPECT_EQ(line->GetPosition(48).x, 960.0f * sine->WidthScale());
    Frames(1);
    const float t = Engine::Time::DeltaTime();
    // 49 points over 1920 units are 1920 / 48 = 40 apart, so point 10 is 400 from the left end.
    // That distance appears twice, as the amplitude and, divided by 1000, as the phase; after one
    // frame the time added is a single delta.
    EXPECT_FLOAT_EQ(line->GetPosition(10).y, sine->HeightScale() * 400.0f * std::sin(400.0f / 1000.0f + t));
}

TEST_F(Components, TheBackgroundDriftsSevenTenthsOfTheCharactersWay) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Drift");
    go->SetActive(false);
    Engine::GameObject* back = Engine::GameObject::CreateUI("Back", go->GetTransform());
    Engine::GameObject* chara = Engine::GameObject::CreateUI("Chara", go->GetTransform());
    back->GetRectTransform()->SetAnchoredPosition({10, 20});
    chara->GetRectTransform()->SetAnchoredPosition({-5, 0});
    auto* moving = go->AddComponent<GraphicComponents::RandomMoving>();
    moving->Background = back->GetRectTransform();
    moving->Character = chara->GetRectTransform();
    go->SetActive(true);
    Frames(24); // past the first move (at most 2.5 s)
    const Engine::Vector2 b = back->GetRectTransform()->AnchoredPosition();
    const Engine::Vector2 c = chara->GetRectTransform()->AnchoredPosition();
    // Drift is measured from each start position, (10, 20) and (-5, 0), because the ratio holds
    // for the offsets and not for the positions. If the character moves 50, the background should
    // move 35, give or take 1.
    const Engine::Vector2 bd{b.x - 10, b.y - 20}, cd{c.x + 5, c.y};
    EXPECT_NEAR(bd.x, 0.7f * cd.x, 1.0f);
    EXPECT_NEAR(bd.y, 0.7f * cd.y, 1.0f);
    EXPECT_LE(std::fabs(cd.x), 100.0f);
}

TEST_F(Components, TheSortingOverrideReachesTheRenderer) {
    Engine::GameObject* go = Engine::GameObject::Create("Sprite");
    go->SetActive(false);
    auto* renderer = go->AddComponent<Engine::SpriteRenderer>();
    auto* settings = go->AddComponent<GraphicComponents::RenderSortingSettings>();
    // Set while the object is inactive, so the values are there to be passed to the renderer on
    // the same object when it is enabled.
    settings->SortingLayer = 3;
    settings->SortingOrder = 42;
    go->SetActive(true);
    EXPECT_EQ(renderer->SortingLayerID(), 3);
    EXPECT_EQ(renderer->SortingOrder(), 42);
}

} // namespace
