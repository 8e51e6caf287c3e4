// Selene (hold notes and the moon soul), Solara and her sunny spell, Honoka (200 HP) and Susan's
// two forms.
#include "src/Characters/Drivers/Drivers.h"

#include "src/Characters/CharacterManager.h"
#include "src/Characters/OffFieldBuff.h"
#include "src/Characters/SweetDreamMode.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/GamePlay/HitObject.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Characters::Drivers {

namespace {

using GamePlay::HitStatus;
using GamePlay::HitType;
using GamePlay::JudgeLevel;
using Judgements::JudgeResult;
using Judgements::ResultStatus;

// Gate for the OnResult methods below, so that a play which did not end in Clear leaves the stored
// off-field ids as they were.
bool Cleared() { return JudgeResult::Instance().Status == ResultStatus::Clear; }

// Returns null for a name that is not in the map, and find adds no entry, so callers test the
// pointer before they touch the element.
SceneResource* Find(SceneResources& res, const char* name) {
    const auto at = res.find(name);
    return at == res.end() ? nullptr : at->second;
}

// With "{}", fmt writes the shortest text that reads back as the same float, so 1.5 gives "1.5"
// and not "1.500000".
std::string NumberText(float value) { return fmt::format("{}", value); }

// Compares addresses, not contents: two holds with equal times still count as two notes.
bool Contains(const std::vector<const GamePlay::HitObject*>& list, const GamePlay::HitObject* note) {
    return std::find(list.begin(), list.end(), note) != list.end();
}

// A recording stand-in of the screen filter until the play camera's filter pipeline draws it.
class RecordedSunShine final : public ISunShineFilter {
public:
    void AddOpacityControl(float, float, float, float) override {}
    void ClearOpacityControls() override {}
    void SetEndTime(float) override {}
};

} // namespace

// Hands out the one shared factory by reference, so code elsewhere can assign it. SolaraOffField
// reads it in Initialize; a factory assigned later has no effect on a spell that is already
// running.
SunShineFilterFactory& SunShineFilters() {
    static SunShineFilterFactory factory;
    return factory;
}

// Selene.

void SeleneCharacter::Initialize(SceneResources&, CharacterBuffManager& buffManager) {
    // Both buffs must exist before OnReset runs, because OnReset calls Reset on them without a
    // null test.
    const std::string icon = IconOf("selene");
    moonlight = &buffManager.CreateStack(this, icon, 100, false);
    moonSoulDrop = &buffManager.Create(this, icon, Endless, 0, true);
    OnReset();
}

void SeleneCharacter::OnReset() {
    starCnt = 0;
    moonSoul = MoonSoulInit;
    starOverflowTick = 0;
    heldHolds.clear();
    missedHolds.clear();
    gainedHolds.clear();
    moonlight->Reset();
    moonSoulDrop->Reset();
}

// Keeps three lists of holds. heldHolds follows what is being held now, while gainedHolds and
// missedHolds remember what has already been scored, so one hold raises moonSoul at most once and
// is charged for a miss at most once until OnReset. The sums made here are not limited; Tick
// brings moonSoul back into range.
void SeleneCharacter::OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus status) {
    if (note.Type == HitType::Drag && note.JudgeLevel > JudgeLevel::Miss) {
        // A Drag caught while holds are held credits each long hold not yet near its end once.
        for (const GamePlay::HitObject* hold : heldHolds) {
            const float length = hold->To - hold->From;
            // The last 0.3 seconds shut out a hold only when it is at least ShortestHoldLen long.
            // A shorter hold still counts there, since it may have little time outside that
            // window.
            const bool nearEnd = hold->To - Audio::AudioTimeUpdater::RawTime() <= 0.3f;
            if (length >= ShortestHoldLen && nearEnd)
                continue;
            // A hold that was already missed earns nothing from a later Drag.
            if (Contains(gainedHolds, hold) || Contains(missedHolds, hold))
                continue;
            gainedHolds.push_back(hold);
            // The credit grows with the hold's length: a hold from 10 to 12 seconds adds 2 *
            // MoonSoulGainRate.
            moonSoul += length * MoonSoulGainRate;
        }
    }
    if (note.Type != HitType::Hold)
        return;
    const HitStatus next = status.NextStatus();
    // Wait is the state in which the hold counts as held. The Contains test keeps a note that
    // reports Wait twice from being listed twice, though GainStack runs both times.
    if (next == HitStatus::Wait) {
        moonlight->GainStack(1);
        if (!Contains(heldHolds, &note))
            heldHolds.push_back(&note);
    } else if (next == HitStatus::Completed || next == HitStatus::Missed) {
        // The end of a hold, good or bad, takes it off the held list and drops one moonlight
        // stack, so OnHeal stops boosting once the stack reaches zero.
        std::erase(heldHolds, &note);
        moonlight->LoseStack(1);
        if (next == HitStatus::Missed && !Contains(missedHolds, &note)) {
            missedHolds.push_back(&note);
            moonSoul -= (note.To - note.From) * MoonSoulLoseRate;
        }
    }
}

