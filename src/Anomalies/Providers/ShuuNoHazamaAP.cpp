// The rain-and-glitch chapter song.
#include "src/Anomalies/Providers/ShuuNoHazamaAP.h"

#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Filters/Filters.h"
#include "src/Anomalies/Providers/FilterScript.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/Util/GameRules/GameRuleTypes.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/platform/Platform.h"

#include <string>

namespace Anomalies {

using namespace Filters;
using namespace FilterScript;
using Engine::Color;
using Engine::Vector4;
using Util::GameRules::ModifierUtils;

namespace {
// Core passes this to the easing of _Intensity and _Opacity, and passes Sqrt to _Threshold. An
// Ease call without a curve argument uses the helper's default.
constexpr auto Quart = EaseUtils::EasePress::Quart;
constexpr auto Sqrt = EaseUtils::EasePress::Sqrt;

// Reads the size at the moment of the call and casts both integers to float, because shader
// vectors hold floats. Initialize and each Core call store the result in a Set control, so a
// window resized afterwards keeps the size from setup. The last two components are only padding.
Vector4 ScreenSize() {
    return {static_cast<float>(Engine::Platform::ScreenWidth()), static_cast<float>(Engine::Platform::ScreenHeight()),
            0, 0};
}
} // namespace

const std::vector<Modifiers::Modifier>& ShuuNoHazamaAP::AllowedModifiers() const { return ModifierUtils::StrictMode; }
const std::vector<Modifiers::Modifier>& ShuuNoHazamaAP::DisallowedModifiers() const { return ModifierUtils::Empty; }

// The enum value is cast because HasAchievedStatus takes a list of plain integers. The list holds
// one status, and the result is negated: holding it turns the anomaly off.
bool ShuuNoHazamaAP::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    return !GameLock::HasAchievedStatus(level.BeatmapID,
                                        {static_cast<std::int32_t>(Util::GameRules::SummaryStatus::FirstTry)});
}

// Beats are converted with the inherited bpm and offset. This method sets neither, so it relies on
// the values that Initialize assigns.
std::vector<AnomaliesTimings> ShuuNoHazamaAP::BuildTimings() {
    // Builds an event handler for one visibility state. The flag is captured by value, while the
    // service is looked up when the event fires, so a function installed after this list was built
    // is still found. An unset function is skipped, and the event's float is not used.
    const auto hud = [](bool visible) {
        return [visible](float) {
            if (const auto& show = ProviderServices::Current().SetPlayUIVisible) show(visible);
        };
    };
    // The hidden stretches are 120 beats (4 to 124) and 64 beats (450 to 514). At 174 BPM a beat
    // lasts 60 / 174, about 0.345 s, which gives about 41.4 s and 22.1 s. Each hide needs its
    // matching show, or the interface stays hidden. The second stretch starts two beats before the
    // shock waves at 452.
    return {AnomaliesTimings::Event(ToRealTime(4), hud(false)), AnomaliesTimings::Event(ToRealTime(124), hud(true)),
            AnomaliesTimings::Event(ToRealTime(450), hud(false)), AnomaliesTimings::Event(ToRealTime(514), hud(true))};
}

