// Tests of particle emission, lifetimes, movement and drawing.
#include "RenderTestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace Engine {
namespace {

// Steps particle systems by fixed amounts of time, without a real graphics device, and compares
// the counts, positions and geometry they produce with values worked out by hand. Each test starts
// from a quiet system that emits nothing by itself, switches on the modules it is about, and
// advances time either by simulating the system directly or by running application frames. Results
// are then read from the live particles, from the vertex and index streams the test device keeps,
// or from the meshes the system builds. Settings have to be in place before the particles they
// shape are emitted.
class Particles : public RenderTest::NullRenderFixture {
protected:
    // The rate of 0 leaves emission to the test, the lifetime of 100 outlasts the simulated times
    // used here, and the fixed seed makes every random draw repeatable. The system is already
    // playing when it is returned.
    ParticleSystem* Make() {
        auto* ps = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
        ps->Main().startLifetime = 100;
        ps->Main().startSpeed = 0;
        ps->Emission().rateOverTime = 0;
        ps->SetRandomSeed(7);
        return ps;
    }
    // The half step of slack keeps rounding in the running sum from adding or losing a step. With
    // 1 second in steps of 0.05, the step at about 0.95 still runs, and at about 1.0 the test
    // 1.025 < 1 ends the loop.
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
        // Particles alive after the given seconds; with a lifetime of 100 none has died, so this
        // equals the number emitted.
        int expected;
    };
    // At a rate of 4, a step of 0.25 s emits one particle, so 2 s give 8. The burst at 0.5 in a
    // cycle of 1 s falls at 0.5, 1.5 and 2.5 within 3 s: 3 × 2 = 6. Without looping, emission ends
    // after 1 s with 4 and the other two seconds add nothing.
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
        // The system began playing when it was made, before these settings were given. Clearing
        // and restarting it puts the cycle at 0, so a burst at time 0 is still ahead.
        ps->Stop(true);
        ps->Play();
        Run(*ps, c.seconds, 0.25f);
        EXPECT_EQ(ps->ParticleCount(), c.expected);
        // The system goes before the next case makes its own, so cases don't pile up in the scene.
        Object::DestroyImmediate(ps->GetGameObject());
    }
}

// A lifetime is fixed at emission, so changing the setting later touches new particles alone. A
// particle whose age reaches its lifetime exactly is already dead: 0.5 + 0.5 ends the first three,
// and 0.5 + 1.5 ends the two that were given 2 s.
TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Make();
    ps->Main().startLifetime = 1;
    ps->Emit(3);
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 3);
    // A range with equal ends leaves the random draw no room, so both particles get exactly 2.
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
    // A box of no size puts the particle at the object's origin and sends it along +Y, which makes
    // the start velocity (0, 3, 0).
    ps->Shape().shapeType = ParticleShapeType::Box;
    ps->Shape().boxSize = {0, 0, 0};
    ps->Emit(1);
    Run(*ps, 1, 0.05f);
    ASSERT_EQ(ps->ParticleCount(), 1);
    const auto& p = ps->Particles()[0];
    // Gravity doubled is 19.62, so after one second the velocity is 3 − 19.62 = −16.62. Its sum
    // over equal steps is exact apart from rounding, hence the tight tolerance.
    EXPECT_NEAR(p.velocity.y, 3 - 2 * 9.81f, 1e-3f);
    // Stepwise integration of y = 3t − g t²/2, a step of velocity first.
    EXPECT_NEAR(p.position.y, 3 - 0.5f * 2 * 9.81f, 0.6f);
    // With 20 steps of 0.05 the fall is 19.62 × 0.0025 × (1 + … + 20) = 10.30 instead of 9.81. The
    // particle ends near −7.30, about 0.49 below the exact −6.81: inside the 0.6 above, and on the
    // side that shows the order of the two updates.
    EXPECT_LT(p.position.y, 3 - 0.5f * 2 * 9.81f) << "velocity before position overshoots downwards";
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    // Returns x and size of each particle in turn, so the draws for the shape and for the size are
    // both compared. The seed replaces the one from Make and must be set before emitting.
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
            // No step has run since the emission, so the particles are still at their spawn
            // points, inside the circle of radius 5. The small margin allows for rounding.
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
    // The 15 particles beyond the maximum are dropped.
    ps->Emit(25);
    EXPECT_EQ(ps->ParticleCount(), 10);
}

