// The charts of the chapter boss "zidazodaveve".
#include "src/Anomalies/Providers/ZidazodaveveAP.h"

#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Filters/Filters.h"
#include "src/Anomalies/Providers/FilterScript.h"
#include "src/Anomalies/Providers/RegnParticles.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/Ranking/AfterPlay/ResultReport.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

#include <stdexcept>

namespace Anomalies {

using namespace Filters;
using namespace FilterScript;
using Util::GameRules::ModifierUtils;

// Plays a show scripted in beats. IsEnabled and Initialize settle which form runs; for the full
// form Initialize prepares the bloom, the particle makers and the filters, and BuildTimings turns
// beat numbers into callbacks that use them. Initialize has to run first, since it also sets the
// tempo. The particle controllers are steered through static State and Brightness values, which
// Initialize and Reset therefore clear. Current holds the one Services instance that the methods
// and the delayed callbacks consult.
ZidazodaveveAP::Services& ZidazodaveveAP::Current() {
    static Services services;
    return services;
}

const std::vector<Modifiers::Modifier>& ZidazodaveveAP::AllowedModifiers() const {
    return FullAnomalies ? ModifierUtils::Basic : ModifierUtils::Empty;
}
const std::vector<Modifiers::Modifier>& ZidazodaveveAP::DisallowedModifiers() const { return ModifierUtils::Empty; }

bool ZidazodaveveAP::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    const auto& s = Current();
    // With no service installed the boss counts as locked, so a level other than "Clear" gets the
    // full form.
    const bool unlocked = s.IsBossUnlocked && s.IsBossUnlocked(Boss, level.Difficulty);
    FullAnomalies = !unlocked && level.Difficulty != "Clear";
    return true;
}

// Returns a maker rather than an object. The existence check happens here, so a missing template
// throws during Initialize and not at the beat that needs it.
std::function<Engine::GameObject*()> ZidazodaveveAP::LoadTemplate(const std::string& uri) const {
    if (Current().LoadTemplate) return Current().LoadTemplate(uri);
    const std::string path = uri.substr(uri.find(":///") == std::string::npos ? 0 : uri.find(":///") + 4);
    if (!Engine::Templates::Exists(path)) throw Engine::TemplateNotFoundException(path);
    // The path is captured by value because the maker is kept long after this call returns.
    return [path] { return Engine::Templates::Instantiate(path); };
}

void ZidazodaveveAP::SetIntensity(float value) {
    if (bloom != nullptr) bloom->intensity.Override(value);
}

// The lens dirt shows while its texture is imposed by the volume.
void ZidazodaveveAP::SetDirt(bool on) {
    // Just the flag changes; the texture stays in place, so the dirt can come back without another
    // load.
    if (bloom != nullptr) bloom->dirtTexture.overrideState = on;
}

