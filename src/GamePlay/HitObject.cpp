// Notes: placement along the line, visibility, the kinds' drawing and judge hooks.
#include "src/GamePlay/HitObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Charts/GameSettings.h"
#include "src/GamePlay/LineController.h"
#include "src/GamePlay/PlayFieldState.h"
#include "src/Modifiers/ModifierManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace GamePlay {

namespace {

using Audio::AudioTimeUpdater;
using Charts::BeatmapLoader;
using Charts::GameSettings;
using Key = Corvik::Beatmaps::AnimationKey;
using Modifiers::Modifier;
using Modifiers::ModifierManager;

// Keeps a registry of notes and, once per UpdateAllStatus call, moves, shows or hides and draws
// each one whose line is ready. UpdateStatus works out the distance x from the speed curve,
// IsGraphActive adjusts x and decides on visibility, and DrawSimple or DrawHold turns the result
// into position, colour and size. The Judge, Keep and Erode hooks answer input with a JudgeStatus
// for the caller to apply, and send visual feedback through the installed IJudgeFeedback.
// ExportHitObjectsRecords writes the results of the registered notes as bytes.
IJudgeFeedback gSilentFeedback;
IJudgeFeedback* gFeedback = &gSilentFeedback;

// Holds plain pointers and owns no note. `all` is in order of registration; `cache` is the copy
// UpdateAllStatus loops over, so a note registered during that loop does not disturb it and joins
// on the next call.
struct NoteRegistry {
    std::vector<HitObject*> all;
    std::unordered_map<const Engine::Collider2D*, HitObject*> colliders;
    std::vector<HitObject*> cache;
    bool cacheValid = false;
};

NoteRegistry& Registry() {
    static NoteRegistry registry;
    return registry;
}

} // namespace

IJudgeFeedback& IJudgeFeedback::Current() { return *gFeedback; }
// Null puts the silent feedback back, so Current can be dereferenced without a check. The
// installed object is not owned and must stay alive until it is replaced.
void IJudgeFeedback::Install(IJudgeFeedback* feedback) { gFeedback = feedback != nullptr ? feedback : &gSilentFeedback; }

HitObject::HitObject(HitType type) : Type(type) { calType = ChartAnimation::PositionCalculationType::Notes; }

// Clearing the cache along with the entry in `all` keeps UpdateAllStatus from reaching a dead
// pointer. It also means a note must not be destroyed from inside that loop, which is iterating
// the same cache.
HitObject::~HitObject() {
    auto& all = Registry().all;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    Registry().cacheValid = false;
    Registry().cache.clear();
}

std::vector<HitObject*>& HitObject::All() { return Registry().all; }

std::unordered_map<const Engine::Collider2D*, HitObject*>& HitObject::Colliders() { return Registry().colliders; }

float HitObject::EffectiveSpriteHeight() const { return Renderer != nullptr ? Renderer->Size().y : SpriteHeight; }

// Call once per note: the registry does not check for duplicates, and a second entry would be
// updated and exported twice. The note is first drawn with alpha 0, so it stays transparent until
// an update works out its real values.
void HitObject::Initialize(JudgeInputDeviceType device) {
    Registry().all.push_back(this);
    if (Me != nullptr) {
        Me->SetLayer(0);
    }
    alpha = 0;
    InitializeAnimator(Renderer != nullptr ? Renderer->GetColor() : baseColor);
    ApplyGraphics(Trans, Renderer, ChartAnimation::AnimationCullPolicy::Notes);
    AwakeInternal(device);
}

void HitObject::UpdateAllStatus() {
    NoteRegistry& registry = Registry();
    // Initialize does not reset cacheValid; a newly registered note is noticed by the difference
    // in size.
    if (!registry.cacheValid || registry.cache.size() != registry.all.size()) {
        registry.cache = registry.all;
        registry.cacheValid = true;
    }
    // The speed curves run on time without Delay, whereas From and To are compared with the audio
    // time itself. Mixing the two shifts notes by Delay.
    const float t = AudioTimeUpdater::Time() - BeatmapLoader::Delay;
    for (HitObject* note : registry.cache) {
        note->UpdateStatus(t);
    }
}