// Damage starts out raised by HPDropRate. From MoonSoulBuffStartAt upwards, each point of moonSoul
// takes MoonSoulHPDropRate off that factor; below the threshold moonSoul has no influence at all.
float SeleneCharacter::OnDamage(GamePlay::JudgeLevel, float damage, GamePlay::HitObject*) {
    if (moonSoul >= MoonSoulBuffStartAt)
        return damage * (1.0f + HPDropRate - MoonSoulHPDropRate * moonSoul);
    return damage * (1.0f + HPDropRate);
}

// The bonus is the same for one held hold or many: any stack above zero turns it on, and the count
// does not scale it.
float SeleneCharacter::OnHeal(GamePlay::JudgeLevel, float heal, GamePlay::HitObject*) {
    return moonlight->CurrentStack > 0 ? heal * (1.0f + MoonLightRecoverRate) : heal;
}

std::optional<std::map<std::string, std::string>> SeleneCharacter::BuildExtraInfo() {
    return std::map<std::string, std::string>{{"selene.moon_soul", NumberText(moonSoul)}};
}

void SeleneCharacter::Tick(float) {
    // TouchCount is a callback that may be unset, which counts as no touches.
    starCnt = TouchCount ? TouchCount() : 0;
    if (starCnt > 2) {
        // Time with three or more touches adds up over the play. Lifting fingers pauses the count
        // but does not clear it; OnReset does. Once the limit is passed, any further frame with
        // three touches drains moonSoul at once.
        starOverflowTick += SweetDreamMode::DeltaTime;
        if (starOverflowTick >= StarOverflowLimitTime) {
            // Multiplying by DeltaTime makes the drain a rate per second, independent of the frame
            // rate.
            moonSoul -= MoonSoulDropRate * SweetDreamMode::DeltaTime;
            moonSoulDrop->TryTrigger();
        }
    }
    // Runs on each tick, so gains and losses from OnHitNote are also cut to 0..MoonSoulMax here.
    moonSoul = std::clamp(moonSoul, 0.0f, MoonSoulMax);
}

// Only the part of moonSoul above MoonSoulPriceStartAt pays. Without the max, a low moonSoul would
// pull the boost below its base value.
float SeleneCharacter::GetGardenBoost() {
    return 1.0f + BaseDropletRate + MoonSoulPriceDropletRate * std::max(moonSoul - MoonSoulPriceStartAt, 0.0f);
}

// Solara.

void SolaraCharacter::Initialize(SceneResources& res, CharacterBuffManager& buffManager) {
    const std::string icon = IconOf("solara");
    maintenance = &buffManager.Create(this, icon, 1, 0, false);
    dropMaxHp = &buffManager.Create(this, icon, 0, Endless, true);
    DropHPBar = Find(res, CharaResID::SolaraDropHP);
    if (DropHPBar)
        DropHPBar->Shown = true;
    // OnReset sets lossMaxHP to 50 before the MaxHP handler is registered, so the handler's first
    // call already finds the starting loss.
    OnReset();
    // The lambda reads lossMaxHP through this at each call, so changes made in Tick reach the
    // maximum HP without registering again. It also means the handler must be gone before the
    // driver is destroyed, which Dispose sees to.
    maxHP_ = MakeBuffHandler([this](IBuffHandlerContext& context) {
        if (auto* value = dynamic_cast<FloatBuffHandlerContext*>(&context))
            value->Value -= lossMaxHP;
        return false;
    });
    BuffHandlerManager::Instance().Register(BuffHandlerID::MaxHP, maxHP_, BuffPriority::OVERRIDE);
}

