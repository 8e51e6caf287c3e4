// Daziv's forms: Initial (Drag heals), Arcadia (slow heals, one struggle below 0 HP), her assist
// in later plays, the dream tear, and Daziv Garden's false awakening.
#include "src/Characters/Drivers/Drivers.h"

#include "engine/core/Log.h"
#include "src/Characters/CharacterManager.h"
#include "src/Characters/OffFieldBuff.h"
#include "src/Characters/SweetDreamMode.h"
#include "src/GamePlay/HitObject.h"
#include "src/Judgements/PlayJudgements.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Characters::Drivers {

namespace {

using GamePlay::HitType;
using GamePlay::JudgeLevel;
using Judgements::JudgeResult;
using Judgements::ResultStatus;

bool Cleared() { return JudgeResult::Instance().Status == ResultStatus::Clear; }

bool Differs(float a, float b) {
    return std::fabs(a - b) >= std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                        8.0f * std::numeric_limits<float>::denorm_min());
}

} // namespace

// Daziv Initial.

void DazivInitialCharacter::Initialize(SceneResources&, CharacterBuffManager& buffManager) {
    // The two numbers are the duration and the cooldown: this buff has no duration and a cooldown
    // of 10.
    healing = &buffManager.Create(this, IconOf("daziv_initial"), 0, 10, false);
}

void DazivInitialCharacter::OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus) {
    // TryTrigger comes last on purpose: it acts on the buff, so notes of other types and hits at
    // 99 HP or more must not reach it. A refused trigger heals nothing.
    if (note.Type == HitType::Drag && HP() < 99 && healing->TryTrigger())
        SetHP(HP() + 20);
}

// Daziv Arcadia.

void DazivArcadiaCharacter::Initialize(SceneResources&, CharacterBuffManager& buffManager) {
    const std::string icon = IconOf("daziv_arcadia");
    // petting only limits how often the healing stack can be refilled, so it is hidden. struggling
    // lasts 10 and has an endless cooldown, which allows it a single use.
    petting = &buffManager.Create(this, icon, 0, 15, false);
    petting->IsVisible = false;
    healing = &buffManager.CreateStack(this, icon, 5, false);
    struggling = &buffManager.Create(this, icon, 10, Endless, false);
}

void DazivArcadiaCharacter::OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus) {
    if (note.JudgeLevel == JudgeLevel::Good && petting->TryTrigger())
        healing->GainStack(5);
}

// Turns stacks into HP at one each time the summed delta time passes 1. Subtracting 1 instead of
// zeroing keeps the remainder, so uneven frames do not slow the healing. With no stacks the sum is
// dropped, so a new stack starts with a full wait.
void DazivArcadiaCharacter::Tick(float) {
    if (healing->CurrentStack > 0) {
        healTick += SweetDreamMode::DeltaTime;
        if (healTick > 1) {
            healTick -= 1;
            healing->LoseStack(1);
            SetHP(HP() + 1);
        }
    } else {
        healTick = 0;
    }
    // The struggle has run out: give the 80 HP once, so -10 becomes a request for 70. Clearing
    // dead first keeps later ticks from repeating it.
    if (dead && !struggling->IsTriggering()) {
        dead = false;
        SetHP(HP() + 80);
    }
}

// The lower limit is left out so that HP can stay below 0 during the struggle. Exactly 0 does not
// start one, because the test is strict.
float DazivArcadiaCharacter::OnHPChange(float value) {
    if (value < 0 && struggling->TryTrigger())
        dead = true;
    return std::min(value, 100.0f);
}

// After the struggle ends, Tick has to add its 80 HP before this is asked again, or HP still at or
// below 0 counts as a failure.
bool DazivArcadiaCharacter::IsFailed() { return HP() <= 0 && !struggling->IsTriggering(); }

void DazivArcadiaCharacter::OnResult() {
    if (Cleared())
        OffFieldBuff::Instance().AppendOffFieldBuff(OffFieldBuffConst::DAZIV_ARCADIA_BOOST);
}