TEST_F(Particles, StopPauseAndPlay) {
    ParticleSystem* ps = Make();
    ps->Emission().rateOverTime = 10;
    ps->Main().startLifetime = 1;
    EXPECT_TRUE(ps->IsPlaying()) << "plays on awake";
    // Five steps of 0.1 s at 10 a second give one particle a step, and the oldest is still well
    // short of its lifetime of 1.
    for (int i = 0; i < 5; ++i)
        ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 5);
    ps->Pause();
    ps->Simulate(5);
    EXPECT_EQ(ps->ParticleCount(), 5) << "paused: nothing moves or dies";
    ps->Play();
    // Stop without an argument ends emission but leaves living particles to finish, so the system
    // counts as alive until the last one dies. Compare Stop(true), which also removes them.
    ps->Stop();
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsAlive());
    // One second is the whole lifetime, so even the youngest particle dies in this step, and no
    // new one replaces it.
    ps->Simulate(1);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, TheFrameLoopSimulatesAndTheQuadsFaceTheCamera) {
    RenderTest::MakeCamera(240);
    ParticleSystem* ps = Make();
    ps->Main().startSize = 4;
    // The system is playing but hasn't been stepped yet, so the burst at time 0 fires in the first
    // frame, with the lifetime set below.
    ps->Emission().bursts = {{0, 3}};
    ps->OverLifetime().enabled = true;
    ps->OverLifetime().endColor = {1, 1, 1, 0};
    ps->Main().startLifetime = 2;
    Application::Step();
    EXPECT_EQ(ps->ParticleCount(), 3);
    Application::RunFrames(59); // one second: halfway through their lives
    const auto& vertices = Device().StreamVertices();
    ASSERT_EQ(vertices.size(), 12u);
    // Vertices 0 and 2 are opposite corners, lower left and upper right, so both differences equal
    // the particle size of 4.
    EXPECT_NEAR(vertices[2].position.x - vertices[0].position.x, 4, 1e-3f);
    EXPECT_NEAR(vertices[2].position.y - vertices[0].position.y, 4, 1e-3f);
    // Half of 255 is 127.5; the tolerance of 3 covers rounding and a small difference in age.
    EXPECT_NEAR(vertices[0].color.a, 128, 3) << "alpha halfway from 1 to 0";
    // Each particle's two triangles use its own four corners, not the first particle's.
    const auto& indices = Device().StreamIndices();
    ASSERT_EQ(indices.size(), 18u);
    for (std::size_t q = 0; q < 3; ++q) {
        for (std::size_t k = 0; k < 6; ++k) {
            // Quad 2, for example, owns indices 12 to 17, and they must name vertices 8 to 11.
            EXPECT_GE(indices[q * 6 + k], 4 * q) << "quad " << q;
            EXPECT_LT(indices[q * 6 + k], 4 * q + 4) << "quad " << q;
        }
    }
}

