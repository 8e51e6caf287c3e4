// Tweska::Core::VexSequenceTimeline: a tween sequence shown at any time, so an animator state can play it.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "src/Tweska/Core/VexInstantAnimator.h"

#include <memory>

namespace Tweska::Core {

// A tween sequence as an Engine::IAnimationTimeline. The sequence's groups follow one another,
// each as long as its longest part (start time plus duration); Length() is their sum, read anew
// at every call, so later changes to the sequence show. Sample(t) shows exactly what the sequence
// shows t seconds after its start, whatever was sampled before (seeks go backwards as well as
// forwards): every member the sequence touches is first restored to the value it had before the
// sequence first wrote it, then the groups up to t are applied in order, finished groups at their
// end and the group under way at t. A part whose group has not begun, or whose start time in its
// group is not reached, leaves its member as the parts before it left it. A to-only part starts
// from what the parts before it left at that moment (or from the member's value from before). The sequence
// must not also be played by the instant-animator driver while a state plays it. Main thread only.
class VexSequenceTimeline final : public Engine::IAnimationTimeline {
public:
    explicit VexSequenceTimeline(VexInstantAnimator sequence) : sequence_(std::move(sequence)) {}
    static std::shared_ptr<VexSequenceTimeline> Of(VexInstantAnimator sequence) {
        return std::make_shared<VexSequenceTimeline>(std::move(sequence));
    }

    const VexInstantAnimator& Sequence() const { return sequence_; }
    float Length() const override;
    // Times outside 0..Length() show the start or the end.
    void Sample(float time) override;
    // Restores every member the sequence has written to its value from before (as a reset to
    // the original state does) and forgets what was read.
    void Restore();

private:
    VexInstantAnimator sequence_;
};

} // namespace Tweska::Core
