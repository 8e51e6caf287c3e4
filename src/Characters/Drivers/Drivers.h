// Characters: the skill drivers of the seven characters and the off-field drivers that earlier
// plays leave behind.
#pragma once

#include "src/Characters/BuffHandlers.h"
#include "src/Characters/CharacterDriverBase.h"

#include <functional>
#include <memory>
#include <vector>

namespace Characters::Drivers {

// The off-field actions (each may append its driver behind the chosen character).
void CreateDreamTear();
// Adds a driver only if a character is already on the field and the first one is not Daziv
// Arcadia; its strength depends on the number of charts graded S or better.
void ApplyArcadiaAssistEffect();
void ApplySunnyEffect(bool blazingSun);

// The screen filter the sunny spell draws through: opacity keyframes over chart time.
class ISunShineFilter {
public:
    virtual ~ISunShineFilter() = default;
    // Adds a linear change of "_Opacity" from startValue to endValue between the two times.
    virtual void AddOpacityControl(float startTime, float endTime, float startValue, float endValue) = 0;
    virtual void ClearOpacityControls() = 0;
    virtual void SetEndTime(float endTime) = 0;
};
// Makes the "ss" filter of a play (start and end in chart seconds); empty: a filter that only
// records its controls.
using SunShineFilterFactory = std::function<std::shared_ptr<ISunShineFilter>(float startTime, float endTime)>;
// Returned by mutable reference, so a filter maker is installed by assigning to the result.
SunShineFilterFactory& SunShineFilters();

// Keeps nothing but its buff pointer, so reset and disposal have no work. Damage, the 0 to 100 HP
// limits and failure follow the base class.
class DazivInitialCharacter final : public CharacterDriverBase {
public:
    CharacterBuff* healing = nullptr;
    void Initialize(SceneResources& res, CharacterBuffManager& buffManager) override;
    void OnReset() override {}
    void Dispose() override {}
    void OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus status) override;
    void Tick(float) override {}
    float GetGardenBoost() override { return 1.0f; }
};

// Good hits fill a healing stack that Tick pays out slowly. A fall below 0 HP starts a struggle
// instead of ending the play, which is why OnHPChange and IsFailed are both replaced.
class DazivArcadiaCharacter final : public CharacterDriverBase {
public:
    // The buffs are made by the manager and only borrowed here. They are null until Initialize,
    // and Tick uses them untested, so Initialize must come first.
    CharacterBuff* petting = nullptr;
    CharacterBuff* healing = nullptr;
    CharacterBuff* struggling = nullptr;
    // True from the start of the struggle until Tick has given the HP that follows it.
    bool dead = false;
    // Delta time gathered towards the next point of healing.
    float healTick = 0;
    void Initialize(SceneResources& res, CharacterBuffManager& buffManager) override;
    void OnReset() override { dead = false; }
    void Dispose() override {}
    void OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus status) override;
    float OnHPChange(float value) override;
    bool IsFailed() override;
    void OnResult() override;
    void Tick(float progress) override;
    float GetGardenBoost() override;
};

class DazivArcadiaOffField final : public CharacterDriverBase {
public:
    // These must stay in rising order, since TierOf stops at the first requirement that is not
    // met.
    static constexpr std::int32_t sRankChartRequire1 = 25, sRankChartRequire2 = 60, sRankChartRequire3 = 120;
    static constexpr float dropletBoostRate1 = 1.2f, dropletBoostRate2 = 1.25f, dropletBoostRate3 = 1.35f;
    static constexpr float dropletAdd1 = 0.2f, dropletAdd2 = 0.35f, dropletAdd3 = 0.55f;
    // Zeros mean that no tier was reached. A real boost is a factor of at least 1, which lets the
    // boost handler tell the two apart.
    struct Tier {
        float Boost = 0, Add = 0;
    };
    static Tier TierOf(std::int32_t sRankCharts);