TEST_F(Particles, CurvesAndGradientsGiveTheirValues) {
    const MinMaxCurve ramp = MinMaxCurve::FromCurve({{0.25f, 1}, {0.75f, 3}}, 2);
    struct Case {
        const char* what;
        MinMaxCurve curve;
        float t, random, expected;
    };
    // Two constants are blended by the random value: −3 + 0.25 × 2 = −2.5. Keyed curves go by t:
    // halfway between the keys the ramp is 2, times the multiplier 2 gives 4; outside its keys it
    // stays at 1 × 2 = 2 and 3 × 2 = 6.
    const Case cases[] = {
        {"constant", MinMaxCurve(4), 0.9f, 0.3f, 4},
        {"two constants at the particle's blend", MinMaxCurve(-3, -1), 0.9f, 0.25f, -2.5f},
        {"curve held before its first key", ramp, 0, 0.5f, 2},
        {"curve between keys, times the multiplier", ramp, 0.5f, 0.5f, 4},
        {"curve held after its last key", ramp, 1, 0.5f, 6},
        {"curve without keys", MinMaxCurve::FromCurve({}), 0.5f, 0.5f, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.curve.Evaluate(c.t, c.random), c.expected) << c.what;
    // A quarter of the way from red to transparent blue, red and alpha have lost 0.25 and blue has
    // gained it.
    const ParticleGradient fade({1, 0, 0, 1}, {0, 0, 1, 0});
    const Color mid = fade.Evaluate(0.25f);
    EXPECT_FLOAT_EQ(mid.r, 0.75f);
    EXPECT_FLOAT_EQ(mid.b, 0.25f);
    EXPECT_FLOAT_EQ(mid.a, 0.75f);
    EXPECT_FLOAT_EQ(ParticleGradient().Evaluate(0.5f).g, 1) << "no keys: white";
}

// A fixed-step run with a seed: how many particles live in the system and in its sub-emitter, and
// how long the first particle's trail is.
TEST_F(Particles, FixedStepEmissionTrailsAndSubEmitters) {
    struct Case {
        const char* what;
        // Runs after the common set-up of both systems and before the first step, so it can
        // override settings and emit.
        std::function<void(ParticleSystem&, ParticleSystem& sub)> setUp;
        float seconds;
        int particles;
        int subParticles;
        int trailPoints = -1; // of the first particle; −1: not looked at
        float trailLength = 0;
        // Added to the object's position before each step, which is what rate over distance
        // measures.
        Vector3 movePerStep{};
    };
    constexpr float Step = 0.125f; // exact in binary, so every boundary below is exact too
    // One particle at most, so index 0 is the one whose trail is measured. It climbs 1 unit a
    // second and the start counts as a point: 1 unit at 0.25 apart gives 5 points, at 0.5 apart 3,
    // and 4 units at 0.125 apart 33. With a trail lifetime of 0.3, only the points 0 and 0.25 s
    // old remain after a second: 2 points, 0.25 long.
    auto trail = [](ParticleSystem& ps, float minDistance, float lifetime) {
        ps.Main().maxParticles = 1;
        ps.Main().startSpeed = 1; // a zero box flies along +Y
        ps.Trails().enabled = true;
        ps.Trails().minVertexDistance = minDistance;
        ps.Trails().lifetime = lifetime;
        ps.Emit(1);
    };
    // The count is how many particles the sub-emitter gets for each birth or death, not for the
    // whole run.
    auto sub = [](ParticleSystem& ps, ParticleSystem& s, ParticleSubEmitterType type, int count) {
        ps.SubEmitters().enabled = true;
        ps.SubEmitters().emitters.push_back({&s, type, count});
    };
    // A rate of 8 gives one particle per step of 0.125 s, so 8 in a second. Over distance, 0.5
    // units a step at 2 per unit is also one per step, but the first of the 8 steps has no earlier
    // position to measure from, which leaves 7.
    const Case cases[] = {
        {"rate over time", [](ParticleSystem& ps, ParticleSystem&) { ps.Emission().rateOverTime = 8; }, 1, 8, 0},
        {"rate over distance: the first step only marks where the object is",
         [](ParticleSystem& ps, ParticleSystem&) { ps.Emission().rateOverDistance = 2; }, 1, 7, 0, -1, 0,
         {0.5f, 0, 0}},
        {"standing still emits nothing over distance",
         [](ParticleSystem& ps, ParticleSystem&) { ps.Emission().rateOverDistance = 2; }, 1, 0, 0},
        {"burst, each death starts the sub-emitter",
         [&](ParticleSystem& ps, ParticleSystem& s) {
             // The three particles die after half a second, well within the run, and each death
             // adds two: 3 × 2 = 6. The new ones live for 100 s, so they are all still there to
             // count.
             ps.Main().startLifetime = 0.5f;
             ps.Emission().bursts = {{0, 3}};
             sub(ps, s, ParticleSubEmitterType::Death, 2);
         },
         1, 0, 6},
        {"each birth starts the sub-emitter",
         [&](ParticleSystem& ps, ParticleSystem& s) {
             ps.Emission().rateOverTime = 8;
             sub(ps, s, ParticleSubEmitterType::Birth, 1);
         },
         1, 8, 8},
        {"death sub-emitter of living particles: none yet",
         [&](ParticleSystem& ps, ParticleSystem& s) {
             // The parent's particles live for 100 s, so no death happens during the run.
             ps.Emission().rateOverTime = 8;
             sub(ps, s, ParticleSubEmitterType::Death, 1);
         },
         1, 8, 0},
        {"sub-emitters switched off",
         [&](ParticleSystem& ps, ParticleSystem& s) {
             ps.Emission().rateOverTime = 8;
             sub(ps, s, ParticleSubEmitterType::Birth, 1);
             // The emitter stays in the list; the switch alone has to silence it.
             ps.SubEmitters().enabled = false;
         },
         1, 8, 0},
        {"sub-emitter capped by its own maximum",
         [&](ParticleSystem& ps, ParticleSystem& s) {
             // Ten births ask for ten particles, but the sub-emitter's own maximum of 4 holds,
             // while the parent keeps its ten.
             ps.Emission().bursts = {{0, 10}};
             s.Main().maxParticles = 4;
             sub(ps, s, ParticleSubEmitterType::Birth, 1);
         },
         1, 10, 4},
        {"trail keeps a point every quarter unit",
         [&](ParticleSystem& ps, ParticleSystem&) { trail(ps, 0.25f, 100); }, 1, 1, 0, 5, 1},
        {"trail points older than the trail's lifetime go",
         [&](ParticleSystem& ps, ParticleSystem&) { trail(ps, 0.25f, 0.3f); }, 1, 1, 0, 2, 0.25f},
        {"a larger minimum vertex distance keeps fewer points",
         [&](ParticleSystem& ps, ParticleSystem&) { trail(ps, 0.5f, 100); }, 1, 1, 0, 3, 1},
        {"the speed modifier slows the particle and its trail",
         [&](ParticleSystem& ps, ParticleSystem&) {
             // At half speed the particle covers 0.5 units, with points at 0, 0.25 and 0.5.
             trail(ps, 0.25f, 100);
             ps.VelocityOverLifetime().enabled = true;
             ps.VelocityOverLifetime().speedModifier = 0.5f;
         },
         1, 1, 0, 3, 0.5f},
        {"velocity over lifetime adds to the particle's own",
         [&](ParticleSystem& ps, ParticleSystem&) {
             // The particle's own 1 and the added 1 make 2 units in a second: eight gaps of 0.25,
             // so nine points.
             trail(ps, 0.25f, 100);
             ps.VelocityOverLifetime().enabled = true;
             ps.VelocityOverLifetime().y = 1;
         },
         1, 1, 0, 9, 2},
        {"trail longer than the first ring of points",
         [&](ParticleSystem& ps, ParticleSystem&) { trail(ps, 0.125f, 100); }, 4, 1, 0, 33, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* ps = Make();
        ps->Shape().shapeType = ParticleShapeType::Box;
        ps->Shape().boxSize = {0, 0, 0};
        ps->Main().simulationSpace = ParticleSimulationSpace::World;
        auto* subObject = GameObject::Create("Sub");
        auto* s = subObject->AddComponent<ParticleSystem>();
        // Stopped, so its count comes from the parent's births and deaths alone. A stopped system
        // still takes the particles its parent gives it.
        s->Stop(true);
        s->Main().startLifetime = 100;
        s->Main().simulationSpace = ParticleSimulationSpace::World;
        c.setUp(*ps, *s);
        for (float t = 0; t + Step * 0.5f < c.seconds; t += Step) {
            // The object moves before the step, so the step sees the new position.
            ps->GetTransform()->SetPosition(ps->GetTransform()->Position() + c.movePerStep);
            ps->Simulate(Step);
            s->Simulate(Step);
        }
        EXPECT_EQ(ps->ParticleCount(), c.particles);
        EXPECT_EQ(s->ParticleCount(), c.subParticles);
        if (c.trailPoints >= 0) {
            // Guards the trail queries below, which need a particle at index 0.
            ASSERT_GE(ps->ParticleCount(), 1);
            EXPECT_EQ(ps->TrailPointCount(0), c.trailPoints);
            EXPECT_NEAR(ps->TrailLength(0), c.trailLength, 1e-4f);
        }
        Object::DestroyImmediate(subObject);
        Object::DestroyImmediate(ps->GetGameObject());
    }
}

TEST_F(Particles, SubEmittedParticlesStartWhereTheirParentWas) {
    ParticleSystem* ps = Make();
    ps->Main().simulationSpace = ParticleSimulationSpace::World;
    ps->Main().startLifetime = 0.25f;
    ps->Shape().shapeType = ParticleShapeType::Box;
    ps->Shape().boxSize = {0, 0, 0};
    ps->Main().startSpeed = 4;
    ps->GetTransform()->SetPosition({10, 0, 0});
    auto* s = GameObject::Create("Sub")->AddComponent<ParticleSystem>();
    s->Stop(true);
    s->Main().simulationSpace = ParticleSimulationSpace::Local; // converted into its own space
    // The parent dies at world x 10 and this object stands at −5, so the local x must be 10 − (−5)
    // = 15. Skipping the conversion would give 10.
    s->GetTransform()->SetPosition({-5, 0, 0});
    s->Shape().shapeType = ParticleShapeType::Box;
    s->Shape().boxSize = {0, 0, 0};
    s->Main().startSpeed = 0;
    ps->SubEmitters().enabled = true;
    ps->SubEmitters().emitters = {{s, ParticleSubEmitterType::Death, 1}};
    ps->Emit(1);
    Run(*ps, 0.25f, 0.0625f); // it moves three steps (0.75 up) and dies in the fourth
    ASSERT_EQ(s->ParticleCount(), 1);
    EXPECT_NEAR(s->Particles()[0].position.x, 15, 1e-4f) << "10 from −5 in the sub-emitter's space";
    EXPECT_NEAR(s->Particles()[0].position.y, 0.75f, 1e-4f) << "where the parent was when it died";

    // The parent's list still holds the entry for this sub-emitter, so the next death meets one
    // whose object is gone.
    Object::DestroyImmediate(s->GetGameObject());
    ps->Emit(1);
    ps->Simulate(0.5f); // a sub-emitter that is gone is skipped
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Particles, VelocityAndForceOverLifetimeFollowTheirSpace) {
    ParticleSystem* ps = Make();
    ps->Main().simulationSpace = ParticleSimulationSpace::World;
    ps->Shape().shapeType = ParticleShapeType::Box;
    ps->Shape().boxSize = {0, 0, 0};
    // Turned half round about its vertical axis: its local +x is world −x.
    ps->GetTransform()->SetRotation(Quaternion::Euler(0, 180, 0));
    ps->ForceOverLifetime().enabled = true;
    // Acceleration adds up in the velocity: 2 a second for one second is 2 along local +x, seen as
    // −2 in world space.
    ps->ForceOverLifetime().x = 2;
    ps->VelocityOverLifetime().enabled = true;
    // Each particle keeps its own blend of the two constants, −3 + 2 × random. The start speed is
    // 0, so after one second its z equals that speed.
    ps->VelocityOverLifetime().z = {-3, -1};
    ps->VelocityOverLifetime().space = ParticleSimulationSpace::World;
    ps->Emit(4);
    Run(*ps, 1, 0.125f);
    std::vector<float> zs;
    for (const auto& p : ps->Particles()) {
        EXPECT_NEAR(p.velocity.x, -2, 1e-4f) << "local force, turned into world space";
        EXPECT_NEAR(p.velocity.z, 0, 1e-4f) << "velocity over lifetime is not accumulated";
        // Each particle moves at its own steady speed between the two constants.
        EXPECT_NEAR(p.position.z, -3 + 2 * p.random, 1e-4f);
        zs.push_back(p.position.z);
    }
    std::sort(zs.begin(), zs.end());
    EXPECT_LT(zs.front(), zs.back()) << "the blend differs between particles";
}

TEST_F(Particles, PrewarmStartsWithAFullCycle) {
    ParticleSystem* ps = Make();
    ps->Emission().rateOverTime = 10;
    ps->Main().duration = 1;
    ps->Main().prewarm = true;
    ps->Stop(true);
    // Prewarming happens when a stopped system starts to play, hence the Stop(true) first. A cycle
    // of 1 s at 10 a second yields 10 particles at once, while the cycle clock still starts at 0.
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 10);
    EXPECT_EQ(ps->CycleTime(), 0);
    ps->Stop(true);
    ps->Main().looping = false;
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 0) << "only looping systems prewarm";
}

