/*
 * Runs one sweet-dream play: StartPlay builds the chosen character and its buffs, Frame drives
 * them, and EndPlay takes them down. Damage, healing and HP changes pass through the drivers in
 * list order, each working on the result of the one before. Drivers, listeners and the buff
 * manager belong to the running play, while frame times are shared values that drivers read
 * directly. StartPlay must come before Frame, and EndPlay must run while the drivers still exist
 * so they can unregister their handlers.
 */
#include "src/Characters/SweetDreamMode.h"

#include "engine/core/Log.h"
#include "src/Characters/BuffHandlers.h"
#include "src/Characters/OffFieldBuff.h"
#include "src/Modifiers/ModifierManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Characters {

namespace {

using Judgements::JudgeResult;
using Judgements::ResultStatus;

// Allows a relative error of one millionth: 100 and 100.00005 count as equal. The tiny second
// bound matters when both are zero, where 0 >= 0 would otherwise report a difference.
bool Differs(float a, float b) {
    return std::fabs(a - b) >= std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                        8.0f * std::numeric_limits<float>::denorm_min());
}

bool ModifierOn() {
    return Modifiers::ModifierManager::HasCache() ? Modifiers::ModifierManager::Cache(Modifiers::Modifier::SweetDream)
                                                  : Modifiers::ModifierManager::IsOn(Modifiers::Modifier::SweetDream);
}

std::string NumberText(double value) { return fmt::format("{}", value); }

} // namespace

// Moves in straight pieces, each covering a tenth of the gap over one Interval. From 100 towards
// 50 the first piece runs to 95 and the next is about -4.5, so the shown value slows as it nears
// the target.
float FloatInterpolator::UpdateAndGet(float target, float deltaTime) {
    tar = target;
    if (time <= 0) {
        begin += delta;
        delta = (target - cur) / 10.0f;
        time = Interval;
    }
    cur = begin + delta * (1.0f - time / Interval);
    time -= deltaTime;
    return cur;
}

std::int32_t SweetDreamHPDisplay::NumberOf(float hp) {
    // Any HP above zero shows at least 1, so 0.3 does not look like a lost play.
    if (hp > 0 && hp <= 1)
        return 1;
    return static_cast<std::int32_t>(std::nearbyint(hp)); // the default rounding: halves to even
}

// Drives two readings: the true fill jumps to the current HP, while the number and smooth fill
// trail behind it. Each part is recomputed only when its value has changed.
void SweetDreamHPDisplay::Update(float hp, float deltaTime) {
    const float h = std::clamp(hp, 0.0f, 100.0f);
    if (Differs(h, lastTrueHP)) {
        lastTrueHP = h;
        TrueFill = h / 100.0f;
        TrueRed = lastTrueHP <= 20.0f;
    }
    // Takes the unclamped hp, so the number can climb above 100 for a character with a higher
    // maximum, while both fills stop at 1.
    const float d = interpolator.UpdateAndGet(hp, deltaTime);
    if (!Differs(d, lastHP))
        return;
    lastHP = d;
    SmoothFill = std::clamp(d / 100.0f, 0.0f, 1.0f);
    Number = NumberOf(lastHP);
    // The cover is full at 20 HP or less, half at 40 and gone from 60 upwards.
    CoverAlpha = std::clamp(1.0f - (lastHP - 20.0f) / 40.0f, 0.0f, 1.0f);
}

SweetDreamMode& SweetDreamMode::Instance() {
    static SweetDreamMode mode;
    return mode;
}

SceneResources& SweetDreamMode::Resources() {
    // A std::map does not move its elements, so the pointers put into the second map stay valid
    // for the whole run.
    static std::map<std::string, SceneResource> owned;
    static SceneResources map;
    if (map.empty()) {
        for (const char* name : {CharaResID::HPText, CharaResID::HPBar, CharaResID::HonokaHP, CharaResID::GardenBg,
                                 CharaResID::PerfectHeatBase, CharaResID::PerfectHeatFill, CharaResID::SolaraDropHP,
                                 CharaResID::SolaraSunny, CharaResID::DropletBoostIcon})
            map[name] = &owned[name];
    }
    return map;
}