void ZidazodaveveAP::Initialize(const AnomalyResources& resources) {
    // Set ahead of the branches because the reduced form converts beats too. A beat lasts 60 /
    // 174.17, about 0.344 s, which puts beat 30 near 10.3 s.
    bpm = 174.17f;
    offset = 0;
    const auto& s = Current();
    // Tested before the reduced form, so Nightmare continues into the full set-up even when the
    // boss is already unlocked.
    if (s.NightmareOn && s.NightmareOn()) {
        FullAnomalies = true;
        AnomaliesManager::NightmareOnly = true;
    } else if (!FullAnomalies) {
        // A scene without it fails here with the map's missing-key error.
        rain_ = resources.at("Rain");
        return;
    }
    // Everything that can fail comes before the frame rate is held, so a failed set-up leaves it.
    PostProcess = PostProcessAccess::From(resources);
    // These are static and outlive a provider, so values left by an earlier play must be cleared.
    DreamRainControler::State = -1;
    TrailParticleControler::State = -1;
    TrailParticleControler::Brightness = 1;
    RegnParticleControler::State = -1;
    // Registration precedes the LoadTemplate calls, which throw for a path the engine's templates
    // do not hold.
    RegnParticles::RegisterTemplates();
    resRain_ = LoadTemplate(DreamRainUri);
    resRegn_ = LoadTemplate(RegnUri);
    resTrail_ = LoadTemplate(TrailUri);
    std::shared_ptr<Engine::Texture> dirt = s.LoadTexture ? s.LoadTexture(DirtUri) : nullptr;

    // A pointer into the settings held by PostProcess, not owned here.
    bloom = &PostProcess.Settings<Engine::Bloom>();
    bloom->active = true;
    bloom->enabled.Override(true);
    bloom->intensity.Override(0.1f);
    bloom->threshold.Override(0.6f);
    bloom->fastMode.Override(true);
    bloom->color.Override(Engine::Color{0.8f, 0.7f, 1, 1});
    // Fills in the texture without setting its flag; SetDirt(true) first does that at beat 30.
    bloom->dirtTexture.value = std::move(dirt);
    // Switched on after the settings are filled in, so the bloom starts with these values.
    PostProcess.Layer->SetEnabled(true);
    PostProcess.VolumeObject->SetActive(true);

    const auto T = [this](float beat) { return ToRealTime(beat); };
    using P = EaseUtils::EasePress;
    auto* oldTv = FilterManager::PrepareFilter<OldTV>("o", resources, T(0), T(30));
    oldTv->AddValueControl("_Intensity", Ease(T(0), T(2), 0.0f, 1.0f));
    auto* sw0 = FilterManager::PrepareFilter<ShockWave>("sw0", resources, T(30), T(31));
    sw0->AddValueControl("_Intensity", Set(T(30), 0.06f));
    sw0->AddValueControl("_Position", Ease(T(30), T(31), 0.0f, 0.6f));
    // Each lens bulges for 1.5 beats and relaxes for 2. "fe" runs from 164.5 to 168 with its
    // extreme at 166, and "fe1" peaks at 302; these are the beats of waves "sw1" and "sw2" and of
    // new particles in BuildTimings, so the numbers must move together.
    for (const auto& [name, from] : {std::pair{"fe", 164.5f}, std::pair{"fe1", 300.5f}}) {
        auto* fishEye = FilterManager::PrepareFilter<FishEye>(name, resources, T(from), T(from + 3.5f));
        fishEye->AddValueControl("_Intensity", Ease(T(from), T(from + 1.5f), 0.0f, -0.1f, P::Quad));
        fishEye->AddValueControl("_Intensity", Ease(T(from + 1.5f), T(from + 3.5f), -0.1f, 0.0f, P::Sqrt));
    }
    for (const auto& [name, at] : {std::pair{"sw1", 166.0f}, std::pair{"sw2", 302.0f}, std::pair{"sw3", 366.0f}}) {
        auto* wave = FilterManager::PrepareFilter<ShockWave>(name, resources, T(at), T(at + 1));
        wave->AddValueControl("_Intensity", Set(T(at), 0.04f));
        wave->AddValueControl("_Position", Ease(T(at), T(at + 1), 0.0f, 0.6f));
    }
    auto* gs0 = FilterManager::PrepareFilter<GrayScale>("gs0", resources, T(102), T(134));
    gs0->AddValueControl("_Intensity", Ease(T(102), T(134), 0.6f, 0.0f));
    auto* gs1 = FilterManager::PrepareFilter<GrayScale>("gs1", resources, T(254), T(278));
    // The ease stops at beat 256 while the filter's window runs on to 278.
    gs1->AddValueControl("_Intensity", Ease(T(254), T(256), 1.0f, 0.7f));
    for (const auto& [name, from] : {std::pair{"rg0", 281.0f}, std::pair{"rg1", 287.0f}}) {
        auto* glow = FilterManager::PrepareFilter<RadialGlow>(name, resources, T(from), T(from + 3));
        glow->AddValueControl("_Radius", Ease(T(from), T(from + 3), 0.04f, 0.0f));
        glow->AddValueControl("_Opacity", Ease(T(from), T(from + 3), 0.6f, 0.0f));
    }
    auto* curtain = FilterManager::PrepareFilter<Curtain>("ct", resources, T(230), T(254));
    // The curtain closes in four steps with pauses between them. Each step starts at the scale
    // where the previous one stopped (2.5, 2, 1.5, 1.15, 0.75); changing one end alone would make
    // it jump.
    curtain->AddValueControl("_Scale", Ease(T(230), T(233), 2.5f, 2.0f, P::Smoothstep));
    curtain->AddValueControl("_Scale", Ease(T(235.5f), T(239), 2.0f, 1.5f, P::Smoothstep));
    curtain->AddValueControl("_Scale", Ease(T(241.5f), T(244), 1.5f, 1.15f, P::Smoothstep));
    curtain->AddValueControl("_Scale", Ease(T(247.5f), T(251), 1.15f, 0.75f, P::Smoothstep));
    curtain->AddValueControl("_Opacity", Ease(T(230), T(231), 0.0f, 1.0f));
    curtain->AddValueControl("_Opacity", Ease(T(251), T(254), 1.0f, 0.5f));

    if (s.SetFrameRate) s.SetFrameRate(FrameRate);
}