TEST_F(Particles, TextureSheetFramesRunOverTheLifetime) {
    ParticleSystem* ps = Make();
    // With a lifetime of 1, the age in seconds is also the fraction of the life that picks the
    // frame.
    ps->Main().startLifetime = 1;
    ps->TextureSheetAnimation().enabled = true;
    ps->TextureSheetAnimation().numTilesX = 2;
    ps->TextureSheetAnimation().numTilesY = 2;
    struct Case {
        float age;
        int cycles;
        int startFrame;
        Vector4 uv; // uMin, vMin, uMax, vMax
    };
    // The frame is the fraction of the cycle times 4 tiles, rounded down, counted from the top row
    // while v grows upwards. Age 0.7 with two cycles is 1.4 cycles, so 0.4 × 4 = 1.6 gives frame
    // 1. Age 0.875 gives frame 3, and 3 + 2 = 5 wraps to 1.
    const Case cases[] = {
        {0.125f, 1, 0, {0, 0.5f, 0.5f, 1}},  // frame 0: top left
        {0.375f, 1, 0, {0.5f, 0.5f, 1, 1}},  // frame 1: top right
        {0.625f, 1, 0, {0, 0, 0.5f, 0.5f}},  // frame 2: bottom left
        {0.875f, 1, 0, {0.5f, 0, 1, 0.5f}},  // frame 3: bottom right
        {0.7f, 2, 0, {0.5f, 0.5f, 1, 1}},    // second cycle, frame 1
        {0.875f, 1, 2, {0.5f, 0.5f, 1, 1}},  // frame 3 + start 2 wraps to frame 1
    };
    RenderContext context;
    for (const Case& c : cases) {
        // Removes the previous case's particle, so exactly one quad is written.
        ps->Clear();
        ps->TextureSheetAnimation().cycleCount = c.cycles;
        ps->TextureSheetAnimation().startFrame = static_cast<float>(c.startFrame);
        ps->Emit(1);
        ps->Simulate(c.age);
        std::vector<SpriteVertex> vertices;
        std::vector<std::uint32_t> indices;
        GeometryWriter writer(vertices, indices);
        ps->WriteGeometry(0, writer, context);
        ASSERT_EQ(vertices.size(), 4u);
        // Vertex 0 carries the lower left corner of the tile and vertex 2 the upper right, which
        // together fix the whole rectangle.
        EXPECT_FLOAT_EQ(vertices[0].uv.x, c.uv.x) << c.age;
        EXPECT_FLOAT_EQ(vertices[0].uv.y, c.uv.y) << c.age;
        EXPECT_FLOAT_EQ(vertices[2].uv.x, c.uv.z) << c.age;
        EXPECT_FLOAT_EQ(vertices[2].uv.y, c.uv.w) << c.age;
    }
}

