// Tests that a scene that does not change renders without heap allocation once warmed up.
#include "RenderTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/text/TextRenderer.h"
#include "tests/support/AllocationCounter.h"

#include <cstdint>

namespace Engine {
namespace {

// A scene with every renderer kind, a post pass and a second camera.
void BuildScene() {
    Camera* camera = RenderTest::MakeCamera(240);
    camera->PostProcessing().Add(std::make_shared<Material>(Shader::Find("Shaders/Engine/Blit")), "copy");
    auto* second = RenderTest::MakeCamera(240);
    second->SetDepth(1);
    // Clearing depth alone keeps the first camera's picture, over which this one draws in a
    // quarter of the view.
    second->SetClearFlags(CameraClearFlags::Depth);
    second->SetViewportRect({0, 0, 0.5f, 0.5f});
    const auto a = RenderTest::SolidTexture(4, 4, {255, 0, 0, 255});
    const auto b = RenderTest::SolidTexture(4, 4, {0, 255, 0, 255});
    // Ten rows of twenty sprites, with x from -100 to 90 and y from 0 to 90. Every third sprite
    // uses the other texture and the sorting order cycles through 0 to 3, so the sprites differ in
    // both and have to be sorted and batched each frame.
    for (int i = 0; i < 200; ++i) {
        auto* go = GameObject::Create("Sprite");
        go->GetTransform()->SetPosition(
            {static_cast<float>(i % 20) * 10 - 100, static_cast<float>(i / 20) * 10, 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(Sprite::Create(i % 3 ? a : b));
        r->SetSortingOrder(i % 4);
    }
    auto* sliced = GameObject::Create("Sliced")->AddComponent<SpriteRenderer>();
    sliced->SetSprite(Sprite::Create(a, {0, 0, 4, 4}, {0.5f, 0.5f}, 1, {1, 1, 1, 1}));
    sliced->SetDrawMode(SpriteDrawMode::Tiled);
    sliced->SetSize({30, 10});
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    const Vector3 points[] = {{-100, -100, 0}, {0, -50, 0}, {100, -100, 0}};
    line->SetPositions(points);
    auto* particles = GameObject::Create("Rain")->AddComponent<ParticleSystem>();
    // At 120 particles a second living one second, about 120 are alive once emission has settled.
    // That is well under the cap of 300, which therefore does not limit it.
    particles->Main().maxParticles = 300;
    particles->Emission().rateOverTime = 120;
    particles->Main().startLifetime = 1;
    auto* label = GameObject::Create("Label")->AddComponent<TextRenderer>();
    label->SetCharacterSize(1);
    label->SetRichText(true);
    label->SetText("<b>Perfect</b> <s>Miss</s> 星之歌 <sup>2</sup>");
    auto mesh = std::make_shared<Mesh>();
    const Vector3 v[] = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}};
    const int t[] = {0, 1, 2};
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    auto* meshObject = GameObject::Create("Mesh");
    meshObject->AddComponent<MeshFilter>()->SetMesh(mesh);
    meshObject->AddComponent<MeshRenderer>();
}

long AllocationsOverFrames(GraphicsDevice& device, int frames) {
    std::int64_t allocations = 0;
    for (int i = 0; i < frames; ++i) {
        // Particles change every frame; their simulation must not allocate either.
        for (Renderer* r : Renderer::All())
            if (auto* ps = dynamic_cast<ParticleSystem*>(r))
                ps->Simulate(1.0f / 60);
        // The counter is a running total, so the difference of two readings is what the frame in
        // between allocated.
        const std::int64_t before = TestSupport::Allocations();
        RenderPipeline::Instance().RenderFrame(device);
        allocations += TestSupport::Allocations() - before;
    }
    return static_cast<long>(allocations);
}

class SteadyState : public RenderTest::NullRenderFixture {};

TEST_F(SteadyState, FramesOfAnUnchangingSceneDoNotAllocate) {
    BuildScene();
    Application::RunFrames(90); // particles reach their steady count; every buffer has grown
    // Guards against an empty pass: a frame that draws nothing would allocate nothing either.
    EXPECT_GT(Graphics::LastFrameStats().batches, 3);
    EXPECT_EQ(AllocationsOverFrames(Device(), 30), 0);
}

class SteadyStateGl : public RenderTest::GlRenderFixture {};

// The same scene and limits as above, but the frames go through the OpenGL device, whose own
// buffers and state changes must also settle during the 90 warm-up frames.
TEST_F(SteadyStateGl, FramesOfAnUnchangingSceneDoNotAllocateWithOpenGl) {
    BuildScene();
    Application::RunFrames(90);
    EXPECT_GT(Graphics::LastFrameStats().batches, 3);
    // The device is taken from GraphicsDevice::Current, so it must be read after the fixture has
    // made one current.
    EXPECT_EQ(AllocationsOverFrames(*GraphicsDevice::Current(), 30), 0);
}

} // namespace
} // namespace Engine
