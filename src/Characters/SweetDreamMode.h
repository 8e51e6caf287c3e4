// Characters: the sweet-dream mode's host. While the SweetDream modifier is on, every HP change,
// damage, heal, the failure test, the end of the play and the garden's droplet factor pass through
// the chosen character's driver and the off-field drivers that earlier plays left behind.
#pragma once

#include "src/Characters/CharacterBuff.h"
#include "src/Characters/CharacterDriverBase.h"
#include "src/Characters/CharacterManager.h"
#include "src/Judgements/JudgeResult.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Characters {

// A step-wise exponential follower: each step of 1/60 s covers a tenth of the gap measured at its
// start.
class FloatInterpolator {
public:
    static constexpr float Interval = 1.0f / 60.0f;
    float begin = 0, delta = 0, tar = 0, cur = 0, time = 0;
    void SetCurrent(float value) { cur = value; }
    float UpdateAndGet(float target, float deltaTime);
};

// The HP display of the mode: the true bar, the smoothed bar, the number and the cover.
struct SweetDreamHPDisplay {
    float lastHP = 0, lastTrueHP = 0;
    float TrueFill = 0;
    bool TrueRed = false;
    float SmoothFill = 0;
    std::int32_t Number = 0;
    float CoverAlpha = 1;
    FloatInterpolator interpolator;
    void Update(float hp, float deltaTime);
    // The number shown for a smoothed HP: 1 in (0, 1], else rounded half to even.
    static std::int32_t NumberOf(float hp);
};

class SweetDreamMode final : public Judgements::ISweetDreamMode {
public:
    static SweetDreamMode& Instance();

    // The state of the mode (process-wide; it outlives the play scene).
    static inline bool Enabled = false;
    static inline float HPDropFactor_ = 1;
    static inline float HPRecoverFactor_ = 1;
    static inline float HPGoodLimit_ = 60;
    static inline CharacterKey CurrentID{"susan", "dream"};
    static inline std::optional<CharacterForm> CurrentCharacterForm;
    static inline std::vector<std::unique_ptr<CharacterDriverBase>> CurrentCharacter;
    static inline CharacterDriverBase* PrimaryCharacter = nullptr;
    static inline bool firstUpdate = false;
    static inline std::vector<std::shared_ptr<const std::function<float(float)>>> HPChangeListeners;
    static inline std::unique_ptr<CharacterBuffManager> _buffManager;
    // The frame's delta time and the song's clock, as the play loop last told them.
    static inline float DeltaTime = 0;
    static inline float SongTime = 0;
    static inline float SongLength = 0;

    struct Factors {
        float Drop, Recover, GoodLimit;
    };
    // The factors of a difficulty name (exact comparison; unknown names: 1, 1, 60).
    static Factors FactorsOf(const std::string& difficulty);

    // The play's first frame: the modifier decides; with the mode on, the drivers are created and
    // initialised, the handler chains rebuilt and the off-field buffs triggered.
    struct PlayStart {
        std::string Difficulty;
        // Position of the top of the buff column, world units.
        float BuffColumnX = 0, BuffColumnY = 0;
    };
    static void StartPlay(const PlayStart& start);
    // The play scene ends: drivers disposed, lists emptied, the buff manager disposed.
    static void EndPlay();

    static void AppendCharacterDriver(std::unique_ptr<CharacterDriverBase> character, bool higherPriority);
    static void RegisterHPChangeListener(const std::shared_ptr<const std::function<float(float)>>& listener);
    static void UnRegisterHPChangeListener(const std::shared_ptr<const std::function<float(float)>>& listener);
    static float GetGardenBoost();
    static std::map<std::string, std::string> BuildCharacterExtraInfo();
    // The extra information of the score record as JSON (character, form, boost, drivers' keys).
    static std::string ExtraInfoJson();
    static void BroadcastResult();
    static bool IsCharacterFailed();


    // The scene's named elements handed to the drivers, and the HP display.
    static SceneResources& Resources();
    static SweetDreamHPDisplay& Display();
    // The random source of the heal chance and the skills (seeded for checks).
    static std::mt19937& Random();
    static void Seed(std::uint32_t seed) { Random().seed(seed); }
    // A uniform draw in [lo, hi].
    static float RandomRange(float lo, float hi);
    // Seconds until the opening sound (negative once played).
    static inline float OpeningSoundIn = -1;

    // The judgement's view.
    float OnHPChange(float hp) override;
    float OnDamage(GamePlay::JudgeLevel level, float damage, GamePlay::HitObject& note) override;
    float OnHeal(GamePlay::JudgeLevel level, float heal, GamePlay::HitObject& note) override;
    void OnHitNote(GamePlay::HitObject& note) override;
    void OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus status) override;
    float HPDropFactor() const override { return HPDropFactor_; }
    float HPRecoverFactor() const override { return HPRecoverFactor_; }
    float HPGoodLimit() const override { return HPGoodLimit_; }
    float Random01() override { return RandomRange(0.0f, 1.0f); }
    bool IsCharacterFailed(float) override { return IsCharacterFailed(); }
    void ResetAll() override { ResetAllDrivers(); }
    void Frame(float deltaTime, bool songPlaying, float songTime, float songLength) override;

private:
    static void ResetAllDrivers();
};

} // namespace Characters
