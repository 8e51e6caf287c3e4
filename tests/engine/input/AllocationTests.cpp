// Steady-state frames of the input system allocate nothing.
#include "InputFixture.h"

#include "engine/input/ScriptedInputSource.h"
#include "tests/support/AllocationCounter.h"

#include <cstdint>

using namespace Engine;

namespace {

using InputAllocationTest = InputTest::InputFixture;

// Allocations made while running n frames.
long AllocationsOver(int frames) {
    const std::int64_t before = TestSupport::Allocations();
    Application::RunFrames(frames);
    return static_cast<long>(TestSupport::Allocations() - before);
}

TEST_F(InputAllocationTest, BusyFramesAllocateNothingOnceWarm) {
    // Two seconds of keys, text, wheel, mouse and two fingers every frame.
    ScriptedInputSource script;
    for (int f = 0; f < 120; ++f) {
        const double t = f / 60.0;
        script.Tap(f % 2 ? KeyCode::D : KeyCode::F, t + 0.001, 0.004);
        script.Text("ab", t + 0.002);
        script.MouseScroll({0, 1}, t + 0.003);
        script.MouseMove({float(f), 10}, t + 0.003);
        if (f % 10 == 0) {
            script.TouchBegin(1, {10, 10}, t + 0.001);
            script.TouchBegin(2, {50, 10}, t + 0.001);
        } else if (f % 10 == 9) {
            script.TouchEnd(1, {10, float(f)}, t + 0.001);
            script.TouchEnd(2, {50, 10}, t + 0.001);
        } else {
            script.TouchMove(1, {10, float(f)}, t + 0.002);
        }
    }
    int heard = 0;
    Input::AddEventListener([&heard](const InputEvent&) { ++heard; });
    script.Attach();

    Application::RunFrames(30); // warm up: every buffer reaches its working size
    EXPECT_EQ(AllocationsOver(60), 0);
    EXPECT_GT(heard, 0);
}

} // namespace