std::vector<AnomaliesTimings> ZidazodaveveAP::BuildTimings() {
    std::vector<AnomaliesTimings> timings;
    if (!FullAnomalies) {
        timings.push_back(AnomaliesTimings::Event(0, [this](float) {
            if (rain_ != nullptr) rain_->SetActive(true);
        }));
        timings.push_back(AnomaliesTimings::Event(ToRealTime(30), [this](float) {
            if (rain_ != nullptr) rain_->SetActive(false);
        }));
        return timings;
    }
    const auto T = [this](float beat) { return ToRealTime(beat); };
    // The helpers capture locals by reference and are valid just inside this function, so whatever
    // goes into the list must own its data; hence the move of effect into the stored callback.
    const auto event = [&](float beat, std::function<void()> effect) {
        timings.push_back(AnomaliesTimings::Event(T(beat), [effect = std::move(effect)](float) { effect(); }));
    };
    // p is the block's eased progress (In, Linear).
    const auto block = [&](float from, float to, std::function<void(float)> effect) {
        timings.push_back(AnomaliesTimings::AnimationBlock2(T(from), T(to), EaseUtils::EaseType::In,
                                                            EaseUtils::EasePress::Linear, std::move(effect)));
    };
    // slope is the whole change over the block, not a rate per beat. intensity(102, 107, 2, -1.2f)
    // goes from 2 to 0.8, where the block at 134 picks it up and takes it to 0.
    const auto intensity = [&](float from, float to, float base, float slope) {
        block(from, to, [this, base, slope](float p) { SetIntensity(base + slope * p); });
    };
    // Brightness of the trails and the bloom together.
    const auto trail = [&](float from, float to, float b0, float bSlope, float i0, float iSlope) {
        block(from, to, [this, b0, bSlope, i0, iSlope](float p) {
            TrailParticleControler::Brightness = b0 + bSlope * p;
            SetIntensity(i0 + iSlope * p);
        });
    };
    const auto hud = [](const char* state) {
        if (Current().PlayHudState) Current().PlayHudState(state);
    };
    // A missing maker gives an empty reference, which destroy accepts.
    const auto make = [](const std::function<Engine::GameObject*()>& maker) {
        return Engine::Ref<Engine::GameObject>(maker ? maker() : nullptr);
    };
    const auto destroy = [](Engine::Ref<Engine::GameObject>& object) {
        if (Engine::GameObject* go = object.Get()) Engine::Object::Destroy(go);
        object.Reset();
    };

    event(0, [this, make] {
        // rain is the object made here; rain_, with the underscore, is the scene's own object used
        // by the reduced form.
        rain = make(resRain_);
        DreamRainControler::State = 0;
    });
    event(27, [] { DreamRainControler::State = 1; });
    event(30, [] { DreamRainControler::State = 2; });
    event(60, [] { DreamRainControler::State = -1; });
    block(30, 31, [this](float p) {
        SetDirt(true);
        if (bloom != nullptr) bloom->dirtIntensity.Override(4);
        SetIntensity(3 - 2 * p);
    });
    intensity(54, 55, 1, -1);
    // The dirt goes off at the beat where the bloom has faded to 0.
    event(55, [this] { SetDirt(false); });
    event(102, [this] { SetDirt(true); });
    intensity(102, 107, 2, -1.2f);
    intensity(134, 135, 0.8f, -0.8f);
    event(166, [this, make, hud] {
        SetDirt(false);
        regnParticle = make(resRegn_);
        RegnParticleControler::State = 0;
        hud("HidePlayUI2");
    });
    intensity(166, 168, 3, -1.5f);
    intensity(196, 199, 1.5f, -1.5f);
    // A jump rather than a continuation: the block before ends at 0 on beat 199, and this one
    // starts at 6 and settles at 1.5. The entries that follow are not strictly in beat order.
    intensity(199, 201, 6, -4.5f);
    event(228, [] { RegnParticleControler::State = 1; });
    event(242, [this, destroy] { destroy(regnParticle); });
    intensity(224, 230, 1.5f, 3.5f);
    intensity(230, 234, 5, -5);
    event(254, [this, hud] {
        hud("ShowPlayUI2");
        SetDirt(true);
    });
    intensity(254, 257, 3, -2);
    intensity(275, 278, 1, -1);
    // This pulse and the next fade to 0 at beats 281 and 287, where the radial glows "rg0" and
    // "rg1" begin.
    intensity(278, 281, 1, -1);
    intensity(284, 287, 1, -1);
    intensity(290, 299, 0, 1);
    intensity(299, 302, 2, -2);
    event(302, [this, make, hud] {
        hud("HidePlayUI2");
        // Weaker dirt than the 4 set from beat 30; the dirt itself has been on since beat 254.
        if (bloom != nullptr) bloom->dirtIntensity.value = 3.2f;
        trailRain = make(resTrail_);
        TrailParticleControler::State = 0;
    });
    intensity(302, 304, 2, -1);
    event(358, [] { TrailParticleControler::State = 1; });
    event(366, [] { TrailParticleControler::State = 2; });
    event(425, [] { TrailParticleControler::State = 4; });
    event(429, [] { TrailParticleControler::State = 5; });
    // Trails and bloom fade out together, then the next entry flares to brightness 4 and bloom 2
    // and settles at 1 and 0.6.
    trail(332, 335, 1, -1, 0.6f, -0.6f);
    trail(335, 338, 4, -3, 2, -1.4f);
    trail(366, 370, 4, -3, 2, -1.4f);
    trail(397.5f, 399, 1, -1, 0.6f, -0.6f);
    trail(399, 402, 4, -3, 2, -1.4f);
    // Three short flashes in a row; the last leaves the brightness at 1 instead of 0.
    trail(407.5f, 408.5f, 2, -2, 2, -1.4f);
    trail(408.5f, 409.5f, 2, -2, 2, -1.4f);
    trail(409.5f, 411, 2, -1, 2, -1.4f);
    // Rises to brightness 2 and bloom 1.5, exactly where the long fade from beat 430 starts.
    trail(422, 430, 1, 1, 0.6f, 0.9f);
    trail(430, 470, 2, -1, 1.5f, -1.5f);
    // Five beats after the bloom has reached 0.
    event(475, [this, destroy] { destroy(trailRain); });
    return timings;
}