    CharacterBuff* dropletBoost = nullptr;
    // Set by ApplyArcadiaAssistEffect before the driver is handed over. The handlers read them on
    // each call instead of copying them.
    float targetBoost = 0, targetAdd = 0;
    SceneResource* DropletBoostIcon = nullptr;
    void Initialize(SceneResources& res, CharacterBuffManager& buffManager) override;
    void OnReset() override {}
    void Dispose() override;
    bool IsFailed() override { return false; }
    void OnResult() override;
    std::optional<std::map<std::string, std::string>> BuildExtraInfo() override;
    void Tick(float progress) override;
    float GetGardenBoost() override { return 1.0f; }

private:
    // Kept so that Dispose can unregister the same delegates that Initialize registered.
    BuffHandlerDelegate boostHandler_, addHandler_;
};

class DreamTearOffField final : public CharacterDriverBase {
public:
    CharacterBuff* dreamTearHeal = nullptr;
    // Borrowed and compared by address only; while null it matches no note.
    GamePlay::HitObject* dreamTearNote = nullptr;
    void Initialize(SceneResources& res, CharacterBuffManager& buffManager) override;
    void OnReset() override {}
    void Dispose() override {}
    void OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus status) override;
    // HP is shared, so the base rule would report a failure at 0 or below even while the main
    // character survives there, as Daziv Arcadia does during her struggle.
    bool IsFailed() override { return false; }
    void OnResult() override;
    void Tick(float) override {}
    float GetGardenBoost() override { return 1.0f; }
    // Grants the dream tear after a cleared play once Daziv Arcadia is unlocked.
    static void TryTriggerOffFieldBuff();
};

// Alternates between two states. Without a guest, HP follows the perfect heat and damage and
// healing are ignored; with one, notes, damage, healing and HP changes go to the guest's driver
// until the awakening ends.
class DazivGardenCharacter final : public CharacterDriverBase {
public:
    // The first two are the buff's duration and cooldown, the third is the heat needed to summon,
    // and the last multiplies a guest's bonus when it is positive.
    static constexpr float FalseAwakeningDuration = 40, FalseAwakeningCD = 48, FalseAwakeningPerfectHeat = 1,
                           FalseAwakeningDropletBoost = 2;
    // Holds copies of the guest's data, so it stays valid after the guest is destroyed.
    struct AwakeningRecord {
        std::string CharacterID, CharacterStateID;
        double CharacterBoost = 0;
        std::map<std::string, std::string> CharacterExtraInfo;
    };
    CharacterBuff* falseAwakening = nullptr;
    // Null means that no awakening is running; this pointer, not the buff, decides whether calls
    // are forwarded.
    std::unique_ptr<CharacterDriverBase> _falseAwakeningChara;
    std::string _falseAwakeningCharaID, _falseAwakeningCharaStateID;
    // A signed sum over finished awakenings: a guest with a boost below 1 lowers it.
    float _accumulatedBoost = 0;
    // Song time at which the current guest arrived, used to weigh its bonus when it leaves.
    float _startTime = 0;
    std::vector<AwakeningRecord> _extraInfos;
    HashSetBuffHandlerContext<std::string> _banChara;
    // Replaces the play's shown accuracy by a provider, or gives it back with an empty one (set by
    // the game).
    static inline std::function<void(std::function<float()>)> ReplaceAccuracy;

    void Initialize(SceneResources& res, CharacterBuffManager& buffManager) override;
    void OnReset() override;
    void Dispose() override;
    void OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus status) override;
    float OnDamage(GamePlay::JudgeLevel level, float damage, GamePlay::HitObject* note) override;
    float OnHeal(GamePlay::JudgeLevel level, float heal, GamePlay::HitObject* note) override;
    float OnHPChange(float value) override;
    bool IsFailed() override;
    std::optional<std::map<std::string, std::string>> BuildExtraInfo() override;
    void Tick(float progress) override;
    float GetGardenBoost() override { return 1.0f + _accumulatedBoost; }
    // Does nothing without a guest, so it can be called on every tick and from several places
    // without booking an awakening twice.
    void ExitFalseAwakening();