void HitObject::UpdateStatus(float time) {
    if (!LineReady) {
        return;
    }
    LineController& line = *line_;
    const float raw = AudioTimeUpdater::RawTime();
    // An unfinished note counts from one judge window before its start to one after its end, so a
    // hold counts for its whole length.
    if (Status != HitStatus::Completed && Status != HitStatus::Missed &&
        raw >= From - GameSettings::VALID_JUDGE_WINDOW && raw <= To + GameSettings::VALID_JUDGE_WINDOW) {
        ++line.NoteInHitWindow;
    }
    if (BindCalculator) {
        BindCalculator->LineScale = line.scale;
    }
    // A FlowSpeed event bound to the note replaces the line's speed; it is not multiplied with it.
    // The loader's global FlowSpeed applies in both cases.
    const float f = (BindCalculator && BindCalculator->IsEventDefined(Key::FlowSpeed)
                         ? BindCalculator->Value(Key::FlowSpeed, 0.0f)
                         : line.FlowSpeed) *
                    BeatmapLoader::FlowSpeed;
    flowspeed = f / GameSettings::NoteScale;
    // With distance 2 and flowspeed 1, x is 10. This call also refreshes FromY.LastCalculatedY,
    // which DrawHold reads for the length, so it has to come before drawing.
    x = DistanceCalculator::CalculateY(FromY, time) * flowspeed * 5.0f;
    if (IsGraphActive()) {
        ++line.ActiveNoteCount;
        UpdateObjectGraphics();
        // LayerCache remembers the last state, 0 for shown and 6 for hidden, so SetActive is
        // called on a change and not every frame.
        if (LayerCache != 0) {
            LayerCache = 0;
            if (Me != nullptr) {
                Me->SetActive(true);
            }
        }
    } else if (LayerCache != 6) {
        LayerCache = 6;
        if (Me != nullptr) {
            Me->SetActive(false);
        }
    }
}

// More than a query: it changes x, so it must run once after x is computed and before drawing. A
// started hold is pinned to 0 first; PositionY then replaces x and RelativeY adds to it, so a hold
// at -12 with a RelativeY of 30 ends at 30.
bool HitObject::IsGraphActive() {
    const float now = AudioTimeUpdater::Time();
    if (Type == HitType::Hold && x < 0.0f && now >= From) {
        x = 0;
    }
    if (BindCalculator) {
        if (BindCalculator->IsEventDefined(Key::PositionY)) {
            x = BindCalculator->Value(Key::PositionY, x);
        }
        if (BindCalculator->IsEventDefined(Key::RelativeY)) {
            x += BindCalculator->Value(Key::RelativeY, 0.0f);
        }
    }
    if (x > line_->VisibleArea) {
        return false;
    }
    if (Type == HitType::Hold) {
        // A hold ignores its status here and stays until the judge window after To has passed,
        // which leaves time for its missed tint or fade. A fake hold has no time limit.
        return !(now - To > GameSettings::VALID_JUDGE_WINDOW) || IsFake;
    }
    return Status != HitStatus::Completed && Status != HitStatus::Missed;
}

void HitObject::UpdateObjectGraphics() {
    if (Type == HitType::Hold) {
        // The cast relies on Type being Hold for HoldController objects and no others.
        static_cast<HoldController*>(this)->DrawHold();
    } else {
        DrawSimple();
    }
}

// Starts again from neutral values on each draw, since the later steps multiply into alpha and add
// to y and would otherwise pile up from frame to frame.
void HitObject::ReadAnimatedValues() {
    y = 0;
    rotation = 0;
    alpha = 1;
    scale = 1;
    if (BindCalculator) {
        const auto& c = *BindCalculator;
        // The axes are crossed: x is the distance travelled towards the line, so the chart's
        // PositionX lands in y.
        y = c.Value(Key::PositionX, 0.0f);
        if (c.IsEventDefined(Key::RelativeX)) {
            y += c.Value(Key::RelativeX, 0.0f);
        }
        alpha = c.Value(Key::Transparency, 1.0f);
        scale = c.Value(Key::Size, 1.0f);
        rotation = c.Value(Key::Rotation, 0.0f);
    }
    if (line_->BindCalculator) {
        alpha *= line_->BindCalculator->Value(Key::WholeTransparency, 1.0f);
    }
}

void HitObject::ApplyInvisible() {
    if (!ModifierManager::Cache(Modifier::Invisible) || IsFake || line_->FlowSpeed == 0.0f) {
        return;
    }
    // The fade window shrinks as the notes move faster. With flowspeed 9 and line scale 0.3, a is
    // 1: the note is opaque until 0.37 before From and gone from 0.2 before it.
    const float a = 9.0f / flowspeed / (line_->scale / 0.3f);
    alpha *= std::clamp((From - AudioTimeUpdater::Time() - 0.2f * a) / (0.17f * a), 0.0f, 1.0f);
}

