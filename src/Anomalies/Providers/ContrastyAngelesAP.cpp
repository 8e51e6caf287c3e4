// The charts of the chapter boss "contrasty_angels".
#include "src/Anomalies/Providers/ContrastyAngelesAP.h"

#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Filters/Filters.h"
#include "src/Anomalies/Providers/FilterScript.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/Ranking/AfterPlay/ResultReport.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/platform/Platform.h"

namespace Anomalies {

using Util::GameRules::ModifierUtils;

// Drives one boss chart: the gate decides whether it runs, set-up fixes the tempo and queues the
// screen filters, and the timings switch the play HUD. Contact with the rest of the game goes
// through one shared table of callbacks, most of which are tested before the call, so an empty
// entry skips its step. Beats are turned into chart seconds when filters and timings are built, so
// the tempo has to be set first. The end of a play records the boss and the episode at once, then
// chains the closing scenes behind the music.
ContrastyAngelesAP::Services& ContrastyAngelesAP::Current() {
    static Services services;
    return services;
}

const std::vector<Modifiers::Modifier>& ContrastyAngelesAP::AllowedModifiers() const { return ModifierUtils::Basic; }
const std::vector<Modifiers::Modifier>& ContrastyAngelesAP::DisallowedModifiers() const {
    return ModifierUtils::Empty;
}

// The unlock is asked per difficulty, so beating the boss on one leaves the others open. Without
// the callback only the "Clear" test decides.
bool ContrastyAngelesAP::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    const auto& s = Current();
    if (s.IsBossUnlocked && s.IsBossUnlocked(Boss, level.Difficulty)) return false;
    return level.Difficulty != "Clear";
}

// Tempo and offset come before PrepareFilters because every filter window there is written in
// beats. At 105 BPM a beat lasts 60 / 105 = 0.571 s, so beat 84 falls at 48 s.
void ContrastyAngelesAP::Initialize(const AnomalyResources& resources) {
    if (Current().SetFrameRate) Current().SetFrameRate(60);
    bpm = 105;
    offset = 0;
    PrepareFilters(resources);
}