private:
    // Borrowed from Initialize. OnReset and Tick use the resources untested, while Dispose also
    // copes with a driver that was never initialized.
    SceneResources* resources_ = nullptr;
    CharacterBuffManager* buffManager_ = nullptr;
    BuffHandlerDelegate banHandler_;
};

class SeleneCharacter final : public CharacterDriverBase {
public:
    // CharacterProps reads these by name, so a rename must be made there too. Two similar ids
    // differ in source: "selene.star.moon_soul.drop_rate" takes MoonSoulDropRate, while
    // "selene.moon_soul.drop_rate" takes MoonSoulLoseRate.
    static constexpr float StarOverflowLimitTime = 1.75f, MoonSoulDropRate = 20, HPDropRate = 1, MoonSoulBuffStartAt = 30,
                           MoonSoulHPDropRate = 0.016f, MoonSoulPriceStartAt = 25, MoonSoulPriceDropletRate = 0.006f,
                           MoonSoulGainRate = 1, MoonSoulLoseRate = 1, MoonLightRecoverRate = 1.5f, MoonSoulInit = 25,
                           MoonSoulMax = 100, ShortestHoldLen = 0.5f, BaseDropletRate = 0.5f;
    CharacterBuff* moonlight = nullptr;
    CharacterBuff* moonSoulDrop = nullptr;
    float moonSoul = MoonSoulInit;
    float starOverflowTick = 0;
    std::int32_t starCnt = 0;
    // Pointers to notes owned elsewhere; they must not be used after those notes are destroyed.
    std::vector<const GamePlay::HitObject*> heldHolds, missedHolds, gainedHolds;
    // Touches down this frame (the input manager's mapped inputs that are not removed).
    static inline std::function<std::int32_t()> TouchCount;

    void Initialize(SceneResources& res, CharacterBuffManager& buffManager) override;
    void OnReset() override;
    void Dispose() override {}
    void OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus status) override;
    float OnDamage(GamePlay::JudgeLevel level, float damage, GamePlay::HitObject* note) override;
    float OnHeal(GamePlay::JudgeLevel level, float heal, GamePlay::HitObject* note) override;
    std::optional<std::map<std::string, std::string>> BuildExtraInfo() override;
    void Tick(float progress) override;
    float GetGardenBoost() override;
};

// Replaces the damage and HP change rules but keeps the base healing and failure rules, so HP at
// or below 0 still fails the play.
class SolaraCharacter final : public CharacterDriverBase {
public:
    static constexpr float DropletBoost = 0.009f;
    CharacterBuff* dropMaxHp = nullptr;
    CharacterBuff* maintenance = nullptr;
    float lossMaxHP = 50;
    float lstProgress = 0;
    bool didEnterMaintenance = false;
    SceneResource* DropHPBar = nullptr;

    void Initialize(SceneResources& res, CharacterBuffManager& buffManager) override;
    void OnReset() override;
    void Dispose() override;
    float OnDamage(GamePlay::JudgeLevel level, float damage, GamePlay::HitObject* note) override;
    void OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus status) override;
    float OnHPChange(float value) override;
    void OnResult() override;
    std::optional<std::map<std::string, std::string>> BuildExtraInfo() override;
    void Tick(float progress) override;
    // Each point of lossMaxHP under 50 adds 0.009: the starting 50 gives 1.5, 20 gives 1.77 and 0
    // gives 1.95.
    float GetGardenBoost() override { return 1.5f + DropletBoost * (50.0f - lossMaxHP); }

private:
    BuffHandlerDelegate maxHP_;
};