void HitObject::ApplyPlayFade() {
    if (PlayFieldState::FailAnimationDone) {
        alpha = 0;
    }
    if (PlayFieldState::ChartFinished) {
        alpha *= 1.0f - std::min(AudioTimeUpdater::Time() - PlayFieldState::ChartFinishedTime, 1.0f);
    }
}

void HitObject::DrawSimple() {
    ReadAnimatedValues();
    ApplyInvisible();
    ApplyPlayFade();
    if (x < 0.0f) {
        if (IsFake) {
            alpha = 0;
        }
        // Past the line the note fades out over one judge window from From. A negative k, when x
        // is below 0 before the note's time, leaves alpha as it is.
        const float k = std::min((AudioTimeUpdater::Time() - From) / GameSettings::VALID_JUDGE_WINDOW, 1.0f);
        if (k >= 0.0f) {
            alpha *= 1.0f - k;
        }
    }
    if (!IsFake && ModifierManager::Cache(Modifier::Dance)) {
        // The sway grows with distance and vanishes at the line, so the note arrives at its true
        // place: at x = 70 it reaches 20 to either side. Index shifts the phase between notes.
        y += (x / 70.0f) * 20.0f * std::sin(x / 10.0f + static_cast<float>(Index));
    }
    ApplyGraphics(Trans, Renderer,
                  IsFake ? ChartAnimation::AnimationCullPolicy::FakeNotes : ChartAnimation::AnimationCullPolicy::Notes);
}

std::uint8_t HitObject::ToStatisticJudgeLevel() const {
    switch (JudgeLevel) {
    case GamePlay::JudgeLevel::Miss: return 255;
    case GamePlay::JudgeLevel::Bad: return 155;
    // Good is split by the size of the bias in either direction: 0.1 gives 105, 0.12 gives 140.
    case GamePlay::JudgeLevel::Good: return std::fabs(JudgeBias) <= 0.105f ? 105 : 140;
    case GamePlay::JudgeLevel::Perfect: return 70;
    case GamePlay::JudgeLevel::Exact: return 35;
    }
    throw std::out_of_range("JudgeLevel");
}

namespace {

// Writes the low byte first whatever the machine's byte order.
void WriteInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

void WriteFloat(std::vector<std::uint8_t>& out, float value) {
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    WriteInt32(out, static_cast<std::int32_t>(bits));
}

// Each value minus the one before it (the first minus 0), with 32-bit wrap-around.
template <typename Get> void WriteDeltas(std::vector<std::uint8_t>& out, const std::vector<HitObject*>& notes, Get get) {
    // Unsigned arithmetic makes the wrap-around well defined. Values 3, 5, 4 are written as 3, 2,
    // -1, and a running sum restores them.
    std::uint32_t previous = 0;
    for (const HitObject* note : notes) {
        const auto value = static_cast<std::uint32_t>(get(*note));
        WriteInt32(out, static_cast<std::int32_t>(value - previous));
        previous = value;
    }
}

} // namespace

// Writes columns, not records: one field for every note or hold, then the next field. Entries are
// matched by position alone, so the order of both lists must stay the same throughout; a hold
// appears in both.
std::vector<std::uint8_t> HitObject::ExportHitObjectsRecords() {
    std::vector<HitObject*> notes;
    std::vector<HitObject*> holds;
    for (HitObject* note : All()) {
        if (note->IsFake) {
            continue;
        }
        notes.push_back(note);
        if (note->Type == HitType::Hold) {
            holds.push_back(note);
        }
    }
    std::vector<std::uint8_t> out;
    // A 32-byte header, 13 bytes per note (index, serial start, bias, one level byte) and 12 more
    // per hold (index, serial end, leave time). Ten notes of which two are holds take 32 + 130 +
    // 24 = 186.
    out.reserve(32 + notes.size() * 13 + holds.size() * 12);
    WriteInt32(out, 0x4F544948); // "HITO"
    WriteInt32(out, 19010);      // "BJ\0\0"
    WriteInt32(out, 1);
    WriteInt32(out, 0);
    WriteInt32(out, static_cast<std::int32_t>(notes.size()));
    WriteInt32(out, static_cast<std::int32_t>(holds.size()));
    WriteInt32(out, 0);
    WriteInt32(out, 0);
    const auto hold = [](const HitObject& n) -> const HoldController& { return static_cast<const HoldController&>(n); };
    WriteDeltas(out, notes, [](const HitObject& n) { return n.Index; });
    WriteDeltas(out, holds, [](const HitObject& n) { return n.Index; });
    WriteDeltas(out, notes, [](const HitObject& n) { return n.JudgeSerialStart; });
    WriteDeltas(out, holds, [&](const HitObject& n) { return hold(n).JudgeSerialEnd; });
    for (const HitObject* note : notes) {
        WriteFloat(out, note->JudgeBias);
    }
    for (const HitObject* note : holds) {
        WriteFloat(out, hold(*note).LeaveTime);
    }
    for (const HitObject* note : notes) {
        out.push_back(note->ToStatisticJudgeLevel());
    }
    return out;
}

