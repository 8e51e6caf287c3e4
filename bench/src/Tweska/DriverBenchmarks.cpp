// Per-frame cost of the two animator drivers with many animators.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "src/Tweska/CodeGen/GeneratedAccessors.h"
#include "src/Tweska/Core/VexInstantAnimatorManager.h"
#include "src/Tweska/Core/VexStateAnimator.h"
#include "src/Tweska/Core/VexStateAnimatorExtension.h"
#include "src/Tweska/Core/VexStateAnimatorManager.h"
#include "src/Tweska/DSL/DSL.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/CodeGen/UIMembers.h"

#include <benchmark/benchmark.h>
#if __has_include(<tweeny/tweeny.h>)
#include <tweeny/tweeny.h>
#define ORVANE_BENCH_TWEENY 1
#endif

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace Tweska;

// An animated opacity, standing in for a canvas group.
class Opacity : public Engine::Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }

private:
    float alpha_ = 0;
};

constexpr auto AlphaMember = TWESKA_PROPERTY(Opacity, Alpha);
TWESKA_GENERATE_ACCESSORS(AlphaMember);

// Registered stand-ins of the other value types the engine members below have: a colour and a
// two-component vector with plain setters.
class Tint : public Engine::Component {
public:
    Engine::Color Color() const { return color_; }
    void SetColor(Engine::Color color) { color_ = color; }
    Engine::Vector2 Offset() const { return offset_; }
    void SetOffset(Engine::Vector2 offset) { offset_ = offset; }

private:
    Engine::Color color_;
    Engine::Vector2 offset_;
};

constexpr auto TintColor = TWESKA_PROPERTY(Tint, Color);
constexpr auto TintOffset = TWESKA_PROPERTY(Tint, Offset);
TWESKA_GENERATE_ACCESSORS(TintColor);
TWESKA_GENERATE_ACCESSORS(TintOffset);

// A headless engine on a virtual clock, one frame run, then frame times of
// 0.1 ms: a driver step writes a new value into every tween each time it runs,
// however many steps the benchmark takes.
struct HeadlessEngine {
    HeadlessEngine() {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Application::Step();
        Engine::Time::BeginFrame(0.0001);
    }
    ~HeadlessEngine() { Engine::Application::Shutdown(); }
};

std::vector<Opacity*> MakeTargets(int count) {
    std::vector<Opacity*> targets;
    targets.reserve(count);
    for (int i = 0; i < count; ++i)
        targets.push_back(Engine::GameObject::Create("target")->AddComponent<Opacity>());
    return targets;
}

// Many playing single-part float tweens (Quad Out, long enough that every
// step writes a new value), optionally bound to their targets' objects (the
// driver then also checks each binding every frame).
struct DriverTweens {
    std::vector<Opacity*> targets;
    std::vector<Core::VexInstantAnimator> tweens;

    DriverTweens(int count, bool bound) : targets(MakeTargets(count)) {
        tweens.reserve(count);
        for (Opacity* target : targets) {
            tweens.push_back(1000.0f / DSL::VQuadOut(target, AlphaMember, 0.0f, 1.0f));
            if (bound)
                tweens.back().BindLifeCycle(target->GetGameObject());
            tweens.back().Play();
        }
    }
    bool AllPlaying() const { return Core::VexInstantAnimatorManager::PlayingCount() == tweens.size(); }
};

#ifdef ORVANE_BENCH_TWEENY
// The same tweens in the tweeny library, stepped by hand each frame and
// written through the same setter. Durations are in tweeny's integer steps.
struct TweenyTweens {
    std::vector<Opacity*> targets;
    std::vector<tweeny::tween<float>> tweens;

    explicit TweenyTweens(std::vector<Opacity*> of) : targets(std::move(of)) {
        tweens.reserve(targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i)
            tweens.push_back(
                tweeny::from(0.0f).to(1.0f).during(10'000'000u).via(tweeny::easing::quadraticOut));
    }
    void Step() {
        for (std::size_t i = 0; i < tweens.size(); ++i)
            targets[i]->SetAlpha(tweens[i].step(1));
    }
};

// One driver step over the tweens.
void InstantDriverTick(benchmark::State& state, bool bound) {
    HeadlessEngine engine;
    const int count = static_cast<int>(state.range(0));
    DriverTweens tweens(count, bound);
    for (auto _ : state)
        Core::VexInstantAnimatorManager::Tick();
    state.SetItemsProcessed(state.iterations() * count);
    if (!tweens.AllPlaying())
        state.SkipWithError("tweens finished during the run");
}

