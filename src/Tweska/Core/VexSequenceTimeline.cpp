// Showing a tween sequence at a time: restore, then apply the groups up to that time.
#include "src/Tweska/Core/VexSequenceTimeline.h"

#include "src/Tweska/Utils/Easing.h"

#include <algorithm>

namespace Tweska::Core {

namespace {

// A group lasts until its last part ends.
float GroupLength(const AnimatorGroup& group) {
    float end = 0;
    for (const auto& part : group)
        if (part)
            end = std::max(end, part->ControlInfo.StartTime + std::max(0.0f, part->ControlInfo.Duration));
    return end;
}

} // namespace

float VexSequenceTimeline::Length() const {
    float length = 0;
    for (const auto& group : sequence_.Collection())
        if (group)
            length += GroupLength(*group);
    return length;
}

void VexSequenceTimeline::Restore() {
    // Latest parts first, so that the member's first part, holding the value from before the
    // sequence, writes last.
    const auto& groups = sequence_.Collection();
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
        if (!*g)
            continue;
        const AnimatorGroup& group = **g;
        for (auto part = group.end(); part != group.begin();) {
            --part;
            if (!*part)
                continue;
            (*part)->Reset(AnimationResetMode::ResetToOriginalState, true);
            (*part)->ResetAnimation();
        }
    }
}

void VexSequenceTimeline::Sample(float time) {
    Restore();
    const float length = Length();
    time = std::clamp(time, 0.0f, length);
    float groupStart = 0;
    for (const auto& pointer : sequence_.Collection()) {
        if (!pointer)
            continue;
        const AnimatorGroup& group = *pointer;
        const float local = time - groupStart;
        if (local < 0)
            break;
        for (const auto& part : group) {
            if (!part)
                continue;
            const AnimationControlInfo& info = part->ControlInfo;
            if (local < info.StartTime)
                continue;
            const float p =
                info.Duration <= 0 ? 1.0f : std::clamp((local - info.StartTime) / info.Duration, 0.0f, 1.0f);
            // A part whose target is gone writes nothing; the others still show.
            part->Apply(Utils::EaseUtility::GetEasedProgress(p, info.EaseType, info.EaseFunction));
        }
        groupStart += GroupLength(group);
    }
}

} // namespace Tweska::Core