// Registers the whole choreography up front: each filter gets a name and a time window, then
// controls that drive its shader properties by key. Several controls on one key form a sequence
// over time, so moving one segment means checking the end value and start beat of its neighbours.
void ShuuNoHazamaAP::Initialize(const AnomalyResources& resources) {
    // Tempo and offset come first because the T calls below, and those in Core, turn beats into
    // times.
    bpm = 174;
    offset = 0.438f;
    const auto T = [this](float beat) { return ToRealTime(beat); };
    const Vector4 screen = ScreenSize();

    auto* glitch = FilterManager::PrepareFilter<GlitchOffsets>("glitch", resources, T(0), T(68));
    glitch->AddValueControl("_Random", Random(T(0), T(68), 2.0f, 0.5f));
    glitch->AddValueControl("_Value", Ease(T(0), T(68), 0.0f, 0.01f));

    auto* rain = FilterManager::PrepareFilter<HeavyRain>("rain", resources, T(0), T(68));
    rain->AddValueControl("_Intensity", Ease(T(0), T(40), 0.0f, 1.0f));
    // Starts at beat 20, although the filter opens at beat 0: no control here drives _Layers
    // during the first 20 beats.
    rain->AddValueControl("_Layers", Ease(T(20), T(68), 1.0f, 3.0f));
    rain->AddValueControl("_Random", Random(T(0), T(68), Vector4{2, 5, 0, 0}, 0.6f));

    auto* vg0 = FilterManager::PrepareFilter<Vignette>("vg0", resources, T(0), T(68));
    vg0->AddValueControl("_Vignette0", Ease(T(0), T(40), 0.8f, 0.7f));
    vg0->AddValueControl("_Vignette1", Ease(T(0), T(40), 0.7f, 0.2f));
    // The second pair begins with the values the first pair ends on, 0.7 and 0.2 at beat 40, so
    // the vignette turns back without a jump. Change both sides of beat 40 together.
    vg0->AddValueControl("_Vignette0", Ease(T(40), T(68), 0.7f, 0.8f));
    vg0->AddValueControl("_Vignette1", Ease(T(40), T(68), 0.2f, 0.7f));

    // Both calls build the same 32-beat pulse section, at beats 69 to 101 and 517 to 549, followed
    // by a closing part that depends on the flag.
    Core(resources, 69, true);
    Core(resources, 517, false);

    auto* gl = FilterManager::PrepareFilter<GlitchLines>("gl", resources, T(132), T(320));
    gl->AddValueControl("_Value", Random(T(132), T(320), 1.0f, 0.7f));
    gl->AddValueControl("_Scale", Set(T(132), 1.5f));

    // A two-beat burst on top of "gl", whose window is open from 132 to 320. It has its own name,
    // apart from the "glitch" filter of the opening.
    auto* glitch194 = FilterManager::PrepareFilter<GlitchOffsets>("glitch_194", resources, T(194), T(196));
    glitch194->AddValueControl("_Random", Random(T(194), T(196), 2.0f, 0.5f));
    glitch194->AddValueControl("_Scale", Set(T(194), 50.0f));
    glitch194->AddValueControl("_Value", Set(T(194), 0.02f));

    auto* cloud1 = FilterManager::PrepareFilter<WarpCloud>("cloud1", resources, T(197), T(320));
    cloud1->AddValueControl("_Color1", Set(T(197), Blue));
    // The segments follow the song in steps: 0.3 to 0.6 until beat 271, a half-beat drop from 0.6
    // to 0.2 at 272, a new rise from 0.3 at 276, a level stretch at 0.6 from 277, and a fade to 0
    // that ends with the window at 320. Between 272.5 and 276 no segment runs.
    cloud1->AddValueControl("_Intensity", Loud(T(197), T(271), 0.3f, 0.6f, 0.15f));
    cloud1->AddValueControl("_Intensity", Loud(T(272), T(272.5f), 0.6f, 0.2f, 0.15f));
    cloud1->AddValueControl("_Intensity", Loud(T(276), T(277), 0.3f, 0.6f, 0.15f));
    cloud1->AddValueControl("_Intensity", Loud(T(277), T(316), 0.6f, 0.6f, 0.15f));
    cloud1->AddValueControl("_Intensity", Loud(T(316), T(320), 0.6f, 0.0f, 0.15f));

    auto* gl1 = FilterManager::PrepareFilter<GlitchLines>("gl1", resources, T(324), T(452));
    gl1->AddValueControl("_Value", Random(T(324), T(452), 1.0f, 0.7f));
    // Beat 132 has passed when this window opens: the scale applies in its first frame.
    gl1->AddValueControl("_Scale", Set(T(132), 1.5f));

    // Shares the window of "gl1", 324 to 452, and ends on the beat where the shock waves begin.
    // The rain reaches its full 0.5 within two beats.
    auto* rain2 = FilterManager::PrepareFilter<HeavyRain>("rain2", resources, T(324), T(452));
    rain2->AddValueControl("_Intensity", Ease(T(324), T(326), 0.0f, 0.5f));
    rain2->AddValueControl("_Layers", Set(T(324), 1.1f));
    rain2->AddValueControl("_Random", Random(T(324), T(452), Vector4{2, 5, 0, 0}, 0.6f));

    auto* sw = FilterManager::PrepareFilter<ShockWave>("sw", resources, T(452), T(516));
    sw->AddValueControl("_ScreenSize", Set(T(452), screen));
    sw->AddValueControl("_Density", Set(T(452), 40.0f));
    // Eight waves of eight beats: b takes 452, 460 and so on to 508, and the last wave ends at 516
    // with the window. For b = 452 the intensity rises until 453, falls from 459 to 460, and the
    // position runs from 0 to 1 throughout. Position and centre jump at 460, exactly where the
    // intensity is 0, so the jump stays hidden.
    for (int b = 452; b <= 508; b += 8) {
        sw->AddValueControl("_Intensity", Ease(T(b), T(b + 1), 0.0f, 0.01f));
        sw->AddValueControl("_Intensity", Ease(T(b + 7), T(b + 8), 0.01f, 0.0f));
        sw->AddValueControl("_Position", Ease(T(b), T(b + 8), 0.0f, 1.0f));
        // Drawn once here, so a retry brings the waves back at the same centres.
        const float x = FilterManager::Random() - 0.5f;
        const float y = FilterManager::Random() - 0.5f;
        sw->AddValueControl("_Center", Set(T(b), Vector4{x, y, 0, 0}));
    }

    // The three opacity segments meet at 0.25, so the light rises, holds and falls without a step.
    // The window opens at 580, when "OD" and "gl2" close.
    auto* ss = FilterManager::PrepareFilter<SunShine>("ss", resources, T(580), T(608));
    ss->AddValueControl("_Opacity", Loud(T(580), T(592), 0.0f, 0.25f, 0.05f));
    ss->AddValueControl("_Opacity", Loud(T(592), T(607), 0.25f, 0.25f, 0.05f));
    ss->AddValueControl("_Opacity", Loud(T(607), T(608), 0.25f, 0.0f, 0.05f));

    // A second filter under its own name, not a longer "ss": the four beats from 608 to 612 stay
    // without sunshine.
    auto* ss2 = FilterManager::PrepareFilter<SunShine>("ss2", resources, T(612), T(644));
    ss2->AddValueControl("_Opacity", Loud(T(612), T(618), 0.0f, 0.25f, 0.05f));
    ss2->AddValueControl("_Opacity", Loud(T(618), T(643), 0.25f, 0.25f, 0.05f));
    ss2->AddValueControl("_Opacity", Loud(T(643), T(644), 0.25f, 0.0f, 0.05f));

    auto* od = FilterManager::PrepareFilter<OutLineDissolve>("OD", resources, T(568), T(580));
    // This is the plain time 0, not T(0). It lies before the window opens, so the value already
    // holds in the filter's first frame.
    od->AddValueControl("_ScreenSize", Set(0, screen));
    od->AddValueControl("_Range", Ease(T(568), T(578), 0.0f, 1.2f));
    od->AddValueControl("_Opacity", Set(T(568), 1.0f));
    // The fade starts at 578, the beat where _Range reaches 1.2, so the dissolve is complete
    // before the outline disappears.
    od->AddValueControl("_Opacity", Ease(T(578), T(580), 1.0f, 0.0f));

    // Opens on beat 548, together with the cloud of the second Core section.
    auto* gl2 = FilterManager::PrepareFilter<GlitchLines>("gl2", resources, T(548), T(580));
    gl2->AddValueControl("_Value", Random(T(548), T(580), 1.0f, 0.7f));
    gl2->AddValueControl("_Scale", Set(0, 1.8f));
}