// Each record adds 0.004 up to a cap of 0.2: 25 records give 1.3, and 50 or more give 1.4. Without
// a record service the count is 0 and the result 1.2.
float DazivArcadiaCharacter::GetGardenBoost() {
    const auto& count = CharacterServices::Current().RecordCount;
    const std::int32_t records = count ? count() : 0;
    return 1.2f + std::min(0.004f * static_cast<float>(records), 0.2f);
}

// Daziv Arcadia's assist.

DazivArcadiaOffField::Tier DazivArcadiaOffField::TierOf(std::int32_t n) {
    // Keeps the last requirement met, which relies on the requirements rising. For n = 60 the
    // first two pass and 120 stops the loop, giving a boost of 1.25 and an add of 0.35; for n = 24
    // both stay 0.
    Tier tier;
    const std::int32_t req[] = {sRankChartRequire1, sRankChartRequire2, sRankChartRequire3};
    const float boost[] = {dropletBoostRate1, dropletBoostRate2, dropletBoostRate3};
    const float add[] = {dropletAdd1, dropletAdd2, dropletAdd3};
    for (int i = 0; i < 3; ++i) {
        if (req[i] > n)
            break;
        tier = {boost[i], add[i]};
    }
    return tier;
}

void ApplyArcadiaAssistEffect() {
    auto& drivers = SweetDreamMode::CurrentCharacter;
    // The assist is for other characters: Daziv Arcadia as the first driver does not assist
    // herself, and with no driver at all there is nobody to help.
    if (drivers.empty() || dynamic_cast<DazivArcadiaCharacter*>(drivers.front().get()) != nullptr)
        return;
    const auto& count = CharacterServices::Current().SRankOrBetterCount;
    const auto tier = DazivArcadiaOffField::TierOf(count ? count() : 0);
    auto driver = std::make_unique<DazivArcadiaOffField>();
    driver->targetBoost = tier.Boost;
    driver->targetAdd = tier.Add;
    SweetDreamMode::AppendCharacterDriver(std::move(driver), false);
}

void DazivArcadiaOffField::Initialize(SceneResources& res, CharacterBuffManager& buffManager) {
    dropletBoost = &buffManager.Create(this, IconOf("daziv_arcadia"), 0, Endless, false);
    if (const auto at = res.find(CharaResID::DropletBoostIcon); at != res.end()) {
        DropletBoostIcon = at->second;
        DropletBoostIcon->Shown = true;
    }
    // Below the first tier the assist adds nothing: its boost is 0, and 0 - 1 would take the
    // primary character's own bonus away.
    boostHandler_ = MakeBuffHandler([this](IBuffHandlerContext& context) {
        // Only the part above 1 is added, so bonuses sum instead of multiplying: a value of 1.5
        // with a boost of 1.25 becomes 1.75. A context of another type is left untouched.
        if (auto* value = dynamic_cast<FloatBuffHandlerContext*>(&context); value && targetBoost >= 1.0f)
            value->Value += targetBoost - 1.0f;
        return false;
    });
    addHandler_ = MakeBuffHandler([this](IBuffHandlerContext& context) {
        if (auto* value = dynamic_cast<FloatBuffHandlerContext*>(&context))
            value->Value += targetAdd;
        return false;
    });
    auto& handlers = BuffHandlerManager::Instance();
    handlers.Register(BuffHandlerID::DropletBoost, boostHandler_, BuffPriority::OVERRIDE);
    handlers.Register(BuffHandlerID::DropletAdd, addHandler_, BuffPriority::OVERRIDE);
}

void DazivArcadiaOffField::Dispose() {
    auto& handlers = BuffHandlerManager::Instance();
    // Both handlers are created together, so the first stands for both, and resetting it makes a
    // second call do nothing. They capture this, so they must leave the chains before the driver
    // is destroyed.
    if (boostHandler_) {
        try {
            handlers.Unregister(BuffHandlerID::DropletBoost, boostHandler_);
            handlers.Unregister(BuffHandlerID::DropletAdd, addHandler_);
        } catch (const std::exception&) {
            // The chains were emptied by a later play's start.
        }
        boostHandler_.reset();
        addHandler_.reset();
    }
}

void DazivArcadiaOffField::OnResult() {
    if (Cleared())
        OffFieldBuff::Instance().RemoveOffFieldBuff(OffFieldBuffConst::DAZIV_ARCADIA_BOOST);
}