SweetDreamHPDisplay& SweetDreamMode::Display() {
    static SweetDreamHPDisplay display;
    return display;
}

std::mt19937& SweetDreamMode::Random() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

float SweetDreamMode::RandomRange(float lo, float hi) {
    // The distribution leaves out its upper end, so that end is moved one float up to let hi
    // itself come out.
    return std::uniform_real_distribution<float>(lo, std::nextafter(hi, std::numeric_limits<float>::max()))(Random());
}

// The values are damage factor, recovery factor and good limit, in that order. An unknown
// difficulty gets the same set as Cloudburst.
SweetDreamMode::Factors SweetDreamMode::FactorsOf(const std::string& difficulty) {
    if (difficulty == "Drizzle")
        return {0.3f, 5.0f, 90.0f};
    if (difficulty == "Sprinkle")
        return {0.6f, 3.0f, 80.0f};
    if (difficulty == "Cloudburst")
        return {1.0f, 1.0f, 60.0f};
    if (difficulty == "Clear")
        return {1.1f, 0.8f, 50.0f};
    return {1.0f, 1.0f, 60.0f};
}

void SweetDreamMode::StartPlay(const PlayStart& start) {
    Enabled = ModifierOn();
    if (Enabled) {
        CurrentCharacter.clear();
        PrimaryCharacter = nullptr;
        firstUpdate = true;
        HPChangeListeners.clear();
        // A chosen pair without a driver (an old save, another version) plays the first character.
        if (!CharacterManager::HasDriver(CurrentID)) {
            Engine::Log::Warning(fmt::format("No character \"{}\" / \"{}\": the sweet dream plays \"{}\".", CurrentID.first,
                                             CurrentID.second, CharacterManager::DefaultCharacter));
            CurrentID = {CharacterManager::DefaultCharacter, CharacterManager::DefaultForm};
            CurrentCharacterForm.reset();
        }
        // The form is looked up again only when it is absent or belongs to another id; the
        // character gets it before Initialize runs.
        if (!CurrentCharacterForm || CurrentCharacterForm->ID != CurrentID.second) {
            const CharacterForm* form = CharacterManager::GetForm(CurrentID);
            CurrentCharacterForm = form ? std::optional<CharacterForm>(*form) : std::nullopt;
        }
        auto primary = CharacterManager::CreateCharacter(CurrentID);
        PrimaryCharacter = primary.get();
        CurrentCharacter.push_back(std::move(primary));
        _buffManager = std::make_unique<CharacterBuffManager>(start.BuffColumnX, start.BuffColumnY);
        PrimaryCharacter->BindingForm = CurrentCharacterForm;
        // Handlers of the previous play are cleared and the base ones registered before any driver
        // initializes. Clearing later would drop the handlers that drivers register in Initialize.
        BuffHandlerManager::Instance().Clear();
        BaseBuffHandlers::Instance().RegisterBaseBuffHandlers();
        // The elements are reset in place, so pointers to them hold, and before Initialize, where
        // drivers switch on the ones they use.
        for (auto& [name, element] : Resources())
            *element = SceneResource{};
        PrimaryCharacter->Initialize(Resources(), *_buffManager);
        JudgeResult::SweetDream = &Instance();
        // Comes after the primary character is in the list and set up, because ApplySunnyEffect
        // looks at the front driver to decide whether to add its own.
        OffFieldBuff::Instance().TriggerOffFieldBuffs();
        OpeningSoundIn = 0.5f;
        const Factors factors = FactorsOf(start.Difficulty);
        HPDropFactor_ = factors.Drop;
        HPRecoverFactor_ = factors.Recover;
        HPGoodLimit_ = factors.GoodLimit;
    } else {
        JudgeResult::SweetDream = nullptr;
    }
    Display().interpolator.SetCurrent(100);
}