void SolaraCharacter::OnReset() {
    if (DropHPBar)
        DropHPBar->Fill = 0;
    didEnterMaintenance = false;
    lossMaxHP = 50;
    lstProgress = 0;
}

void SolaraCharacter::Dispose() {
    if (maxHP_) {
        // An exception from Unregister is swallowed so that the handler is still released and the
        // bar still hidden. Resetting maxHP_ makes a second Dispose skip this block.
        try {
            BuffHandlerManager::Instance().Unregister(BuffHandlerID::MaxHP, maxHP_);
        } catch (const std::exception&) {
        }
        maxHP_.reset();
    }
    if (DropHPBar)
        DropHPBar->Shown = false;
}

// Maintenance blocks all damage except that of Fracture notes, the same notes that start it. A
// null note is treated as an ordinary one.
float SolaraCharacter::OnDamage(GamePlay::JudgeLevel, float damage, GamePlay::HitObject* note) {
    if (note != nullptr && note->Type == HitType::Fracture)
        return damage;
    return maintenance->IsTriggering() ? 0.0f : damage;
}

void SolaraCharacter::OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus) {
    if (note.Type != HitType::Fracture)
        return;
    didEnterMaintenance = true;
    // HP jumps to the current cap only when a new maintenance starts. A Fracture hit during one
    // merely renews its duration, in the line after.
    if (maintenance->TryTrigger())
        SetHP(100.0f - lossMaxHP);
    maintenance->ResetDuration();
}

// The cap moves with lossMaxHP: 50 HP at the starting loss of 50, rising to 100 once the loss is
// worked off.
float SolaraCharacter::OnHPChange(float value) { return std::clamp(value, 0.0f, 100.0f - lossMaxHP); }

void SolaraCharacter::OnResult() {
    if (!Cleared())
        return;
    auto& store = OffFieldBuff::Instance();
    // Both ids go first, so a clear leaves exactly one of them stored, even if an earlier play had
    // left the other.
    store.RemoveOffFieldBuff(OffFieldBuffConst::SOLARA_SUNNY);
    store.RemoveOffFieldBuff(OffFieldBuffConst::SOLARA_BLAZING_SUN);
    store.AppendOffFieldBuff(didEnterMaintenance ? OffFieldBuffConst::SOLARA_SUNNY : OffFieldBuffConst::SOLARA_BLAZING_SUN);
}

std::optional<std::map<std::string, std::string>> SolaraCharacter::BuildExtraInfo() {
    return std::map<std::string, std::string>{{"solara_did_enter_maintenance", didEnterMaintenance ? "True" : "False"}};
}

void SolaraCharacter::Tick(float progress) {
    // HP starts at the reduced cap: 100 - 50 = 50 with the loss set by OnReset. The fill of 0.5
    // equals what the formula further down gives for a loss of 50.
    if (dropMaxHp->TryTrigger()) {
        if (DropHPBar)
            DropHPBar->Fill = 0.5f;
        SetHP(100.0f - lossMaxHP);
    }
    const float p = progress * 100.0f;
    if (maintenance->IsTriggering()) {
        // Song progress made during maintenance is paid back at half a point per percent. Going
        // from 20% to 22% gives a = 1: the loss falls from 50 to 49 and HP rises by 1. The loss is
        // lowered before SetHP so that the cap has already made room.
        const float a = (p - lstProgress) * 0.5f;
        lossMaxHP -= a;
        SetHP(HP() + a);
        if (lossMaxHP < 0)
            lossMaxHP = 0;
        if (DropHPBar)
            DropHPBar->Fill = std::fmod(lossMaxHP, 100.0f) / 100.0f * 0.88f + 0.06f;
    }
    // Updated outside maintenance too; otherwise the first maintenance tick would pay back all
    // progress since the last one.
    lstProgress = p;
}

