// GamePlay::HitObject and the four note kinds: times, state, judge hooks, placement and drawing.
#pragma once

#include "src/ChartAnimation/ChartAnimatable.h"
#include "src/GamePlay/DistanceCalculator.h"
#include "src/GamePlay/JudgeStatus.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
class SpriteRenderer;
class Sprite;
class Collider2D;
class BoxCollider2D;
} // namespace Engine

namespace GamePlay {

class LineController;
class HitObject;

// The feedback of judgements (hit effects, the early/late indicator, hit sounds and the combo
// animation). The play scene installs its own; headless play leaves the default, which shows
// nothing.
class IJudgeFeedback {
public:
    enum class AnimationKind { Sparkle, Hold, Fracture };
    virtual ~IJudgeFeedback() = default;
    virtual void ShowJudgeAnimation(HitObject& note, JudgeLevel level, AnimationKind kind) {
        (void)note, (void)level, (void)kind;
    }
    virtual void UpdateEarlyLateIndicator(JudgeLevel level, float bias, float absBias) {
        (void)level, (void)bias, (void)absBias;
    }
    virtual void PlayHitSnd(HitType type, JudgeLevel level) { (void)type, (void)level; }
    // The hit sound of a judged press, stamped pressStamp (engine-clock nanoseconds; 0: unknown):
    // by default the same as PlayHitSnd.
    virtual void PlayPressHitSnd(HitType type, JudgeLevel level, std::int64_t pressStamp) {
        (void)pressStamp;
        PlayHitSnd(type, level);
    }
    // "ComboBreak" or "ComboBounce".
    virtual void PlayComboState(const char* state) { (void)state; }
    // The effect bound to a held hold is let go (it fades out by itself).
    virtual void ReleaseHitAni(HitObject& hold) { (void)hold; }

    // The feedback in force (never null).
    static IJudgeFeedback& Current();
    static void Install(IJudgeFeedback* feedback);
};

// One recorded judgement of a replay.
struct PlayBackData {
    JudgeLevel Level = JudgeLevel::Miss;
    float Bias = 0;
    // The order in which the judgement was made.
    std::int32_t JudgeSerialIndex = -1;
};

// The base of the four note kinds. A note knows its times (song seconds), its line, its state in
// the play and its grade; it answers the judgement engine through Judge, Keep and Erode.
class HitObject : public ChartAnimation::ChartAnimatable {
public:
    explicit HitObject(HitType type);
    ~HitObject() override;
    HitObject(const HitObject&) = delete;
    HitObject& operator=(const HitObject&) = delete;

    // Every live note in creation order.
    static std::vector<HitObject*>& All();
    // Hit areas of notes (fractures only) for touch judgement.
    static std::unordered_map<const Engine::Collider2D*, HitObject*>& Colliders();

    bool IsMultipleHit = false;
    bool IsAlwaysPerfect = false;
    bool IsFake = false;
    GamePlay::JudgeLevel JudgeLevel = GamePlay::JudgeLevel::Miss;
    // Hit time minus note time.
    float JudgeBias = 0;
    HitStatus Status = HitStatus::UnHit;
    std::int32_t JudgeSerialStart = -1;
    std::optional<PlayBackData> StartPlayBack;
    std::optional<PlayBackData> EndPlayBack;
    const HitType Type;
    bool SndPlayed = false;
    DistanceCalculator FromY;
    DistanceCalculator ToY;
    std::int32_t Index = 0;
    bool IsPendingJudge = false;
    JudgeStatus PendingStatus;
    MappedInputData* PendingInputData = nullptr;
    float PendingBias = 0;
    // Song times; To equals From except for holds.
    float From = 0;
    float To = 0;
    // The note's sprites by its flags (plain, multiple hit, always perfect, both), as the theme
    // in force gives them; empty until a view or a theme controller sets them.
    std::shared_ptr<Engine::Sprite> DefaultSprite;
    std::shared_ptr<Engine::Sprite> DoubleSprite;
    std::shared_ptr<Engine::Sprite> DefaultAPSprite;
    std::shared_ptr<Engine::Sprite> DoubleAPSprite;
    // The one of the four the note's flags pick.
    const std::shared_ptr<Engine::Sprite>& FlagSprite() const {
        if (IsAlwaysPerfect) {
            return IsMultipleHit ? DoubleAPSprite : DefaultAPSprite;
        }
        return IsMultipleHit ? DoubleSprite : DefaultSprite;
    }
    // Scene parts (optional).
    Engine::SpriteRenderer* Renderer = nullptr;
    Engine::GameObject* Me = nullptr;
    Engine::Transform* Trans = nullptr;
    // The height of the note's sprite (from the renderer when there is one).
    float SpriteHeight = 0.5f;
    std::int32_t LayerCache = -1;