std::optional<std::map<std::string, std::string>> DazivArcadiaOffField::BuildExtraInfo() {
    return std::map<std::string, std::string>{{"daziv.arcadia.assistance", "true"}};
}

void DazivArcadiaOffField::Tick(float) {
    if (targetBoost > 0)
        dropletBoost->TryTrigger();
}

// The dream tear.

void CreateDreamTear() {
    // Only real tap notes in the second half qualify: in a song of 120 the note must start after
    // 60.
    const float startAt = SweetDreamMode::SongLength * 0.5f;
    std::vector<GamePlay::HitObject*> candidates;
    for (GamePlay::HitObject* note : Judgements::PlayJudgements::Objects()) {
        if (note != nullptr && note->Type == HitType::Tap && !note->IsFake && note->From > startAt)
            candidates.push_back(note);
    }
    if (candidates.empty())
        return;
    // The distribution includes both ends, hence size - 1; the return on an empty list above keeps
    // that subtraction from wrapping around.
    std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
    auto driver = std::make_unique<DreamTearOffField>();
    driver->dreamTearNote = candidates[pick(SweetDreamMode::Random())];
    SweetDreamMode::AppendCharacterDriver(std::move(driver), false);
}

void DreamTearOffField::Initialize(SceneResources&, CharacterBuffManager& buffManager) {
    dreamTearHeal = &buffManager.Create(this, IconOf("daziv_arcadia"), 0, Endless, false);
}

void DreamTearOffField::OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus) {
    // The note is recognised by address, so the chosen object must stay in place during the play.
    // A judgement ranked below Good earns nothing.
    if (&note != dreamTearNote || note.JudgeLevel < JudgeLevel::Good)
        return;
    const float max = CurrentMaxHP();
    // Raises HP to three quarters of the current maximum but never lowers it: with a maximum of
    // 100, 40 becomes 75 and 80 stays. The buff is triggered either way.
    if (HP() < 0.75f * max)
        SetHP(0.75f * max);
    dreamTearHeal->TryTrigger();
}

void DreamTearOffField::OnResult() {
    if (Cleared())
        OffFieldBuff::Instance().RemoveOffFieldBuff(OffFieldBuffConst::DAZIV_DREAM_TEAR);
}

void DreamTearOffField::TryTriggerOffFieldBuff() {
    if (Cleared() && CharacterManager::IsUnlocked("daziv_arcadia", "default"))
        OffFieldBuff::Instance().AppendOffFieldBuff(OffFieldBuffConst::DAZIV_DREAM_TEAR);
}

// Daziv Garden.

void DazivGardenCharacter::Initialize(SceneResources& res, CharacterBuffManager& buffManager) {
    falseAwakening =
        &buffManager.Create(this, IconOf("daziv_garden"), FalseAwakeningDuration, FalseAwakeningCD, false);
    // Kept because guests summoned later are initialized with the same resources and buff manager;
    // both must outlive this driver's use of them.
    resources_ = &res;
    buffManager_ = &buffManager;
    if (auto at = res.find(CharaResID::GardenBg); at != res.end()) {
        at->second->Shown = true;
        at->second->SetColor(0, 0, 0, 0);
    }
    for (const char* name : {CharaResID::PerfectHeatBase, CharaResID::PerfectHeatFill}) {
        if (auto at = res.find(name); at != res.end()) {
            at->second->Shown = true;
            at->second->Fill = 1;
            at->second->EffectEnabled = false;
            at->second->SetColor(1, 1, 1, 1);
        }
    }
    // The accuracy on the screen shows the perfect heat.
    if (ReplaceAccuracy)
        ReplaceAccuracy([] { return static_cast<float>(JudgeResult::Instance().PerfectHeat()); });
    // Bans this character from her own draw, so an awakening cannot summon another Daziv Garden
    // inside itself.
    banHandler_ = MakeBuffHandler([](IBuffHandlerContext& context) {
        if (auto* set = dynamic_cast<HashSetBuffHandlerContext<std::string>*>(&context))
            set->Set.insert("daziv_garden");
        return false;
    });
    BuffHandlerManager::Instance().Register(BuffHandlerID::BanDazivGardenCharacters, banHandler_, BuffPriority::BASE);
}