void SweetDreamMode::EndPlay() {
    // Dispose runs on all drivers before the first one is destroyed, since handlers and listeners
    // hold plain pointers to them.
    for (auto& driver : CurrentCharacter) {
        if (driver)
            driver->Dispose();
    }
    CurrentCharacter.clear();
    HPChangeListeners.clear();
    if (_buffManager) {
        _buffManager->Dispose();
        _buffManager.reset();
    }
    // Clears the link only if it still points to this object.
    if (JudgeResult::SweetDream == &Instance())
        JudgeResult::SweetDream = nullptr;
    Enabled = false;
}

void SweetDreamMode::AppendCharacterDriver(std::unique_ptr<CharacterDriverBase> character, bool higherPriority) {
    CharacterDriverBase* driver = character.get();
    // A driver put in front sees damage and healing before the others; one added at the back works
    // on their results.
    if (higherPriority && !CurrentCharacter.empty())
        CurrentCharacter.insert(CurrentCharacter.begin(), std::move(character));
    else
        CurrentCharacter.push_back(std::move(character));
    if (!_buffManager)
        _buffManager = std::make_unique<CharacterBuffManager>(0.0f, 0.0f);
    // The raw pointer was taken before the move, and Initialize runs with the driver already in
    // the list.
    driver->Initialize(Resources(), *_buffManager);
}

void SweetDreamMode::RegisterHPChangeListener(const std::shared_ptr<const std::function<float(float)>>& listener) {
    HPChangeListeners.push_back(listener);
}

void SweetDreamMode::UnRegisterHPChangeListener(const std::shared_ptr<const std::function<float(float)>>& listener) {
    const auto at = std::find(HPChangeListeners.begin(), HPChangeListeners.end(), listener);
    if (at != HPChangeListeners.end())
        HPChangeListeners.erase(at);
}

float SweetDreamMode::OnHPChange(float hp) {
    float value = PrimaryCharacter ? PrimaryCharacter->OnHPChange(hp) : std::clamp(hp, 0.0f, 100.0f);
    // Works on a copy, so a listener that unregisters itself during the call does not upset the
    // loop. The result is not clamped again: the last listener has the final word.
    const auto listeners = HPChangeListeners;
    for (const auto& listener : listeners)
        value = (*listener)(value);
    return value;
}

// With damage 10, a driver that halves it passes 5 on, and a following driver that blocks damage
// makes it 0.
float SweetDreamMode::OnDamage(GamePlay::JudgeLevel level, float damage, GamePlay::HitObject& note) {
    for (std::size_t i = 0; i < CurrentCharacter.size(); ++i)
        damage = CurrentCharacter[i]->OnDamage(level, damage, &note);
    return damage;
}

float SweetDreamMode::OnHeal(GamePlay::JudgeLevel level, float heal, GamePlay::HitObject& note) {
    for (std::size_t i = 0; i < CurrentCharacter.size(); ++i)
        heal = CurrentCharacter[i]->OnHeal(level, heal, &note);
    return heal;
}

void SweetDreamMode::OnHitNote(GamePlay::HitObject& note) { OnHitNote(note, GamePlay::JudgeStatus{}); }

void SweetDreamMode::OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus status) {
    for (std::size_t i = 0; i < CurrentCharacter.size(); ++i)
        CurrentCharacter[i]->OnHitNote(note, status);
}

// Adds up what each driver gives above 1 instead of multiplying. Drivers of 1.5 and 1.3 give s =
// 0.8; a DropletBoost of 0.5 makes 0.8 * 1.5 + 1 = 2.2, and DropletAdd comes on top unscaled.
float SweetDreamMode::GetGardenBoost() {
    float s = 0;
    for (auto& driver : CurrentCharacter) {
        if (driver)
            s += driver->GetGardenBoost() - 1.0f;
    }
    auto& handlers = BuffHandlerManager::Instance();
    const auto boost = handlers.Invoke<FloatBuffHandlerContext>(BuffHandlerID::DropletBoost);
    const auto add = handlers.Invoke<FloatBuffHandlerContext>(BuffHandlerID::DropletAdd);
    return add.Value + (s * (boost.Value + 1.0f) + 1.0f);
}