// Solara's sunny spell.

void ApplySunnyEffect(bool blazingSun) {
    auto& drivers = SweetDreamMode::CurrentCharacter;
    // No spell is added when Solara leads the driver list. Both drivers report the key
    // solara_did_enter_maintenance, and SweetDreamMode::BuildCharacterExtraInfo throws on a
    // repeated key.
    if (drivers.empty() || dynamic_cast<SolaraCharacter*>(drivers.front().get()) != nullptr)
        return;
    SweetDreamMode::AppendCharacterDriver(std::make_unique<SolaraOffField>(blazingSun), false);
}

void SolaraOffField::Initialize(SceneResources& res, CharacterBuffManager& buffManager) {
    sunny = &buffManager.Create(this, IconOf("solara"), 1, 0, true);
    DropHPBar = Find(res, CharaResID::SolaraDropHP);
    SunnyBar = Find(res, CharaResID::SolaraSunny);
    DropletBoostIcon = Find(res, CharaResID::DropletBoostIcon);
    if (SunnyBar)
        SunnyBar->Shown = true;
    const float length = SweetDreamMode::SongLength;
    // The filter is made before OnReset, because OnReset schedules its opacity. With no factory
    // set, the recording filter takes the calls and draws nothing.
    sunnyFilter = SunShineFilters() ? SunShineFilters()(-3.0f, length) : std::make_shared<RecordedSunShine>();
    OnReset();
    maxHP_ = MakeBuffHandler([this](IBuffHandlerContext& context) {
        if (auto* value = dynamic_cast<FloatBuffHandlerContext*>(&context))
            value->Value -= lossMaxHP;
        return false;
    });
    // Adds nothing until OnHPChangeListener sets gainedDroplet; from then on
    // SweetDreamMode::GetGardenBoost picks the amount up through DropletAdd.
    dropletAdd_ = MakeBuffHandler([this](IBuffHandlerContext& context) {
        if (auto* value = dynamic_cast<FloatBuffHandlerContext*>(&context))
            value->Value += gainedDroplet;
        return false;
    });
    ban_ = MakeBuffHandler([](IBuffHandlerContext& context) {
        if (auto* set = dynamic_cast<HashSetBuffHandlerContext<std::string>*>(&context))
            set->Set.insert("solara");
        return false;
    });
    auto& handlers = BuffHandlerManager::Instance();
    handlers.Register(BuffHandlerID::MaxHP, maxHP_, BuffPriority::OVERRIDE);
    handlers.Register(BuffHandlerID::DropletAdd, dropletAdd_, BuffPriority::OVERRIDE);
    handlers.Register(BuffHandlerID::BanDazivGardenCharacters, ban_, BuffPriority::OVERRIDE);
    // The pointer is kept because UnRegisterHPChangeListener finds a listener by comparing shared
    // pointers. The function captures this, so it has to be unregistered before the driver goes
    // away.
    listener_ = std::make_shared<const std::function<float(float)>>([this](float hp) { return OnHPChangeListener(hp); });
    SweetDreamMode::RegisterHPChangeListener(listener_);
}

void SolaraOffField::OnReset() {
    const float length = SweetDreamMode::SongLength;
    if (sunnyFilter) {
        // The filter fades in from 0 to 0.25 over the three seconds before the song starts, then
        // holds 0.25 up to the end of the song.
        sunnyFilter->AddOpacityControl(-3.0f, 0.0f, 0.0f, 0.25f);
        sunnyFilter->AddOpacityControl(0.0f, length, 0.25f, 0.25f);
        sunnyFilter->SetEndTime(length);
    }
    if (DropletBoostIcon)
        DropletBoostIcon->Shown = false;
    if (DropHPBar) {
        DropHPBar->Shown = true;
        DropHPBar->Fill = 0;
    }
    gainedDroplet = 0;
    lossMaxHP = 25;
    lstProgress = 0;
    if (SunnyBar)
        SunnyBar->SetColor(1, 1, 1, 1);
}