// Initialize can change both flags, so the answer is settled once it has run.
bool ZidazodaveveAP::IsImmerseModeEnabled() { return FullAnomalies && !AnomaliesManager::NightmareOnly; }

// A retry: the old particle objects go (the dream rain at once, the others on their next frame)
// and are made again as the song passes their beats; the bloom keeps its last values.
void ZidazodaveveAP::Reset() {
    if (!FullAnomalies) {
        if (rain_ != nullptr) rain_->SetActive(false);
        return;
    }
    DreamRainControler::State = -1;
    RegnParticleControler::State = -1;
    TrailParticleControler::State = -1;
    TrailParticleControler::Brightness = 1;
    // Removed at once so that the beat 0 event cannot leave two dream rains alive after a restart.
    if (Engine::GameObject* go = rain.Get()) Engine::Object::DestroyImmediate(go);
    rain.Reset();
}

// The boss is marked for the difficulty at the end of every full play, whatever its outcome: a
// failed play counts as having met the boss, and the report is not read.
bool ZidazodaveveAP::HandleGameEnd(Ranking::ResultReport&) {
    if (AnomaliesManager::NightmareOnly || !FullAnomalies) return false;
    const auto& s = Current();
    const std::string difficulty = s.PlayingDifficulty ? s.PlayingDifficulty() : std::string();
    if (s.SetMark) s.SetMark(std::string(Boss) + "-" + difficulty, true);
    if (s.AfterMusic) {
        // Captures nothing and looks the services up when it runs, so it does not depend on this
        // provider still existing.
        s.AfterMusic([] {
            if (Current().RunSceneBlack) Current().RunSceneBlack(EndScene);
        });
    }
    return true;
}

// Back to the player's frame rate in both forms, once.
void ZidazodaveveAP::Dispose() {
    // A second call does nothing, so it cannot undo a frame rate chosen after the first.
    if (disposed_) return;
    disposed_ = true;
    if (Current().ApplyFrameRateSetting) Current().ApplyFrameRateSetting();
}

} // namespace Anomalies
