// Tests of particle emission, lifetimes, movement and drawing.
#include "RenderTestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace Engine {
namespace {

class Particles : public RenderTest::NullRenderFixture {
protected:
    ParticleSystem* Make() {
        auto* ps = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
        ps->Main().startLifetime = 100;
        ps->Main().startSpeed = 0;
        ps->Emission().rateOverTime = 0;
        ps->SetRandomSeed(7);
        return ps;
    }
    static void Run(ParticleSystem& ps, float seconds, float step) {
        for (float t = 0; t + step * 0.5f < seconds; t += step)
            ps.Simulate(step);
    }
};

TEST_F(Particles, EmissionCountsFollowRateBurstsAndCycles) {
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleSystem::Burst> bursts;
        float duration;
        bool looping;
        float seconds;
        int expected;
    };
    const Case cases[] = {
        {"rate over time", 4, {}, 10, true, 2, 8},
        {"burst at the start", 0, {{0, 5}}, 10, true, 0.25f, 5},
        {"burst later in the cycle", 0, {{1, 3}}, 10, true, 0.75f, 0},
        {"burst fires once per cycle", 0, {{0.5f, 2}}, 1, true, 3, 6},
        {"no looping stops after the duration", 4, {}, 1, false, 3, 4},
        {"rate and burst together", 4, {{0, 10}}, 10, true, 1, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* ps = Make();
        ps->Emission().rateOverTime = c.rate;
        ps->Emission().bursts = c.bursts;
        ps->Main().duration = c.duration;
        ps->Main().looping = c.looping;
        ps->Stop(true);
        ps->Play();
        Run(*ps, c.seconds, 0.25f);
        EXPECT_EQ(ps->ParticleCount(), c.expected);
        Object::DestroyImmediate(ps->GetGameObject());
    }
}

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Make();
    ps->Main().startLifetime = 1;
    ps->Emit(3);
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 3);
    ps->Main().startLifetime = {2, 2};
    ps->Emit(2);
    ps->Simulate(0.5f); // the first three reach their second
    EXPECT_EQ(ps->ParticleCount(), 2);
    ps->Simulate(1.5f);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Particles, GravityAndSpeedMoveParticles) {
    ParticleSystem* ps = Make();
    ps->Main().gravityModifier = 2;
    ps->Main().startSpeed = 3;
    ps->Shape().shapeType = ParticleShapeType::Box;
    ps->Shape().boxSize = {0, 0, 0};
    ps->Emit(1);
    Run(*ps, 1, 0.05f);
    ASSERT_EQ(ps->ParticleCount(), 1);
    const auto& p = ps->Particles()[0];
    EXPECT_NEAR(p.velocity.y, 3 - 2 * 9.81f, 1e-3f);
    // Stepwise integration of y = 3t − g t²/2, a step of velocity first.
    EXPECT_NEAR(p.position.y, 3 - 0.5f * 2 * 9.81f, 0.6f);
    EXPECT_LT(p.position.y, 3 - 0.5f * 2 * 9.81f) << "velocity before position overshoots downwards";
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    auto positions = [&](std::uint32_t seed) {
        ParticleSystem* ps = Make();
        ps->Shape().shapeType = ParticleShapeType::Circle;
        ps->Shape().radius = 5;
        ps->Main().startSize = {1, 3};
        ps->SetRandomSeed(seed);
        ps->Emit(20);
        std::vector<float> out;
        for (const auto& p : ps->Particles()) {
            out.push_back(p.position.x);
            out.push_back(p.size);
            EXPECT_LE(p.position.Magnitude(), 5.0f + 1e-4f);
            EXPECT_GE(p.size, 1.0f);
            EXPECT_LE(p.size, 3.0f);
        }
        Object::DestroyImmediate(ps->GetGameObject());
        return out;
    };
    EXPECT_EQ(positions(11), positions(11));
    EXPECT_NE(positions(11), positions(12));
}

TEST_F(Particles, MaxParticlesCapsEmission) {
    ParticleSystem* ps = Make();
    ps->Main().maxParticles = 10;
    ps->Emit(25);
    EXPECT_EQ(ps->ParticleCount(), 10);
}

TEST_F(Particles, StopPauseAndPlay) {
    ParticleSystem* ps = Make();
    ps->Emission().rateOverTime = 10;
    ps->Main().startLifetime = 1;
    EXPECT_TRUE(ps->IsPlaying()) << "plays on awake";
    for (int i = 0; i < 5; ++i)
        ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 5);
    ps->Pause();
    ps->Simulate(5);
    EXPECT_EQ(ps->ParticleCount(), 5) << "paused: nothing moves or dies";
    ps->Play();
    ps->Stop();
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsAlive());
    ps->Simulate(1);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, TheFrameLoopSimulatesAndTheQuadsFaceTheCamera) {
    RenderTest::MakeCamera(240);
    ParticleSystem* ps = Make();
    ps->Main().startSize = 4;
    ps->Emission().bursts = {{0, 3}};
    ps->OverLifetime().enabled = true;
    ps->OverLifetime().endColor = {1, 1, 1, 0};
    ps->Main().startLifetime = 2;
    Application::Step();
    EXPECT_EQ(ps->ParticleCount(), 3);
    Application::RunFrames(59); // one second: halfway through their lives
    const auto& vertices = Device().StreamVertices();
    ASSERT_EQ(vertices.size(), 12u);
    EXPECT_NEAR(vertices[2].position.x - vertices[0].position.x, 4, 1e-3f);
    EXPECT_NEAR(vertices[2].position.y - vertices[0].position.y, 4, 1e-3f);
    EXPECT_NEAR(vertices[0].color.a, 128, 3) << "alpha halfway from 1 to 0";
    // Each particle's two triangles use its own four corners, not the first particle's.
    const auto& indices = Device().StreamIndices();
    ASSERT_EQ(indices.size(), 18u);
    for (std::size_t q = 0; q < 3; ++q) {
        for (std::size_t k = 0; k < 6; ++k) {
            EXPECT_GE(indices[q * 6 + k], 4 * q) << "quad " << q;
            EXPECT_LT(indices[q * 6 + k], 4 * q + 4) << "quad " << q;
        }
    }
}

} // namespace
} // namespace Engine