void BM_InstantDriverTick(benchmark::State& state) {
    InstantDriverTick(state, false);
}
BENCHMARK(BM_InstantDriverTick)->Arg(8'000)->Arg(64'000)->Unit(benchmark::kMicrosecond);

void BM_InstantDriverTickBound(benchmark::State& state) {
    InstantDriverTick(state, true);
}
BENCHMARK(BM_InstantDriverTickBound)->Arg(64'000)->Unit(benchmark::kMicrosecond);

// The tweeny library's step over the same number of tweens and targets (run
// with --benchmark_enable_random_interleaving to alternate it with the driver).
void BM_TweenyStep(benchmark::State& state) {
    HeadlessEngine engine;
    TweenyTweens tweens(MakeTargets(static_cast<int>(state.range(0))));
    for (auto _ : state)
        tweens.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenyStep)->Arg(64'000)->Unit(benchmark::kMicrosecond);
#endif

// The target a tween of member animates on a new UI object.
template <typename T> T* UITarget(Engine::GameObject* object) {
    if constexpr (std::is_same_v<T, Engine::RectTransform>)
        return object->GetRectTransform();
    else
        return object->AddComponent<T>();
}

// One driver step over one-part tweens of a member of the engine's own UI
// components (through their own setters, with whatever those mark dirty),
// to set beside a registered stand-in of the same value type on the same
// kind of UI objects (StandIn.*).
template <typename T, typename E>
void InstantDriverTickEngineMember(benchmark::State& state, const CodeGen::MemberInfo<T, E>& member, E from,
                                   E to) {
    HeadlessEngine engine;
    const int count = 64'000;
    Engine::GameObject* canvas = Engine::GameObject::CreateUI("canvas");
    std::vector<Core::VexInstantAnimator> tweens;
    tweens.reserve(count);
    for (int i = 0; i < count; ++i) {
        T* target = UITarget<T>(Engine::GameObject::CreateUI("target", canvas->GetTransform()));
        tweens.push_back(1000.0f / DSL::VQuadOut(target, member, from, to));
        tweens.back().Play();
    }
    for (auto _ : state)
        Core::VexInstantAnimatorManager::Tick();
    state.SetItemsProcessed(state.iterations() * count);
    if (Core::VexInstantAnimatorManager::PlayingCount() != static_cast<std::size_t>(count))
        state.SkipWithError("tweens finished during the run");
}
BENCHMARK_CAPTURE(InstantDriverTickEngineMember, CanvasGroup.Alpha / 64000, Members::CanvasGroup::Alpha, 0.0f,
                  1.0f)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InstantDriverTickEngineMember, Label.FontSize / 64000, Members::Label::FontSize, 10.0f,
                  40.0f)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InstantDriverTickEngineMember, Image.Color / 64000, Members::Image::Color,
                  Engine::Color{0, 0, 0, 0}, Engine::Color{1, 1, 1, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InstantDriverTickEngineMember, StandIn.Alpha / 64000, AlphaMember, 0.0f, 1.0f)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InstantDriverTickEngineMember, StandIn.Color / 64000, TintColor, Engine::Color{0, 0, 0, 0},
                  Engine::Color{1, 1, 1, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InstantDriverTickEngineMember, StandIn.Vector2 / 64000, TintOffset, Engine::Vector2{0, 0},
                  Engine::Vector2{100, 50})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InstantDriverTickEngineMember, RectTransform.AnchoredPosition / 64000,
                  Members::RectTransform::AnchoredPosition, Engine::Vector2{0, 0}, Engine::Vector2{100, 50})
    ->Unit(benchmark::kMicrosecond);