TEST_F(Particles, TrailsAreStripsAndCustomDataGoesIntoTheMesh) {
    RenderTest::MakeCamera(240);
    ParticleSystem* ps = Make();
    ps->Main().simulationSpace = ParticleSimulationSpace::World;
    ps->Main().maxParticles = 1;
    ps->Shape().shapeType = ParticleShapeType::Box;
    ps->Shape().boxSize = {0, 0, 0};
    ps->Main().startSpeed = 60;
    ps->Trails().enabled = true;
    // The particle moves 1 unit a frame, so the first distance past 9.5 is 10. A minimum of
    // exactly 10 could be missed through rounding and put the point a frame late.
    ps->Trails().minVertexDistance = 9.5f;
    ps->Trails().widthOverTrail = 4;
    ps->Emit(1);
    Application::RunFrames(30); // half a second: 30 units up, points at 0, 10, 20, 30
    ASSERT_EQ(ps->TrailPointCount(0), 4);
    // The quad (4 vertices) and the strip: two vertices per point, 4 units apart across.
    const auto& vertices = Device().StreamVertices();
    ASSERT_EQ(vertices.size(), 4u + 8u);
    const SpriteVertex* strip = vertices.data() + 4;
    // The strip is 4 wide around x = 0, so its vertices lie 2 from the centre, while the quad's
    // corners stay within 1. That tells which of the two came first.
    if (std::fabs(vertices[0].position.x) > 1) // the items may come in either order
        strip = vertices.data();
    EXPECT_NEAR(strip[1].position.x - strip[0].position.x, 4, 1e-3f);
    // The strip runs from the particle back to its oldest point, so the first pair of vertices is
    // at 30 and the last pair at 0.
    EXPECT_NEAR(strip[0].position.y, 30, 0.1f);
    EXPECT_NEAR(strip[7].position.y, 0, 1e-3f);

    // With custom data on, the system draws from meshes of its own: part 0 holds the quads, part 1
    // the trails.
    ps->CustomData().enabled = true;
    ps->CustomData().custom1[0] = 0.75f;
    Application::Step();
    const Mesh* mesh = ps->DrawnMesh(0);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->VertexCount(), 4);
    ASSERT_EQ(mesh->Layout().size(), 4u);
    EXPECT_EQ(mesh->Layout()[3].attribute, VertexAttribute::TexCoord1);
    float custom[4];
    // The custom data is the fourth attribute and begins 24 bytes into the first vertex. The
    // packed data is raw bytes, so the floats are copied out.
    std::memcpy(custom, mesh->PackedVertices().data() + 24, sizeof custom);
    EXPECT_FLOAT_EQ(custom[0], 0.75f);
    ASSERT_NE(ps->DrawnMesh(1), nullptr);
    // One frame on, the particle has left its newest point: five points, four segments.
    EXPECT_EQ(ps->DrawnMesh(1)->VertexCount(), 10);
    // Each segment between neighbouring points is two triangles: 4 × 6 = 24.
    EXPECT_EQ(ps->DrawnMesh(1)->IndexCount(), 24);
}