void ShuuNoHazamaAP::Core(const AnomalyResources& resources, std::int32_t startTime, bool first) {
    // The routine is written in the beats of the first section, and q shifts them. Start 69 gives
    // q = 0. Start 517 gives q = 448, so B(101) stands for beat 549 there.
    const std::int32_t q = startTime - 69;
    // Keeps the filter names of the two calls apart, for example "pixelize0" and "pixelize448".
    const std::string suffix = std::to_string(q);
    const auto B = [this, q](float x) { return ToRealTime(static_cast<float>(q) + x); };
    const Vector4 screen = ScreenSize();

    auto* rg0 = FilterManager::PrepareFilter<RadialGlow>("rg0" + suffix, resources, B(69), B(101));
    rg0->AddValueControl("_Intensity", Set(0, 0.13f));

    auto* glitch1 = FilterManager::PrepareFilter<GlitchOffsets>("glitch1" + suffix, resources, B(69), B(101));
    glitch1->AddValueControl("_Random", Random(B(69), B(101), 2.0f, 1.0f));
    glitch1->AddValueControl("_Scale", Set(B(69), 40.0f));
    glitch1->AddValueControl("_Intensity", Set(B(69), 0.2f));

    auto* pixelize = FilterManager::PrepareFilter<Pixelize>("pixelize" + suffix, resources, B(69), B(101));
    pixelize->AddValueControl("_ScreenSize", Set(B(69), screen));

    auto* thresholds = FilterManager::PrepareFilter<Threshold>("Thresholds" + suffix, resources, B(69), B(101));
    thresholds->AddValueControl("_Color1", Set(B(69), Color{0, 0, 0, 1}));
    thresholds->AddValueControl("_Color2", Set(B(69), Color{1, 1, 1, 1}));
    thresholds->AddValueControl("_Threshold0", Set(B(69), 0.2f));
    thresholds->AddValueControl("_Threshold1", Set(B(69), 0.4f));
    thresholds->AddValueControl("_Color0", Set(B(69), Blue));
    // Blue is only the opening colour: this second control on the same key switches to black. The
    // call bypasses B, so it has to add q itself to stay inside the right section.
    thresholds->AddValueControl("_Color0", Set(ToRealTime(q + 69, 1, 3), Color{0, 0, 0, 1}));

    // Eight pulses of four beats: b runs from 69 to 97, and the last pulse ends at 101 with the
    // windows above. For k = 1 the pixels sharpen from beat 73 to 74, glow and glitch run until
    // 76, and the fourth beat rests until 77. In the second section those beats lie 448 later.
    for (int k = 0; k < 8; ++k) {
        const float b = static_cast<float>(69 + 4 * k);
        pixelize->AddValueControl("_PixelResolution", Ease(B(b), B(b + 1), 5.0f, 80.0f));
        // The ease ends at 80, still coarse; this step to 1200 gives a fine picture for the other
        // three beats of the pulse.
        pixelize->AddValueControl("_PixelResolution", Set(B(b + 1), 1200.0f));
        rg0->AddValueControl("_Radius", Ease(B(b), B(b + 3), 0.005f, 0.02f));
        rg0->AddValueControl("_Opacity", Ease(B(b), B(b + 3), 0.8f, 0.5f));
        // The ease ends at 0.5, not at 0, so this step is what clears the glow for the fourth
        // beat. The glitch value below is cut in the same way.
        rg0->AddValueControl("_Opacity", Set(B(b + 3), 0.0f));
        glitch1->AddValueControl("_Value", Loud(B(b), B(b + 3), 0.04f, 0.02f, 0.02f));
        glitch1->AddValueControl("_Value", Set(B(b + 3), 0.0f));
        // A float over the registered colour: from here the shader gets a float.
        thresholds->AddValueControl("_Intensity", Ease(B(b), B(b + 3), 0.75f, 0.1f, Quart));
    }

    // The first section closes with a growing glow, an outline and a cloud. The second has only
    // the cloud here, because Initialize lays "gl2" and "OD" over those beats.
    if (first) {
        auto* rg1 = FilterManager::PrepareFilter<RadialGlow>("rg1" + suffix, resources, B(101), B(128));
        rg1->AddValueControl("_Radius", Ease(B(101), B(124), 0.0f, 0.02f));
        rg1->AddValueControl("_Opacity", Ease(B(101), B(124), 0.1f, 0.8f));
        rg1->AddValueControl("_Opacity", Ease(B(124), B(128), 0.8f, 0.0f));

        auto* outline = FilterManager::PrepareFilter<Outline>("outline" + suffix, resources, B(101), B(128));
        outline->AddValueControl("_ScreenSize", Set(B(101), screen));
        outline->AddValueControl("_Opacity", Ease(B(101), B(126), 0.0f, 0.8f, Quart));
        outline->AddValueControl("_Opacity", Ease(B(126), B(130), 0.8f, 0.0f));
        outline->AddValueControl("_Threshold", Ease(B(101), B(126), 0.06f, 0.015f, Sqrt));
        outline->AddValueControl("_Threshold", Ease(B(126), B(130), 0.015f, 0.08f));

        auto* cloud0 = FilterManager::PrepareFilter<WarpCloud>("cloud0" + suffix, resources, B(101), B(130));
        cloud0->AddValueControl("_Intensity", Loud(B(101), B(128), 0.3f, 0.75f, 0.15f));
        // The cloud outlasts the glow and outline windows by two beats and fades to 0 in them.
        cloud0->AddValueControl("_Intensity", Loud(B(128), B(130), 0.75f, 0.0f, 0.3f));
        cloud0->AddValueControl("_Color0", Ease(B(101), B(130), Color{0.7f, 0.7f, 0.6f, 1}, Color{0, 0.1f, 0.2f, 1}));
        cloud0->AddValueControl("_Color1", Ease(B(101), B(130), Color{0.3f, 0.3f, 0.3f, 1}, Blue));
    } else {
        // Starts one beat earlier than in the first variant, over the last beat of the pulses, and
        // at 0.5 instead of 0.3. Both variants may use the base name "cloud0" because the suffix
        // differs.
        auto* cloud0 = FilterManager::PrepareFilter<WarpCloud>("cloud0" + suffix, resources, B(100), B(130));
        cloud0->AddValueControl("_Intensity", Loud(B(100), B(128), 0.5f, 0.75f, 0.15f));
        cloud0->AddValueControl("_Intensity", Loud(B(128), B(130), 0.75f, 0.0f, 0.3f));
        cloud0->AddValueControl("_Color0", Ease(B(100), B(130), Blue, Color{0.3f, 0.3f, 0.3f, 1}));
        cloud0->AddValueControl("_Color1", Ease(B(100), B(130), Color{0, 0.1f, 0.2f, 1}, Color{0.4f, 0.5f, 0.6f, 1}));
    }

    // Common to both variants: it takes over when "glitch1" closes at B(101) and grows from 0.005
    // to 0.02 over 27 beats.
    auto* glitch2 = FilterManager::PrepareFilter<GlitchOffsets>("glitch2" + suffix, resources, B(101), B(128));
    glitch2->AddValueControl("_Scale", Set(0, 60.0f));
    glitch2->AddValueControl("_Random", Random(B(101), B(128), 2.0f, 0.5f));
    glitch2->AddValueControl("_Value", Ease(B(101), B(128), 0.005f, 0.02f));
}

} // namespace Anomalies