// The same step as InstantDriverTickEngineMember over the engine member's tweens and, alternated
// with them in the same run, over the registered stand-in's on as many UI objects: rounds of ten
// timed steps of one set while the other is paused. The counters give the median step of each and
// the median over the rounds of their ratio in the round (member / stand-in), which load on the
// machine moves far less than either.
template <typename T, typename E, typename S>
void EngineMemberVersusStandIn(benchmark::State& state, const CodeGen::MemberInfo<T, E>& member,
                               const CodeGen::MemberInfo<S, E>& standIn, E from, E to) {
    HeadlessEngine engine;
    const int count = 64'000;
    Engine::GameObject* canvas = Engine::GameObject::CreateUI("canvas");
    std::vector<Core::VexInstantAnimator> members, standIns;
    members.reserve(count);
    standIns.reserve(count);
    // Each set made in one go, as InstantDriverTickEngineMember makes it.
    for (int i = 0; i < count; ++i) {
        T* target = UITarget<T>(Engine::GameObject::CreateUI("target", canvas->GetTransform()));
        members.push_back(1000.0f / DSL::VQuadOut(target, member, from, to));
    }
    for (int i = 0; i < count; ++i) {
        S* stand = UITarget<S>(Engine::GameObject::CreateUI("stand-in", canvas->GetTransform()));
        standIns.push_back(1000.0f / DSL::VQuadOut(stand, standIn, from, to));
    }
    // Plays one set alone and runs one untimed step (the first after a play takes up the holds),
    // then times steps of it.
    auto timeSet = [&](std::vector<Core::VexInstantAnimator>& play,
                       std::vector<Core::VexInstantAnimator>& pause, std::vector<double>& micros) {
        for (const auto& tween : pause)
            tween.Pause();
        for (const auto& tween : play)
            tween.Play();
        Core::VexInstantAnimatorManager::Tick();
        for (int step = 0; step < 10; ++step) {
            const auto start = std::chrono::steady_clock::now();
            Core::VexInstantAnimatorManager::Tick();
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        return Core::VexInstantAnimatorManager::PlayingCount() == play.size();
    };
    auto median = [](std::vector<double> micros) {
        std::sort(micros.begin(), micros.end());
        return micros.empty() ? 0.0 : micros[micros.size() / 2];
    };
    std::vector<double> memberMicros, standInMicros, ratios;
    for (auto _ : state) {
        std::vector<double> memberRound, standInRound;
        if (!timeSet(members, standIns, memberRound) || !timeSet(standIns, members, standInRound)) {
            state.SkipWithError("tweens finished during the run");
            return;
        }
        ratios.push_back(median(memberRound) / std::max(1e-9, median(standInRound)));
        memberMicros.insert(memberMicros.end(), memberRound.begin(), memberRound.end());
        standInMicros.insert(standInMicros.end(), standInRound.begin(), standInRound.end());
        state.SetIterationTime(median(memberRound) / 1e6);
    }
    state.counters["member_us"] = median(memberMicros);
    state.counters["stand_in_us"] = median(standInMicros);
    state.counters["ratio"] = median(ratios);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_CAPTURE(EngineMemberVersusStandIn, CanvasGroup.Alpha, Members::CanvasGroup::Alpha, AlphaMember,
                  0.0f, 1.0f)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EngineMemberVersusStandIn, Label.FontSize, Members::Label::FontSize, AlphaMember, 10.0f,
                  40.0f)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EngineMemberVersusStandIn, Image.Color, Members::Image::Color, TintColor,
                  Engine::Color{0, 0, 0, 0}, Engine::Color{1, 1, 1, 1})
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EngineMemberVersusStandIn, RectTransform.AnchoredPosition,
                  Members::RectTransform::AnchoredPosition, TintOffset, Engine::Vector2{0, 0},
                  Engine::Vector2{100, 50})
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMicrosecond);

// One driver step over registered state animators of which a tenth are transitioning.
void BM_StateDriverTick(benchmark::State& state) {
    HeadlessEngine engine;
    const int count = static_cast<int>(state.range(0));
    std::vector<Core::VexStateAnimator> animators;
    animators.reserve(count);
    int index = 0;
    for (Opacity* target : MakeTargets(count)) {
        Core::VexStateAnimator animator;
        animator.AddState(0, 0.0f, {Core::VexState(target, AlphaMember, 0.0f)})
            .AddState(
                1, 1000.0f,
                {Core::VexState(target, AlphaMember, 1.0f, Core::EaseFunction::Bezier, Core::EaseType::Out)})
            .SetDefaultState(0);
        if (index++ % 10 == 0)
            animator.Transition(1);
        animators.push_back(animator);
    }
    for (auto _ : state)
        Core::VexStateAnimatorManager::Tick();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StateDriverTick)->Arg(10'000)->Unit(benchmark::kMicrosecond);

} // namespace