// A large system builds its quads and trail strips in chunks on the thread pool: byte for byte the
// geometry of one thread, for chunk counts from two to the most, and on the custom-data mesh.
TEST_F(Particles, ChunkedGeometryEqualsTheOneThreadGeometry) {
    // Holds copies, so the result of one build survives the next build of the same system.
    struct Geometry {
        std::vector<SpriteVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<std::byte> meshVertices[2];
        std::vector<std::uint32_t> meshIndices[2];
    };
    // The threshold is shared by all particle systems, so build puts this value back before it
    // returns.
    const int split = ParticleSystem::ParallelGeometryMinParticles;
    // Writes the same particles with chunking forced (threshold 1) or ruled out (largest int). No
    // time passes between two builds, so chunking is the one thing that can make them differ.
    auto build = [&](ParticleSystem& ps, bool chunked) {
        ParticleSystem::ParallelGeometryMinParticles = chunked ? 1 : std::numeric_limits<int>::max();
        Geometry g;
        RenderContext context;
        context.cameraRight = {1, 0, 0};
        context.cameraUp = {0, 1, 0};
        context.cameraForward = {0, 0, 1};
        GeometryWriter writer(g.vertices, g.indices);
        ps.WriteGeometry(0, writer, context);
        ps.WriteGeometry(1, writer, context);
        // Switched on after the stream geometry is written, so one build covers both paths: the
        // writer above and the custom-data mesh below. It is switched off again at the end so the
        // next build starts alike.
        ps.CustomData().enabled = true;
        ps.CustomData().custom1[1] = MinMaxCurve::FromCurve({{0, 0}, {1, 2}});
        struct Sink final : DrawItemSink {
            void Add(int, const Material*, const Texture*) override {}
        } sink;
        // Collecting the draw items is what fills the meshes; the items themselves aren't needed,
        // so the sink ignores them.
        ps.CollectDrawItems(sink, context);
        for (int part = 0; part < 2; ++part) {
            const auto bytes = ps.DrawnMesh(part)->PackedVertices();
            g.meshVertices[part].assign(bytes.begin(), bytes.end());
            g.meshIndices[part] = ps.DrawnMesh(part)->Indices();
        }
        ps.CustomData().enabled = false;
        ParticleSystem::ParallelGeometryMinParticles = split;
        return g;
    };
    struct Case {
        int particles; // 2048 a chunk: 2, 3 and the most (8) chunks
    };
    for (const Case c : {Case{4000}, Case{5000}, Case{20000}}) {
        SCOPED_TRACE(c.particles);
        ParticleSystem* ps = Make();
        ps->Main().maxParticles = c.particles;
        ps->Main().startLifetime = {0.5f, 1.5f};
        ps->Main().startSpeed = {1, 4};
        ps->Main().simulationSpace = ParticleSimulationSpace::World;
        ps->Shape().shapeType = ParticleShapeType::Sphere;
        // Twice the maximum per second fills the system in about half a second and then keeps
        // replacing the particles that die, which leaves a mixture of ages and trail lengths.
        ps->Emission().rateOverTime = static_cast<float>(c.particles) * 2;
        ps->OverLifetime().enabled = true;
        ps->OverLifetime().endColor = {1, 1, 1, 0};
        ps->Trails().enabled = true;
        ps->Trails().lifetime = 0.3f;
        ps->Trails().minVertexDistance = 0.1f;
        ps->Trails().widthOverTrail = MinMaxCurve::FromCurve({{0, 0.05f}, {1, 0}});
        Run(*ps, 1.0f, 1.0f / 60);
        // Some places may be empty between a death and its replacement, so nine tenths is enough;
        // far fewer particles would give fewer chunks than the case is meant to cover.
        ASSERT_GT(ps->ParticleCount(), c.particles * 9 / 10);
        const Geometry one = build(*ps, false), chunked = build(*ps, true);
        // Quads take 6 indices a particle, so a larger total proves that trail strips are part of
        // the comparison.
        ASSERT_GT(one.indices.size(), 6u * static_cast<std::size_t>(ps->ParticleCount()));
        // Equal sizes must be established first, because the memcmp below reads the length of one
        // array from both.
        ASSERT_EQ(one.vertices.size(), chunked.vertices.size());
        EXPECT_EQ(std::memcmp(one.vertices.data(), chunked.vertices.data(), one.vertices.size() * sizeof(SpriteVertex)), 0);
        EXPECT_EQ(one.indices, chunked.indices);
        for (int part = 0; part < 2; ++part) {
            EXPECT_EQ(one.meshVertices[part], chunked.meshVertices[part]) << "mesh part " << part;
            EXPECT_EQ(one.meshIndices[part], chunked.meshIndices[part]) << "mesh part " << part;
        }
        Object::DestroyImmediate(ps->GetGameObject());
    }
}

} // namespace
} // namespace Engine