void SolaraOffField::Dispose() {
    if (listener_) {
        SweetDreamMode::UnRegisterHPChangeListener(listener_);
        listener_.reset();
    }
    // The three handlers are created together in Initialize, so maxHP_ alone tells whether they
    // have been registered.
    if (maxHP_) {
        auto& handlers = BuffHandlerManager::Instance();
        try {
            handlers.Unregister(BuffHandlerID::MaxHP, maxHP_);
            handlers.Unregister(BuffHandlerID::DropletAdd, dropletAdd_);
            handlers.Unregister(BuffHandlerID::BanDazivGardenCharacters, ban_);
        } catch (const std::exception&) {
        }
        maxHP_.reset();
    }
    if (DropHPBar)
        DropHPBar->Shown = false;
    if (SunnyBar)
        SunnyBar->Shown = false;
}

// Starts the spell and takes the same 25 points from both the maximum and the current HP, so 100
// of 100 becomes 75 of 75.
void SolaraOffField::OnStart() {
    sunny->TryTrigger();
    lossMaxHP = 25;
    SetHP(HP() - 25);
    Engine::Log::Info("Sunny spell: HP {}", HP());
}

// While sunny is active neither damage nor healing counts. HP then follows the maximum that Tick
// keeps lowering.
float SolaraOffField::OnDamage(GamePlay::JudgeLevel, float damage, GamePlay::HitObject*) {
    return sunny->IsTriggering() ? 0.0f : damage;
}

float SolaraOffField::OnHeal(GamePlay::JudgeLevel, float heal, GamePlay::HitObject*) {
    return sunny->IsTriggering() ? 0.0f : heal;
}

void SolaraOffField::OnResult() {
    // Only a clear uses up the spell. After a failed play the ids stay stored and the spell
    // returns with the next one.
    if (!Cleared())
        return;
    auto& store = OffFieldBuff::Instance();
    store.RemoveOffFieldBuff(OffFieldBuffConst::SOLARA_SUNNY);
    store.RemoveOffFieldBuff(OffFieldBuffConst::SOLARA_BLAZING_SUN);
}

std::optional<std::map<std::string, std::string>> SolaraOffField::BuildExtraInfo() {
    return std::map<std::string, std::string>{{"solara_did_enter_maintenance", blazingSun ? "True" : "False"},
                                              {"solara_extra_droplet", NumberText(gainedDroplet)},
                                              {"solara_max_hp", NumberText(sunnyMaxHp)}};
}

void SolaraOffField::Tick(float progress) {
    const float p = progress * 100.0f;
    if (sunny->IsTriggering()) {
        // Renewed on every tick, so the spell does not run out by itself; OnHPChangeListener ends
        // it.
        sunny->ResetDuration();
        // The loss grows by SunnyLost for each percent of the song that passes, and HP above the
        // lowered maximum is cut to it.
        lossMaxHP += (p - lstProgress) * SunnyLost;
        const float max = CurrentMaxHP();
        if (HP() > max)
            SetHP(max);
        if (DropHPBar)
            DropHPBar->Fill = std::fmod(lossMaxHP, 100.0f) / 100.0f * 0.88f + 0.06f;
    }
    lstProgress = p;
}

