// Frame waits: frame counts, delays on the three clocks, conditions and the switch to the main thread.
#include "engine/tasks/FrameAwaitables.h"

#include "engine/core/Clock.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

#include <stdexcept>

namespace Engine {

namespace Detail {

namespace {
// Frame times are single precision; a sum of them may land a hair below the
// delay it should reach exactly (six frames of 1/60 s against 100 ms).
constexpr double DelayTolerance = 1e-6;
} // namespace

FrameCountWait::FrameCountWait(int frames, FramePhase phase, CancellationToken token)
    : FrameWait(phase, std::move(token)), frames_(frames) {
    if (frames < 0)
        throw std::invalid_argument("DelayFrame needs a frame count of 0 or more");
}

void FrameCountWait::await_suspend(std::coroutine_handle<> handle) {
    // The target must be stored before Start, because from then on the main thread can poll the
    // wait, even when another thread awaited it. DelayFrame(3) awaited in frame 10 gives 13.
    target_ = CurrentFrame() + frames_;
    Start(handle);
}

bool FrameCountWait::Poll() {
    // At least rather than equal, so a phase that first runs after the target frame still ends the
    // wait. With a count of 0 the first poll already succeeds.
    return Time::FrameCount() >= target_;
}

bool PhaseWait::await_ready() {
    // Returning true skips the suspension, so await_resume runs at once and its Finish reports the
    // cancellation.
    if (CanceledBeforeStart())
        return true;
    // Yield passes false for the flag and so suspends even on the main thread; SwitchToMainThread
    // passes true and goes straight on there.
    return readyOnMainThread_ && IsMainThread();
}

DelayWait::DelayWait(int milliseconds, DelayType type, FramePhase phase, CancellationToken token)
    : FrameWait(phase, std::move(token)), seconds_(milliseconds / 1000.0), type_(type) {
    if (milliseconds < 0)
        throw std::invalid_argument("Delay needs a time of 0 ms or more");
    // Holds only the length of the delay until await_suspend adds the clock. The widening to 64
    // bits has to come before the multiplication: 3000 ms is 3,000,000,000 ns, beyond a 32-bit
    // int.
    if (type == DelayType::Realtime)
        dueNanoseconds_ = std::int64_t{milliseconds} * 1'000'000;
}

void DelayWait::await_suspend(std::coroutine_handle<> handle) {
    // startFrame_ stays fixed and rules out the frame of the await; lastFrame_ moves on as frame
    // times are added.
    startFrame_ = CurrentFrame();
    lastFrame_ = startFrame_;
    if (type_ == DelayType::Realtime)
        dueNanoseconds_ += Clock::NowNanoseconds();
    Start(handle);
}

bool DelayWait::Poll() {
    const std::int64_t frame = Time::FrameCount();
    if (frame == startFrame_)
        return false;
    switch (type_) {
    case DelayType::Realtime:
        return Clock::NowNanoseconds() >= dueNanoseconds_;
    case DelayType::DeltaTime:
        // Each run inside a fixed step adds its own time, even several in one frame, so this path
        // leaves lastFrame_ alone. With steps of 0.02 s, Delay(50) ends on the third counted run:
        // 0.02, 0.04, 0.06.
        if (Time::InFixedTimeStep()) {
            elapsed_ += Time::DeltaTime();
            break;
        }
        [[fallthrough]];
    case DelayType::UnscaledDeltaTime:
        // Once per frame, however often the phase runs in it.
        if (frame != lastFrame_) {
            lastFrame_ = frame;
            elapsed_ += type_ == DelayType::DeltaTime ? Time::DeltaTime() : Time::UnscaledDeltaTime();
        }
        break;
    }
    // Delay(0) passes in the first later frame even when no time was added, as with a TimeScale of
    // 0.
    return elapsed_ + DelayTolerance >= seconds_;
}

ConditionWait::ConditionWait(std::function<bool()> condition, bool until, FramePhase phase,
                             CancellationToken token)
    : FrameWait(phase, std::move(token)), condition_(std::move(condition)), until_(until) {
    // Tests the member, since the parameter has been moved from. An empty function is refused here
    // instead of throwing std::bad_function_call when it is first called.
    if (!condition_)
        throw std::invalid_argument("WaitUntil and WaitWhile need a condition");
}

bool ConditionWait::await_ready() {
    if (CanceledBeforeStart())
        return true;
    // The thread test comes first so that the condition is not called off the main thread; there
    // the wait suspends and leaves the checking to Poll.
    return IsMainThread() && condition_() == until_;
}

} // namespace Detail

Detail::FrameCountWait NextFrame(FramePhase phase, CancellationToken token) {
    return Detail::FrameCountWait(1, phase, std::move(token));
}
Detail::FrameCountWait NextFrame(CancellationToken token) {
    return NextFrame(FramePhase::Update, std::move(token));
}

Detail::PhaseWait Yield(FramePhase phase, CancellationToken token) {
    return Detail::PhaseWait(phase, std::move(token), false);
}
Detail::PhaseWait Yield(CancellationToken token) {
    return Yield(FramePhase::Update, std::move(token));
}

Detail::FrameCountWait DelayFrame(int frames, FramePhase phase, CancellationToken token) {
    return Detail::FrameCountWait(frames, phase, std::move(token));
}
Detail::FrameCountWait DelayFrame(int frames, CancellationToken token) {
    return DelayFrame(frames, FramePhase::Update, std::move(token));
}

Detail::DelayWait Delay(int milliseconds, DelayType type, FramePhase phase, CancellationToken token) {
    return Detail::DelayWait(milliseconds, type, phase, std::move(token));
}
Detail::DelayWait Delay(int milliseconds, CancellationToken token) {
    return Delay(milliseconds, DelayType::DeltaTime, FramePhase::Update, std::move(token));
}
Detail::DelayWait Delay(int milliseconds, DelayType type, CancellationToken token) {
    return Delay(milliseconds, type, FramePhase::Update, std::move(token));
}

Detail::ConditionWait WaitUntil(std::function<bool()> condition, FramePhase phase, CancellationToken token) {
    return Detail::ConditionWait(std::move(condition), true, phase, std::move(token));
}
Detail::ConditionWait WaitUntil(std::function<bool()> condition, CancellationToken token) {
    return WaitUntil(std::move(condition), FramePhase::Update, std::move(token));
}
Detail::ConditionWait WaitWhile(std::function<bool()> condition, FramePhase phase, CancellationToken token) {
    // The same wait as WaitUntil, with false as the value that ends it.
    return Detail::ConditionWait(std::move(condition), false, phase, std::move(token));
}
Detail::ConditionWait WaitWhile(std::function<bool()> condition, CancellationToken token) {
    return WaitWhile(std::move(condition), FramePhase::Update, std::move(token));
}

Detail::PhaseWait SwitchToMainThread(CancellationToken token) {
    return SwitchToMainThread(FramePhase::Update, std::move(token));
}
Detail::PhaseWait SwitchToMainThread(FramePhase phase, CancellationToken token) {
    return Detail::PhaseWait(phase, std::move(token), true);
}

} // namespace Engine
