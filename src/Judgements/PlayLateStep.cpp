// The late step of a play frame.
#include "src/Judgements/PlayLateStep.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/GamePlay/PlayFieldState.h"
#include "src/Judgements/HeadlessPlay.h"
#include "src/Judgements/JudgeInputManager.h"

namespace Judgements {

namespace {
// After the ordinary LateUpdate behaviours of the scene.
constexpr int kHookOrder = 100;
} // namespace

// Runs a frame's late work and measures how long it takes. Run stores the delta time in the shared
// PlayFieldState first, so the later steps can read this frame's value. The destructor detaches
// because the hook's callback holds this object's pointer.
PlayLateStep::PlayLateStep(Audio::AudioTimeUpdater& clock, JudgeInputManager& inputs)
    : clock_(clock), inputs_(inputs) {}

PlayLateStep::~PlayLateStep() { Detach(); }

void PlayLateStep::Run(float deltaTime, bool chartPlaying, bool paused) {
    const std::int64_t start = clock_.TimeSource().RealTimeNanoseconds();
    GamePlay::PlayFieldState::DeltaTime = deltaTime;
    clock_.LateUpdate(deltaTime, chartPlaying);
    inputs_.LateUpdate(deltaTime, paused);
    PlayField::Pass();
    const std::int64_t took = clock_.TimeSource().RealTimeNanoseconds() - start;
    // The difference is in nanoseconds and is pushed in seconds: 2,000,000 becomes 0.002. It is
    // scaled as a double and narrowed last.
    clock_.PushFrameLatency(static_cast<float>(static_cast<double>(took) * 1e-9));
}

void PlayLateStep::Attach() {
    // Zero means not attached, so repeated calls add no second hook.
    if (hook_ == 0) {
        hook_ = Engine::PlayerLoop::AddHook(Engine::FramePhase::LateUpdate, kHookOrder,
                                            [this] { Run(Engine::Time::DeltaTime(), ChartPlaying, Paused); });
    }
}

void PlayLateStep::Detach() {
    if (hook_ != 0) {
        Engine::PlayerLoop::RemoveHook(hook_);
        hook_ = 0;
    }
}

} // namespace Judgements
