// Particle presets following the shared state frame by frame, and collider buttons clicked by a
// scripted pointer.
#include "src/GraphicComponents/SceneComponents/SceneComponents.h"

#include "QuentaFixture.h"
#include "tests/support/DisplaySupport.h"

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace {

using GraphicComponents::PersParticle;

// Drives particle presets through a static state number and a collider button through scripted
// mouse input, running frames so that each change takes effect. PersParticle::State is shared by
// all instances, so a single assignment reaches every one of them in the next frame. The fixture
// sets it to 0 before and after each test, since a leftover -1 would destroy the particles of the
// next.
class SceneComponentsTest : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PersParticle::State = 0;
    }
    void TearDown() override {
        PersParticle::State = 0;
        EngineFixture::TearDown();
    }
    static PersParticle* Particles(const char* name) {
        auto* go = Engine::GameObject::Create(name);
        auto* pers = go->AddComponent<PersParticle>();
        // Assigned after the component is added but before the first frame, which is when the
        // state is applied to it.
        pers->ParticleSystem = go->AddComponent<Engine::ParticleSystem>();
        return pers;
    }
};

TEST_F(SceneComponentsTest, ParticlesFollowTheSharedStateWithinAFrame) {
    auto* a = Particles("a");
    auto* b = Particles("b");
    // The order matters: state 2 is reached once from 1 and once from 0, so the kept speed is 50
    // the first time and 25 the second.
    struct Step {
        std::int32_t state;
        float rate, speed;
    };
    // 2 keeps the last start speed; other values change nothing.
    for (const auto& [state, rate, speed] : {Step{0, 20, 25}, Step{1, 60, 50}, Step{2, 0, 50}, Step{7, 0, 50},
                                             Step{1, 60, 50}, Step{0, 20, 25}, Step{2, 0, 25}}) {
        PersParticle::State = state;
        Frames(1);
        for (auto* pers : {a, b}) {
            EXPECT_EQ(pers->ParticleSystem->Emission().rateOverTime, rate) << state;
            EXPECT_EQ(pers->ParticleSystem->Main().startSpeed.max, speed) << state;
        }
    }
}

TEST_F(SceneComponentsTest, StateMinusOneDestroysEveryInstanceAndNewOnesInTheirFirstFrame) {
    Particles("old");
    PersParticle::State = -1;
    Frames(1);
    EXPECT_EQ(Engine::GameObject::Find("old"), nullptr);
    // The state is still -1, so this one goes too, although it was made after the change.
    Particles("new");
    Frames(1);
    EXPECT_EQ(Engine::GameObject::Find("new"), nullptr);
}

TEST_F(SceneComponentsTest, AColliderButtonClicksWhenThePressBeganAndEndedOnIt) {
    Engine::Platform::SetDisplayInfoBackend(std::make_shared<TestSupport::FixedDisplay>(1920, 1080));
    Engine::InputSystem::Install();
    auto* cameraObject = Engine::GameObject::Create("camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.4f); // 100 pixels a unit
    auto* button = Engine::GameObject::Create("button");
    // Two units are 200 pixels, so the box covers 860 to 1060 across and 440 to 640 down, around
    // the screen's centre. (990, 560) is inside it and (400, 540) outside.
    button->AddComponent<Engine::BoxCollider2D>()->SetSize({2, 2});
    int clicks = 0;
    button->AddComponent<GraphicComponents::PolygonColliderBtn>()->OnClick.Subscribe([&] { ++clicks; });
    const auto play = [&](Engine::Vector2 down, Engine::Vector2 up) {
        Engine::ScriptedInputSource script;
        script.MouseMove(down, 0)
            .MouseButton(0, true, down, 0.2)
            .MouseMove(up, 0.4)
            .MouseButton(0, false, up, 0.6);
        // The script's times count from this origin, so each play starts at the present moment.
        script.SetOrigin(Engine::Clock::NowNanoseconds());
        script.Attach();
        // A failed ASSERT leaves only this lambda; the test itself goes on to its next check.
        ASSERT_TRUE(Engine::Application::RunUntil([&] { return script.Finished(); }, 60));
        // Lets the release reach the button before the clicks are compared.
        Frames(2);
    };
    // The pointer moves between press and release but stays on the box, which still counts as a
    // click.
    play({960, 540}, {990, 560});
    EXPECT_EQ(clicks, 1) << "pressed and released on the collider";
    // The count runs on across the plays, so staying at 1 means that no click was added.
    play({400, 540}, {960, 540});
    EXPECT_EQ(clicks, 1) << "the press began elsewhere";
    play({960, 540}, {400, 540});
    EXPECT_EQ(clicks, 1) << "released away from the collider";
    // The fixture does not reset the display, so the test does it here.
    Engine::Platform::SetDisplayInfoBackend(nullptr);
}

} // namespace