// Takes a press in its first frame, unless another note already occupies that input; an input
// occupied by this same note still counts.
JudgeStatus TapController::Judge(const JudgeInputContext&, MappedInputData& input) {
    if (input.Status != InputStatus::FirstFrame || (input.Occupied != nullptr && input.Occupied != this)) {
        return JudgeStatus::None();
    }
    return {true, false, true, false, HitStatus::Completed};
}

// Accepts the same presses as a tap but moves to Wait instead of Completed, since the hold's
// outcome is decided later in Keep.
JudgeStatus HoldController::Judge(const JudgeInputContext&, MappedInputData& input) {
    if (input.Status != InputStatus::FirstFrame || (input.Occupied != nullptr && input.Occupied != this)) {
        return JudgeStatus::None();
    }
    return {true, false, true, false, HitStatus::Wait};
}

// Decides whether a started hold goes on, from the raw audio time r. Held input or AutoPlay keeps
// it going; after a release it survives for HOLD_LEAVE_TOLERANCE and is missed beyond that, while
// a release within HOLD_EARLY_RELEASE_TOLERANCE of To completes it.
JudgeStatus HoldController::Keep(bool hasValidInput) {
    const float r = AudioTimeUpdater::RawTime();
    bool held;
    HitStatus result;
    if (hasValidInput || ModifierManager::Cache(Modifier::AutoPlay)) {
        LeaveTime = -1;
        held = true;
        result = HitStatus::Keep;
    } else {
        held = false;
        result = HitStatus::Completed;
        if (To - r > GameSettings::HOLD_EARLY_RELEASE_TOLERANCE) {
            // A negative LeaveTime means not released. Just the first frame of a release is
            // stamped, so the tolerance runs from there; pressing again resets it to -1.
            if (LeaveTime < 0.0f) {
                LeaveTime = r;
            }
            result = r - LeaveTime <= GameSettings::HOLD_LEAVE_TOLERANCE ? HitStatus::Keep : HitStatus::Missed;
        }
    }
    if (isActive != held) {
        SetActiveStatus(held);
    }
    // Past To the hold is complete whatever was decided above; without this, input still held down
    // would keep it going forever.
    if (r - To > 0.0f) {
        result = HitStatus::Completed;
    }
    if (result == HitStatus::Keep) {
        return JudgeStatus::Next(HitStatus::Keep);
    }
    ReleaseHitAni();
    if (result == HitStatus::Missed && GameSettings::EnableHitBiasIndicator) {
        IJudgeFeedback::Current().UpdateEarlyLateIndicator(GamePlay::JudgeLevel::Miss, -0.155f, 0.155f);
    }
    return {false, true, false, false, result};
}

void HoldController::SetActiveStatus(bool active, std::optional<float> activatedTime) {
    isActive = active;
    activeObjectShown = active;
    if (ActiveObject != nullptr) {
        ActiveObject->SetActive(active);
    }
    if (active && ActiveRender != nullptr) {
        // Starts fully transparent, as DrawHold raises the overlay's alpha with activeTime.
        ActiveRender->SetColor({1, 1, 1, 0});
        if (Renderer != nullptr) {
            ActiveRender->SetSize(Renderer->Size());
        }
    }
    if (activatedTime) {
        activeTime = *activatedTime;
    }
}

void HoldController::ReleaseHitAni() {
    // The flag lets the effect be released once, however often this is called.
    if (HasBoundEffect) {
        IJudgeFeedback::Current().ReleaseHitAni(*this);
        HasBoundEffect = false;
    }
}