// Turns a fall to zero HP into the spell's payout. It acts once: StopTriggering makes later calls
// return hp unchanged, so the next fall to zero is final unless something else steps in.
float SolaraOffField::OnHPChangeListener(float hp) {
    if (hp > 0 || !sunny->IsTriggering())
        return hp;
    // Read before lossMaxHP is cleared, because the reward depends on the worn maximum at this
    // moment. The longer the spell has run, the smaller the reward.
    const float max = CurrentMaxHP();
    lossMaxHP = 0;
    gainedDroplet = max * SunnyBoost * (blazingSun ? BlazingSunBoost : 1.0f);
    sunnyMaxHp = max;
    if (DropHPBar)
        DropHPBar->Shown = false;
    // Read again with the loss gone, so the recovery is a share of the restored maximum.
    const float full = CurrentMaxHP();
    sunny->StopTriggering();
    const float t = SweetDreamMode::SongTime;
    if (sunnyFilter) {
        sunnyFilter->ClearOpacityControls();
        // Replaces the song-long schedule with a one-second fade from 0.25 to 0, starting now.
        sunnyFilter->AddOpacityControl(t, t + 1.0f, 0.25f, 0.0f);
        sunnyFilter->SetEndTime(t + 1.0f);
    }
    if (SunnyBar)
        SunnyBar->SetColor(1, 1, 1, 0);
    if (sunnyMaxHp > 0 && DropletBoostIcon)
        DropletBoostIcon->Shown = true;
    // This value takes the place of the one that would have been zero or less.
    return full * SunnyRecover;
}

// Honoka.

void HonokaCharacter::Initialize(SceneResources& res, CharacterBuffManager& buffManager) {
    BuffManager = &buffManager;
    hpText = Find(res, CharaResID::HPText);
    honokaHPBar = Find(res, CharaResID::HonokaHP);
    if (honokaHPBar) {
        honokaHPBar->Shown = true;
        honokaHPBar->Fill = 0;
    }
    const std::string icon = IconOf("honoka");
    overflowHP = &buffManager.Create(this, icon, 0, Endless, false);
    continuousBlooding = &buffManager.Create(this, icon, 3.1f, Endless, true);
    overflowHealing = &buffManager.Create(this, icon, 0, 5, false);
    // The chart test is a callback that may be unset, which means a normal chart. The answer is
    // taken once here and kept for the play.
    anomalyMode = IsAnomalyChart && IsAnomalyChart();
    // Lifts the maximum by 100 on top of whatever other handlers do, so with a sunny loss of 25
    // the two add up to +75.
    maxHP_ = MakeBuffHandler([](IBuffHandlerContext& context) {
        if (auto* value = dynamic_cast<FloatBuffHandlerContext*>(&context))
            value->Value += 100;
        return false;
    });
    BuffHandlerManager::Instance().Register(BuffHandlerID::MaxHP, maxHP_, BuffPriority::OVERRIDE);
}

void HonokaCharacter::OnReset() {
    bloodingSum = 0;
    if (hpText)
        hpText->SetColor(1, 1, 1, 1);
    if (honokaHPBar)
        honokaHPBar->Fill = 0;
}

void HonokaCharacter::Dispose() {
    if (maxHP_) {
        try {
            BuffHandlerManager::Instance().Unregister(BuffHandlerID::MaxHP, maxHP_);
        } catch (const std::exception&) {
        }
        maxHP_.reset();
    }
    if (honokaHPBar)
        honokaHPBar->Shown = false;
}

float HonokaCharacter::OnHPChange(float value) {
    if (hpText) {
        if (value >= 100)
            hpText->SetColor(1, 0, 0, 1);
        else
            hpText->SetColor(1, 1, 1, 1);
    }
    if (honokaHPBar)
        honokaHPBar->Fill = std::clamp((HP() - 100.0f) / 100.0f, 0.0f, 1.0f);
    // On an anomaly chart HP may sink below zero without a floor; IsFailed goes with this and does
    // not end the play there.
    const float lower = anomalyMode ? -std::numeric_limits<float>::max() : 0.0f;
    return std::clamp(value, lower, 200.0f);
}

bool HonokaCharacter::IsFailed() { return anomalyMode ? false : CharacterDriverBase::IsFailed(); }

