// The drivers' steady state allocates nothing: counted by replacing the global allocator in this binary.
#include "src/Tweska/Core/VexInstantAnimatorManager.h"
#include "src/Tweska/Core/VexStateAnimator.h"
#include "src/Tweska/Core/VexStateAnimatorExtension.h"
#include "src/Tweska/Core/VexStateAnimatorManager.h"
#include "tests/src/Tweska/TweskaFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

// Address sanitizer builds keep their own allocator, so they do not count.
#if defined(__SANITIZE_ADDRESS__)
#define TWESKA_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TWESKA_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef TWESKA_COUNTS_ALLOCATIONS
#define TWESKA_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<std::size_t> allocations{0};
} // namespace

#if TWESKA_COUNTS_ALLOCATIONS
// The replacement pairs malloc with free; the optimiser cannot see that once
// it inlines the standard library's calls.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

using namespace Tweska;
using TweskaTest::TestCanvasGroup;
using TweskaTest::TestGraphic;
using TweskaTest::TestMembers;

class DriverAllocations : public TweskaTest::TweskaFixture {};

TEST_F(DriverAllocations, NoneInTheSteadyStateOfEitherDriver) {
    if (!TWESKA_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    std::vector<Core::VexInstantAnimator> tweens;
    std::vector<Core::VexStateAnimator> looks;
    for (int i = 0; i < 50; ++i) {
        auto* group = Make<TestCanvasGroup>();
        auto* graphic = group->GetGameObject()->AddComponent<TestGraphic>();
        // A float tween, a colour tween (through its handle function) and a
        // sequence that crosses group boundaries.
        tweens.push_back(Fade(group, 0, 1, 100));
        tweens.push_back(
            100.0f / DSL::VSineIO(graphic, TestMembers::Color, Engine::Color::Red(), Engine::Color::Blue()));
        tweens.push_back(Fade(group, 0, 1, 0.5f).Then(Fade(group, 1, 0, 0.5f)).Then(Fade(group, 0, 1, 100)));
        Core::VexStateAnimator look;
        look.AddState(0, 0.0f, {Core::VexState(group, TestMembers::Alpha, 0.0f)})
            .AddState(1, 100.0f, {Core::VexState(group, TestMembers::Alpha, 1.0f)})
            .SetDefaultState(0);
        look.Transition(1);
        looks.push_back(look);
    }
    for (const auto& tween : tweens)
        tween.Play();
    Frames(1);
    allocations = 0;
    counting = true;
    for (int i = 0; i < 8; ++i) {
        Core::VexInstantAnimatorManager::Tick();
        Core::VexStateAnimatorManager::Tick();
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0u);
    EXPECT_EQ(Core::VexInstantAnimatorManager::PlayingCount(), tweens.size());
}

} // namespace