void HoldController::DrawHold() {
    ReadAnimatedValues();
    const float now = AudioTimeUpdater::Time();
    const float yT = DistanceCalculator::CalculateY(ToY, now - BeatmapLoader::Delay);
    const float height = EffectiveSpriteHeight();
    // Length from head to tail, with a head that has passed the line counted as 0 so the body
    // shrinks into the line. Flowspeed 2, tail 4 and head 1 give 2 * 3 * 5 + 3.32 = 33.32.
    w = flowspeed * (yT - std::max(FromY.LastCalculatedY, 0.0f)) * 5.0f + 3.32f;
    if (w < height) {
        w = height;
    }
    if (Status == HitStatus::UnHit || Status == HitStatus::AutoHit) {
        ApplyInvisible();
    }
    ApplyPlayFade();
    // Once the body is down to its minimum length and To has passed, what remains fades over one
    // judge window.
    if (std::fabs(height - w) <= 0.0001f && now >= To) {
        alpha *= 1.0f - std::min((now - To) / GameSettings::VALID_JUDGE_WINDOW, 1.0f);
    }
    if (!IsFake && ModifierManager::Cache(Modifier::Dance)) {
        y += std::sin(x / 10.0f + static_cast<float>(Index)) * (std::max(x, 0.0f) / 70.0f * 20.0f);
    }
    if (activeObjectShown) {
        const float d = isActive ? PlayFieldState::DeltaTime : -PlayFieldState::DeltaTime;
        activeTime = std::clamp(activeTime + d, 0.0f, 0.4f);
        const float p = activeTime / 0.4f;
        if (ActiveRender != nullptr) {
            // Cross-fade over 0.4: the overlay is opaque at half time, and the body fades during
            // the second half. At activeTime 0.3, p is 0.75, the overlay full and the body at 0.5.
            // The overlay's colour must be set before alpha is reduced for the body.
            ActiveRender->SetColor({1, 1, 1, std::min(2.0f * p, 1.0f) * alpha});
            if (std::fabs(ActiveRender->Size().x - w) > 0.0001f) {
                ActiveRender->SetSize({w, height});
            }
        }
        alpha *= 1.0f - std::max((p - 0.5f) * 2.0f, 0.0f);
        if (p <= 0.0f && !isActive) {
            activeObjectShown = false;
            if (ActiveObject != nullptr) {
                ActiveObject->SetActive(false);
            }
        }
    }
    if (Renderer != nullptr && std::fabs(Renderer->Size().x - w) > 0.0001f) {
        Renderer->SetSize({w, Renderer->Size().y});
    }
    ApplyGraphics(Trans, Renderer,
                  IsFake ? ChartAnimation::AnimationCullPolicy::FakeNotes : ChartAnimation::AnimationCullPolicy::Notes);
    if (Status == HitStatus::Missed) {
        // The tint carries the alpha left after all the fades above.
        const Engine::Color tint{0.9f, 0.7f, 0.7f, alpha};
        baseColor = tint;
        if (Renderer != nullptr) {
            Renderer->SetColor(tint);
        }
    }
}

JudgeStatus DragController::Judge(const JudgeInputContext&, MappedInputData& input) {
    // Takes input in any state, not just a first frame. The pointer refers to the caller's data
    // and is valid only as long as that is.
    TriggerJudgeInput = &input;
    return {false, false, false, true, HitStatus::AutoHit};
}

FractureController::~FractureController() {
    // The entry is erased by pointer value, without touching the collider itself.
    if (registered_ && Collider != nullptr) {
        HitObject::Colliders().erase(Collider);
    }
}

void FractureController::AwakeInternal(JudgeInputDeviceType device) {
    if (device != JudgeInputDeviceType::Touch || Collider == nullptr) {
        return;
    }
    const float s = (BeatmapLoader::Scale + 1.0f) * 0.3f;
    Collider->SetEnabled(true);
    Collider->SetSize({GameSettings::VerticalFactor * 128.0f / s, GameSettings::HorizontalFactor * 128.0f / s});
    // The map lets a collider be traced back to its note; on devices other than touch no entry is
    // made.
    HitObject::Colliders()[Collider] = this;
    registered_ = true;
}

JudgeStatus FractureController::Judge(const JudgeInputContext& ctx, MappedInputData&) {
    // Being hit counts against the player, so it is accepted only within FRACTURE_VALID_WINDOW on
    // either side of From, and not from a keyboard. A hit also invalidates the current holds and
    // ends the note as Missed.
    if (ctx.DeviceType == JudgeInputDeviceType::Keyboard ||
        std::fabs(AudioTimeUpdater::Time() - From) > GameSettings::FRACTURE_VALID_WINDOW) {
        return JudgeStatus::None();
    }
    ctx.InvalidateCurrentHoldNotes();
    if (ctx.Host != nullptr) {
        ctx.Host->ShowBrokenHolds();
    }
    return {false, true, true, false, HitStatus::Missed};
}

// The counterpart of Judge: a fracture left untouched until its window has passed ends as
// Completed.
JudgeStatus FractureController::Erode(float time) {
    if (time - From > GameSettings::FRACTURE_VALID_WINDOW) {
        return {false, true, true, false, HitStatus::Completed};
    }
    return JudgeStatus::None();
}

} // namespace GamePlay