class SolaraOffField final : public CharacterDriverBase {
public:
    static constexpr float SunnyLost = 2.5f, SunnyBoost = 0.0065f, SunnyRecover = 0.75f, BlazingSunBoost = 2;
    // blazingSun has no default value, so the variant must be chosen when the driver is created.
    explicit SolaraOffField(bool blazing) : blazingSun(blazing) {}
    bool blazingSun;
    CharacterBuff* sunny = nullptr;
    float lossMaxHP = 25;
    float gainedDroplet = 0;
    float sunnyMaxHp = 0;
    float lstProgress = 0;
    std::shared_ptr<ISunShineFilter> sunnyFilter;
    SceneResource* DropHPBar = nullptr;
    SceneResource* SunnyBar = nullptr;
    SceneResource* DropletBoostIcon = nullptr;

    void Initialize(SceneResources& res, CharacterBuffManager& buffManager) override;
    void OnReset() override;
    void Dispose() override;
    void OnStart() override;
    float OnDamage(GamePlay::JudgeLevel level, float damage, GamePlay::HitObject* note) override;
    float OnHeal(GamePlay::JudgeLevel level, float heal, GamePlay::HitObject* note) override;
    bool IsFailed() override { return false; }
    void OnResult() override;
    std::optional<std::map<std::string, std::string>> BuildExtraInfo() override;
    void Tick(float progress) override;
    float GetGardenBoost() override { return 1.0f; }
    float OnHPChangeListener(float hp);

private:
    BuffHandlerDelegate maxHP_, dropletAdd_, ban_;
    // Shared ownership keeps the function object alive for as long as this driver holds it.
    std::shared_ptr<const std::function<float(float)>> listener_;
};

// Replaces the HP limits and the failure rule, while damage and healing pass through the base
// class unchanged.
class HonokaCharacter final : public CharacterDriverBase {
public:
    CharacterBuff* overflowHP = nullptr;
    CharacterBuff* continuousBlooding = nullptr;
    CharacterBuff* overflowHealing = nullptr;
    CharacterBuffManager* BuffManager = nullptr;
    SceneResource* honokaHPBar = nullptr;
    SceneResource* hpText = nullptr;
    float bloodingSum = 0;
    bool anomalyMode = false;
    float glitchTick = 0;
    // Whether the played chart is the story chart of her anomaly mode (set by the game).
    static inline std::function<bool()> IsAnomalyChart;

    void Initialize(SceneResources& res, CharacterBuffManager& buffManager) override;
    void OnReset() override;
    void Dispose() override;
    float OnHPChange(float value) override;
    bool IsFailed() override;
    void Tick(float progress) override;
    float GetGardenBoost() override;

private:
    BuffHandlerDelegate maxHP_;
};

// Changes healing only; damage, HP limits and failure follow the base class.
class SusanDreamCharacter final : public CharacterDriverBase {
public:
    CharacterBuff* healBoost = nullptr;
    std::int32_t tick = 0;
    void Initialize(SceneResources& res, CharacterBuffManager& buffManager) override;
    void OnReset() override {}
    void Dispose() override {}
    void OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus status) override;
    float OnHeal(GamePlay::JudgeLevel level, float heal, GamePlay::HitObject* note) override;
    void Tick(float) override {}
    float GetGardenBoost() override;
};

// The counterpart to the dream form: it changes damage and leaves healing alone. Both forms belong
// to the character id "susan" and are told apart by their form id.
class SusanRealityCharacter final : public CharacterDriverBase {
public:
    CharacterBuff* blood = nullptr;
    CharacterBuff* reduceDamage = nullptr;
    void Initialize(SceneResources& res, CharacterBuffManager& buffManager) override;
    void OnReset() override {}
    void Dispose() override {}
    float OnDamage(GamePlay::JudgeLevel level, float damage, GamePlay::HitObject* note) override;
    void Tick(float progress) override;
    // As a guest of Daziv Garden this counts as a bonus of 0.5, doubled to 1 before it is weighted
    // by the time spent on the field.
    float GetGardenBoost() override { return 1.5f; }
};

} // namespace Characters::Drivers