void HonokaCharacter::Tick(float progress) {
    // Opens with 150 HP, half of the overflow range from 100 to 200, hence the fill of 0.5.
    if (overflowHP->TryTrigger()) {
        SetHP(150);
        if (honokaHPBar)
            honokaHPBar->Fill = 0.5f;
    }
    if (progress >= 0.5f)
        continuousBlooding->TryTrigger();
    const float chartTime = SweetDreamMode::SongTime;
    if (anomalyMode && chartTime >= 82.702705f && chartTime <= 132.97298f) {
        // Inside this stretch of the song a new buff is created and triggered each time the
        // counter runs out, then the counter is set again to a random 0.2 to 0.7 seconds.
        if (glitchTick <= 0) {
            BuffManager->Create(this, IconOf("honoka"), 0, 0, true).TryTrigger();
            glitchTick = SweetDreamMode::RandomRange(0.2f, 0.7f);
        } else {
            glitchTick -= SweetDreamMode::DeltaTime;
        }
    }
    // From the middle of the song HP drains at 33.33 per second, which makes 100 HP in three
    // seconds, just inside the 3.1 given to continuousBlooding.
    if (continuousBlooding->IsTriggering() && bloodingSum < 100) {
        const float a = SweetDreamMode::DeltaTime * 33.333332f;
        bloodingSum += a;
        // Trims the last step so that the drain totals 100 whatever the frame time. With 99.5
        // drained and a = 1.5, the sum becomes 101, the excess is 1 and only 0.5 is taken.
        SetHP(HP() - (a - std::max(0.0f, bloodingSum - 100.0f)));
    }
    // TryTrigger stands last so that the buff is not spent while the song position or HP rules the
    // healing out.
    if (progress >= 0.6f && HP() >= 100 && HP() < 199 && overflowHealing->TryTrigger())
        SetHP(HP() + 15);
}

// Rises from 1.5 at 100 HP or less to 1.75 at 200; 150 HP gives 1.5 + 0.0025 * 50 = 1.625.
float HonokaCharacter::GetGardenBoost() {
    const float x = HP() - 100.0f;
    return x < 0 ? 1.5f : 1.5f + 0.0025f * std::min(x, 100.0f);
}

// Susan.

void SusanDreamCharacter::Initialize(SceneResources&, CharacterBuffManager& buffManager) {
    healBoost = &buffManager.Create(this, IconOf("susan"), 10, 20, false);
}

// Counts Taps of Good or better in a row; the third one tries to start the boost. A worse hit or a
// note of another type starts the count over. Notes hit while the boost runs leave the count
// alone.
void SusanDreamCharacter::OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus) {
    if (healBoost->IsTriggering())
        return;
    if (note.JudgeLevel < JudgeLevel::Good || note.Type != HitType::Tap) {
        tick = 0;
        return;
    }
    if (++tick > 2) {
        // The streak is used up even if TryTrigger refuses, so another three Taps are needed
        // before the next attempt.
        tick = 0;
        healBoost->TryTrigger();
    }
}

float SusanDreamCharacter::OnHeal(GamePlay::JudgeLevel, float heal, GamePlay::HitObject*) {
    return healBoost->IsTriggering() ? 2.0f * heal : heal;
}

float SusanDreamCharacter::GetGardenBoost() { return HP() >= 75 ? 1.5f : 1.3f; }

void SusanRealityCharacter::Initialize(SceneResources&, CharacterBuffManager& buffManager) {
    const std::string icon = IconOf("susan");
    blood = &buffManager.Create(this, icon, 0, Endless, true);
    reduceDamage = &buffManager.Create(this, icon, Endless, 0, false);
}

float SusanRealityCharacter::OnDamage(GamePlay::JudgeLevel, float damage, GamePlay::HitObject*) {
    return reduceDamage->IsTriggering() ? 0.5f * damage : damage;
}

void SusanRealityCharacter::Tick(float) {
    // Waits until song time is past zero, then takes 75 HP, for example from 100 down to 25.
    if (SweetDreamMode::SongTime > 0 && blood->TryTrigger())
        SetHP(HP() - 75);
    // Damage is halved while the combo is under 5. At 5 the effect is ended by hand, by zeroing
    // its ticks and stack, because it was created with Endless; losing the combo lets it start
    // again.
    if (JudgeResult::Instance().Combo() < 5) {
        reduceDamage->TryTrigger();
    } else if (reduceDamage->IsTriggering()) {
        reduceDamage->cdTick = 0;
        reduceDamage->durationTick = 0;
        reduceDamage->CurrentStack = 0;
    }
}

} // namespace Characters::Drivers