// The fixed choreography, in the order the filters update. Where two controls of one value
// overlap, the later one wins; the jumps (fish-eye at beat 84, "vg2" at 258) are intended.
void ContrastyAngelesAP::PrepareFilters(const AnomalyResources& resources) {
    using namespace Filters;
    using namespace FilterScript;
    using E = EaseUtils::EasePress;
    const auto T = [this](float beat) { return ToRealTime(beat); };
    // The screen size is read once here and handed to both outline filters as a fixed value, with
    // the width in x and the height in y.
    const Engine::Vector4 screen{static_cast<float>(Engine::Platform::ScreenWidth()),
                                 static_cast<float>(Engine::Platform::ScreenHeight()), 0, 0};

    // The window opens five beats before beat 0, so the vignette is already easing when the chart
    // begins.
    auto* vg = FilterManager::PrepareFilter<Vignette>("vg", resources, T(-5), T(36.25f));
    vg->AddValueControl("_Vignette0", Ease(T(-5), T(4), 1.2f, 0.75f));
    vg->AddValueControl("_Vignette1", Ease(T(-5), T(4), 1.0f, 0.1f));
    // These eases start from the values reached at beat 4 (0.75 and 0.1). Change one end and its
    // partner must follow, or the vignette jumps.
    vg->AddValueControl("_Vignette0", Ease(T(24), T(36), 0.75f, 0.9f));
    vg->AddValueControl("_Vignette1", Ease(T(24), T(36), 0.1f, 0.3f));
    // A quarter beat, about 0.14 s, snaps the vignette shut just as the filter's window ends.
    vg->AddValueControl("_Vignette0", Ease(T(36), T(36.25f), 0.9f, 1.5f));
    vg->AddValueControl("_Vignette1", Ease(T(36), T(36.25f), 0.3f, 1.0f));

    auto* vg1 = FilterManager::PrepareFilter<Vignette>("vg1", resources, T(68), T(84));
    vg1->AddValueControl("_Vignette0", Ease(T(68), T(84), 1.2f, 0.75f));
    vg1->AddValueControl("_Vignette1", Ease(T(68), T(84), 1.0f, 0.2f));

    auto* fe = FilterManager::PrepareFilter<FishEye>("fe", resources, T(80), T(84.25f));
    fe->AddValueControl("_Intensity", Ease(T(80), T(84), 0.0f, -0.1f, E::Quart));
    // This ease is why the window runs a quarter beat past 84: the distortion needs that time to
    // get back to 0 before the filter ends.
    fe->AddValueControl("_Intensity", Ease(T(84), T(84.25f), -0.3f, 0.0f));

    auto* outline1 = FilterManager::PrepareFilter<Outline>("outline1", resources, T(84), T(85));
    outline1->AddValueControl("_ScreenSize", Set(T(84), screen));
    outline1->AddValueControl("_Opacity", Ease(T(84), T(84.5f), 1.0f, 0.0f, E::Quart));

    auto* rg0 = FilterManager::PrepareFilter<RadialGlow>("rg0", resources, T(35), T(37));
    rg0->AddValueControl("_Radius", Ease(T(35), T(36), 0.0f, 0.02f));
    rg0->AddValueControl("_Opacity", Ease(T(35), T(36), 0.0f, 0.5f));
    // The radius jumps from 0.02 to 0.05 on beat 36 while the opacity carries on from 0.5, so the
    // glow pulses without a flicker in strength. It lands with the vignette's snap.
    rg0->AddValueControl("_Radius", Ease(T(36), T(37), 0.05f, 0.0f, E::Quad));
    rg0->AddValueControl("_Opacity", Ease(T(36), T(37), 0.5f, 0.0f));

    auto* phantom0 = FilterManager::PrepareFilter<PhantomGlow>("phantom0", resources, T(85), T(115));
    phantom0->AddValueControl("_Radius", Sound(T(85), T(204), 0.02f));
    phantom0->AddValueControl("_Intensity", Set(T(85), 0.6f));
    // The fade reaches 0 exactly where the filter's window closes, so the glow isn't cut off while
    // visible.
    phantom0->AddValueControl("_Intensity", Ease(T(114), T(115), 0.6f, 0.0f));

    auto* phantom1 = FilterManager::PrepareFilter<PhantomGlow>("phantom1", resources, T(187), T(201.5f));
    phantom1->AddValueControl("_Radius", Sound(T(187), T(202), 0.015f));
    phantom1->AddValueControl("_Intensity", Ease(T(187), T(188), 0.0f, 0.5f));
    phantom1->AddValueControl("_Intensity", Ease(T(199), T(201.5f), 0.5f, 0.0f));

    auto* outline2 = FilterManager::PrepareFilter<Outline>("outline2", resources, T(101), T(116));
    outline2->AddValueControl("_ScreenSize", Set(T(101), screen));
    outline2->AddValueControl("_Threshold", Set(T(101), 0.03f));
    // Seven flashes, on beats 101, 103 and so on up to 113. Each fades over 0.75 beat, which
    // leaves 1.25 beats before the next one.
    for (int b = 101; b <= 113; b += 2)
        outline2->AddValueControl("_Opacity", Ease(T(b), T(b + 0.75f), 0.8f, 0.0f, E::Quad));

    auto* sw0 = FilterManager::PrepareFilter<ShockWave>("sw0", resources, T(99), T(100));
    sw0->AddValueControl("_Position", Ease(T(99), T(100), 0.0f, 0.7f));
    // The second wave runs the other way, from 0.6 down to -0.1, and ends on beat 116, where the
    // "ca" filter takes over.
    auto* sw1 = FilterManager::PrepareFilter<ShockWave>("sw1", resources, T(115), T(116));
    sw1->AddValueControl("_Position", Ease(T(115), T(116), 0.6f, -0.1f));

    auto* ca = FilterManager::PrepareFilter<ContrastyAngeles>("ca", resources, T(116), T(208));
    // The five "_uTime" eases form one chain, 0 to 27 to 30 to 29.3 to 1 to 0: each begins at the
    // beat and value where the one before ends. The value climbs until beat 172 and then runs
    // backwards, so moving one joint means editing both of its neighbours.
    ca->AddValueControl("_uTime", Ease(T(116), T(164), 0.0f, 27.0f));
    ca->AddValueControl("_uTime", Ease(T(164), T(172), 27.0f, 30.0f, E::Sqrt));
    ca->AddValueControl("_uTime", Ease(T(172), T(173), 30.0f, 29.3f, E::Quad));
    ca->AddValueControl("_uTime", Ease(T(173), T(204), 29.3f, 1.0f));
    ca->AddValueControl("_uTime", Ease(T(204), T(208), 1.0f, 0.0f, E::Quad));
    // The rotation spans the two eases around the turning point of "_uTime", beats 164 to 173.
    ca->AddValueControl("_Rotation", Ease(T(164), T(173), 2.0f, -2.0f, E::Quad));
    ca->AddValueControl("_Process", Ease(T(116), T(118), 0.0f, 1.0f));
    ca->AddValueControl("_Process", Ease(T(204), T(208), 1.0f, -1.0f));
    ca->AddValueControl("_Intensity", Ease(T(188), T(204), 2.0f, 3.0f));
    ca->AddValueControl("_Warp", Ease(T(148), T(149), 0.0f, 0.03f));
    ca->AddValueControl("_Warp", Ease(T(163), T(164), 0.03f, 0.0f));
    // Eight sweeps of one beat with a beat of rest between them. The last starts at 146 and ends
    // at 147, before the warp sets in at 148.
    for (int b = 132; b <= 146; b += 2)
        ca->AddValueControl("_HighLightPosition", Ease(T(b), T(b + 1), 0.6f, 0.0f));
    // Fifteen sweeps in the opposite direction, each starting on the half beat. For k = 188 it
    // runs from 188.5 to 189.25 and the next begins at 189.5, so they don't overlap; the last ends
    // at 203.25, before the closing eases at 204.
    for (int k = 188; k <= 202; ++k)
        ca->AddValueControl("_HighLightPosition", Ease(T(k + 0.5f), T(k + 1.25f), 0.0f, 0.6f));

    auto* gs = FilterManager::PrepareFilter<GrayScale>("gs", resources, T(164), T(172));
    gs->AddValueControl("_Intensity", Ease(T(164), T(168), 0.0f, 1.0f));
    gs->AddValueControl("_Intensity", Ease(T(168), T(172), 1.0f, 0.0f));

    // The glow peaks at beat 204, as "ca" begins to close, and outlasts that filter by four beats,
    // covering its end at 208.
    auto* rg3 = FilterManager::PrepareFilter<RadialGlow>("rg3", resources, T(202), T(212));
    rg3->AddValueControl("_Radius", Ease(T(202), T(204), 0.0f, 0.07f));
    rg3->AddValueControl("_Opacity", Ease(T(202), T(204), 0.0f, 0.7f));
    rg3->AddValueControl("_Radius", Ease(T(204), T(212), 0.07f, 0.0f));
    rg3->AddValueControl("_Opacity", Ease(T(204), T(212), 0.7f, 0.0f));

    auto* vg2 = FilterManager::PrepareFilter<Vignette>("vg2", resources, T(206), T(260));
    vg2->AddValueControl("_Vignette0", Ease(T(206), T(224), 1.0f, 0.75f));
    vg2->AddValueControl("_Vignette1", Ease(T(206), T(224), 0.7f, 0.1f));
    vg2->AddValueControl("_Vignette0", Ease(T(258), T(260), 0.75f, 1.0f));
    vg2->AddValueControl("_Vignette1", Ease(T(258), T(260), 0.2f, 0.7f));
}