    LineController* Line() const { return line_; }
    void SetLine(LineController* line) {
        line_ = line;
        LineReady = line != nullptr;
    }
    bool LineReady = false;

    // Joins All, applies graphics once, then the kind's own set-up.
    void Initialize(JudgeInputDeviceType device);

    // The per-frame placement and drawing of every note (after the lines' pre-update).
    static void UpdateAllStatus();
    void UpdateStatus(float time);
    bool IsGraphActive();
    void UpdateObjectGraphics();

    JudgeStatus TryJudge(const JudgeInputContext& ctx, MappedInputData& input) { return Judge(ctx, input); }
    JudgeStatus TryKeep(bool hasValidInput) { return Keep(hasValidInput); }
    JudgeStatus TryErode(float time) { return Erode(time); }

    // The grade as a window in milliseconds: 35, 70, 105 / 140 (Good within / beyond 0.105 s),
    // 155, 255. Throws std::out_of_range for another level.
    std::uint8_t ToStatisticJudgeLevel() const;
    // The hit-object record of the play (replays): header, then the delta-coded Index and judge
    // serial columns of the non-fake notes and their holds, each note's bias, each hold's
    // LeaveTime and each note's statistic grade; little-endian.
    static std::vector<std::uint8_t> ExportHitObjectsRecords();

    float EffectiveSpriteHeight() const;

protected:
    virtual void AwakeInternal(JudgeInputDeviceType device) { (void)device; }
    virtual JudgeStatus Judge(const JudgeInputContext& ctx, MappedInputData& input) {
        (void)ctx, (void)input;
        return JudgeStatus::None();
    }
    virtual JudgeStatus Keep(bool hasValidInput) {
        (void)hasValidInput;
        return JudgeStatus::None();
    }
    virtual JudgeStatus Erode(float time) {
        (void)time;
        return JudgeStatus::None();
    }

    // The drawing of Tap, Drag and Fracture.
    void DrawSimple();
    // Steps 1 to 3 of the drawing: offset, opacity, scale, rotation from the calculators.
    void ReadAnimatedValues();
    // The Invisible modifier's fade.
    void ApplyInvisible();
    // Failed play and chart end.
    void ApplyPlayFade();

    LineController* line_ = nullptr;
};

class TapController final : public HitObject {
public:
    TapController() : HitObject(HitType::Tap) {}

protected:
    JudgeStatus Judge(const JudgeInputContext& ctx, MappedInputData& input) override;
};

class HoldController final : public HitObject {
public:
    HoldController() : HitObject(HitType::Hold) {}

    // The glow shown while held (optional scene parts).
    Engine::SpriteRenderer* ActiveRender = nullptr;
    Engine::GameObject* ActiveObject = nullptr;
    float activeTime = 0;
    bool isActive = false;
    bool activeObjectShown = false;
    std::int32_t JudgeSerialEnd = -1;
    // Raw song time of the latest release more than 0.3 s before the end; -1 while held.
    float LeaveTime = -1;
    // The hit effect attached while held (owned by the feedback).
    bool HasBoundEffect = false;

    void SetActiveStatus(bool active, std::optional<float> activatedTime = std::nullopt);
    bool IsActivated() const { return isActive; }
    void ReleaseHitAni();
    void DrawHold();

protected:
    JudgeStatus Judge(const JudgeInputContext& ctx, MappedInputData& input) override;
    JudgeStatus Keep(bool hasValidInput) override;
};

class DragController final : public HitObject {
public:
    DragController() : HitObject(HitType::Drag) {}
    MappedInputData* TriggerJudgeInput = nullptr;

protected:
    JudgeStatus Judge(const JudgeInputContext& ctx, MappedInputData& input) override;
};

class FractureController final : public HitObject {
public:
    FractureController() : HitObject(HitType::Fracture) {}
    ~FractureController() override;
    // The hit area (touch only).
    Engine::BoxCollider2D* Collider = nullptr;

protected:
    void AwakeInternal(JudgeInputDeviceType device) override;
    JudgeStatus Judge(const JudgeInputContext& ctx, MappedInputData& input) override;
    JudgeStatus Erode(float time) override;

private:
    bool registered_ = false;
};

} // namespace GamePlay