void DazivGardenCharacter::OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus status) {
    const auto& all = Judgements::PlayJudgements::Objects();
    // The last note closes a running awakening so that its record and boost are booked before the
    // play ends. This note is not passed to the guest.
    if (!all.empty() && static_cast<std::size_t>(note.Index) + 1 == all.size()) {
        ExitFalseAwakening();
        return;
    }
    const auto& result = JudgeResult::Instance();
    if (SweetDreamMode::SongTime >= 8.0f && result.PerfectHeat() >= FalseAwakeningPerfectHeat && !_falseAwakeningChara) {
        // The set is reused between draws, so old bans are cleared before the handlers add the
        // current ones.
        _banChara.Set.clear();
        BuffHandlerManager::Instance().Invoke(BuffHandlerID::BanDazivGardenCharacters, _banChara);
        std::vector<const CharacterData*> candidates;
        for (const CharacterData* data : CharacterManager::GetAvaliableCharacters()) {
            if (!_banChara.Set.contains(data->ID) && !data->Forms.empty())
                candidates.push_back(data);
        }
        // Nobody to summon: the awakening is skipped (the judgement that called must go on).
        if (candidates.empty()) {
            Engine::Log::Warning("Daziv Garden cannot summon anyone.");
        } else if (falseAwakening->TryTrigger()) {
            SetHP(100);
            auto& random = SweetDreamMode::Random();
            const CharacterData* chara = candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(random)];
            const CharacterForm& form =
                chara->Forms[std::uniform_int_distribution<std::size_t>(0, chara->Forms.size() - 1)(random)];
            _falseAwakeningCharaID = chara->ID;
            _falseAwakeningCharaStateID = form.ID;
            _falseAwakeningChara = CharacterManager::CreateCharacter({chara->ID, form.ID});
            // Has to precede Initialize, where a driver may call IconOf, which prefers the bound
            // form's icon.
            _falseAwakeningChara->BindingForm = form;
            _falseAwakeningChara->Initialize(*resources_, *buffManager_);
            _falseAwakeningChara->OnStart();
            _startTime = SweetDreamMode::SongTime;
        }
    }
    // A guest summoned just above also receives the note that summoned it.
    if (_falseAwakeningChara)
        _falseAwakeningChara->OnHitNote(note, status);
}

float DazivGardenCharacter::OnDamage(GamePlay::JudgeLevel level, float damage, GamePlay::HitObject* note) {
    // Without a guest, damage and healing count for nothing, because Tick sets HP from the perfect
    // heat instead.
    return _falseAwakeningChara ? _falseAwakeningChara->OnDamage(level, damage, note) : 0.0f;
}

float DazivGardenCharacter::OnHeal(GamePlay::JudgeLevel level, float heal, GamePlay::HitObject* note) {
    return _falseAwakeningChara ? _falseAwakeningChara->OnHeal(level, heal, note) : 0.0f;
}

float DazivGardenCharacter::OnHPChange(float value) {
    return _falseAwakeningChara ? _falseAwakeningChara->OnHPChange(value) : std::clamp(value, 0.0f, 100.0f);
}

// A guest's failure ends the awakening, not the play, so the answer is always false. The guest is
// closed first, then its buff is stopped, so the next Tick returns to HP driven by heat.
bool DazivGardenCharacter::IsFailed() {
    if (_falseAwakeningChara && _falseAwakeningChara->IsFailed()) {
        ExitFalseAwakening();
        falseAwakening->StopTriggering();
    }
    return false;
}

std::optional<std::map<std::string, std::string>> DazivGardenCharacter::BuildExtraInfo() {
    // The ordered type writes the keys in the order they are assigned. The whole list becomes one
    // JSON string under a single key, "[]" when no awakening has been closed.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& record : _extraInfos) {
        nlohmann::ordered_json entry;
        entry["character_id"] = record.CharacterID;
        entry["character_state"] = record.CharacterStateID;
        entry["character_droplet_boost"] = record.CharacterBoost;
        entry["character_extra_info"] = record.CharacterExtraInfo;
        list.push_back(entry);
    }
    return std::map<std::string, std::string>{{"false_awakenings", list.dump()}};
}