std::vector<AnomaliesTimings> ContrastyAngelesAP::BuildTimings() {
    // The inner lambda keeps only the pointer, so the state must be a string that outlives the
    // timings, as the literals below do. The callback is looked up when the event fires, not when
    // it is built.
    const auto hud = [](const char* state) {
        return [state](float) {
            if (Current().PlayHudState) Current().PlayHudState(state);
        };
    };
    // The HUD is hidden at 48 s, back at about 66.3 s and hidden again at about 107.4 s. No later
    // event here shows it again.
    return {AnomaliesTimings::Event(ToRealTime(84), hud("HidePlayUI2")),
            AnomaliesTimings::Event(ToRealTime(116), hud("ShowPlayUI2")),
            AnomaliesTimings::Event(ToRealTime(188), hud("HidePlayUI2"))};
}

bool ContrastyAngelesAP::IsImmerseModeEnabled() { return !AnomaliesManager::NightmareOnly; }

// The boss is marked at the end of every play it runs normally, whatever the outcome: the report
// is not read.
bool ContrastyAngelesAP::HandleGameEnd(Ranking::ResultReport&) {
    if (AnomaliesManager::NightmareOnly) return false;
    const auto& s = Current();
    const std::string difficulty = s.PlayingDifficulty ? s.PlayingDifficulty() : std::string();
    // The mark joins boss and difficulty with a dash: "Hard" gives "contrasty_angels-Hard". It is
    // written before the wait for the music, so it doesn't depend on the scenes that follow.
    if (s.SetMark) s.SetMark(std::string(Boss) + "-" + difficulty, true);
    if (s.ReadEpisode) s.ReadEpisode(Episode, true);
    if (s.AfterMusic) {
        // These steps run later, so they capture nothing and fetch the callbacks afresh; the
        // provider itself need not be alive by then.
        s.AfterMusic([] {
            if (!Current().LoadEpisode) return;
            Current().LoadEpisode(Episode, [] {
                if (Current().RunSceneBlack) Current().RunSceneBlack(EndScene);
            });
        });
    }
    return true;
}

// The flag makes a second call do nothing, so the player's own frame rate setting is applied once
// per provider. It replaces the 60 set by Initialize.
void ContrastyAngelesAP::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (Current().ApplyFrameRateSetting) Current().ApplyFrameRateSetting();
}

} // namespace Anomalies
