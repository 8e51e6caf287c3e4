// Characters: the skill driver of one character form in the sweet-dream mode, and the named
// play-scene elements (bars, texts, marks) a driver drives.
#pragma once

#include "src/Characters/CharacterBuff.h"
#include "src/GamePlay/JudgeStatus.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace GamePlay {
class HitObject;
}

namespace Characters {

// One named element of the play scene's character area, drawn by the in-play view.
struct SceneResource {
    bool Shown = false;
    float Fill = 1.0f;
    float R = 1, G = 1, B = 1, A = 1;
    bool EffectEnabled = false;
    void SetColor(float r, float g, float b, float a) { R = r, G = g, B = b, A = a; }
};
using SceneResources = std::map<std::string, SceneResource*>;

// The names of the elements.
struct CharaResID {
    static constexpr const char* HPText = "Progress";
    static constexpr const char* HPBar = "Fill";
    static constexpr const char* HonokaHP = "HonokaHP";
    static constexpr const char* GardenBg = "GardenBg";
    static constexpr const char* PerfectHeatBase = "PerfectHeatBase";
    static constexpr const char* PerfectHeatFill = "PerfectHeatFill";
    static constexpr const char* SolaraDropHP = "SolaraDropHP";
    static constexpr const char* SolaraSunny = "SolaraSunny";
    static constexpr const char* DropletBoostIcon = "DropletBoostIcon";
};

struct CharacterForm {
    std::string ID;
    std::string Icon;         // resource URI of the buff and skill icon
    std::string Illustration; // resource URI of the play illustration
};

class CharacterDriverBase {
public:
    virtual ~CharacterDriverBase() = default;

    std::optional<CharacterForm> BindingForm;
    // The (character id, form id) the registry created it for; empty for off-field drivers.
    std::string CharacterID, FormID;

    virtual void Initialize(SceneResources& res, CharacterBuffManager& buffManager) = 0;
    virtual void OnReset() = 0;
    virtual void Dispose() = 0;
    virtual float OnDamage(GamePlay::JudgeLevel, float damage, GamePlay::HitObject*) { return damage; }
    virtual float OnHeal(GamePlay::JudgeLevel, float heal, GamePlay::HitObject*) { return heal; }
    virtual void OnHitNote(GamePlay::HitObject&, GamePlay::JudgeStatus) {}
    virtual float OnHPChange(float value) { return std::clamp(value, 0.0f, 100.0f); }
    virtual bool IsFailed();
    virtual void OnResult() {}
    virtual void OnStart() {}
    virtual std::optional<std::map<std::string, std::string>> BuildExtraInfo() { return std::nullopt; }
    virtual void Tick(float progress) = 0;
    virtual float GetGardenBoost() = 0;

protected:
    // The buff icon of this driver (its form's, else the first form of the named character).
    std::string IconOf(const char* characterID) const;
    static float HP();
    static void SetHP(float value);
};

} // namespace Characters