std::map<std::string, std::string> SweetDreamMode::BuildCharacterExtraInfo() {
    std::map<std::string, std::string> info;
    info["hp"] = NumberText(JudgeResult::Instance().HP());
    for (auto& driver : CurrentCharacter) {
        if (!driver)
            continue;
        const auto extra = driver->BuildExtraInfo();
        if (!extra)
            continue;
        for (const auto& [key, value] : *extra) {
            // Keys must be unique across all drivers, and "hp" is already taken; a repeat throws
            // instead of overwriting.
            if (!info.emplace(key, value).second)
                throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
        }
    }
    return info;
}

std::string SweetDreamMode::ExtraInfoJson() {
    // The ordered type writes the four top-level keys in the order they are set here.
    nlohmann::ordered_json json;
    json["character_id"] = CurrentID.first;
    json["character_state"] = CurrentID.second;
    json["character_droplet_boost"] = static_cast<double>(GetGardenBoost());
    json["character_extra_info"] = BuildCharacterExtraInfo();
    return json.dump();
}

void SweetDreamMode::BroadcastResult() {
    if (_buffManager)
        _buffManager->ClearBuffViews();
    for (std::size_t i = 0; i < CurrentCharacter.size(); ++i) {
        if (CurrentCharacter[i])
            CurrentCharacter[i]->OnResult();
    }
}

bool SweetDreamMode::IsCharacterFailed() {
    for (std::size_t i = 0; i < CurrentCharacter.size(); ++i) {
        if (CurrentCharacter[i] && CurrentCharacter[i]->IsFailed())
            return true;
    }
    return false;
}

void SweetDreamMode::ResetAllDrivers() {
    // Makes the next playing frame call OnStart again, as at the start of a play.
    firstUpdate = true;
    for (std::size_t i = 0; i < CurrentCharacter.size(); ++i) {
        if (CurrentCharacter[i])
            CurrentCharacter[i]->OnReset();
    }
    if (_buffManager)
        _buffManager->Reset();
}

// Publishes the frame times before anything else, because drivers read them from the shared
// fields. The modifier is asked again each frame, so switching it off halts the drivers without
// ending the play.
void SweetDreamMode::Frame(float deltaTime, bool songPlaying, float songTime, float songLength) {
    DeltaTime = deltaTime;
    SongTime = songTime;
    SongLength = songLength;
    Enabled = ModifierOn();
    if (!Enabled)
        return;
    if (OpeningSoundIn >= 0) {
        // Falls below zero once and then stays there, so the sound plays once. From 0.5 with
        // frames of 0.2 it starts on the third frame.
        OpeningSoundIn -= deltaTime;
        if (OpeningSoundIn < 0) {
            if (const auto& play = CharacterServices::Current().PlaySound)
                play("sweet_dream_opening");
        }
    }
    auto& result = JudgeResult::Instance();
    if (songPlaying) {
        if (_buffManager)
            _buffManager->Tick(deltaTime, true, result.Status != ResultStatus::None);
        if (result.Status == ResultStatus::None) {
            if (firstUpdate) {
                for (std::size_t i = 0; i < CurrentCharacter.size(); ++i) {
                    if (CurrentCharacter[i])
                        CurrentCharacter[i]->OnStart();
                }
                firstUpdate = false;
            }
            // A song length of zero gives progress 0 instead of a division by zero, and times
            // outside the song are held to 0..1.
            const float progress = songLength > 0 ? std::clamp(songTime / songLength, 0.0f, 1.0f) : 0.0f;
            for (std::size_t i = 0; i < CurrentCharacter.size(); ++i) {
                if (CurrentCharacter[i])
                    CurrentCharacter[i]->Tick(progress);
            }
        }
    }
    // Runs while the song is paused too, so the trailing HP number can finish its move.
    Display().Update(result.HP(), deltaTime);
}

} // namespace Characters