void DazivGardenCharacter::Tick(float) {
    if (_falseAwakeningChara)
        _falseAwakeningChara->Tick(1.0f - falseAwakening->GetDurationProgress());
    const float heat = static_cast<float>(JudgeResult::Instance().PerfectHeat());
    // Outside an awakening HP mirrors the heat, so 0.85 means 85 HP, and it is written only when
    // it really differs. The exit call also catches an awakening whose duration has just run out;
    // otherwise it returns at once.
    if (!falseAwakening->IsTriggering()) {
        ExitFalseAwakening();
        if (Differs(HP(), heat * 100.0f))
            SetHP(heat * 100.0f);
    }
    if (auto at = resources_->find(CharaResID::PerfectHeatFill); at != resources_->end()) {
        SceneResource& fill = *at->second;
        fill.EffectEnabled = heat >= 1.0f;
        fill.Fill = heat;
        if (heat > 0.6f)
            fill.SetColor(1, 1, 1, 1);
        else
            fill.SetColor(1, 0, 0, 1);
    }
}

// Books the guest's result and then destroys it. The boost and extra info are read while the guest
// is alive and not yet disposed, and its buffs are reset while its address is still valid as their
// owner.
void DazivGardenCharacter::ExitFalseAwakening() {
    if (!_falseAwakeningChara)
        return;
    AwakeningRecord record;
    record.CharacterID = _falseAwakeningCharaID;
    record.CharacterStateID = _falseAwakeningCharaStateID;
    const float boost = _falseAwakeningChara->GetGardenBoost();
    record.CharacterBoost = boost;
    record.CharacterExtraInfo = _falseAwakeningChara->BuildExtraInfo().value_or(std::map<std::string, std::string>{});
    _extraInfos.push_back(std::move(record));
    buffManager_->ResetCharacterBuff(_falseAwakeningChara.get());
    const float g = boost - 1.0f;
    const float length = SweetDreamMode::SongLength;
    // The guest's bonus is weighted by its share of the song, and only gains are doubled. A boost
    // of 1.5 from 30 to 70 in a song of 200 adds 2 * 0.5 * 40 / 200 = 0.2; a boost of 0.5 would
    // take away 0.1. The length test prevents a division by zero.
    if (length > 0)
        _accumulatedBoost += (g > 0 ? FalseAwakeningDropletBoost * g : g) * (SweetDreamMode::SongTime - _startTime) / length;
    _falseAwakeningChara->Dispose();
    _falseAwakeningChara.reset();
}

void DazivGardenCharacter::OnReset() {
    _extraInfos.clear();
    if (auto at = resources_->find(CharaResID::GardenBg); at != resources_->end())
        at->second->SetColor(0, 0, 0, 0);
    // A restart drops the guest without booking it, unlike ExitFalseAwakening, so nothing from the
    // abandoned run reaches the records or the boost.
    if (_falseAwakeningChara) {
        _falseAwakeningChara->Dispose();
        _falseAwakeningChara.reset();
    }
    _accumulatedBoost = 0;
    _startTime = 0;
    if (auto at = resources_->find(CharaResID::PerfectHeatFill); at != resources_->end())
        at->second->Fill = 1;
}

void DazivGardenCharacter::Dispose() {
    if (banHandler_) {
        try {
            BuffHandlerManager::Instance().Unregister(BuffHandlerID::BanDazivGardenCharacters, banHandler_);
        } catch (const std::exception&) {
        }
        banHandler_.reset();
    }
    if (_falseAwakeningChara) {
        _falseAwakeningChara->Dispose();
        _falseAwakeningChara.reset();
    }
    // The empty function gives the accuracy display back to the play.
    if (ReplaceAccuracy)
        ReplaceAccuracy({});
    if (resources_) {
        for (const char* name : {CharaResID::PerfectHeatBase, CharaResID::PerfectHeatFill}) {
            if (auto at = resources_->find(name); at != resources_->end())
                at->second->Shown = false;
        }
    }
}

} // namespace Characters::Drivers
